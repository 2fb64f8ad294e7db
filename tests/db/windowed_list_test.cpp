// A list read by keys, on both databases: every way of reaching a row gives
// the rows of the one statement that sorts the whole list, whatever the
// order, its duplicates and its NULLs; only the blocks looked at are held.
#include "support/db_fixture.h"

#include "db/db_schema.h"
#include "db/sql_dataset.h"
#include "db/sql_dialect.h"
#include "db/sql_list_source.h"
#include "platform/turkish_text.h"
#include "platform/windowed_list_model.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

constexpr int kRows = 1500; // six blocks, the last one short

// A card of the fixture: 37 names that code points and the Turkish alphabet
// order differently (Ç, Ğ, İ, ı, Ö, Ş, Ü; upper and lower case), each on
// many cards.
struct Card {
    int id;
    QString name;
    double price;
    QVariant note; // NULL for every seventh card
};

Card card(int i)
{
    static const char *const words[] = {"Çay", "Cam",    "İnci", "Irmak", "ırmak", "ıhlamur", "Ihlamur", "Şeker",
                                        "Sabun", "Zeytin", "Öğe", "Ok",   "Ürün",  "Un",      "Ğ"};
    const int k = i % 37;
    const QString name = QString::fromUtf8(words[k % 15]) + (k < 15 ? QString() : k < 30 ? QStringLiteral(" a") : QStringLiteral(" ç"));
    return {i, name, double((i * 7919) % 101) / 4,
            i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("X%1").arg(i % 11, 2, 10, QLatin1Char('0')))};
}

// Counts what the window asks of its source.
class RecordingSource : public ListSource
{
public:
    explicit RecordingSource(std::unique_ptr<SqlListSource> inner) : m_inner(std::move(inner)) {}
    QStringList columnNames() const override { return m_inner->columnNames(); }
    ListKey keyOf(const ListRow &row) const override { return m_inner->keyOf(row); }
    std::unique_ptr<ListStatement> select(const ListRead &read) override
    {
        reads.push_back({read.from != nullptr, read.backwards, read.inclusive, read.skip, read.limit});
        return m_inner->select(read);
    }
    qint64 count() override
    {
        ++counts;
        return m_inner->count();
    }
    qint64 countBefore(const ListKey &key) override { return m_inner->countBefore(key); }
    bool fetchesWholeResults() const override { return m_inner->fetchesWholeResults(); }

    struct Read {
        bool keyed, backwards, inclusive;
        qint64 skip;
        int limit;
    };
    std::vector<Read> reads;
    int counts = 0;

private:
    std::unique_ptr<SqlListSource> m_inner;
};

