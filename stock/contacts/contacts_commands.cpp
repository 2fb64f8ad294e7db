#include "stock/contacts/contacts_commands.h"

#include "shell/frm_anasayfa.h"
#include "platform/window_opening.h"
#include "stock/contacts/frm_adresler.h"
#include "stock/contacts/frm_cek_uyari_sistemi_uyari.h"
#include "stock/contacts/frm_notlar.h"

#include <QAction>

namespace {

// Windows made on first use and kept: shown when not on screen, left as
// they are otherwise; one the user minimised comes back.
template <class W>
void showOnce(QPointer<W> &window)
{
    if (!window)
        window = new W;
    if (window->isVisible() && !window->isMinimized())
        return;
    showing::bringForward(window);
}

} // namespace

void createContactsWindows(Tfrmana &main)
{
    // The reminder pop-up is made at start-up with the other long-lived
    // windows; the reminder page only fills and shows it.
    if (!cek_uyari_sistemi_uyari)
        cek_uyari_sistemi_uyari = new Tcek_uyari_sistemi_uyari;
    main.setCommand(main.NOTLAR1, [](QAction *) { showOnce(frm_notlar); });
    main.setCommand(main.UyariSistemiSonuclari1, [](QAction *) { BuildAlertPage(); });
    main.setCommand(main.ADRESDEFTER1, [](QAction *) { showOnce(frm_adresler); });
}
