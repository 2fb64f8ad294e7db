/*
 * Lists the stock movements of one card through the shared SQL_STOKHAR query of DATA_TABLOLAR. The
 * user can filter them by type, jump to the first or last row, delete one, print either of two
 * report layouts, or export. setCard stores the card code in STOKNO__ before the window is shown.
 * reopen then closes the query, binds that code to :SKN, replaces the condition line for the
 * chosen type, reopens and arranges the grid's columns. MovementTypeFilter sits between the
 * query's model and the grid, adding titles and right alignment and holding the chosen type.
 * Printing and export read their rows from a separate whole-list dataset, not from the grid.
 */
#include "stock/movements/frm_hareketleri_gosterem.h"

#include "db/data_tablolar.h"
#include "db/sql_dataset.h"
#include "db/db_connection.h"
#include "db/sql_routines.h"
#include "db/user_rights.h"
#include "platform/messages.h"
#include "platform/numberformat.h"
#include "platform/window_opening.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/widgets/band_report.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/export_dialog.h"
#include "shell/widgets/window_drag.h"
#include "stock/movements/movement_writer.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QIdentityProxyModel>
#include <QSqlRecord>
#include <QTableView>

// The column titles and alignments of this window over the shared movement
// query; the type filter ("Tümü", "Girişler", "Çıkışlar") is a condition of
// the query itself, so the list is read as the grid shows it.
class MovementTypeFilter : public QIdentityProxyModel
{
public:
    // All lists every movement of the card, Entries only rows whose GIREN is nonzero, and Exits
    // only rows whose CIKAN is nonzero, as conditionLine spells out.
    enum class Type { All, Entries, Exits };

    MovementTypeFilter(SqlDataSet *dataSet, QObject *parent) : QIdentityProxyModel(parent), m_data(dataSet)
    {
        // As an identity proxy it keeps the rows and columns of the query's model one to one. Grid
        // positions are therefore query positions.
        setSourceModel(dataSet->model());
    }

    // setType only records the choice. The query changes when reopen writes conditionLine into it.
    void setType(Type type) { m_type = type; }
    Type type() const { return m_type; }
    // The condition line of the query for the card and the type.
    QString conditionLine() const
    {
        // :SKN is bound to the card code by reopen. Entries and Exits add a nonzero test on GIREN
        // or CIKAN to the card test.
        switch (m_type) {
        case Type::Entries: return QStringLiteral("WHERE STOK_KODU = :SKN AND (GIREN <> 0)");
        case Type::Exits: return QStringLiteral("WHERE STOK_KODU = :SKN AND (CIKAN <> 0)");
        case Type::All: break;
        }
        // Type::All falls through to the plain card condition.
        return QStringLiteral("WHERE STOK_KODU = :SKN ");
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            // A query column named in columns() gets that title. Any other column keeps the
            // model's own header.
            const QString title = titleOf(fieldName(section));
            if (!title.isEmpty())
                return title;
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::TextAlignmentRole) {
            // The quantity, price and amount columns are right-aligned. Every other role and
            // column is left to the model.
            static const QStringList numbers{QStringLiteral("GIREN"), QStringLiteral("CIKAN"), QStringLiteral("FIYAT"),
                                             QStringLiteral("TUTAR")};
            if (numbers.contains(fieldName(index.column())))
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        }
        return QIdentityProxyModel::data(index, role);
    }

    QString fieldName(int column) const
    {
        // Names come from the query's current record and are upper-cased before they are compared
        // with the upper-case names in columns(). A column past the record gives an empty name,
        // which matches nothing.
        const QSqlRecord r = m_data->columns();
        return column < r.count() ? r.fieldName(column).toUpper() : QString();
    }

    struct Column {
        QString field, title;
        int width;
    };
    // The columns the list shows, in its order, with their titles.
    static const QList<Column> &columns()
    {
        // Each entry is a query field, its title and its width in pixels. reopen uses the list's
        // order for the visual column order and hides any query column not listed.
        static const QList<Column> list{{QStringLiteral("TARIHI"), QStringLiteral("İŞ.TARİHİ"), 80},
                                        {QStringLiteral("GIREN"), QStringLiteral("GİREN"), 70},
                                        {QStringLiteral("CIKAN"), QStringLiteral("ÇIKAN"), 70},
                                        {QStringLiteral("FIYAT"), QStringLiteral("FİYAT"), 75},
                                        {QStringLiteral("TUTAR"), QStringLiteral("TUTAR"), 85},
                                        {QStringLiteral("ISLEMYAPILAN"), QStringLiteral("Satıcı / Müşteri Kodu"), 170},
                                        {QStringLiteral("OZELNO"), QStringLiteral("ÖZEL NO"), 70},
                                        {QStringLiteral("ACIKLAMA1"), QStringLiteral("AÇIKLAMA"), 110}};
        return list;
    }