class WindowedList : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QStringList values;
        for (int i = 1; i <= kRows; ++i) {
            const Card c = card(i);
            values << QStringLiteral("(%1, 'K%1', '%2', %3, %4)")
                          .arg(c.id)
                          .arg(c.name)
                          .arg(c.price)
                          .arg(c.note.isNull() ? QStringLiteral("NULL") : u'\'' + c.note.toString() + u'\'');
        }
        exec("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI, FIYAT1, ACIKLAMA1) VALUES " +
             values.join(", "));
    }

    // The ids in the list's order, sorted here as the database sorts: texts
    // as the lists sorted in the program (TurkishLess).
    std::vector<int> expected(const QString &column, bool descending, double above = -1)
    {
        std::vector<Card> cards;
        for (int i = 1; i <= kRows; ++i)
            if (card(i).price > above)
                cards.push_back(card(i));
        const bool nullsFirst = dialect().nullsSortFirst();
        const auto value = [&](const Card &c) -> QVariant {
            if (column == "CINSI")
                return c.name;
            if (column == "STOK_KODU")
                return QStringLiteral("K%1").arg(c.id);
            if (column == "FIYAT1")
                return c.price;
            if (column == "ACIKLAMA1")
                return c.note;
            return {};
        };
        std::stable_sort(cards.begin(), cards.end(), [&](const Card &a, const Card &b) {
            const QVariant x = value(a), y = value(b);
            int cmp = 0;
            if (x.isNull() != y.isNull())
                cmp = x.isNull() == nullsFirst ? -1 : 1;
            else if (!x.isNull())
                cmp = x.typeId() == QMetaType::Double ? (x.toDouble() < y.toDouble() ? -1 : x.toDouble() > y.toDouble())
                      : TurkishLess(x.toString(), y.toString()) ? -1
                                                                 : TurkishLess(y.toString(), x.toString());
            if (cmp == 0)
                cmp = a.id < b.id ? -1 : a.id > b.id;
            return descending ? cmp > 0 : cmp < 0;
        });
        std::vector<int> ids;
        for (const Card &c : cards)
            ids.push_back(c.id);
        return ids;
    }

    SqlListQuery query(const QString &column, bool descending, double above = -1)
    {
        SqlListQuery q;
        q.select = "SELECT OTOSN, STOK_KODU, CINSI, FIYAT1, ACIKLAMA1 FROM anastokgirisi_001";
        if (above >= 0) {
            q.select += " WHERE FIYAT1 > :ABOVE";
            q.params.insert("ABOVE", above);
        }
        q.orderColumn = column;
        q.descending = descending;
        q.orderText = IsTextColumn(column);
        q.orderTable = ListTableOf(q.select);
        q.keyColumn = "OTOSN";
        return q;
    }

    std::unique_ptr<RowWindow> window(const SqlListQuery &q, RecordingSource **recorder = nullptr)
    {
        auto source = std::make_unique<RecordingSource>(std::make_unique<SqlListSource>(q, db().db(), dialect()));
        if (recorder)
            *recorder = source.get();
        return std::make_unique<RowWindow>(std::move(source));
    }

    static int idAt(RowWindow &w, qint64 r)
    {
        const ListRow *row = w.row(r);
        return row ? row->front().toInt() : -1;
    }
};

