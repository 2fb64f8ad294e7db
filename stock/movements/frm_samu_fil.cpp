/*
 * Lets the user pick one stored counterparty from the query DATA_TABLOLAR->SQL_SAMUKO, together
 * with a date range and a direction. A Turkish-ordered prefix filter sits between the query and
 * the grid. Typing in Edit1 narrows the list and makes the first match current. F11, the button or
 * a double click store the current row's first column in svalue, set drm and accept. The query is
 * opened on each opening and closed in done and in the destructor.
 */
#include "stock/movements/frm_samu_fil.h"

#include "db/data_tablolar.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "platform/turkish_text.h"
#include "platform/window_opening.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/pick_list.h"
#include "shell/widgets/turkish_order.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace {

// Rows whose counterparty begins with the typed text, letter case folded
// by the Turkish rules.
class PrefixFilter : public TurkishOrder
{
public:
    using TurkishOrder::TurkishOrder;
    void setPrefix(const QString &text)
    {
        // The prefix is folded once here, so filterAcceptsRow compares folded text with folded
        // text. invalidateFilter then runs the filter again over every row.
        m_prefix = TurkishSearchFold(text);
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        // An empty prefix accepts every row. Otherwise only column 0 is matched, and only at its
        // start.
        if (m_prefix.isEmpty())
            return true;
        const QString v = sourceModel()->index(row, 0, parent).data(Qt::EditRole).toString();
        return TurkishSearchFold(v).startsWith(m_prefix);
    }

private:
    QString m_prefix;
};

} // namespace

TSAMU_FIL::TSAMU_FIL(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "SAMU_FIL", QStringLiteral("Ürün Satıcı/Alıcı Hareket Listele"), QSize(600, 400));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ui::place<QLabel>(this, "Label1", QRect(8, 6, 320, 20), QStringLiteral("Kayıtlı Ürün Satıcı/Ürün Alıcı Listesi :"));
    Edit1 = ui::place<QLineEdit>(this, "Edit1", QRect(8, 28, 320, 24));
    Edit1->setToolTip(QStringLiteral("bulunmasını istediğiniz bilgiyi giriniz"));
    Edit1->setPlaceholderText(QStringLiteral("bulunmasını istediğiniz bilgiyi giriniz"));

    m_filter = new PrefixFilter(this);
    m_filter->setSourceModel(DATA_TABLOLAR->SQL_SAMUKO->model());
    // The proxy sorts column 0 using TurkishOrder's comparison.
    m_filter->sort(0); // in the Turkish alphabet's order
    DBGrid1 = ui::place<QTableView>(this, "DBGrid1", QRect(8, 56, 320, 300));
    DBGrid1->setModel(m_filter);
    ui::setupPickGrid(DBGrid1);
    ui::forwardArrowKeys(Edit1, DBGrid1);

    auto *dates = ui::place<QGroupBox>(this, "GroupBox1", QRect(340, 6, 252, 120),
                                       QStringLiteral("Hareket Başlangıç ve Bitiş Tarihi"));
    ui::place<QLabel>(dates, "Label2", QRect(10, 26, 110, 22), QStringLiteral("Başlangıç Tarihi"));
    ba = ui::datePicker(dates, "ba", QRect(122, 24, 120, 24));
    ui::place<QLabel>(dates, "Label3", QRect(10, 58, 110, 22), QStringLiteral("Bitiş Tarihi"));
    bi = ui::datePicker(dates, "bi", QRect(122, 56, 120, 24));
    stao = ui::place<QCheckBox>(dates, "stao", QRect(10, 88, 230, 22), QStringLiteral("Tarih Aralığı &Kullanma"));

    txx = ui::place<QGroupBox>(this, "txx", QRect(340, 134, 252, 110), QStringLiteral("İşlem Türü"));
    // Each radio button's id equals its index, which is what txxIndex and setTxxIndex rely on.
    m_direction = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("Tümü"), QStringLiteral("Girişler"), QStringLiteral("Çıkışlar")};
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(captions[i], txx);
        r->setObjectName(QStringLiteral("txx%1").arg(i));
        r->setGeometry(12, 24 + i * 26, 180, 22);
        m_direction->addButton(r, i);
    }
    setTxxIndex(0);

    Button1 = ui::place<QPushButton>(this, "Button1", QRect(8, 364, 320, 28),
                                     QStringLiteral("Aktif Kayıt Hareketlerini Listele [F11]"));

    connect(Edit1, &QLineEdit::textChanged, this, &TSAMU_FIL::search);
    connect(Button1, &QPushButton::clicked, this, &TSAMU_FIL::chooseCurrent);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TSAMU_FIL::chooseCurrent);
}

TSAMU_FIL::~TSAMU_FIL()
{
    DATA_TABLOLAR->SQL_SAMUKO->close();
}

int TSAMU_FIL::txxIndex() const
{
    // checkedId is -1 when no button is checked, and that case is read as 0, "Tümü".
    return std::max(m_direction->checkedId(), 0);
}

void TSAMU_FIL::setTxxIndex(int index)
{
    // An index outside 0 to 2 has no button, so the current choice stays as it is.
    if (QAbstractButton *b = m_direction->button(index))
        b->setChecked(true);
}

void TSAMU_FIL::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // The result and both dates are reset on every opening, so values from an earlier use are
    // never read back.
    drm = false;
    svalue.clear();
    const QDate today = QDate::currentDate();
    ba->setDate(today);
    bi->setDate(today);
    Edit1->clear();
    static_cast<PrefixFilter *>(m_filter)->setPrefix({});
    try {
        // If opening fails, the failure is reported and the dialog still opens, with an empty
        // list.
        DATA_TABLOLAR->SQL_SAMUKO->open();
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("SQL_SAMUKO"), e.message(), e.statement());
    }
    // Wide enough for about 40 average characters of the current font.
    DBGrid1->setColumnWidth(0, DBGrid1->fontMetrics().averageCharWidth() * 40);
    if (m_filter->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_filter->index(0, 0));
    Edit1->setFocus();
    QDialog::showEvent(event);
}

void TSAMU_FIL::search(const QString &text)
{
    static_cast<PrefixFilter *>(m_filter)->setPrefix(text);
    if (m_filter->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_filter->index(0, 0));
}


void TSAMU_FIL::chooseCurrent()
{
    // Nothing is chosen while the filter hides every row. With no current row, the first visible
    // row is taken.
    if (m_filter->rowCount() == 0)
        return;
    QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        current = m_filter->index(0, 0);
    svalue = current.siblingAtColumn(0).data(Qt::EditRole).toString();
    drm = true;
    accept();
}

void TSAMU_FIL::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_F11) {
            chooseCurrent();
            return;
        }
        if (event->key() == Qt::Key_F12) {
            reject();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}


void TSAMU_FIL::done(int result)
{
    // The list is closed and left unfiltered.
    Edit1->blockSignals(true);
    Edit1->clear();
    Edit1->blockSignals(false);
    static_cast<PrefixFilter *>(m_filter)->setPrefix({});
    DATA_TABLOLAR->SQL_SAMUKO->close();
    QDialog::done(result);
}
