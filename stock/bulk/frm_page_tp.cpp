/*
 * Builds a fixed-size page setup dialog with paper and orientation, four margins and an output
 * bin, fills it from a ReportPage with getObjInf, and hands the boxes' texts back through
 * SetValues. The dialog checks nothing itself: Kaydet only accepts, so the caller runs SetValues
 * after an accepted exec and reads the error text when it fails. The paper and bin boxes are
 * filled from PaperSizeNames and OutputBinNames, so the indices kept in the page point into those
 * same lists.
 */
#include "stock/bulk/frm_page_tp.h"

#include "platform/numberformat.h"
#include "shell/widgets/builders.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every size and margin box gets its text through this one mask, so they all show the same number
// of decimals.
QString mm(double value)
{
    return formatMask(QStringLiteral("##0.00"), value);
}

} // namespace

Tpage_tp::Tpage_tp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("page_tp"));
    setWindowTitle(QStringLiteral("Sayfa Ayarları"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto *sizes = new QGroupBox(QStringLiteral("Sayfa Boyutları"), this);
    auto *sizeForm = new QFormLayout(sizes);
    PaperSize = ui::make<QComboBox>(sizes, "PaperSize");
    // The list order is what page.paper indexes in getObjInf.
    PaperSize->addItems(PaperSizeNames());
    PageWidth = ui::make<QLineEdit>(sizes, "PageWidth");
    PageLength = ui::make<QLineEdit>(sizes, "PageLength");
    OrientationCB = ui::make<QComboBox>(sizes, "OrientationCB");
    // Index 0 is portrait and 1 is landscape; getObjInf sets it from page.landscape and SetValues
    // passes the index on as it is.
    OrientationCB->addItems({QStringLiteral("Dikey"), QStringLiteral("Yatay")});
    sizeForm->addRow(PaperSize);
    sizeForm->addRow(QStringLiteral("Genişlik"), PageWidth);
    sizeForm->addRow(QStringLiteral("Yükseklik"), PageLength);
    sizeForm->addRow(OrientationCB);

    auto *margins = new QGroupBox(QStringLiteral("Kenar Boşluklar"), this);
    auto *marginForm = new QFormLayout(margins);
    Topmargin = ui::make<QLineEdit>(margins, "Topmargin");
    BottomMargin = ui::make<QLineEdit>(margins, "BottomMargin");
    LeftMargin = ui::make<QLineEdit>(margins, "LeftMargin");
    RightMargin = ui::make<QLineEdit>(margins, "RightMargin");
    marginForm->addRow(QStringLiteral("Üst"), Topmargin);
    marginForm->addRow(QStringLiteral("Alt"), BottomMargin);
    marginForm->addRow(QStringLiteral("Sol"), LeftMargin);
    marginForm->addRow(QStringLiteral("Sağ"), RightMargin);

    auto *bins = new QGroupBox(QStringLiteral("Kağıt Çıkış Türü"), this);
    auto *binLayout = new QVBoxLayout(bins);
    OutBinTp = ui::make<QComboBox>(bins, "OutBinTp");
    // getObjInf selects this by page.bin as an index, while SetValues passes the selected text.
    OutBinTp->addItems(OutputBinNames());
    binLayout->addWidget(OutBinTp);

    btnKaydet = ui::make<QPushButton>(this, "btnKaydet", QStringLiteral("Kaydet"));
    btnVazgec = ui::make<QPushButton>(this, "btnVazgec", QStringLiteral("Vazgeç"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnKaydet);
    buttons->addWidget(btnVazgec);

    auto *groups = new QHBoxLayout;
    groups->addWidget(sizes);
    groups->addWidget(margins);
    auto *main = new QVBoxLayout(this);
    main->addLayout(groups);
    main->addWidget(bins);
    main->addLayout(buttons);
    // This runs after every widget and layout is in place, so the fixed size fits the finished
    // contents.
    setFixedSize(sizeHint());

    connect(btnKaydet, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

void Tpage_tp::getObjInf(const ReportPage &page)
{
    OutBinTp->setCurrentIndex(page.bin);
    PaperSize->setCurrentIndex(page.paper);
    // Width and height come from the layout's page size in millimetres, not from separate fields,
    // so they follow the paper; orientation is shown on its own below.
    const QSizeF size = page.layout().pageSize().size(QPageSize::Millimeter);
    PageWidth->setText(mm(size.width()));
    PageLength->setText(mm(size.height()));
    Topmargin->setText(mm(page.top));
    BottomMargin->setText(mm(page.bottom));
    LeftMargin->setText(mm(page.left));
    RightMargin->setText(mm(page.right));
    OrientationCB->setCurrentIndex(page.landscape ? 1 : 0);
}

bool Tpage_tp::SetValues(ReportPage &page, QString *error) const
{
    // Paper and bin go as texts, orientation as its index (0 portrait, 1 landscape), and sizes and
    // margins as the raw typed text, parsed only by ApplyPageSetup.
    const PageSetupTexts texts{PaperSize->currentText(), PageWidth->text(),    PageLength->text(),
                               Topmargin->text(),        BottomMargin->text(), LeftMargin->text(),
                               RightMargin->text(),      OrientationCB->currentIndex(), OutBinTp->currentText()};
    return ApplyPageSetup(texts, page, error);
}

void Tpage_tp::keyPressEvent(QKeyEvent *event)
{
    // F12 closes as a cancel, the same as in the other windows of this module; every other key
    // keeps QDialog's handling.
    if (event->key() == Qt::Key_F12) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
