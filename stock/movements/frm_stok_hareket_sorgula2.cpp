/*
 * Gathers one stock-movement search on a fixed form and turns it into a MovementFilter without
 * running it. The form holds a date range, eight text boxes, a company kind, four optional amount
 * comparisons and a sort field. The constructor places every widget by position and wires three
 * ways to a choice aid: the "..." buttons, F1 in a box, and the ":" labels, which toggle their
 * amount row through eventFilter. Each real opening clears fdrm and reloads the unit list.
 * listRecords checks the input, builds the conditions, stores them in m_filter, writes them into
 * Memo1 as text, sets fdrm and accepts; the caller reads filter() and orderColumn() only when fdrm
 * is true.
 */
#include "stock/movements/frm_stok_hareket_sorgula2.h"

#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/sql_routines.h"
#include "platform/messages.h"
#include "platform/numberformat.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/list_fillers.h"
#include "shell/widgets/window_drag.h"
#include "platform/modal.h"
#include "platform/window_opening.h"
#include "stock/common/frm_bilgiliste.h"
#include "stock/common/frm_samu_lis.h"
#include "stock/common/frm_stok_sorgulama_listesi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// listRecords passes the operator box's index on, not its text, so the order of this list decides
// which comparison each index asks for.
const QStringList kAmountOps{QStringLiteral("Büyük"),      QStringLiteral("Büyük Eşit"), QStringLiteral("Küçük"),
                             QStringLiteral("Küçük Eşit"), QStringLiteral("Eşit"),       QStringLiteral("Eşit Değil")};

// Turns a picked value into box text: null gives an empty box, double or float values go through
// the fixed-point formatter, and anything else uses its own string form.
QString boxText(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return formatGeneralFixed(sqlrun::fixedOf(v));
    return v.toString();
}

// Reads a line edit's text or a combo's current text; any other widget gives an empty string, so
// only these two kinds belong in the boxes that listRecords reads.
QString textOf(QWidget *box)
{
    if (auto *e = qobject_cast<QLineEdit *>(box))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(box))
        return c->currentText();
    return {};
}

// Editable combos take the value as edit text, so no item is added to their lists; other widget
// types are left untouched.
void setTextOf(QWidget *box, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(box))
        e->setText(text);
    else if (auto *c = qobject_cast<QComboBox *>(box))
        c->setEditText(text);
}

} // namespace

