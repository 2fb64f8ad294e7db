#include "stock/bulk/bulk_commands.h"

#include "db/datamod_tmp.h"
#include "platform/modal.h"
#include "shell/frm_anasayfa.h"
#include "stock/bulk/frm_hizli_stok_girisi.h"
#include "stock/bulk/frm_recetetanimlari.h"
#include "stock/bulk/frm_yeni_hizli_hareket.h"

#include <QAction>

namespace {

// The main window's bulk entry and exit: a fresh scratch table, the
// multi-line entry, then the bulk window's save.
void bulkFromMainWindow(int direction)
{
    Thizli_stok_girisi *window = BulkWindow();
    if (window->saving())
        return;
    CreateTempTable(4);
    window->bulkEntry(direction);
}

} // namespace

void createBulkWindows(Tfrmana &main)
{
    MultiLineEntry();
    RecipeWindow();
    main.setCommand(main.HIZLIHAREKETGR1, [](QAction *) {
        Thizli_stok_girisi *window = BulkWindow();
        if (!window->isVisible()) {
            CreateTempTable(4);
            window->show();
        }
        window->raise();
        window->activateWindow();
    });
    main.setCommand(main.TopluStokGirisi1, [](QAction *) { bulkFromMainWindow(0); });
    main.setCommand(main.TopluStokCikisi1, [](QAction *) { bulkFromMainWindow(1); });
    main.setCommand(main.Receteler1, [](QAction *) {
        TreceteTanimlari *recipes = RecipeWindow();
        if (recipes->isVisible() && recipes->isModal())
            return;
        recipes->rsec = false;
        recipes->show();
        recipes->raise();
    });
}
