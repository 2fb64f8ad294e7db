#include "stock/cards/cards_commands.h"

#include "platform/messages.h"
#include "platform/window_opening.h"
#include "shell/frm_anasayfa.h"
#include "stock/cards/frm_dudode_tanimla.h"
#include "stock/cards/frm_hareketten_stok_tanimlama.h"
#include "stock/cards/frm_yeni_stok_karti.h"
#include "stock/common/frm_fiyatbelirle.h"
#include "stock/common/frm_stok_sorgulama_listesi.h"

void createCardsWindows(Tfrmana &main)
{
    // The dialogs the movement windows and the browser use live for the run.
    CompactCardDialog();
    StockPicker();
    PriceLevelDialog();
    if (!barkod_tanimla)
        barkod_tanimla = new Tbarkod_tanimla;

    main.setCommand(main.YENSTOKGR1, [&main](QAction *) {
        Tyeni_stok_karti *editor = CardEditor();
        if (editor->isVisible()) {
            msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nSTOK FORMU AÇIK."), msg::Ok, msg::Ok, &main);
            // The open card the user minimised comes back, as it was.
            showing::bringBackIfMinimised(editor);
            return;
        }
        editor->openCard(NEW__);
    });
}
