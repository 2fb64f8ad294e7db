// Two programs drawing ids from one counter at the same time never get the
// same id: two connections, each in a thread of its own.
#include "support/db_fixture.h"

#include "db/sql_routines.h"

#include <QSet>

#include <latch>
#include <thread>

namespace {

class RecordCounterConcurrency : public DbTest
{
protected:
    // Each of two connections draws `perConnection` ids of `table`.
    void drawTogether(const QString &table, int perConnection, QList<std::int32_t> *ids, QStringList *failures)
    {
        // The latch holds both threads until both have opened their connections, so their draws
        // overlap instead of running one after the other.
        std::latch start(2);
        // Guards ids and failures, which both workers append to at the end.
        std::mutex lock;
        const auto worker = [&](int n) {
            QString error;
            auto c = DbConnection::open(settings(), QStringLiteral("drawer%1").arg(n), &error);
            // The thread arrives even when opening failed; otherwise the other thread would wait
            // forever.
            start.arrive_and_wait();
            QList<std::int32_t> mine;
            QStringList problems;
            if (!c)
                problems << error;
            for (int i = 0; c && i < perConnection; ++i) {
                const std::int32_t id = DrawRecordId(*c, table, QStringLiteral("001"), &error);
                // A zero id means the draw failed: its error is kept, and the 0 still goes into
                // the list.
                if (id == 0)
                    problems << error;
                mine << id;
            }
            // Each connection is closed in the thread that opened it, before the results are
            // merged.
            c.reset();
            std::lock_guard g(lock);
            *ids << mine;
            *failures << problems;
        };
        std::thread a(worker, 1), b(worker, 2);
        a.join();
        b.join();
    }
};

TEST_P(RecordCounterConcurrency, TwoConnectionsNeverGetTheSameId)
{
    const int each = 200;
    QList<std::int32_t> ids;
    QStringList failures;
    drawTogether("stokhareketi", each, &ids, &failures);
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    const QSet<std::int32_t> distinct(ids.begin(), ids.end());
    // 400 draws in all must give 400 different ids.
    EXPECT_EQ(distinct.size(), 2 * each);
    EXPECT_FALSE(distinct.contains(0));
    // The counter ends at the number of ids drawn, 2 × 200 = 400.
    EXPECT_EQ(scalar("SELECT LRID FROM RefTbl_001 WHERE FNM = 'stokhareketi'").toInt(), 2 * each);
}

TEST_P(RecordCounterConcurrency, AMissingCounterRowCreatedByBothAtOnce)
{
    QList<std::int32_t> ids;
    QStringList failures;
    // There is no counter row for "yenisayac" beforehand, so both threads may try to create it at
    // once.
    drawTogether("yenisayac", 20, &ids, &failures);
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    const QSet<std::int32_t> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), 40);
    // Only one counter row results, even though both threads raced to create it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RefTbl_001 WHERE FNM = 'yenisayac'").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Db, RecordCounterConcurrency, DB_BACKENDS);

} // namespace
