/*
 * Builds a WHERE clause over movement fields. The caller gives prepareNewQuery the base SQL, a
 * table name and the field list. The user then adds condition lines, each made of one field with
 * up to two comparisons joined by "Ve" or "Veya". runQuery writes the base SQL, WHERE, the lines
 * joined with AND and an optional ORDER BY into the hidden Memo1, sets fdrm and accepts.
 * sorgu_alanlar holds captions and the hidden sorgu_alanlarX holds columns in the same order, read
 * by index. m_lines and kosullar_listesi are also kept row for row.
 */
#include "stock/movements/frm_stok_hareket_sorgula.h"

#include "platform/messages.h"
#include "platform/numberformat.h"
#include "platform/window_opening.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/window_drag.h"
#include "stock/common/frm_bilgiliste.h"
#include "db/sql_routines.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QToolButton>

namespace {

QLabel *heading(QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    auto *l = ui::place<QLabel>(parent, name, geometry, text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A value from the pick list as the value box reads it back.
QString boxText(const QVariant &v)
{
    // Null values give an empty box. Dates are written as dd.MM.yyyy, and doubles and floats go
    // through sqlrun::fixedOf and formatGeneralFixed.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return formatGeneralFixed(sqlrun::fixedOf(v));
    return v.toString();
}

} // namespace

Tstok_hareket_sorgula::Tstok_hareket_sorgula(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "stok_hareket_sorgula", QStringLiteral("Stok Hareketi Filtreleme Sistemi"),
                         QSize(620, 430));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    heading(this, "Label1", QRect(10, 8, 240, 20), QStringLiteral("Sorgulama Alanı"));
    sorgu_alanlar = ui::place<QComboBox>(this, "sorgu_alanlar", QRect(10, 30, 250, 26));
    // Hidden and placed under sorgu_alanlar. It only supplies the column at the same index as the
    // visible caption.
    sorgu_alanlarX = ui::place<QComboBox>(this, "sorgu_alanlarX", QRect(10, 30, 250, 26));
    sorgu_alanlarX->hide();

    heading(this, "Label2", QRect(272, 8, 330, 20), QStringLiteral("Süzme Ölçütü ve Bilgi"));
    OLCUT1 = ui::place<QComboBox>(this, "OLCUT1", QRect(272, 30, 150, 26));
    SART1 = ui::place<QLineEdit>(this, "SART1", QRect(428, 30, 150, 26));
    SpeedButton1 = ui::place<QToolButton>(this, "SpeedButton1", QRect(582, 30, 28, 26));
    SpeedButton1->setText(QStringLiteral("..."));
    RadioButton1 = ui::place<QRadioButton>(this, "RadioButton1", QRect(290, 62, 60, 22), QStringLiteral("Ve"));
    RadioButton2 = ui::place<QRadioButton>(this, "RadioButton2", QRect(360, 62, 60, 22), QStringLiteral("Veya"));
    RadioButton1->setChecked(true);
    OLCUT2 = ui::place<QComboBox>(this, "OLCUT2", QRect(272, 90, 150, 26));
    SART2 = ui::place<QLineEdit>(this, "SART2", QRect(428, 90, 150, 26));
    SpeedButton2 = ui::place<QToolButton>(this, "SpeedButton2", QRect(582, 90, 28, 26));
    SpeedButton2->setText(QStringLiteral("..."));
    for (QComboBox *c : {OLCUT1, OLCUT2})
        c->addItems(ComparisonCaptions());

    heading(this, "Label3", QRect(10, 66, 240, 20), QStringLiteral("Sıralama Alanı"));
    ComboBox1 = ui::place<QComboBox>(this, "ComboBox1", QRect(10, 90, 250, 26));

    heading(this, "Label4", QRect(10, 128, 300, 20), QStringLiteral("İŞLETİLECEK KOŞULLAR :"));
    kosullar_listesi = ui::place<QListWidget>(this, "kosullar_listesi", QRect(10, 150, 600, 226));
    // Stays hidden in the list's place. It carries the finished SQL for the caller to read after
    // the dialog closes.
    Memo1 = ui::place<QPlainTextEdit>(this, "Memo1", QRect(10, 150, 600, 226));
    Memo1->hide();

    SorguEkle = ui::place<QPushButton>(this, "SorguEkle", QRect(10, 390, 110, 30), QStringLiteral("Sorgu Ekle"));
    SorguSil = ui::place<QPushButton>(this, "SorguSil", QRect(126, 390, 110, 30), QStringLiteral("Sorgu Sil"));
    // The button has no command.
    YeniSorgu = ui::place<QPushButton>(this, "YeniSorgu", QRect(242, 390, 110, 30), QStringLiteral("Yeni Sorgu"));
    YeniSorgu->setEnabled(false);
    Vazgec = ui::place<QPushButton>(this, "Vazgec", QRect(384, 390, 100, 30), QStringLiteral("Vazgeç"));
    SorguCalistir =
        ui::place<QPushButton>(this, "SorguCalistir", QRect(490, 390, 120, 30), QStringLiteral("Sorgu Çalıştır"));
    for (QPushButton *b : {SorguEkle, SorguSil, YeniSorgu, Vazgec, SorguCalistir})
        b->setAutoDefault(false);

    connect(SorguEkle, &QPushButton::clicked, this, &Tstok_hareket_sorgula::addLine);
    connect(SorguSil, &QPushButton::clicked, this, &Tstok_hareket_sorgula::deleteLine);
    connect(kosullar_listesi, &QListWidget::itemDoubleClicked, this, &Tstok_hareket_sorgula::deleteLine);
    connect(SorguCalistir, &QPushButton::clicked, this, &Tstok_hareket_sorgula::runQuery);
    connect(Vazgec, &QPushButton::clicked, this, [this] {
        fdrm = false;
        reject();
    });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { pickValue(1); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { pickValue(2); });
    connect(sorgu_alanlar, &QComboBox::currentIndexChanged, this, &Tstok_hareket_sorgula::fieldChanged);
    EnableWindowDrag(this, {this});
}

void Tstok_hareket_sorgula::prepareNewQuery(const QString &anaSql, const QString &tableName,
                                            const std::vector<MovementField> &fields)
{
    ANASQL = anaSql;
    table_name_x = tableName;
    m_fields = fields;
    m_lines.clear();
    kosullar_listesi->clear();
    // Signals are blocked while the lists are refilled, so fieldChanged never runs on half-filled
    // lists. It is called explicitly once the default field is set.
    sorgu_alanlar->blockSignals(true);
    sorgu_alanlar->clear();
    sorgu_alanlarX->clear();
    ComboBox1->clear();
    // The blank first item means no ordering. It shifts every ComboBox1 index one above the
    // matching field index, which is why orderColumn subtracts 1.
    ComboBox1->addItem(QString());
    for (const MovementField &f : fields) {
        sorgu_alanlar->addItem(f.caption);
        sorgu_alanlarX->addItem(f.column);
        ComboBox1->addItem(f.caption);
    }
    sorgu_alanlar->blockSignals(false);
    SART1->clear();
    SART2->clear();
    RadioButton1->setChecked(true);
    // The second field is selected by default when there is more than one field.
    sorgu_alanlar->setCurrentIndex(fields.size() > 1 ? 1 : 0);
    fieldChanged();
    ComboBox1->setCurrentIndex(0);
    OLCUT1->setCurrentIndex(1);
    OLCUT2->setCurrentIndex(0);
}

const MovementField *Tstok_hareket_sorgula::selectedField() const
{
    const int i = sorgu_alanlar->currentIndex();
    // The index is checked against m_fields. The field itself is then looked up by column name
    // through FindMovementField, so the result can still be null.
    if (i < 0 || i >= static_cast<int>(m_fields.size()))
        return nullptr;
    // The column comes from the hidden list at the same index.
    return FindMovementField(sorgu_alanlarX->itemText(i));
}

void Tstok_hareket_sorgula::fieldChanged()
{
    // LIKE and its kin are offered on text fields only.
    const MovementField *f = selectedField();
    const bool text = f && f->kind == FieldKind::Text;
    for (QComboBox *c : {OLCUT1, OLCUT2}) {
        // If the combo's model is not a QStandardItemModel, no items are disabled. A text
        // comparison that is current is still reset below.
        auto *model = qobject_cast<QStandardItemModel *>(c->model());
        for (int i = 0; i < c->count(); ++i)
            if (QStandardItem *item = model ? model->item(i) : nullptr)
                item->setEnabled(text || !IsTextComparison(ComparisonAt(i)));
        if (!text && IsTextComparison(ComparisonAt(c->currentIndex())))
            c->setCurrentIndex(c == OLCUT1 ? 1 : 0);
    }
}

void Tstok_hareket_sorgula::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    Memo1->clear();
    fdrm = false;
    SART1->setFocus();
    QDialog::showEvent(event);
}