private:
    static QString titleOf(const QString &field)
    {
        // A linear search over the eight entries. A field not found gets an empty title, and
        // headerData then falls back to the model.
        for (const auto &c : columns())
            if (c.field == field)
                return c.title;
        return {};
    }

    SqlDataSet *m_data;
    Type m_type = Type::All;
};

namespace {

SqlDataSet *movementsQuery()
{
    // Null when DATA_TABLOLAR is missing. Each caller checks for that and then does nothing, or
    // shows an empty list.
    return DATA_TABLOLAR ? DATA_TABLOLAR->SQL_STOKHAR : nullptr;
}

// Every listed row, read by a statement of its own; null after the error
// window said why.
std::unique_ptr<SqlDataSet> cardMovementsWholeList(SqlDataSet &query, QWidget *parent)
{
    try {
        // The caller owns the returned dataset through the unique_ptr and frees it at the end of
        // its own scope.
        return query.wholeList();
    } catch (const DbError &e) {
        msg::box(QStringLiteral("Hata"), QStringLiteral("\r\n") + e.message(), msg::Icon::Error, msg::Ok, msg::Ok,
                 parent);
        return nullptr;
    }
}

} // namespace

Thareketleri_gosterem::Thareketleri_gosterem(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "hareketleri_gosterem", QStringLiteral("STOK HAREKETLERİ"), QSize(760, 460));

    auto *caption1 = ui::place<QLabel>(this, "Label1", QRect(10, 10, 100, 20), QStringLiteral("Stok Numarası"));
    lblStokNo = ui::place<QLabel>(this, "lblStokNo", QRect(115, 10, 250, 20));
    auto *caption2 = ui::place<QLabel>(this, "Label2", QRect(10, 32, 100, 20), QStringLiteral("Stok Adı"));
    lblStokAdi = ui::place<QLabel>(this, "lblStokAdi", QRect(115, 32, 630, 20));
    // The card code and name are shown in bold to set them apart from their captions.
    for (QLabel *l : {lblStokNo, lblStokAdi}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    SqlDataSet *query = movementsQuery();
    DBGrid1 = ui::place<QTableView>(this, "DBGrid1", QRect(10, 58, 740, 350));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Rows are 6 pixels taller than the font, so a 14-pixel font gives 20-pixel rows.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    // Without the query there is no filter and the grid gets no model. shownCount is then 0, so
    // the navigation buttons do nothing.
    m_filter = query ? new MovementTypeFilter(query, this) : nullptr;
    if (m_filter)
        DBGrid1->setModel(m_filter);

    const int y = 418;
    btnRaporla = ui::place<QPushButton>(this, "btnRaporla", QRect(10, y, 100, 30), QStringLiteral("Raporla"));
    // The report menu belongs to the button, so it is freed with the button.
    RaporMenu = new QMenu(btnRaporla);
    Rapor1 = RaporMenu->addAction(QStringLiteral("Rapor - 1"));
    Rapor1->setObjectName(QStringLiteral("Rapor1"));
    Rapor2 = RaporMenu->addAction(QStringLiteral("Rapor - 2"));
    Rapor2->setObjectName(QStringLiteral("Rapor2"));
    btnRaporla->setMenu(RaporMenu);

    btnIlk = ui::place<QPushButton>(this, "btnIlk", QRect(120, y, 40, 30), QStringLiteral("<"));
    btnSon = ui::place<QPushButton>(this, "btnSon", QRect(165, y, 40, 30), QStringLiteral(">"));
    btnHareketTuru =
        ui::place<QPushButton>(this, "btnHareketTuru", QRect(215, y, 120, 30), QStringLiteral("Hareket Türü"));
    TurMenu = new QMenu(btnHareketTuru);
    // An action group is exclusive by default, so only one of the three types can be checked at a
    // time.
    auto *types = new QActionGroup(TurMenu);
    const auto typeItem = [&](const char *name, const QString &text) {
        QAction *a = TurMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        types->addAction(a);
        return a;
    };
    Tumu = typeItem("Tumu", QStringLiteral("Tümü"));
    Girisler = typeItem("Girisler", QStringLiteral("Girişler"));
    Cikislar = typeItem("Cikislar", QStringLiteral("Çıkışlar"));
    // Tumu starts checked to match the filter's starting Type::All.
    Tumu->setChecked(true);
    btnHareketTuru->setMenu(TurMenu);
    btnHareketSil =
        ui::place<QPushButton>(this, "btnHareketSil", QRect(345, y, 120, 30), QStringLiteral("Hareket Sil"));
    btnExport = ui::place<QPushButton>(this, "btnExport", QRect(475, y, 100, 30), QStringLiteral("Export"));
    // Clicking these buttons does not take keyboard focus away from the grid.
    for (QPushButton *b : {btnRaporla, btnIlk, btnSon, btnHareketTuru, btnHareketSil, btnExport})
        b->setFocusPolicy(Qt::NoFocus);

    connect(btnIlk, &QPushButton::clicked, this, [this] {
        if (shownCount() > 0)
            DBGrid1->selectRow(0);
    });
    connect(btnSon, &QPushButton::clicked, this, [this] {
        // fetchCount runs on the query before the row count is read, as reopen does before the
        // caption counts rows.
        if (SqlDataSet *query = movementsQuery())
            query->fetchCount();
        if (shownCount() > 0)
            DBGrid1->selectRow(shownCount() - 1);
    });
    connect(TurMenu, &QMenu::triggered, this, [this](QAction *a) { chooseType(a); });
    connect(Rapor1, &QAction::triggered, this, [this] { printList(1); });
    connect(Rapor2, &QAction::triggered, this, [this] { printList(2); });
    connect(btnHareketSil, &QPushButton::clicked, this, [this] { deleteMovement(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { exportList(); });

    ui::installRecordKeys(this);
    EnableWindowDrag(this, {this, caption1, caption2});
}

Thareketleri_gosterem::~Thareketleri_gosterem() = default;

void Thareketleri_gosterem::setCard(const QString &stokKodu, const QString &cinsi)
{
    // STOKNO__ is what reopen binds to :SKN. setCard must run before the window is shown, because
    // showEvent calls reopen.
    STOKNO__ = stokKodu;
    lblStokNo->setText(stokKodu);
    lblStokAdi->setText(cinsi);
}

int Thareketleri_gosterem::shownCount() const
{
    // The count comes through the filter, so it is 0 when there is no query.
    return m_filter ? m_filter->rowCount() : 0;
}

int Thareketleri_gosterem::currentSourceRow() const
{
    // -1 tells deleteMovement that there is no row to act on.
    if (!m_filter || shownCount() == 0)
        return -1;
    const QModelIndex current = DBGrid1->currentIndex();
    // With rows but no current index, the first row is used. Because the proxy is an identity
    // proxy, the grid row is also the query row.
    return current.isValid() ? current.row() : 0;
}

void Thareketleri_gosterem::refreshCaption()
{
    // With 12 rows the title reads "AKTİF STOK HAREKETLERİ [ Hareket Sayısı: 12 ]". exportList
    // also passes this title on.
    setWindowTitle(QStringLiteral("AKTİF STOK HAREKETLERİ [ Hareket Sayısı: ") + QString::number(shownCount()) +
                   QStringLiteral(" ]"));
}

void Thareketleri_gosterem::reopen()
{
    SqlDataSet *query = movementsQuery();
    if (!query)
        return;
    // The query is closed before its parameter and text change, so the new card and type take
    // effect on the open below.
    query->close();
    query->setParam(QStringLiteral("SKN"), STOKNO__);
    // The third line of the query text holds the condition. A text of fewer than three lines is
    // reopened unchanged.
    if (query->SQL.size() > 2)
        query->SQL[2] = m_filter->conditionLine();
    try {
        query->open();
        // The caption shows how many there are.
        query->fetchCount();
    } catch (const DbError &e) {
        // A failed open is only reported. The column setup and caption below still run, using
        // whatever columns the query has.
        msg::box(QStringLiteral("Hata"), QStringLiteral("\r\n") + e.message(), msg::Icon::Error, msg::Ok, msg::Ok,
                 this);
    }
    // Only the Part's columns, in its order.
    QHeaderView *header = DBGrid1->horizontalHeader();
    const auto &shown = MovementTypeFilter::columns();
    // Each query column is hidden unless it is named in columns(). A listed column is moved to its
    // place in that list and given its width; for example ISLEMYAPILAN, sixth in the list, goes to
    // visual position 5.
    for (int c = 0; c < m_filter->columnCount(); ++c) {
        const QString name = m_filter->fieldName(c);
        const auto it = std::find_if(shown.begin(), shown.end(), [&](const auto &p) { return p.field == name; });
        DBGrid1->setColumnHidden(c, it == shown.end());
        if (it != shown.end()) {
            header->moveSection(header->visualIndex(c), static_cast<int>(it - shown.begin()));
            DBGrid1->setColumnWidth(c, it->width);
        }
    }
    // The first row becomes current, so deleting right away acts on row 0.
    if (shownCount() > 0)
        DBGrid1->selectRow(0);
    refreshCaption();
}

void Thareketleri_gosterem::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // Deleting needs the Delx right of the new stock movement form. deleteMovement reads this back
    // from the button.
    btnHareketSil->setEnabled(FormRightsTable[RightsForm::yeni_stok_hareketi].Delx);
    reopen();
    QDialog::showEvent(event);
}

void Thareketleri_gosterem::chooseType(QAction *item)
{
    // The chosen item is checked again explicitly, so it stays checked even when it was already
    // the current type.
    item->setChecked(true);
    using T = MovementTypeFilter::Type;
    // Any item other than Girisler or Cikislar, which means Tumu, selects All.
    m_filter->setType(item == Girisler ? T::Entries : item == Cikislar ? T::Exits : T::All);
    reopen();
}

void Thareketleri_gosterem::deleteMovement()
{
    if (!btnHareketSil->isEnabled())
        return;
    SqlDataSet *query = movementsQuery();
    const int row = currentSourceRow();
    if (!query || row < 0)
        return;
    TStokHareketAllOf stored;
    // The row's values are read now, while the query is still open. release further down comes
    // before the write.
    stored.GIZLI_NO = query->value(row, QStringLiteral("GIZLI_NO")).toInt();
    stored.MREC = query->value(row, QStringLiteral("MREC")).toInt() != 0;
    stored.USATIS_SATIR_ID = query->value(row, QStringLiteral("USATIS_SATIR_ID")).toInt();
    try {
        movement::MovementWriter writer = movement::MovementWriter::forProgram();
        // A non-empty refusal is shown and stops the delete before any question is asked.
        const movement::Notice refusal = writer.deleteRefusal(stored);
        if (!refusal.isEmpty()) {
            refusal.show(this);
            return;
        }
        if (msg::box(QStringLiteral("DİKKAT"),
                     QStringLiteral("\r\nAKTİF STOK HAREKETİ SİLİNECEK\r\n\r\nİŞLEME DEVAM EDİLSİN Mİ?"),
                     msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) != msg::Yes)
            return;
        // A nonzero MREC brings a second question, whose text warns that the linked movement
        // record will be deleted too. Either No stops the delete before anything is released.
        if (stored.MREC &&
            msg::box(QStringLiteral("Dikkat"),
                     QStringLiteral("\r\nSilmeye çalıştığınız stok hareket kartı şirketler arası hareket olduğundan "
                                    "bağlı olunan hareket kaydıda silinecektir.\r\n\r\nişleme devam edilsin mi?"),
                     msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) != msg::Yes)
            return;
        // Nothing of the list stays open while its table is written.
        query->release();
        // A false result from remove is reported as a record that could not be deleted.
        if (!writer.remove(stored.GIZLI_NO)) {
            msg::box(QStringLiteral("Hata"), QStringLiteral("\r\nKayıt silinemedi !"), msg::Icon::Error, msg::Ok,
                     msg::Ok, this);
            return;
        }
        // Reopening binds the card again and reloads, so the deleted row disappears and the count
        // in the caption drops.
        reopen();
    } catch (const std::exception &) {
        // Any std::exception from building the writer, checking or removing gets the same message
        // as a failed remove.
        msg::box(QStringLiteral("Hata"), QStringLiteral("\r\nKayıt silinemedi !"), msg::Icon::Error, msg::Ok, msg::Ok,
                 this);
    }
}

void Thareketleri_gosterem::printList(int which)
{
    SqlDataSet *query = movementsQuery();
    // A missing query or an empty list gives the "KAYIT YOK" warning instead of a preview.
    if (!query || shownCount() == 0) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nKAYIT YOK."), msg::Ok, msg::Ok, this);
        return;
    }
    // One printed column: its title, the query field, its width in the report, and whether it is a
    // number that is right-aligned and totalled.
    struct Column {
        const char *title, *field;
        double width;
        bool number;
    };
    // Layout 1 has seven columns with price, amount and counterparty. Layout 2 has five columns:
    // dates, quantities, description and OZELNO.
    static const std::vector<Column> first{{"İŞ.TARİHİ", "TARIHI", 11, false}, {"GİREN", "GIREN", 10, true},
                                           {"ÇIKAN", "CIKAN", 10, true},      {"FİYAT", "FIYAT", 11, true},
                                           {"TUTAR", "TUTAR", 12, true},      {"SATICI/MÜŞTERİ", "ISLEMYAPILAN", 22, false},
                                           {"AÇIKLAMA", "ACIKLAMA1", 24, false}};
    static const std::vector<Column> second{{"İŞ.TARİHİ", "TARIHI", 12, false}, {"GİREN", "GIREN", 12, true},
                                            {"ÇIKAN", "CIKAN", 12, true},      {"AÇIKLAMA", "ACIKLAMA1", 40, false},
                                            {"ÖZEL KOD", "OZELNO", 12, false}};
    const std::vector<Column> &columns = which == 1 ? first : second;
    // Every number column, including the totals, is formatted with this one mask.
    const QString mask = QStringLiteral("#,###0.###");

    BandReport report;
    report.title = QStringLiteral("STOK KODU : ") + lblStokNo->text() + QStringLiteral("     STOK CİNSİ : ") +
                   lblStokAdi->text();
    report.captionedHeader = {{QStringLiteral("STOK KODU : "), lblStokNo->text()},
                              {QStringLiteral("STOK CİNSİ : "), lblStokAdi->text()}};
    // Row lines follow whether genel_ayarlar's ZA5 is checked. They are off when genel_ayarlar
    // does not exist.
    report.rowLines = genel_ayarlar && genel_ayarlar->ZA5->isChecked();
    // Every listed row, read by a statement of its own.
    const std::unique_ptr<SqlDataSet> whole = cardMovementsWholeList(*query, this);
    if (!whole)
        return;
    // The record count comes from the whole-list dataset, not from the grid.
    report.recordCount = whole->rowCount();
    for (const Column &c : columns)
        report.columns.push_back({QString::fromUtf8(c.title), c.width, c.number ? Qt::AlignRight : Qt::AlignLeft});
    int row = 0;
    // One total per column, all starting at 0. Only the number columns add to theirs.
    std::vector<Fixed> sums(columns.size(), 0);
    // rewind resets the row cursor and the totals, so each pass over the rows starts at the first
    // row and no totals carry over from an earlier pass.
    report.rewind = [&] {
        row = 0;
        std::fill(sums.begin(), sums.end(), 0);
    };
    // Each call fills the cells of one row and returns false once every row has been read. Number
    // columns go through sqlrun::fixedOf into the totals, so GIREN values 5 and 3 total 8. TARIHI
    // is printed as dd.MM.yyyy and every other field as plain text.
    report.next = [&](QStringList &cells) {
        if (row >= whole->rowCount())
            return false;
        const int source = row++;
        for (size_t i = 0; i < columns.size(); ++i) {
            const QVariant v = whole->value(source, QString::fromLatin1(columns[i].field));
            if (columns[i].number) {
                const Fixed f = sqlrun::fixedOf(v);
                sums[i] += f;
                cells << formatMask(mask, f);
            } else if (QLatin1String(columns[i].field) == QLatin1String("TARIHI")) {
                cells << v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
            } else {
                cells << v.toString();
            }
        }
        return true;
    };
    // The summary is a single line, with the totals under the number columns and empty cells
    // elsewhere.
    report.summary = [&] {
        QStringList cells;
        for (size_t i = 0; i < columns.size(); ++i)
            cells << (columns[i].number ? formatMask(mask, sums[i]) : QString());
        return std::vector<QStringList>{cells};
    };
    // The grid is hidden while the preview is open. Afterwards the first row is selected again.
    DBGrid1->hide();
    previewBandReport(report, this);
    DBGrid1->show();
    DBGrid1->selectRow(0);
}

void Thareketleri_gosterem::exportList()
{
    SqlDataSet *query = movementsQuery();
    // Export needs an open query. Unlike printing, an empty open list is still exported.
    if (!query || !query->isOpen())
        return;
    // The rows the type filter lets through, in the list's order, read by a
    // statement of their own.
    const std::unique_ptr<SqlDataSet> whole = cardMovementsWholeList(*query, this);
    if (!whole)
        return;
    // The export uses the window title, which holds the row count, and the name "stokhareketi".
    ExportDataSet(*whole, windowTitle(), QStringLiteral("stokhareketi"), this);
}

void Thareketleri_gosterem::done(int result)
{
    // The shared query is closed on every way out of the window.
    if (SqlDataSet *query = movementsQuery())
        query->close();
    QDialog::done(result);
}