Tstok_hareket_sorgula2::Tstok_hareket_sorgula2(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "stok_hareket_sorgula2", QStringLiteral("Stok Hareket Sorgu Formu"), QSize(560, 500));
    // These flags replace the window's flags, leaving a title bar and a close button without
    // minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *dates = ui::place<QGroupBox>(this, "GroupBox1", QRect(10, 6, 540, 58),
                                       QStringLiteral("Başlangıç / Bitiş Tarihi"));
    bsl = ui::datePicker(dates, "bsl", QRect(12, 24, 120, 24));
    bts = ui::datePicker(dates, "bts", QRect(142, 24, 120, 24));
    CheckBox1 = ui::place<QCheckBox>(dates, "CheckBox1", QRect(280, 24, 250, 24),
                                     QStringLiteral("Tarih &aralığı kullanma"));

    // y is the top of the current row; the helpers capture it by reference, so each one uses the
    // value at the moment of the call, and each labelled row moves it on by 30.
    int y = 74;
    const auto label = [this, &y](const char *name, const QString &text) {
        ui::place<QLabel>(this, name, QRect(10, y, 150, 24), text);
    };
    // The event filter lets F1 in this box reach eventFilter, which opens the box's choice aid.
    const auto lineEdit = [this, &y](const char *name, int maxLength) {
        auto *e = ui::place<QLineEdit>(this, name, QRect(160, y, 320, 24));
        e->setMaxLength(maxLength);
        e->installEventFilter(this);
        return e;
    };
    // Editable without insertion, so typed text stays as edit text and never joins the list; a
    // maxLength of 0 sets no limit. The filter goes on the inner line edit as well, since keys
    // reach that first, and openChoiceAid maps it back to the combo.
    const auto combo = [this, &y](const char *name, int maxLength) {
        auto *c = ui::place<QComboBox>(this, name, QRect(160, y, 320, 24));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        if (maxLength > 0)
            c->lineEdit()->setMaxLength(maxLength);
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
        return c;
    };
    const auto dots = [this, &y](const char *name) {
        auto *b = ui::place<QToolButton>(this, name, QRect(486, y, 28, 24));
        b->setText(QStringLiteral("..."));
        return b;
    };

    label("Label1", QStringLiteral("Stok No"));
    Edit1 = lineEdit("Edit1", 22);
    btnStokNo = dots("btnStokNo");
    y += 30;
    label("Label2", QStringLiteral("Cinsi"));
    Edit2 = lineEdit("Edit2", 80);
    btnCinsi = dots("btnCinsi");
    y += 30;
    label("Label3", QStringLiteral("Birimi"));
    ComboBox1 = combo("ComboBox1", 0);
    y += 30;
    label("Label4", QStringLiteral("Sat./Müşteri Numarası"));
    ComboBox2 = combo("ComboBox2", 40);
    btnSatMus = dots("btnSatMus");
    y += 30;
    label("Label5", QStringLiteral("Açıklama"));
    Edit3 = lineEdit("Edit3", 40);
    btnAciklama = dots("btnAciklama");
    y += 30;
    label("Label6", QStringLiteral("Evrak No"));
    ComboBox3 = combo("ComboBox3", 15);
    btnEvrakNo = dots("btnEvrakNo");
    y += 30;
    label("Label7", QStringLiteral("Özel No"));
    Edit4 = lineEdit("Edit4", 6);
    btnOzelNo = dots("btnOzelNo");
    y += 30;
    label("Label8", QStringLiteral("Şirket No"));
    Edit5 = lineEdit("Edit5", 10);
    btnSirketNo = dots("btnSirketNo");
    y += 30;
    label("Label9", QStringLiteral("Şirket Türü"));
    // Not editable; index 2 is "<Seçim Yok>". listRecords passes the index as companyKind, and
    // clearForm returns to 2.
    ComboBox4 = ui::place<QComboBox>(this, "ComboBox4", QRect(160, y, 200, 24));
    ComboBox4->addItems({QStringLiteral("Hedef Şirket"), QStringLiteral("Kaynak Şirket"), QStringLiteral("<Seçim Yok>")});
    ComboBox4->setCurrentIndex(2);
    y += 34;

    const QString amountCaptions[] = {QStringLiteral("&Giren Miktar"), QStringLiteral("Çı&kan Miktar"),
                                      QStringLiteral("&Birim Fiyat"), QStringLiteral("T&oplam Tutar")};
    QCheckBox **checks[] = {&CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5};
    QLineEdit **numbers[] = {&c1, &c2, &c3, &c4};
    QComboBox **ops[] = {&c1x, &c2x, &c3x, &c4x};
    // A 2×2 grid: i % 2 picks the column and i / 2 the row. For example, i = 3 gives x = 285 and
    // row = y + 30.
    for (int i = 0; i < 4; ++i) {
        const int x = 10 + (i % 2) * 275;
        const int row = y + (i / 2) * 30;
        *checks[i] = ui::place<QCheckBox>(this, qPrintable(QStringLiteral("CheckBox%1").arg(i + 2)),
                                          QRect(x, row, 110, 24), amountCaptions[i]);
        auto *colon = ui::place<QLabel>(this, qPrintable(QStringLiteral("Label_c%1").arg(i + 1)),
                                        QRect(x + 110, row, 8, 24), QStringLiteral(":"));
        *numbers[i] = ui::place<QLineEdit>(this, qPrintable(QStringLiteral("c%1").arg(i + 1)),
                                           QRect(x + 120, row, 70, 24), QStringLiteral("0"));
        (*numbers[i])->setAlignment(Qt::AlignRight);
        *ops[i] = ui::place<QComboBox>(this, qPrintable(QStringLiteral("c%1x").arg(i + 1)),
                                       QRect(x + 194, row, 76, 24));
        (*ops[i])->addItems(kAmountOps);
        // i is captured by value, so each check box enables only its own number and operator.
        connect(*checks[i], &QCheckBox::toggled, this, [this, i](bool on) { amountToggled(i, on); });
        // The ":" beside a box does what its check box does.
        colon->installEventFilter(this);
        // This property is how eventFilter knows which check box a clicked ":" belongs to.
        colon->setProperty("amount", i);
        // Called directly because the box starts unchecked and toggled is never emitted, so the
        // number and operator would otherwise start enabled.
        amountToggled(i, false);
    }
    // Two amount rows of 30 each, plus 4 before the sort field.
    y += 64;

    ui::place<QLabel>(this, "Label10", QRect(10, y, 150, 24), QStringLiteral("Sıralama Alanı"));
    ComboBox5 = ui::place<QComboBox>(this, "ComboBox5", QRect(160, y, 200, 24));
    // ComboBox6 is hidden and holds, at each index, the column of the caption in ComboBox5. Both
    // start with a blank item, so index 0 means no sort, and MREC is skipped in both so they stay
    // aligned.
    ComboBox6 = ui::place<QComboBox>(this, "ComboBox6", QRect(160, y, 200, 24));
    ComboBox6->hide();
    ComboBox5->addItem(QString());
    ComboBox6->addItem(QString());
    for (const MovementField &f : MovementQueryFields()) {
        if (f.column == QLatin1String("MREC"))
            continue;
        ComboBox5->addItem(f.caption);
        ComboBox6->addItem(f.column);
    }
    y += 36;

    KayitlariListele = ui::place<QPushButton>(this, "KayitlariListele", QRect(10, y, 140, 30),
                                              QStringLiteral("Kayıtları Listele"));
    FormuTemizle = ui::place<QPushButton>(this, "FormuTemizle", QRect(156, y, 130, 30),
                                          QStringLiteral("Form'u Temizle"));
    Vazgec = ui::place<QPushButton>(this, "Vazgec", QRect(370, y, 86, 30), QStringLiteral("Vazgeç"));
    Yardim = ui::place<QPushButton>(this, "Yardim", QRect(462, y, 86, 30), QStringLiteral("Yardım"));
    for (QPushButton *b : {KayitlariListele, FormuTemizle, Vazgec, Yardim})
        b->setAutoDefault(false);

    // Hidden; it only holds the built query as text.
    Memo1 = ui::place<QPlainTextEdit>(this, "Memo1", QRect(0, 0, 10, 10));
    Memo1->hide();

    // Checked means the date range is not used, so both pickers are disabled; unchecking enables
    // them again and puts the focus on the start date.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        bsl->setEnabled(!on);
        bts->setEnabled(!on);
        if (!on)
            bsl->setFocus();
    });
    connect(KayitlariListele, &QPushButton::clicked, this, &Tstok_hareket_sorgula2::listRecords);
    connect(FormuTemizle, &QPushButton::clicked, this, &Tstok_hareket_sorgula2::clearForm);
    connect(Vazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(Yardim, &QPushButton::clicked, this, &Tstok_hareket_sorgula2::showHelp);
    // Each "..." button is paired with the box it fills; box = box copies the pointer into the
    // lambda.
    const std::pair<QToolButton *, QWidget *> aids[] = {{btnStokNo, Edit1},   {btnCinsi, Edit2},   {btnSatMus, ComboBox2},
                                                        {btnAciklama, Edit3}, {btnEvrakNo, ComboBox3}, {btnOzelNo, Edit4},
                                                        {btnSirketNo, Edit5}};
    for (const auto &[button, box] : aids)
        connect(button, &QToolButton::clicked, this, [this, box = box] { openChoiceAid(box); });
    ui::installRecordKeys(this);
    EnableWindowDrag(this, {this});

    // Both dates start at today, a one-day range, until the user changes them.
    const QDate today = QDate::currentDate();
    bsl->setDate(today);
    bts->setDate(today);
}

