/*
 * Creates the stock browser's windows at start-up, points the card editor's callbacks at the
 * dialogs that serve them, and registers the main menu commands that show the browser windows. The
 * windows are global pointers set here, and the menu lambdas check them for null before use.
 */
#include "stock/browser/browser_commands.h"

#include "stock/browser/frm_coklu_secim.h"
#include "stock/browser/frm_kayit_gezgini_rapor_sec.h"
#include "stock/browser/frm_kritik_miktar_sec.h"
#include "stock/browser/frm_kritikseviyedekistoklar.h"
#include "stock/browser/frm_sirket_secimi.h"
#include "stock/browser/frm_stok_cikis_grafik.h"
#include "stock/browser/frm_stok_fiyatlandirma_sec2.h"
#include "stock/browser/frm_stok_karti.h"
#include "stock/cards/card_links.h"
#include "stock/common/frm_samu_lis.h"
#include "stock/common/frm_tarih_secimi_3.h"

#include "db/datamod_tmp.h"
#include "platform/modal.h"
#include "platform/window_opening.h"
#include "shell/frm_anasayfa.h"

#include <algorithm>

namespace {

// The card editor's "Fiyat Ayarla": the same dialog and calculation on its
// four price fields.
bool adjustPrice(const std::array<Fixed, 4> &prices, int *target, Fixed *value)
{
    // The repricing dialog is shared. drm is false when the user cancels, and then target and
    // value are left as they were.
    Tstok_fiyatlandirma_sec2 *d = RepricingDialog();
    modal::exec(d);
    if (!d->drm)
        return false;
    const RepriceSettings s = d->settings();
    *target = s.target;
    *value = RepriceCalc(s, prices[size_t(std::clamp(s.base, 0, 3))]);
    return true;
}

std::optional<QString> pickCounterparty()
{
    TSAMU_LIS picker;
    modal::exec(&picker);
    // Empty when the picker is cancelled; otherwise the value it returned.
    return picker.drm ? std::optional<QString>(picker.svalue) : std::nullopt;
}

} // namespace

void createBrowserWindows(Tfrmana &main)
{
    stok_karti = new Tstok_karti;
    kritikseviyedekistoklar = new Tkritikseviyedekistoklar;
    coklu_secim = new Tcoklu_secim;
    stok_cikis_grafik = new Tstok_cikis_grafik;
    stok_cikis_grafik->pickCounterparty = pickCounterparty;
    kayit_gezgini_rapor_sec = new Tkayit_gezgini_rapor_sec;
    sirket_secimi = new Tsirket_secimi;
    kritik_miktar_sec = new Tkritik_miktar_sec;
    tarih_secimi_3(); // the profit report's date range, made at start-up and reused

    CardEditorLinks &links = cardEditorLinks();
    links.outgoingChart = [](const QString &code, const QString &name) { ShowOutgoingChart(code, name); };
    links.multiSelect = ChooseNames;
    links.priceAdjustment = adjustPrice;

    main.setCommand(main.STOKBLGDZENLEME1, [](QAction *) {
        // Does nothing if the window was never made.
        if (!stok_karti)
            return;
        // On screen it stays as it is; minimised, it comes back as it was.
        if (stok_karti->isVisible()) {
            showing::bringBackIfMinimised(stok_karti);
            return;
        }
        // Runs only when the window is not shown, so the scratch table is made again on each
        // opening, not on every click while the window is on screen.
        CreateTempTable(9);
        showing::bringForward(stok_karti);
    });
    main.setCommand(main.KritikSeviyedekiStoklar1, [](QAction *) {
        if (kritikseviyedekistoklar)
            showing::bringForward(kritikseviyedekistoklar);
    });
}
