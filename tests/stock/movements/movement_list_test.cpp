// The browser's lists read a block at a time: the same rows in the same
// order as one reading of the whole list, with memory held to a few blocks.
#include "movement_fixture.h"

#include "db/db_schema.h"
#include "db/sql_dialect.h"
#include "platform/turkish_text.h"

#include "stock/movements/movement_list_model.h"

#include <algorithm>

namespace {

// Names are picked by id % 5, so every name repeats many times across the rows.
const QStringList kNames{"KALEM", "DEFTER", "SİLGİ", "ÇANTA", "ABC"};
// Codes whose first letters sort apart only in the Turkish alphabet.
const QStringList kCodeHeads{"S", "Ş", "I", "ı", "i", "İ", "Ç", "C", "u", "Ü"};

} // namespace

class MovementList : public MovementDb
{
protected:
    // The row count is large enough that a full read has to go through several blocks.
    static constexpr int kRows = 1100;

    void SetUp() override
    {
        MovementDb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Names and dates repeat, some are NULL: ties and NULLs in the order.
        std::vector<TestMovement> rows;
        for (int id = 1; id <= kRows; ++id) {
            // For example, id 22 gets the code "I22" with the name SİLGİ; id 11 has a NULL name
            // and id 13 a NULL date; the counterparty cycles through CARI0 to CARI2 by id % 3.
            TestMovement m{id, kCodeHeads[id % 10] + QString::number(id % 37), id % 11 == 0 ? QString() : kNames[id % 5],
                           id % 13 == 0 ? QDate() : QDate(2024, 1, 1).addDays((id * 7) % 60),
                           QStringLiteral("CARI%1").arg(id % 3)};
            (id % 2 ? m.giren : m.cikan) = id % 9 + 1;
            m.fiyat = 1.5;
            // Odd ids are entries and even ids are exits; id 1100 has an exit of 1100 % 9 + 1 = 3
            // and a total of 4.5.
            m.tutar = m.fiyat * (m.giren + m.cikan);
            rows.push_back(m);
        }
        insertMovements(rows);
    }

    // The ids of the whole list in its order, sorted here: texts as the
    // program sorts them (TurkishLess), NULLs first, ties by id.
    std::vector<int> referenceIds(const QString &order)
    {
        // Reads the whole table in one unordered query and sorts it here, so the expected order
        // does not depend on the paging code under test.
        QSqlQuery q(db().db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT GIZLI_NO, %1 FROM stokhareketi_001")
                               .arg(order.isEmpty() ? QStringLiteral("GIZLI_NO") : order)));
        std::vector<std::pair<int, QVariant>> rows;
        while (q.next())
            rows.emplace_back(q.value(0).toInt(), q.value(1));
        const bool text = IsTextColumn(order);
        const auto less = [text](const QVariant &x, const QVariant &y) {
            // NULL sorts before any value, and two NULLs tie.
            if (x.isNull() || y.isNull())
                return x.isNull() && !y.isNull();
            if (text)
                return TurkishLess(x.toString(), y.toString());
            // A QDate's string form is ISO, so string order matches date order.
            if (x.typeId() == QMetaType::QDate || x.typeId() == QMetaType::QString)
                return x.toString() < y.toString();
            return x.toDouble() < y.toDouble();
        };
        // Ties fall back to ascending id, the same tie-break the statement test expects in ORDER
        // BY.
        std::sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
            if (less(a.second, b.second))
                return true;
            return !less(b.second, a.second) && a.first < b.first;
        });
        std::vector<int> ids;
        for (const auto &r : rows)
            ids.push_back(r.first);
        return ids;
    }

    // A row without an id shows up as -1, so the comparison reports it.
    static std::vector<int> idsOf(MovementListModel &m)
    {
        std::vector<int> ids;
        for (int r = 0; r < m.rowCount(); ++r)
            ids.push_back(m.movementId(r).value_or(-1));
        return ids;
    }
};

TEST_P(MovementList, LastNNewestFirstAndSortedWhereTheyAre)
{
    MovementListModel m;
    MovementListRequest request;
    // A request with only a count lists that many newest movements.
    request.count = 50;
    m.open(request);
    ASSERT_EQ(m.rowCount(), 50);
    EXPECT_FALSE(m.canFetchMore({}));
    EXPECT_EQ(m.movementId(0), kRows);
    EXPECT_EQ(m.movementId(49), kRows - 49);
    // Id 1100 is even, so SetUp gave it an exit, and column 0 shows "Ç".
    EXPECT_EQ(m.index(0, 0).data().toString(), "Ç") << kRows << " is an exit";
    EXPECT_EQ(m.headerData(6, Qt::Horizontal).toString(), "Tarihi");

    // Sorting reorders only the 50 rows already held; it does not read other rows.
    m.sortRows("TARIHI");
    ASSERT_EQ(m.rowCount(), 50) << "the same 50 rows";
    std::vector<int> ids = idsOf(m);
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.front(), kRows - 49);
    EXPECT_EQ(sorted.back(), kRows);
    QString previous;
    // A NULL date becomes an empty string, which sorts before any ISO date.
    for (int r = 0; r < 50; ++r) {
        const QVariant d = m.value(r, "TARIHI");
        const QString iso = d.isNull() ? QString() : d.toDate().toString(Qt::ISODate);
        EXPECT_LE(previous, iso) << "row " << r;
        previous = iso;
    }
    // Ids 1053, 1066, 1079 and 1092 are multiples of 13 and have no date, so a NULL must come
    // first.
    EXPECT_TRUE(m.value(0, "TARIHI").isNull()) << "a movement without a date comes first";
    // STOKGG is calculated, so sorting by it leaves the order unchanged.
    m.sortRows("STOKGG");
    EXPECT_EQ(idsOf(m), ids) << "the calculated column does not sort";
}

