#include "stock/lists/lists_commands.h"

#include "db/datalar.h"
#include "db/sql_dataset.h"
#include "platform/modal.h"
#include "shell/frm_anasayfa.h"
#include "stock/lists/frm_birimler_formu.h"
#include "stock/lists/frm_devir_tarihislemleri.h"
#include "stock/lists/frm_f_blg.h"
#include "stock/lists/frm_kdv_orani_degis.h"

#include <QAction>
#include <QMenu>

namespace {

// Reference data windows are made for one use and freed.
template <class W, class Prepare>
void runOnce(Prepare prepare)
{
    W window;
    prepare(window);
    modal::exec(&window);
}

} // namespace

void createListsWindows(Tfrmana &main)
{
    const auto definitions = [](QAction *item) {
        runOnce<Tbirimler_formu>([item](Tbirimler_formu &w) { w.showPage(item->data().toString()); });
    };
    main.setCommand(main.BRMLER1, definitions);
    main.setCommand(main.SINIFLAR1, definitions);
    main.setCommand(main.GRUPLAR1, definitions);
    main.setCommand(main.KDVORANI1, [](QAction *) { runOnce<Tkdv_orani_degis>([](Tkdv_orani_degis &) {}); });
    main.setCommand(main.FirmaBilgileri1, [&main](QAction *) {
        runOnce<Tf_blg>([](Tf_blg &) {});
        // The header texts of the program follow what the table holds now.
        main.LoadCompanyHeader();
    });

    // The carry-over sub-menu is reached once its one working item is there;
    // its other two items have no window and stay disabled.
    main.setCommand(main.DevirTarihiniDuzelt1,
                    [](QAction *) { runOnce<Tdevir_tarihislemleri>([](Tdevir_tarihislemleri &) {}); });
    main.DevirIslemleri1->menuAction()->setVisible(true);
}