// Every order the grids use: by the key alone, by a text with duplicates, by
// a number, by a column with NULLs, each way; and a filtered list.
TEST_P(WindowedList, EveryWayToARowGivesTheSortedList)
{
    const struct {
        const char *column;
        bool descending;
        double above;
    } cases[] = {{"", false, -1},          {"", true, -1},           {"CINSI", false, -1},
                 {"FIYAT1", true, -1},     {"ACIKLAMA1", false, -1}, {"ACIKLAMA1", true, -1},
                 {"CINSI", true, 12.0},    {"STOK_KODU", false, -1}, {"STOK_KODU", true, 12.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.column) + (c.descending ? " desc" : " asc") + (c.above >= 0 ? " filtered" : ""));
        const std::vector<int> ids = expected(c.column, c.descending, c.above);
        const qint64 n = static_cast<qint64>(ids.size());
        ASSERT_GT(n, 3 * RowWindow::kBlock);

        // The first screen alone, then scrolling on from one statement.
        RecordingSource *rec = nullptr;
        auto w = window(query(c.column, c.descending, c.above), &rec);
        w->start();
        EXPECT_EQ(w->rows(), RowWindow::kBlock);
        EXPECT_FALSE(w->countKnown());
        EXPECT_EQ(idAt(*w, 0), ids[0]);
        EXPECT_EQ(idAt(*w, 255), ids[255]);
        EXPECT_EQ(w->readOn(RowWindow::kBlock), RowWindow::kBlock);
        EXPECT_TRUE(w->holdsStatement());
        EXPECT_EQ(idAt(*w, 300), ids[300]);
        EXPECT_EQ(w->count(), n);
        EXPECT_EQ(idAt(*w, 600), ids[600]) << "the next block from the open statement";
        // A driver that holds whole results reads no more rows at the first
        // step past the first screen than that step shows (psqlODBC); one
        // that hands rows out as read goes on from a larger window.
        ASSERT_GE(rec->reads.size(), 2u);
        if (w->source().fetchesWholeResults()) {
            EXPECT_EQ(rec->reads[1].limit, RowWindow::kBlock);
            EXPECT_EQ(rec->reads.size(), 3u) << "the window grows after the first block";
        } else {
            EXPECT_GT(rec->reads[1].limit, 600);
            EXPECT_EQ(rec->reads.size(), 2u);
        }
        // The last row: the last screen read with the order reversed.
        const bool farEnd = (n - 1) / RowWindow::kBlock > 3; // not the block after those read
        EXPECT_EQ(idAt(*w, n - 1), ids[static_cast<size_t>(n - 1)]);
        if (farEnd) {
            EXPECT_TRUE(rec->reads.back().backwards && !rec->reads.back().keyed && rec->reads.back().skip == 0);
        }
        EXPECT_EQ(idAt(*w, n - 300), ids[static_cast<size_t>(n - 300)]) << "the block before the last, by key";
        if (farEnd) {
            EXPECT_TRUE(rec->reads.back().keyed && rec->reads.back().backwards);
        }

        // Jumps into unread parts: from the nearer end, and to a key.
        auto far = window(query(c.column, c.descending, c.above));
        far->start();
        far->count();
        EXPECT_EQ(idAt(*far, 520), ids[520]);
        EXPECT_EQ(idAt(*far, n - 400), ids[static_cast<size_t>(n - 400)]);
        auto jump = window(query(c.column, c.descending, c.above));
        jump->start();
        const ListKey key = far->source().keyOf(*far->row(n - 400));
        EXPECT_EQ(jump->locate(key), n - 400);
        EXPECT_EQ(idAt(*jump, n - 400), ids[static_cast<size_t>(n - 400)]);
        EXPECT_EQ(idAt(*jump, n - 401), ids[static_cast<size_t>(n - 401)]);
        EXPECT_LE(jump->heldRows(), 2 * RowWindow::kBlock);

        // Walked to the end, a few blocks held and every row right.
        auto walk = window(query(c.column, c.descending, c.above));
        walk->setCacheLimit(3);
        walk->start();
        walk->count();
        for (qint64 r = 0; r < n; ++r)
            ASSERT_EQ(idAt(*walk, r), ids[static_cast<size_t>(r)]) << r;
        EXPECT_LE(walk->heldRows(), 3 * RowWindow::kBlock);
        for (qint64 r = n - 1; r >= 0; r -= 97)
            ASSERT_EQ(idAt(*walk, r), ids[static_cast<size_t>(r)]) << "backwards " << r;
    }
}

