#include "stock/bulk/bulk_commands.h"

#include "db/failure_hook.h"
#include "platform/modal.h"
#include "platform/window_opening.h"
#include "shell/frm_anasayfa.h"
#include "stock/bulk/bulk_lines.h"
#include "stock/bulk/frm_hizli_stok_girisi.h"
#include "stock/bulk/frm_recetetanimlari.h"
#include "stock/bulk/frm_yeni_hizli_hareket.h"

#include <QAction>

namespace {

// The scratch table of the lines, made when missing. Never made afresh:
// it holds the lines a failed save left for the user.
void prepareScratchTable()
{
    QString error;
    if (!bulk::ensureScratchTable(&error))
        LogDataEvent(QStringLiteral("HizliHarket>") + error);
}

// The main window's bulk entry and exit: the multi-line entry, then the
// bulk window's save.
void bulkFromMainWindow(int direction)
{
    Thizli_stok_girisi *window = BulkWindow();
    if (window->saving())
        return;
    prepareScratchTable();
    window->bulkEntry(direction);
}

} // namespace

void createBulkWindows(Tfrmana &main)
{
    MultiLineEntry();
    RecipeWindow();
    main.setCommand(main.HIZLIHAREKETGR1, [](QAction *) {
        Thizli_stok_girisi *window = BulkWindow();
        if (!window->isVisible())
            prepareScratchTable();
        showing::bringForward(window);
    });
    main.setCommand(main.TopluStokGirisi1, [](QAction *) { bulkFromMainWindow(0); });
    main.setCommand(main.TopluStokCikisi1, [](QAction *) { bulkFromMainWindow(1); });
    main.setCommand(main.Receteler1, [](QAction *) {
        TreceteTanimlari *recipes = RecipeWindow();
        if (recipes->isVisible() && recipes->isModal())
            return;
        recipes->rsec = false;
        showing::bringForward(recipes);
    });
}
