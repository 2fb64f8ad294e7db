/*
 * Tests the chart of outgoing movements and the list of stocks at critical level. ChartFilterLine
 * builds a WHERE/ORDER clause in two forms: one with quoted literals for display, and one with
 * placeholders plus the values to bind. The fixture writes two cards, one entry of 20 for S2 and
 * four exits, one of them 20 days back and outside the default 15-day range. Chart tests drive the
 * dialog through modal handlers and read its series points and axis labels. The list test changes
 * its filter and sort combos and exports a CSV. TearDown deletes the global forms that tests
 * create.
 */
#include "browser_fixture.h"

#include "stock/browser/chart_query.h"
#include "stock/browser/frm_kritikseviyedekistoklar.h"
#include "stock/browser/frm_stok_cikis_grafik.h"

#include "db/sql_dataset.h"
#include "db/sql_literals.h"
#include "platform/modal.h"
#include "shell/widgets/export_dialog.h"
#include "support/export_answer.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <QValueAxis>

TEST(ChartQuery, FilterLine)
{
    // With no counterparty and no code, only the CIKAN and date conditions appear.
    EXPECT_EQ(ChartFilterLine({2026, 1, 1}, {2026, 1, 16}, {}, {}).shown,
              "WHERE (CIKAN <> 0) AND ((TARIHI >= '2026-01-01') AND (TARIHI <= '2026-01-16')) ORDER BY TARIHI, GIZLI_NO");
    // The counterparty and the code are compared as stored, apostrophe and all.
    const BoundStatement line = ChartFilterLine({2026, 1, 1}, {2026, 1, 1}, "O'Neil#001", "S'1");
    // In the shown form, dates are quoted ISO literals and apostrophes are doubled. The bound form
    // uses one placeholder per value, in the same order as values.
    EXPECT_EQ(line.shown, "WHERE (CIKAN <> 0) AND ((TARIHI >= '2026-01-01') AND (TARIHI <= '2026-01-01')) AND "
                          "(ISLEMYAPILAN = 'O''Neil#001') AND (STOK_KODU = 'S''1') ORDER BY TARIHI, GIZLI_NO");
    EXPECT_EQ(line.text, "WHERE (CIKAN <> 0) AND ((TARIHI >= ?) AND (TARIHI <= ?)) AND (ISLEMYAPILAN = ?) AND "
                         "(STOK_KODU = ?) ORDER BY TARIHI, GIZLI_NO");
    EXPECT_EQ(line.values, QVariantList({QDate(2026, 1, 1), QDate(2026, 1, 1), "O'Neil#001", "S'1"}));
}

namespace {

class ChartAndCritical : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        insertCard(1, "S1", "Kalem", 0, 10);
        insertCard(2, "S2", "Silgi", 0, 1);
        const QDate today = QDate::currentDate();
        TStokHareketAllOf m;
        int id = 1;
        // Reuses one movement record and numbers GIZLI_NO from id, so every row gets its own key
        // after the entry row.
        const auto exit = [&](const char *code, int daysAgo, double qty, const char *to) {
            m.GIZLI_NO = id++;
            m.STOK_KODU = code;
            m.TARIHI = today.addDays(-daysAgo);
            m.CIKAN = toFixed(qty);
            m.ISLEMYAPILAN = to;
            insertMovement(m);
        };
        // S2's entry of 20, forty days back, counts toward its stock level but is not an exit.
        insertMovement(id++, "S2", today.addDays(-40), 20, 0, 0, 0);
        exit("S1", 1, 2, "Ali");
        exit("S1", 1, 3, "Veli");   // two on one day: two points
        exit("S2", 3, 4, "Ali");
        exit("S1", 20, 5, "Ali");   // before the default range
    }
    void TearDown() override
    {
        // Deleting null is a no-op, so tests that never create a form still tear down.
        delete stok_cikis_grafik;
        delete kritikseviyedekistoklar;
        BrowserTest::TearDown();
    }
};

} // namespace