TEST_P(MovementList, PagedListsReadEveryRowOnceInTheirOrder)
{
    // A small window makes scrolling on cross statements within a block,
    // on ties and NULLs of the order.
    for (const int window : {MovementCursor::kWindow, 300})
    for (const QString &order : {QString(), QStringLiteral("CINSI"), QStringLiteral("TARIHI"), QStringLiteral("GIREN"),
                                 QStringLiteral("STOK_KODU"), QStringLiteral("ISLEMYAPILAN")}) {
        MovementListModel m;
        // With only three blocks cached, a full read has to evict blocks and later read them
        // again.
        m.setCacheLimit(3);
        m.setWindowRows(window);
        MovementListRequest request;
        request.kind = MovementListRequest::Kind::All;
        request.orderColumn = order;
        m.open(request);
        // Opening reads only the first block; the rest comes through fetchMore.
        EXPECT_EQ(m.rowCount(), MovementListModel::kBlock) << "first rows only";
        while (m.canFetchMore({}))
            m.fetchMore({});
        EXPECT_EQ(idsOf(m), referenceIds(order)) << order.toStdString() << " window " << window;
        EXPECT_LE(m.cachedRows(), 3 * MovementListModel::kBlock) << "memory held to the cache";
        // Read again backwards: evicted blocks come back the same.
        std::vector<int> back;
        // Reading backwards from the end brings back blocks that were evicted during the forward
        // read.
        for (int r = m.rowCount() - 1; r >= 0; --r)
            back.push_back(m.movementId(r).value_or(-1));
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, referenceIds(order)) << order.toStdString();
    }
}

TEST_P(MovementList, TheLastRowWithoutReadingTheRows)
{
    // fetchToEnd sets the row count to kRows, yet rows are read only when asked for, as the checks
    // on cachedRows show.
    for (const QString &order : {QString(), QStringLiteral("CINSI"), QStringLiteral("STOK_KODU")}) {
        MovementListModel m;
        m.setCacheLimit(2);
        MovementListRequest request;
        request.kind = MovementListRequest::Kind::All;
        request.orderColumn = order;
        m.open(request);
        m.fetchToEnd();
        ASSERT_EQ(m.rowCount(), kRows);
        EXPECT_FALSE(m.canFetchMore({}));
        const std::vector<int> reference = referenceIds(order);
        // From the end backwards, then a jump into the middle and on.
        for (int r = kRows - 1; r >= kRows - 600; --r)
            ASSERT_EQ(m.movementId(r), reference[static_cast<size_t>(r)]) << r << " " << order.toStdString();
        // A jump into the middle must land on the right rows without a sequential read up to them.
        for (int r = 300; r < 700; ++r)
            ASSERT_EQ(m.movementId(r), reference[static_cast<size_t>(r)]) << r << " " << order.toStdString();
        EXPECT_LE(m.cachedRows(), 2 * MovementListModel::kBlock);
    }
}

TEST_P(MovementList, TheReaderFollowsTheListAndItsFilter)
{
    MovementListModel m;
    MovementListRequest request;
    request.kind = MovementListRequest::Kind::Filter;
    request.filter = {{{"ISLEMYAPILAN", Compare::Equal, QStringLiteral("CARI1")}, {}, false}};
    request.orderColumn = "CINSI";
    m.open(request);
    // Ids with id % 3 == 1 are CARI1: 1100 / 3 is 366, and the remainder 2 adds one more, which
    // makes 367.
    EXPECT_EQ(m.countRows(), kRows / 3 + (kRows % 3 >= 1 ? 1 : 0));
    while (m.canFetchMore({}))
        m.fetchMore({});
    // The reader walks the whole list in the model's order, and after rewind a second pass gives
    // the same ids.
    MovementListReader reader(m);
    for (int pass = 0; pass < 2; ++pass) {
        reader.rewind();
        std::vector<int> ids;
        while (reader.next())
            ids.push_back(reader.value("GIZLI_NO").toInt());
        ASSERT_EQ(static_cast<qint64>(ids.size()), m.countRows());
        for (size_t i = 0; i < ids.size(); ++i)
            ASSERT_EQ(ids[i], m.movementId(static_cast<int>(i))) << i;
    }

    MovementListRequest last;
    last.count = 20;
    // Reopening the same model with the last 20 and then sorting them must also move the reader to
    // the sorted order.
    m.open(last);
    m.sortRows("CINSI");
    MovementListReader sorted(m);
    for (int r = 0; sorted.next(); ++r)
        EXPECT_EQ(sorted.value("GIZLI_NO").toInt(), m.movementId(r));
    EXPECT_EQ(m.countRows(), 20);
}

