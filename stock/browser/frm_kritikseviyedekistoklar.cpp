/*
 * A window over the shared KTIKLISTE dataset of DATA_TABLOLAR that lists cards with their
 * remaining amounts. The three combo boxes rewrite the statement's order and criterion lines
 * through CriticalOrderLine and CriticalCriterionLine and reopen it. Each opening of the window
 * reopens the dataset, and closing the window closes it. Double click opens the outgoing chart of
 * the current card, and Export hands a separate full dataset to the export dialog.
 */
#include "stock/browser/frm_kritikseviyedekistoklar.h"

#include "stock/browser/critical_list.h"
#include "stock/browser/frm_stok_cikis_grafik.h"

#include "db/data_tablolar.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/export_dialog.h"
#include "platform/window_opening.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

QPointer<Tkritikseviyedekistoklar> kritikseviyedekistoklar;

Tkritikseviyedekistoklar::Tkritikseviyedekistoklar(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("kritikseviyedekistoklar"));
    setWindowTitle(QStringLiteral("Kritik Seviyedeki Stoklar"));
    resize(820, 520);
    ui::place<QLabel>(this, "Label1", QRect(8, 6, 150, 18), QStringLiteral("Sıralama Alanı"));
    ComboBox1 = ui::place<QComboBox>(this, "ComboBox1", QRect(8, 24, 150, 24));
    ComboBox1->addItems({QStringLiteral("Mevcut Miktar"), QStringLiteral("Stok No"), QStringLiteral("Cinsi")});
    ui::place<QLabel>(this, "Label2", QRect(166, 6, 90, 18), QStringLiteral("Sıralama"));
    ComboBox2 = ui::place<QComboBox>(this, "ComboBox2", QRect(166, 24, 90, 24));
    ComboBox2->addItems({QStringLiteral("A..z"), QStringLiteral("z..A")});
    ui::place<QLabel>(this, "Label3", QRect(264, 6, 290, 18), QStringLiteral("Listeleme Kriteri"));
    ComboBox3 = ui::place<QComboBox>(this, "ComboBox3", QRect(264, 24, 290, 24));
    ComboBox3->addItems(
        {QStringLiteral("Kritik Seviyedeki Stoklar Listelensin"), QStringLiteral("Tüm Stoklar Listelensin")});
    Button1 = ui::place<QPushButton>(this, "Button1", QRect(700, 22, 112, 28), QStringLiteral("Export"));
    Button1->setToolTip(QStringLiteral("Excel, Word, Pdf,.... formatına dönüştür"));
    DBGrid1 = ui::datasetGrid(this, "DBGrid1", list());
    DBGrid1->setGeometry(8, 56, 804, 432);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    StatusBar1 = ui::place<QLabel>(this, "StatusBar1", QRect(8, 494, 804, 20),
                                   QStringLiteral("Stok Çıkış Hareket Grafiği İçin Stok Üzerine Çift tıklayınız..."));

    // Connected after the items are added, so filling the combo boxes neither rewrites the
    // statement nor reopens it.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &Tkritikseviyedekistoklar::sortChanged);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &Tkritikseviyedekistoklar::sortChanged);
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, &Tkritikseviyedekistoklar::criterionChanged);
    connect(Button1, &QPushButton::clicked, this, &Tkritikseviyedekistoklar::exportList);
    connect(DBGrid1, &QTableView::doubleClicked, this, &Tkritikseviyedekistoklar::showChart);
}

// Null when DATA_TABLOLAR is absent; every caller checks for that before use.
SqlDataSet *Tkritikseviyedekistoklar::list() const
{
    return DATA_TABLOLAR ? DATA_TABLOLAR->KTIKLISTE : nullptr;
}

void Tkritikseviyedekistoklar::reopen()
{
    SqlDataSet *q = list();
    if (!q)
        return;
    // Closed first so that open runs the statement with its current lines. A failed open is
    // reported and the column widths are left for a later opening.
    q->close();
    try {
        q->open();
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("KTIKLISTE"), e.message(), e.statement());
        return;
    }
    // Code, name, then the four amounts, in characters; laid out once, so a
    // user's widths stay through later choices.
    if (m_columnsLaidOut)
        return;
    // Widths are in characters plus 12 pixels: with an average character width of 7, the code
    // column gets 13×7+12 = 103 pixels. Only the first six columns are set.
    static const int widths[] = {13, 32, 14, 18, 18, 14};
    const int charWidth = DBGrid1->fontMetrics().averageCharWidth();
    for (int c = 0; c < DBGrid1->model()->columnCount() && c < 6; ++c)
        DBGrid1->setColumnWidth(c, widths[c] * charWidth + 12);
    // Stays false when the model has no columns, so the layout is tried again on the next reopen.
    m_columnsLaidOut = DBGrid1->model()->columnCount() > 0;
}

void Tkritikseviyedekistoklar::sortChanged()
{
    // The size check keeps the index inside the statement's lines. ComboBox2 index 1 is "z..A",
    // which means descending.
    if (SqlDataSet *q = list(); q && q->SQL.size() > kCriticalOrderLine) {
        q->SQL[kCriticalOrderLine] = CriticalOrderLine(ComboBox1->currentIndex(), ComboBox2->currentIndex() == 1,
                                                       ProgramGlobals::ActiveCompanyCode);
        reopen();
    }
}

void Tkritikseviyedekistoklar::criterionChanged()
{
    if (SqlDataSet *q = list(); q && q->SQL.size() > kCriticalCriterionLine) {
        // Index 0 is "Kritik Seviyedeki Stoklar Listelensin", which gives the critical-only
        // criterion; index 1 lists every card.
        q->SQL[kCriticalCriterionLine] =
            CriticalCriterionLine(ComboBox3->currentIndex() == 0, ProgramGlobals::ActiveCompanyCode);
        reopen();
    }
}

void Tkritikseviyedekistoklar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only an opening reopens, and the lines set by earlier choices apply again.
    if (showing::isOpening(this, event))
        reopen();
}

void Tkritikseviyedekistoklar::closeEvent(QCloseEvent *event)
{
    // Closing the window closes the dataset, so the next opening reads fresh rows.
    if (SqlDataSet *q = list())
        q->close();
    QWidget::closeEvent(event);
}

void Tkritikseviyedekistoklar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Tkritikseviyedekistoklar::exportList()
{
    SqlDataSet *q = list();
    // Nothing is exported while the list is closed or when no whole dataset comes back.
    if (!q || !q->isOpen())
        return;
    // Every listed card, by a statement of its own.
    const std::unique_ptr<SqlDataSet> whole = q->wholeListOrReport();
    if (!whole)
        return;
    ExportDataSet(*whole, windowTitle(), QStringLiteral("kritik_stoklar"), this);
}

void Tkritikseviyedekistoklar::showChart()
{
    SqlDataSet *q = list();
    if (!q)
        return;
    // Without a current row, or with an empty or closed list, the chart opens with an empty code
    // and name.
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
    if (q->isOpen() && q->rowCount() > 0 && row >= 0)
        ShowOutgoingChart(q->value(row, QStringLiteral("STOK_KODU")).toString(),
                          q->value(row, QStringLiteral("CINSI")).toString(), this);
    else
        ShowOutgoingChart({}, {}, this);
}