TEST_P(ChartAndCritical, ChartOfOneStockOrAll)
{
    stok_cikis_grafik = new Tstok_cikis_grafik;
    int points = -1;
    modal::ScopedHandler h([&](QDialog *d) {
        auto *c = qobject_cast<Tstok_cikis_grafik *>(d);
        // Index 1 is the stock passed in, S1. Its exits in the 15-day range are the two of
        // yesterday; the one 20 days back is excluded, giving 2 points. All stocks add S2's exit
        // of 4, giving 3. With the end 30 days back, Button1 moves the start to it, leaving a
        // single day with no exits.
        EXPECT_EQ(c->cmbStok->currentIndex(), 1);
        EXPECT_EQ(c->basl->date(), QDate::currentDate().addDays(-15));
        // Without the counterparty picker its button stays off.
        EXPECT_FALSE(c->SpeedButton1->isEnabled());
        points = int(c->series->count());
        // All stocks.
        c->cmbStok->setCurrentIndex(0);
        EXPECT_EQ(c->series->count(), 3);
        // An end before the start moves the start.
        c->bits->setDate(QDate::currentDate().addDays(-30));
        c->Button1->click();
        EXPECT_EQ(c->basl->date(), c->bits->date());
        EXPECT_EQ(c->series->count(), 0);
        return QDialog::Rejected;
    });
    ShowOutgoingChart("S1", "Kalem");
    EXPECT_EQ(points, 2);
    // Closed, the stock list is empty for the next caller.
    EXPECT_EQ(stok_cikis_grafik->cmbStok->count(), 0);
    EXPECT_FALSE(DATA_TABLOLAR->StokHareketGrafik->isOpen());

    // A counterparty narrows it, when a picker is wired in; one with an
    // apostrophe is found as it is stored.
    exec("INSERT INTO stokhareketi_001 (GIZLI_NO, STOK_KODU, TARIHI, CIKAN, ISLEMYAPILAN) VALUES (20, 'S2', " +
         DateToSQL(QDate::currentDate().addDays(-2)) + ", 6, 'O''Neil')");
    // Over all stocks, Ali has two exits in range (S1 yesterday, S2 three days ago). O'Neil has
    // only the row inserted above.
    const struct {
        QString counterparty;
        int expected;
    } picks[] = {{"Ali", 2}, {"O'Neil", 1}};
    for (const auto &pick : picks) {
        const QString counterparty = pick.counterparty;
        const int expected = pick.expected;
        // SpeedButton1 asks pickCounterparty for a name, writes it into gislemturu and redraws
        // with that filter.
        stok_cikis_grafik->pickCounterparty = [counterparty] { return counterparty; };
        modal::ScopedHandler h2([&](QDialog *d) {
            auto *c = qobject_cast<Tstok_cikis_grafik *>(d);
            EXPECT_EQ(c->cmbStok->currentIndex(), 0);
            c->SpeedButton1->click();
            EXPECT_EQ(c->gislemturu->text(), counterparty);
            points = int(c->series->count());
            return QDialog::Rejected;
        });
        ShowOutgoingChart({}, {});
        EXPECT_EQ(points, expected) << counterparty.toStdString();
    }
    EXPECT_EQ(errors.count(), 0);
}

