#include "stock/movements/movements_commands.h"

#include "shell/frm_anasayfa.h"
#include "stock/movements/frm_stok_hareketleri.h"

#include <QAction>

void createMovementsWindows(Tfrmana &main)
{
    // Movement browser: created on first use and kept; a second request
    // brings it forward.
    main.setCommand(main.ESKSTOKHAREKETLER1, [](QAction *) {
        Tstok_hareketleri *browser = stok_hareketleri();
        browser->show();
        browser->raise();
        browser->activateWindow();
    });
    // End of the movement browser's commands.
}