// Enables or disables the number and operator of amount row i; focus moves to the number only when
// the row is turned on.
void Tstok_hareket_sorgula2::amountToggled(int i, bool on)
{
    QLineEdit *numbers[] = {c1, c2, c3, c4};
    QComboBox *ops[] = {c1x, c2x, c3x, c4x};
    numbers[i]->setEnabled(on);
    ops[i]->setEnabled(on);
    if (on)
        numbers[i]->setFocus();
}

// Reloaded on every opening. A database failure is reported, and the list then holds only the
// blank item inserted afterwards, so index 0 is always the empty choice that clearForm selects.
void Tstok_hareket_sorgula2::fillUnits()
{
    ComboBox1->clear();
    try {
        FillItemsFromTable(ComboBox1, QStringLiteral("birimtanimlari"), QStringLiteral("BIRIMADI"));
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("FillItemsFromTable"), e.message(), e.statement());
    }
    ComboBox1->insertItem(0, QString());
    ComboBox1->setCurrentIndex(0);
}

// Only a real opening, as showing::isOpening decides, resets fdrm and reloads the units. Resetting
// fdrm keeps a cancelled run from looking successful after an earlier run that succeeded; other
// shows pass straight through.
void Tstok_hareket_sorgula2::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    fdrm = false;
    fillUnits();
    QDialog::showEvent(event);
}

// Index 0 gives an empty string. For i > 0, this returns the column at the same index in
// ComboBox6; for example, the third caption (index 3) returns the third column. The count check
// guards against the two lists being out of step.
QString Tstok_hareket_sorgula2::orderColumn() const
{
    const int i = ComboBox5->currentIndex();
    return i > 0 && i < ComboBox6->count() ? ComboBox6->itemText(i) : QString();
}