// The dataset of a grid: the order line of its statement, a filter that
// empties it, the whole list in the grid's order, the count on its own.
TEST_P(WindowedList, DataSetOrderFilterAndWholeList)
{
    SqlDataSet ds(SqlDataSet::Kind::Query, "LISTE", 0);
    ds.setWindowKey("OTOSN");
    ds.SQL = QStringList{"SELECT OTOSN, STOK_KODU, CINSI, FIYAT1, ACIKLAMA1 FROM anastokgirisi_001", " ",
                         "Order By CINSI DESC;"};
    ds.open();
    EXPECT_EQ(ds.rowCount(), RowWindow::kBlock);
    EXPECT_TRUE(ds.fetchCount());
    EXPECT_EQ(ds.rowCount(), kRows);
    const std::vector<int> byName = expected("CINSI", true);
    EXPECT_EQ(ds.value(kRows - 1, "OTOSN").toInt(), byName.back());
    EXPECT_EQ(ds.model()->columnCount(), 5);
    // Reports and exports read the whole list in the grid's Turkish order.
    {
        const std::unique_ptr<SqlDataSet> whole = ds.wholeList();
        ASSERT_EQ(whole->rowCount(), kRows);
        for (int r = 0; r < kRows; ++r)
            ASSERT_EQ(whole->value(r, "OTOSN").toInt(), byName[static_cast<size_t>(r)]) << r;
    }

    // Another order; the grid's columns stay what they were.
    ds.SQL[2] = "Order By FIYAT1 ASC;";
    ds.open();
    ds.fetchCount();
    const std::vector<int> byPrice = expected("FIYAT1", false);
    EXPECT_EQ(ds.value(0, "OTOSN").toInt(), byPrice.front());
    EXPECT_EQ(ds.value(700, "OTOSN").toInt(), byPrice[700]);
    // The same row found by its key after the list was reopened (the count unknown).
    ds.open();
    EXPECT_EQ(ds.locateKey(byPrice[1234]), 1234);
    EXPECT_EQ(ds.value(1234, "OTOSN").toInt(), byPrice[1234]);
    EXPECT_EQ(ds.locateKey(999999), -1);

    // The whole list, read by its own statement, in the grid's order.
    const std::unique_ptr<SqlDataSet> whole = ds.wholeList();
    ASSERT_EQ(whole->rowCount(), kRows);
    for (int r = 0; r < kRows; r += 37)
        EXPECT_EQ(whole->value(r, "OTOSN").toInt(), byPrice[static_cast<size_t>(r)]) << r;

    // A filter that lets nothing through: an empty list with its count known.
    ds.SQL[1] = "WHERE CINSI = :NONE";
    ds.setParams({{"NONE", "yok"}});
    ds.open();
    EXPECT_EQ(ds.rowCount(), 0);
    EXPECT_EQ(ds.currentRow(), -1);
    EXPECT_TRUE(ds.windowedRows()->countKnown());
    EXPECT_EQ(ds.wholeList()->rowCount(), 0);
    // The grid's columns survive even a closed list.
    ds.close();
    EXPECT_EQ(ds.model()->columnCount(), 5);

    // A plain SELECT is counted as its table, anything else around it.
    SqlListQuery grouped;
    grouped.select = "SELECT CINSI, MIN(OTOSN) AS OTOSN FROM anastokgirisi_001 WHERE (FIYAT1 >= 0) GROUP BY CINSI";
    grouped.keyColumn = "OTOSN";
    EXPECT_EQ(SqlListSource(grouped, db().db(), dialect()).count(), 37);
    SqlListQuery filtered = grouped;
    filtered.select = "SELECT OTOSN FROM anastokgirisi_001 WHERE (ACIKLAMA1 IS NULL)";
    EXPECT_EQ(SqlListSource(filtered, db().db(), dialect()).count(), kRows / 7);
}

// The count arrives by itself once the event loop runs, and the grid hears
// of the rows it adds.
TEST_P(WindowedList, TheCountFollowsTheFirstScreen)
{
    SqlDataSet ds(SqlDataSet::Kind::Query, "LISTE", 0);
    ds.setWindowKey("OTOSN");
    ds.SQL = QStringList{"SELECT OTOSN, CINSI FROM anastokgirisi_001", "ORDER BY OTOSN"};
    int inserted = 0;
    QObject::connect(ds.model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex &, int first, int last) {
        inserted += last - first + 1;
    });
    ds.open();
    EXPECT_EQ(ds.rowCount(), RowWindow::kBlock);
    QCoreApplication::processEvents();
    EXPECT_EQ(ds.rowCount(), kRows);
    EXPECT_EQ(inserted, kRows - RowWindow::kBlock);
}

