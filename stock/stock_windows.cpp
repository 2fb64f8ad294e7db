/*
 * Wires each stock area's windows and commands into the main window by calling the seven area
 * setup functions in turn.
 */
#include "stock/stock_windows.h"

#include "stock/browser/browser_commands.h"
#include "stock/bulk/bulk_commands.h"
#include "stock/cards/cards_commands.h"
#include "stock/contacts/contacts_commands.h"
#include "stock/import/import_commands.h"
#include "stock/lists/lists_commands.h"
#include "stock/movements/movements_commands.h"

void createStockWindows(Tfrmana &main)
{
    createCardsWindows(main);
    createMovementsWindows(main);
    createBrowserWindows(main);
    createBulkWindows(main);
    createListsWindows(main);
    createContactsWindows(main);
    createImportWindows(main);
}