void Tstok_hareket_sorgula2::listRecords()
{
    // The order here is the order of in.texts, which SimpleFilterConditions receives by position.
    QWidget *texts[] = {Edit1, Edit2, ComboBox1, ComboBox2, Edit3, ComboBox3, Edit4, Edit5};
    SimpleFilterInput in;
    for (QWidget *box : texts) {
        // Trimmed in place, as the user sees what is searched.
        const QString v = textOf(box).trimmed();
        // The unit combo is read trimmed but not written back; every other box shows the trimmed
        // text.
        if (box != ComboBox1)
            setTextOf(box, v);
        in.texts << v;
    }
    in.useDates = !CheckBox1->isChecked();
    in.start = bsl->date();
    in.end = bts->date();
    in.companyKind = ComboBox4->currentIndex();
    QCheckBox *checks[] = {CheckBox2, CheckBox3, CheckBox4, CheckBox5};
    QLineEdit *numbers[] = {c1, c2, c3, c4};
    QComboBox *ops[] = {c1x, c2x, c3x, c4x};
    // An unchecked amount keeps its default value and operator. A checked one must parse: the
    // first failure warns with the check box caption minus its "&", focuses the number, and stops
    // with nothing stored.
    for (int i = 0; i < 4; ++i) {
        in.amounts[i].on = checks[i]->isChecked();
        if (!in.amounts[i].on)
            continue;
        bool ok = false;
        in.amounts[i].value = parseFixed(numbers[i]->text(), &ok);
        if (!ok) {
            msg::box(QStringLiteral("Dikkat !"),
                     QStringLiteral("\r\n") + checks[i]->text().remove(u'&') +
                         QStringLiteral(" için geçerli bir sayı giriniz."),
                     msg::Icon::Warning, msg::Ok, msg::Ok, this);
            numbers[i]->setFocus();
            return;
        }
        in.amounts[i].op = ops[i]->currentIndex();
    }
    // Checked only when dates are used; equal dates pass.
    if (in.useDates && in.end < in.start) {
        msg::box(QStringLiteral("Dikkat !"), QStringLiteral("\r\nBaşlangıç tarihi bitiş tarihinden büyük olamaz."),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        bsl->setFocus();
        return;
    }
    const MovementFilter conditions = SimpleFilterConditions(in);
    // A form that gives no condition is refused, and fdrm stays false.
    if (conditions.empty()) {
        msg::box(QStringLiteral("Dikkat !"), QStringLiteral("\r\nArama kriterlerinden en az birtanesi belirtilmeli !"),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }
    // m_filter changes only once every check has passed, so a refused attempt keeps the previous
    // filter.
    m_filter = conditions;
    QStringList lines;
    for (const ConditionLine &l : conditions)
        lines << ConditionLineText(l, QString());
    const QString order = orderColumn();
    // Three lines for the user's eye: ANASQL, WHERE with the conditions joined by AND, and ORDER
    // BY when a sort column is chosen.
    Memo1->setPlainText(ANASQL + u'\n' + QStringLiteral("WHERE ") + lines.join(QStringLiteral(" AND ")) + u'\n' +
                        (order.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + order));
    // Set before accept so fdrm is already true when the caller's exec returns.
    fdrm = true;
    accept();
}

// Returns every box to its starting value. Unchecking CheckBox1 and the amount boxes fires their
// toggled handlers, which enable the dates again and disable the amount rows.
void Tstok_hareket_sorgula2::clearForm()
{
    const QDate today = QDate::currentDate();
    bsl->setDate(today);
    bts->setDate(today);
    CheckBox1->setChecked(false);
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->clear();
    for (QComboBox *c : {ComboBox2, ComboBox3})
        c->setEditText(QString());
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setEditText(QString());
    ComboBox4->setCurrentIndex(2);
    for (QCheckBox *c : {CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        c->setChecked(false);
    for (QComboBox *c : {c1x, c2x, c3x, c4x})
        c->setCurrentIndex(0);
    for (QLineEdit *e : {c1, c2, c3, c4})
        e->setText(QStringLiteral("0"));
    bsl->setFocus();
}

// Shows the "%" pattern help for the text fields.
void Tstok_hareket_sorgula2::showHelp()
{
    msg::box(QStringLiteral("Yardım"),
             QStringLiteral("\r\nMetinsel alanlar için arama yeteneğini geliştirme;\r\nStok No, Cinsi, Açıklama,... "
                            "gibi metinsel alanlarda\r\nbulmak istediğiniz değerin bir kısmını girip kayır "
                            "listelmesi yapabilirsiniz.\r\nÖrneğin:\r\nCinsi kısmına   BİL%   yazıp Cinsi BİL ile "
                            "başlayan kayıtları \r\nlisteleyebilirsiniz.\r\nVeya   %BİL    yazıp BİL  ile biten "
                            "kayıtları listeleyebilirsiniz.\r\nVeya  %BİL%  yazıp içerisinde  BİL  ibaresi geçen "
                            "kayıtları listeleyebilirsiniz.\r\nBu özellik metinsel alanların tümü için "
                            "kullanılabilir. Aynı anda metinsel\r\nalanların biri, birkaçı veya tümünde "
                            "kullanılabilir."),
             msg::Icon::Information, msg::Ok, msg::Ok, this);
}

void Tstok_hareket_sorgula2::pickValue(QWidget *box, const QString &column)
{
    // A chosen value replaces the text; no choice leaves it as it was.
    if (const std::optional<QVariant> v = PickMovementFieldValue(column, this))
        setTextOf(box, boxText(*v));
    // Focus goes back to the box whether or not a value was chosen.
    box->setFocus();
}

// Returns whether the box has a choice aid; eventFilter passes F1 on when it is false. The inner
// line edits of ComboBox2 and ComboBox3 are mapped to their combos first, because that is where F1
// arrives. ComboBox1 has no aid.
bool Tstok_hareket_sorgula2::openChoiceAid(QObject *box)
{
    if (box == ComboBox2->lineEdit())
        box = ComboBox2;
    if (box == ComboBox3->lineEdit())
        box = ComboBox3;
    if (box == Edit1)
        pickCard(Edit1, false);
    else if (box == Edit2)
        pickCard(Edit2, true);
    else if (box == ComboBox2)
        pickCounterparty();
    else if (box == Edit3)
        pickValue(Edit3, QStringLiteral("ACIKLAMA1"));
    else if (box == ComboBox3)
        pickValue(ComboBox3, QStringLiteral("EVRAKNO"));
    else if (box == Edit4)
        pickValue(Edit4, QStringLiteral("OZELNO"));
    else if (box == Edit5)
        pickCompany();
    else
        return false;
    return true;
}

void Tstok_hareket_sorgula2::pickCard(QLineEdit *box, bool name)
{
    // The shared stock picker has its first list reset to index 0 before every opening. The
    // StokSecimOK flag decides whether the choice is taken: CINSI for the Cinsi box, STOK_KODU for
    // Stok No.
    Tstok_sorgulama_listesi *picker = StockPicker();
    picker->cb1->setCurrentIndex(0);
    modal::exec(picker);
    if (StokSecimOK)
        box->setText(name ? picker->stokvalues.CINSI : picker->stokvalues.STOK_KODU);
    box->setFocus();
}

void Tstok_hareket_sorgula2::pickCounterparty()
{
    // The same list window serves counterparties (tb1 false) and companies (tb1 true); drm false
    // means no choice was made, and the box is left as it was.
    TSAMU_LIS picker(this);
    picker.tb1 = false;
    modal::exec(&picker);
    if (!picker.drm)
        return;
    ComboBox2->setEditText(picker.svalue);
    // After a choice, focus moves on to the next box, Açıklama.
    Edit3->setFocus();
}

void Tstok_hareket_sorgula2::pickCompany()
{
    TSAMU_LIS picker(this);
    picker.tb1 = true;
    modal::exec(&picker);
    if (!picker.drm)
        return;
    // The company code follows the last "#" of name#code.
    const qsizetype hash = picker.svalue.lastIndexOf(u'#');
    // For example, "X#12" gives "12"; a value without "#" is taken whole.
    Edit5->setText(hash < 0 ? picker.svalue : picker.svalue.mid(hash + 1));
    ComboBox4->setFocus();
}

// F5 lists, F2 clears and F12 cancels, but only with no modifier held; every other key goes to
// QDialog.
void Tstok_hareket_sorgula2::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F5: listRecords(); return;
        case Qt::Key_F2: clearForm(); return;
        case Qt::Key_F12: reject(); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(event);
}

bool Tstok_hareket_sorgula2::eventFilter(QObject *watched, QEvent *event)
{
    // Only the ":" labels carry "amount". A press on one toggles its check box and is consumed, so
    // clicking the colon works like clicking the box.
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant amount = watched->property("amount");
        if (amount.isValid()) {
            QCheckBox *checks[] = {CheckBox2, CheckBox3, CheckBox4, CheckBox5};
            checks[amount.toInt()]->toggle();
            return true;
        }
    }
    // F1 is consumed only when the watched object has an aid; otherwise it goes on to QDialog.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1 &&
        openChoiceAid(watched))
        return true;
    return QDialog::eventFilter(watched, event);
}