void Tstok_hareket_sorgula::addLine()
{
    const MovementField *f = selectedField();
    if (!f)
        return;
    const LineResult r = BuildConditionLine(*f, ComparisonAt(OLCUT1->currentIndex()), SART1->text(),
                                            ComparisonAt(OLCUT2->currentIndex()), SART2->text(),
                                            RadioButton2->isChecked());
    // BuildConditionLine returns either a line or a warning. On a warning nothing is added and the
    // typed values stay for correction.
    if (!r.line) {
        msg::dialog(msg::Kind::Warning, r.warning, msg::Ok, msg::Ok, this);
        return;
    }
    m_lines.push_back(*r.line);
    kosullar_listesi->addItem(ConditionLineText(*r.line, table_name_x));
    SART1->clear();
    SART2->clear();
    OLCUT1->setFocus();
}

void Tstok_hareket_sorgula::deleteLine()
{
    if (kosullar_listesi->count() == 0)
        return;
    const int row = kosullar_listesi->currentRow();
    // The current row must also be selected. A list whose current item has been deselected asks
    // for a choice instead.
    if (row < 0 || !kosullar_listesi->currentItem()->isSelected()) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nSilmek istediğiniz koşulu seçiniz..."), msg::Ok, msg::Ok,
                    this);
        return;
    }
    delete kosullar_listesi->takeItem(row);
    // The same row is erased from m_lines to keep it matched to the list.
    m_lines.erase(m_lines.begin() + row);
    if (kosullar_listesi->count() > 0) {
        kosullar_listesi->setCurrentRow(0);
        kosullar_listesi->item(0)->setSelected(true);
    }
}