// A row deleted and one added by the window while the list is half read.
// The window lets go of the open statement first (on SQLite a half-read
// statement blocks a schema change that drops something, DROP INDEX or DROP
// TABLE, on the same connection), writes, and opens the list again at the
// row it was on.
TEST_P(WindowedList, ARowChangedByTheWindowWhileHalfRead)
{
    SqlDataSet ds(SqlDataSet::Kind::Query, "LISTE", 0);
    ds.setWindowKey("OTOSN");
    ds.SQL = QStringList{"SELECT OTOSN, CINSI FROM anastokgirisi_001", "ORDER BY OTOSN"};
    exec("CREATE INDEX ix_wl_fiyat ON anastokgirisi_001 (FIYAT1)");
    ds.open();
    ds.windowedRows()->fetchMore({});
    ASSERT_TRUE(ds.windowedRows()->holdsStatement());
    if (GetParam() == Backend::SQLite) {
        QSqlQuery drop(db().db());
        EXPECT_FALSE(drop.exec("DROP INDEX ix_wl_fiyat")) << "the open statement blocks it";
    }
    ds.release();
    EXPECT_FALSE(ds.windowedRows()->holdsStatement());
    exec("DROP INDEX ix_wl_fiyat");
    exec("ALTER TABLE anastokgirisi_001 ADD COLUMN YENI2 INTEGER");

    exec("DELETE FROM anastokgirisi_001 WHERE OTOSN = 400");
    exec("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI) VALUES (5000, 'YENI', 'Yeni')");
    ds.open();
    EXPECT_EQ(ds.locateKey(401), 399);
    EXPECT_EQ(ds.rowCount(), kRows);
    EXPECT_EQ(ds.locateKey(5000), kRows - 1);
    EXPECT_EQ(ds.value(kRows - 1, "CINSI").toString(), "Yeni");
    // Scrolling on after the release opens a statement after the last row read.
    ds.open();
    ds.windowedRows()->fetchMore({});
    ds.release();
    ds.windowedRows()->fetchMore({});
    EXPECT_EQ(ds.value(3 * RowWindow::kBlock - 1, "OTOSN").toInt(), 3 * RowWindow::kBlock + 1);
}

// The count statement is kept prepared on the connection from one opening
// to the next; what it counts is still the table as it is now, after rows
// were added, the table altered, and dropped and made again.
TEST_P(WindowedList, TheKeptCountCountsTheTableAsItIsNow)
{
    SqlDataSet ds(SqlDataSet::Kind::Query, "LISTE", 0);
    ds.setWindowKey("OTOSN");
    ds.SQL = QStringList{"SELECT OTOSN, CINSI FROM anastokgirisi_001", "ORDER BY OTOSN"};
    const auto counted = [&ds] {
        ds.open();
        return ds.fetchCount() ? ds.rowCount() : -1;
    };
    EXPECT_EQ(counted(), kRows);
    exec("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI) VALUES (5000, 'YENI', 'Yeni')");
    EXPECT_EQ(counted(), kRows + 1);
    ds.close();
    exec("ALTER TABLE anastokgirisi_001 ADD COLUMN YENI2 INTEGER");
    exec("DELETE FROM anastokgirisi_001 WHERE OTOSN > 1000");
    EXPECT_EQ(counted(), 1000);
    ds.close();
    // Longer than the first screen, so it is counted by the statement.
    exec("CREATE TABLE wl_neu AS SELECT OTOSN, CINSI FROM anastokgirisi_001 WHERE OTOSN <= 600");
    exec("DROP TABLE anastokgirisi_001");
    exec("ALTER TABLE wl_neu RENAME TO anastokgirisi_001");
    EXPECT_EQ(counted(), 600);
    ds.close();
    EXPECT_EQ(errors.count(), 0);
}

// A read that fails is reported once; the list then shows nothing more.
TEST_P(WindowedList, AFailedReadIsReportedOnce)
{
    SqlDataSet ds(SqlDataSet::Kind::Query, "LISTE", 0);
    ds.setWindowKey("OTOSN");
    ds.SQL = QStringList{"SELECT OTOSN, CINSI FROM anastokgirisi_001", "ORDER BY CINSI"};
    ds.open();
    ASSERT_TRUE(ds.fetchCount());
    exec("DROP TABLE anastokgirisi_001");
    EXPECT_FALSE(ds.value(900, "OTOSN").isValid());
    EXPECT_FALSE(ds.value(1200, "OTOSN").isValid());
    EXPECT_FALSE(ds.value(600, "OTOSN").isValid());
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.shown()[0].tag, "LISTE");
    EXPECT_EQ(ds.value(10, "OTOSN").toInt(), expected("CINSI", false)[10]) << "the rows held stay";
    // An order line the list cannot read is refused at opening.
    ds.SQL[1] = "ORDER BY UPPER(CINSI)";
    EXPECT_THROW(ds.open(), DbError);
}

INSTANTIATE_TEST_SUITE_P(Db, WindowedList, DB_BACKENDS);

} // namespace
