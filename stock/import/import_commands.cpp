#include "stock/import/import_commands.h"

#include "db/datamod_tmp.h"
#include "platform/messages.h"
#include "platform/window_opening.h"
#include "shell/frm_anasayfa.h"
#include "stock/import/frm_ininex.h"

#include <QAction>

void createImportWindows(Tfrmana &main)
{
    main.setCommand(main.StokVeriAlFiyatGncelle1, [](QAction *) {
        if (!ininex)
            ininex = new Tininex;
        if (ininex->isVisible()) {
            msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nFORM AÇIK."));
            // The open window the user minimised comes back, as it was.
            showing::bringBackIfMinimised(ininex);
            return;
        }
        // Each opening starts with an empty list.
        CreateTempTable(12);
        showing::bringForward(ininex);
    });
}