QString Tstok_hareket_sorgula::orderColumn() const
{
    const int i = ComboBox1->currentIndex();
    // For example, index 3 gives the third field's column from sorgu_alanlarX item 2. Index 0, the
    // blank, gives an empty result and so no ORDER BY.
    if (i < 1 || i > sorgu_alanlarX->count())
        return {};
    return sorgu_alanlarX->itemText(i - 1);
}

void Tstok_hareket_sorgula::runQuery()
{
    if (m_lines.empty()) {
        msg::dialog(msg::Kind::Warning,
                    QStringLiteral("\r\nHiçbir koşul belirtilmemiş.\r\nkoşul ekle komutunu kullanarak seçtiğiniz "
                                   "koşulları listeye ekleyin."),
                    msg::Ok, msg::Ok, this);
        return;
    }
    QStringList lines;
    // The query is built from the list's display texts, which ConditionLineText produced with the
    // table name, not from m_lines.
    for (int i = 0; i < kosullar_listesi->count(); ++i)
        lines << kosullar_listesi->item(i)->text();
    const QString order = orderColumn();
    // With lines a and b and ordering on column c, Memo1 receives ANASQL, then "WHERE a AND b",
    // then "ORDER BY " followed by the table name, a dot and c, each on its own line.
    Memo1->setPlainText(ANASQL + u'\n' + QStringLiteral("WHERE ") + lines.join(QStringLiteral(" AND ")) + u'\n' +
                        (order.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + table_name_x + u'.' + order));
    fdrm = true;
    accept();
}

void Tstok_hareket_sorgula::pickValue(int box)
{
    QLineEdit *edit = box == 1 ? SART1 : SART2;
    const MovementField *f = selectedField();
    if (!f)
        return;
    const std::optional<QVariant> v = PickMovementFieldValue(f->column, this);
    // Closing the list without a choice empties the box.
    edit->setText(v ? boxText(*v) : QString());
    edit->setFocus();
}

void Tstok_hareket_sorgula::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        // F12 leaves fdrm false, as it was set when the dialog opened.
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