// X is the point's index and y the quantity. Points follow date then GIZLI_NO: S2's 4 three days
// ago, then S1's 2 and 3 yesterday. Each point's category label is its date; zero-width spaces are
// removed before comparing.
TEST_P(ChartAndCritical, EachExitIsAPointLabelledWithItsDate)
{
    stok_cikis_grafik = new Tstok_cikis_grafik;
    std::optional<QString> pick = QString("Ali");
    stok_cikis_grafik->pickCounterparty = [&] { return pick; };
    QList<QPointF> points;
    QStringList labels;
    const auto read = [&](Tstok_cikis_grafik *c) {
        points = c->series->points();
        auto *x = qobject_cast<QCategoryAxis *>(c->kGrafik->chart()->axes(Qt::Horizontal).value(0));
        ASSERT_NE(x, nullptr);
        labels.clear();
        for (const QString &l : x->categoriesLabels())
            labels << QString(l).remove(QChar(0x200B));
    };
    const QString day1 = QDate::currentDate().addDays(-1).toString("dd.MM.yyyy");
    const QString day3 = QDate::currentDate().addDays(-3).toString("dd.MM.yyyy");
    modal::ScopedHandler h([&](QDialog *d) {
        auto *c = qobject_cast<Tstok_cikis_grafik *>(d);
        read(c);
        // Two exits of one day are two points, one after the other.
        EXPECT_EQ(points, QList<QPointF>({{0, 4}, {1, 2}, {2, 3}}));
        EXPECT_EQ(labels, QStringList({day3, day1, day1}));
        c->SpeedButton1->click();
        EXPECT_EQ(c->gislemturu->text(), "Ali");
        read(c);
        EXPECT_EQ(points, QList<QPointF>({{0, 4}, {1, 2}}));
        EXPECT_EQ(labels, QStringList({day3, day1}));
        // A picked empty counterparty is all counterparties again.
        pick = QString();
        c->SpeedButton1->click();
        EXPECT_EQ(c->gislemturu->text(), "");
        EXPECT_EQ(c->series->count(), 3);
        // Nothing picked changes nothing.
        c->gislemturu->setText("Veli");
        pick = std::nullopt;
        c->SpeedButton1->click();
        EXPECT_EQ(c->gislemturu->text(), "Veli");
        return QDialog::Rejected;
    });
    ShowOutgoingChart({}, {});
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(ChartAndCritical, EveryExitLiesInsideTheAxes)
{
    // Ten exits of one unit: more points than the largest quantity.
    for (int day = 1; day <= 10; ++day)
        insertMovement(100 + day, "S2", QDate::currentDate().addDays(-day), 0, 1, 0, 0);
    stok_cikis_grafik = new Tstok_cikis_grafik;
    modal::ScopedHandler h([&](QDialog *d) {
        auto *c = qobject_cast<Tstok_cikis_grafik *>(d);
        const QList<QPointF> points = c->series->points();
        EXPECT_EQ(points.size(), 11); // the ten and the one of 4 three days ago
        auto *x = qobject_cast<QCategoryAxis *>(c->kGrafik->chart()->axes(Qt::Horizontal).value(0));
        auto *y = qobject_cast<QValueAxis *>(c->kGrafik->chart()->axes(Qt::Vertical).value(0));
        EXPECT_TRUE(x && y);
        if (!x || !y)
            return QDialog::Rejected;
        for (const QPointF &p : points) {
            EXPECT_TRUE(p.x() >= x->min() && p.x() <= x->max()) << p.x() << " not in " << x->min() << ".." << x->max();
            EXPECT_TRUE(p.y() >= y->min() && p.y() <= y->max()) << p.y() << " not in " << y->min() << ".." << y->max();
        }
        EXPECT_EQ(x->categoriesLabels().size(), 11);
        return QDialog::Rejected;
    });
    ShowOutgoingChart("S2", "Silgi");
    EXPECT_EQ(errors.count(), 0);
}

// At the window's size, as it opens, ten exits: every date shows whole.
TEST_P(ChartAndCritical, EveryDateLabelShowsWhole)
{
    for (int day = 1; day <= 10; ++day)
        insertMovement(100 + day, "S2", QDate::currentDate().addDays(-day), 0, 1, 0, 0);
    stok_cikis_grafik = new Tstok_cikis_grafik;
    QStringList shown;
    modal::ScopedHandler h([&](QDialog *d) {
        auto *c = qobject_cast<Tstok_cikis_grafik *>(d);
        // Processing events lets the chart lay out its scene before the visible text items are
        // collected.
        QCoreApplication::processEvents();
        const QString first = QDate::currentDate().addDays(-10).toString("dd.MM.yyyy");
        for (QGraphicsItem *item : c->kGrafik->scene()->items())
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
                shown << text->toPlainText().remove(QChar(0x200B));
        EXPECT_TRUE(shown.contains(first)) << shown.join(" | ").toStdString();
        return QDialog::Rejected;
    });
    ShowOutgoingChart("S2", "Silgi");
    // No label may end in an ellipsis, and exactly eleven must read as a full dd.MM.yyyy date.
    EXPECT_EQ(shown.filter(QRegularExpression("\\.\\.\\.|\u2026")), QStringList()) << "cut labels";
    EXPECT_EQ(shown.filter(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4}$")).size(), 11)
        << shown.join(" | ").toStdString();
}

TEST_P(ChartAndCritical, CriticalListSortsFiltersAndExports)
{
    kritikseviyedekistoklar = new Tkritikseviyedekistoklar;
    Tkritikseviyedekistoklar *w = kritikseviyedekistoklar;
    w->show();
    SqlDataSet *list = DATA_TABLOLAR->KTIKLISTE;
    ASSERT_TRUE(list->isOpen());
    // S1: 0 - 10 = -10 <= 10; S2: 20 - 4 = 16 > 1.
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->value(0, "STOK_KODU").toString(), "S1");
    // Index 1 of ComboBox3 lists every stock, not only those at or below their critical amount.
    w->ComboBox3->setCurrentIndex(1);
    EXPECT_EQ(list->rowCount(), 2);
    w->ComboBox2->setCurrentIndex(1); // largest remaining first
    EXPECT_EQ(list->value(0, "STOK_KODU").toString(), "S2");
    w->ComboBox1->setCurrentIndex(2); // by name, descending
    EXPECT_EQ(list->value(0, "CINSI").toString(), "Silgi");

    // ExportAsCsv answers the export dialog, so Button1 writes kritik.csv into folder(). Its CRLF
    // lines are the header and then the rows in the current sort order.
    modal::ScopedHandler h(ExportAsCsv(folder() + "kritik"));
    w->Button1->click();
    QFile f(folder() + "kritik.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(lines, QStringList({"Stok No;Cinsi;Kritik Miktar;Toplam Giriş Miktarı;Toplam Çıkış Miktarı;Mevcut Miktar",
                                  "S2;Silgi;1;20;4;16", "S1;Kalem;10;0;10;-10"}));
    w->close();
    // Closing the window also closes the dataset it opened.
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(errors.count(), 0);
}

// Each test runs once for each database backend in DB_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Db, ChartAndCritical, DB_BACKENDS);
