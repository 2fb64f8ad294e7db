#include "stock/browser/browser_commands.h"

#include "stock/browser/frm_coklu_secim.h"
#include "stock/browser/frm_kayit_gezgini_rapor_sec.h"
#include "stock/browser/frm_kritikseviyedekistoklar.h"
#include "stock/browser/frm_sirket_secimi.h"
#include "stock/browser/frm_stok_cikis_grafik.h"
#include "stock/browser/frm_stok_karti.h"

#include "db/datamod_tmp.h"
#include "shell/frm_anasayfa.h"

void createBrowserWindows(Tfrmana &main)
{
    stok_karti = new Tstok_karti;
    kritikseviyedekistoklar = new Tkritikseviyedekistoklar;
    coklu_secim = new Tcoklu_secim;
    stok_cikis_grafik = new Tstok_cikis_grafik;
    kayit_gezgini_rapor_sec = new Tkayit_gezgini_rapor_sec;
    sirket_secimi = new Tsirket_secimi;

    main.setCommand(main.STOKBLGDZENLEME1, [](QAction *) {
        if (!stok_karti || stok_karti->isVisible())
            return;
        CreateTempTable(9);
        stok_karti->show();
    });
    main.setCommand(main.KritikSeviyedekiStoklar1, [](QAction *) {
        if (!kritikseviyedekistoklar)
            return;
        kritikseviyedekistoklar->show();
        kritikseviyedekistoklar->raise();
        kritikseviyedekistoklar->activateWindow();
    });
}
