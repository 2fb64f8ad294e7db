#include "stock/movements/movements_commands.h"

#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/window_opening.h"
#include "shell/frm_anasayfa.h"
#include "stock/cards/card_links.h"
#include "stock/movements/frm_hareketleri_gosterem.h"
#include "stock/movements/frm_hizli_stok_cik.h"
#include "stock/movements/frm_stok_hareketleri.h"
#include "stock/movements/frm_yeni_stok_hareketi.h"

#include <QAction>

namespace {

// The movement card, the movements of one card and the quick exit.
void wireMovementCard(Tfrmana &main)
{
    // The entry and exit items carry their direction in their data.
    const auto openCard = [](QAction *sender) {
        Tyeni_stok_hareketi *card = MovementCard();
        if (card->isVisible()) {
            msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nSTOK HAREKET FORMU AÇIK."));
            // The open card the user minimised comes back, as it was.
            showing::bringBackIfMinimised(card);
            return;
        }
        card->open(NEW__, 0, sender->data().toInt());
    };
    main.setCommand(main.YENSTOKHAREKET1, openCard);
    main.setCommand(main.YeniStokHareketik1, openCard);

    QuickExitWindow();
    main.setCommand(main.Hzlk1, [](QAction *) {
        showing::bringForward(QuickExitWindow());
    });

    cardEditorLinks().movementList = [](const QString &code, const QString &name) {
        Thareketleri_gosterem list;
        list.setCard(code, name);
        modal::exec(&list);
    };
}

} // namespace

void createMovementsWindows(Tfrmana &main)
{
    // Movement browser: created on first use and kept; a second request
    // brings it forward.
    main.setCommand(main.ESKSTOKHAREKETLER1, [](QAction *) {
        showing::bringForward(stok_hareketleri());
    });
    // End of the movement browser's commands.

    wireMovementCard(main);
}