TEST_P(MovementList, AWriteCommitsWhileTheListIsHalfRead)
{
    // Scrolling leaves a statement open; the movement card saves meanwhile.
    MovementListModel m;
    MovementListRequest request;
    request.kind = MovementListRequest::Kind::All;
    m.open(request);
    // After one fetch more rows remain, so a read is left half done while the write below commits.
    m.fetchMore({});
    ASSERT_TRUE(m.canFetchMore({}));
    {
        DbTransaction t(db());
        ASSERT_TRUE(t.ok()) << t.error().toStdString();
        exec("UPDATE stokhareketi_001 SET ACIKLAMA1 = 'değişti' WHERE GIZLI_NO = 1");
        EXPECT_TRUE(t.commit()) << t.error().toStdString();
    }
    EXPECT_EQ(scalar("SELECT ACIKLAMA1 FROM stokhareketi_001 WHERE GIZLI_NO = 1").toString(), "değişti");
    while (m.canFetchMore({}))
        m.fetchMore({});
    // Every row is still read after the commit.
    EXPECT_EQ(m.rowCount(), kRows);
}

TEST_P(MovementList, AFailingListLeavesTheModelClosedAndSaysWhy)
{
    MovementListModel m;
    // The model is open on a working list before the table is dropped, so the failing open has to
    // close it.
    m.open(DefaultMovementList(true));
    exec("DROP TABLE stokhareketi_001");
    MovementListRequest all;
    all.kind = MovementListRequest::Kind::All;
    try {
        m.open(all);
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        // The DbError carries the statement that failed, not only the message.
        EXPECT_TRUE(e.statement().contains("FROM stokhareketi_001"));
    }
    EXPECT_FALSE(m.isOpen());
    EXPECT_EQ(m.rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Db, MovementList, DB_BACKENDS);

TEST(MovementListStatement, ThreeLinesAndTheKeyOfTheNextBlock)
{
    // Only the statement text is built here, so no database is needed.
    const auto dialect = SqlDialect::create(SqlDialect::Kind::SQLite);
    MovementListRequest request;
    request.kind = MovementListRequest::Kind::Filter;
    request.filter = {{{"ISLEMYAPILAN", Compare::Equal, QStringLiteral("X")}, {}, false}};
    // The lower-case column name is accepted and written as CINSI.
    request.orderColumn = "cinsi";
    // The key of the last row of the previous block: its name and its id.
    const MovementKey key{QStringLiteral("KALEM"), 12};
    const MovementStatement st = MovementListStatement(request, "001", *dialect, &key);
    EXPECT_TRUE(st.select.startsWith("SELECT stokhareketi_001.GIZLI_NO, "));
    EXPECT_TRUE(st.select.endsWith(" FROM stokhareketi_001"));
    // A text in the Turkish order, its key compared in the same order.
    EXPECT_EQ(st.condition, "WHERE (stokhareketi_001.ISLEMYAPILAN = ?) AND (stokhareketi_001.CINSI COLLATE TR_ORDER "
                            ">= ? AND (stokhareketi_001.CINSI COLLATE TR_ORDER > ? OR stokhareketi_001.GIZLI_NO > ?))");
    EXPECT_EQ(st.order,
              "ORDER BY stokhareketi_001.CINSI COLLATE TR_ORDER ASC NULLS FIRST, stokhareketi_001.GIZLI_NO ASC");
    // The values follow the placeholders: the filter value, the key name twice and the key id.
    EXPECT_EQ(st.values, QVariantList({"X", "KALEM", "KALEM", 12}));
    // The select, the condition and the order are joined by line breaks into three lines.
    EXPECT_EQ(st.text().count("\r\n"), 2);

    // A sort column that is not one of the list's is never written.
    request.orderColumn = "CINSI; DROP TABLE kblg";
    // An unknown sort column falls back to ordering by id.
    EXPECT_EQ(MovementListStatement(request, "001", *dialect).order, "ORDER BY stokhareketi_001.GIZLI_NO ASC");
    MovementListRequest last;
    last.count = 40;
    // With an offset of 0 and 40 rows, the newest-first list orders by id descending and adds
    // LIMIT 40.
    EXPECT_EQ(MovementStatementSql(MovementListStatement(last, "001", *dialect), *dialect, 0, 40),
              MovementListStatement(last, "001", *dialect).select +
                  " ORDER BY stokhareketi_001.GIZLI_NO DESC LIMIT 40");
}
