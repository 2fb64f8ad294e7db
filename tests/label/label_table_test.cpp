/*
 * Checks LabelTable's editing cycle on a group file, and LabelGroup's own file handling. Each
 * fixture test creates a fresh group in a temporary folder and opens the table on it. It then
 * compares what the table shows with onDisk, which reads the file through a separate LabelGroup
 * and so sees only saved records. Edits go through append or edit, then setField, then post,
 * cancel or a move to another row; the bulk paths are appendMany, replaceAll and deleteAll. The
 * tests without the fixture drive LabelGroup directly: removing a group in use, refusing files
 * that are no group, and a full disk.
 */
#include "label/label_table.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class LabelTableTest : public ::testing::Test
{
protected:
    // create must succeed before open can; the file lies inside dir, so it goes when the fixture
    // does, and either failed assertion ends the test before any table call.
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("Test.dat"));
        ASSERT_TRUE(LabelGroup::create(path));
        ASSERT_TRUE(table.open(path));
    }

    // Records are numbered from 1: fill(3) stores N1/T1, N2/T2, N3/T3, so row i holds N(i+1).
    // Later checks rely on this, e.g. after deleting row 4 of ten, row 4 shows N6.
    void fill(int n)
    {
        ASSERT_TRUE(table.appendMany(n, [](qint64 i) {
            return LabelRecord{QStringLiteral("N%1").arg(i + 1), QStringLiteral("T%1").arg(i + 1)};
        }));
    }

    // What a fresh reader of the file sees, in table order.
    std::vector<LabelRecord> onDisk()
    {
        // A group of its own on the same file, so edits the table has not saved cannot show up
        // here.
        LabelGroup g;
        EXPECT_TRUE(g.open(path));
        std::vector<qint64> ids;
        g.ids(ids);
        std::vector<std::pair<qint64, LabelRecord>> rows;
        // The guard keeps front() and back() off an empty vector; a group with no ids yields no
        // records.
        if (!ids.empty())
            g.read(ids.front(), ids.back(), rows);
        std::vector<LabelRecord> out;
        for (auto &r : rows)
            out.push_back(r.second);
        return out;
    }

    QTemporaryDir dir;
    QString path;
    LabelTable table;
};

// append shows the new row at once (rowCount 3), while recordCount counts only the two stored
// records until the new one is saved.
TEST_F(LabelTableTest, NewRecordIsSavedByPostOrByMovingAway)
{
    fill(2);
    ASSERT_TRUE(table.append());
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.recordCount(), 2);
    table.setField(LabelTable::NM, QStringLiteral("YENİ"));
    EXPECT_TRUE(table.isModified());
    ASSERT_TRUE(table.first()); // moving saves it
    EXPECT_FALSE(table.isEditing());
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_EQ(onDisk().back().NM, QStringLiteral("YENİ"));

    // An untouched new record goes away when the user moves on.
    ASSERT_TRUE(table.append());
    // The second, untouched record is dropped rather than saved empty: the row count falls back to
    // 3 and the file keeps three records.
    ASSERT_TRUE(table.first());
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(onDisk().size(), 3u);
}

TEST_F(LabelTableTest, CancelDropsTheChange)
{
    fill(3);
    ASSERT_TRUE(table.moveTo(1));
    table.setField(LabelTable::TN, QStringLiteral("değişti"));
    EXPECT_EQ(table.data(table.index(1, 1)).toString(), QStringLiteral("değişti"));
    // cancel restores T2 in the view; the file never held the change, so it still reads T2 as
    // well.
    table.cancel();
    EXPECT_EQ(table.currentRecord().TN, QStringLiteral("T2"));
    EXPECT_EQ(onDisk()[1].TN, QStringLiteral("T2"));

    ASSERT_TRUE(table.append());
    table.setField(LabelTable::NM, QStringLiteral("x"));
    // Cancelling an appended record removes its row and leaves the current row on the last stored
    // record, row 2.
    table.cancel();
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.currentRow(), 2);
}

// Deleting while a new record is current drops that record only.
TEST_F(LabelTableTest, DeleteOnANewRecordDropsItOnly)
{
    fill(3);
    ASSERT_TRUE(table.append());
    ASSERT_TRUE(table.deleteCurrent());
    EXPECT_FALSE(table.isEditing());
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(onDisk().size(), 3u);
    // The dropped record was row 3; the current row falls back to 2, the last stored one.
    EXPECT_EQ(table.currentRow(), 2);
}

// Another program may delete the record being edited: the save fails and
// the edit stays, instead of a save that wrote nothing.
TEST_F(LabelTableTest, SaveOfARecordDeletedMeanwhileFails)
{
    fill(2);
    ASSERT_TRUE(table.moveTo(0));
    table.setField(LabelTable::TN, QStringLiteral("değişti"));
    // A second LabelGroup on the same file plays the other program and removes the first record,
    // by its id, while the table is editing it.
    LabelGroup other;
    ASSERT_TRUE(other.open(path));
    std::vector<qint64> ids;
    ASSERT_TRUE(other.ids(ids));
    ASSERT_TRUE(other.remove(ids[0]));
    EXPECT_FALSE(table.post());
    // post returns false with a message about another program, and the pending change stays in the
    // table, both as isModified and as the field's text.
    EXPECT_TRUE(table.lastError().contains(QStringLiteral("başka bir program"))) << table.lastError().toStdString();
    EXPECT_TRUE(table.isModified());
    EXPECT_EQ(table.field(LabelTable::TN), QStringLiteral("değişti"));
}

// A group open anywhere is in use and stays; a free one goes with its
// index and journal files.
TEST(LabelGroup, RemoveFileLeavesAGroupInUse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Grup.dat"));
    ASSERT_TRUE(LabelGroup::create(path));
    // Empty sidecar files next to the group; after a removal the folder must be empty, so
    // removeFile deletes them as well.
    for (const char *sidecar : {"Grup.idx", "Grup.dat-journal"}) {
        QFile f(dir.filePath(QString::fromLatin1(sidecar)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool inUse = false;
    {
        LabelGroup open;
        ASSERT_TRUE(open.open(path));
        EXPECT_TRUE(LabelGroup::isInUse(path));
        // inUse tells why the removal failed; the error pointer may be null here.
        EXPECT_FALSE(LabelGroup::removeFile(path, nullptr, &inUse));
        EXPECT_TRUE(inUse);
        EXPECT_GE(open.append({QStringLiteral("A"), {}}), 0);
    }
    // Leaving the block destroyed the only LabelGroup open on the file, so it is free again.
    EXPECT_FALSE(LabelGroup::isInUse(path));
    QString error;
    EXPECT_TRUE(LabelGroup::removeFile(path, &error, &inUse)) << error.toStdString();
    EXPECT_FALSE(inUse);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // A second removal fails because the file is gone, and inUse stays false: the failure has
    // another cause than use.
    EXPECT_FALSE(LabelGroup::removeFile(path, &error, &inUse));
    EXPECT_FALSE(inUse);
}

TEST_F(LabelTableTest, SaveOnAnEmptyGroupSavesOneEmptyRecord)
{
    // edit on an empty group followed by post stores exactly one record, equal to a default
    // LabelRecord.
    ASSERT_TRUE(table.edit());
    ASSERT_TRUE(table.post());
    ASSERT_EQ(onDisk().size(), 1u);
    EXPECT_EQ(onDisk()[0], LabelRecord());
}

// The limit counts characters, not bytes: 100 'Ş' keep 90, 91 'a' keep 90, and appendMany cuts 95
// to 90 just as post does.
TEST_F(LabelTableTest, TextsAreCutAt90Characters)
{
    ASSERT_TRUE(table.append());
    table.setField(LabelTable::NM, QString(100, u'Ş'));
    table.setField(LabelTable::TN, QString(91, u'a'));
    ASSERT_TRUE(table.post());
    EXPECT_EQ(onDisk()[0].NM, QString(90, u'Ş'));
    EXPECT_EQ(onDisk()[0].TN.size(), 90);
    ASSERT_TRUE(table.appendMany(1, [](qint64) { return LabelRecord{QString(95, u'9'), {}}; }));
    EXPECT_EQ(onDisk()[1].NM.size(), 90);
}

TEST_F(LabelTableTest, FindMatchesTheBeginningIgnoringCase)
{
    ASSERT_TRUE(table.appendMany(5, [](qint64 i) {
        const char *nm[] = {"XABC", "ABC123", "abc999", "ılık", "istanbul"};
        const char *tn[] = {"", "Şişe", "", "", "İSTANBUL şubesi"};
        return LabelRecord{QString::fromUtf8(nm[i]), QString::fromUtf8(tn[i])};
    }));
    struct Case {
        int column;
        const char *text;
        int row; // -1: not found, the current record stays
    };
    const Case cases[] = {
        {LabelTable::NM, "abc", 1}, {LabelTable::NM, "ABC9", 2}, {LabelTable::NM, "ILI", 3},
        {LabelTable::NM, "İST", 4}, {LabelTable::NM, "IST", -1}, {LabelTable::TN, "şİ", 1},
        {LabelTable::TN, "istanbul Ş", 4}, {LabelTable::NM, "", 0}, {LabelTable::NM, "yok", -1},
    };
    // Each case starts from row 2, yet the search still finds earlier rows: "abc" lands on row 1
    // (ABC123; XABC has no such prefix), an empty text on row 0, and a miss leaves row 2 current.
    for (const Case &c : cases) {
        ASSERT_TRUE(table.moveTo(2));
        EXPECT_EQ(table.locate(c.column, QString::fromUtf8(c.text)),
                  c.row >= 0 ? LabelTable::Found::Yes : LabelTable::Found::No)
            << c.text;
        EXPECT_EQ(table.currentRow(), c.row >= 0 ? c.row : 2) << c.text;
    }
}

TEST_F(LabelTableTest, DeleteKeepsOrderAndCopyAppendsAtTheEnd)
{
    fill(10);
    ASSERT_TRUE(table.moveTo(4));
    // Deleting row 4 (N5) keeps the current row number, which now shows the next record, N6.
    ASSERT_TRUE(table.deleteCurrent());
    EXPECT_EQ(table.currentRow(), 4);
    EXPECT_EQ(table.currentRecord().NM, QStringLiteral("N6"));

    const LabelRecord r = table.currentRecord();
    // The three copies go after the last record, not after the current one. The nine left plus
    // three make 12, all[8] is still N10, and the current row moves to the last copy, 11.
    ASSERT_TRUE(table.appendMany(3, [&](qint64) { return r; }));
    const auto all = onDisk();
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all[8].NM, QStringLiteral("N10"));
    for (int i = 9; i < 12; ++i)
        EXPECT_EQ(all[static_cast<size_t>(i)], r);
    EXPECT_EQ(table.currentRow(), 11);

    // deleteAll empties both the file and the view and leaves no current row (-1).
    ASSERT_TRUE(table.deleteAll());
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(table.currentRow(), -1);
    EXPECT_TRUE(onDisk().empty());
    // The table itself stays usable.
    fill(1);
    EXPECT_EQ(onDisk().size(), 1u);
}

TEST_F(LabelTableTest, ReplaceAllIsAllOrNothing)
{
    fill(3);
    std::vector<LabelRecord> fresh = {{QStringLiteral("a"), {}}, {QStringLiteral("b"), {}}};
    // replaceAll swaps the three records for the two given and makes row 0 current.
    ASSERT_TRUE(table.replaceAll(fresh));
    EXPECT_EQ(onDisk(), fresh);
    EXPECT_EQ(table.currentRow(), 0);

    // A bulk job that breaks off leaves the group as it was.
    int calls = 0;
    // The generator throws on its third call, after two records were made. The exception reaches
    // the caller, and the file must still hold only a and b.
    EXPECT_THROW(table.group().appendMany(5, [&](qint64 i) -> LabelRecord {
        if (++calls == 3)
            throw std::runtime_error("stop");
        return {QString::number(i), {}};
    }),
                 std::runtime_error);
    EXPECT_EQ(onDisk(), fresh);
    // The group stays usable after the throw: one more append makes three records.
    EXPECT_TRUE(table.group().appendMany(1, [](qint64) { return LabelRecord{QStringLiteral("c"), {}}; }));
    EXPECT_EQ(onDisk().size(), 3u);
}

TEST_F(LabelTableTest, LargeGroupsReadInBlocks)
{
    // Rows 999 and 256 lie far apart and are both read through data(). Row 700 is then edited and
    // saved, and the view and a fresh reader must agree on it.
    fill(1000);
    EXPECT_EQ(table.rowCount(), 1000);
    EXPECT_EQ(table.data(table.index(999, 0)).toString(), QStringLiteral("N1000"));
    EXPECT_EQ(table.data(table.index(256, 1)).toString(), QStringLiteral("T257"));
    ASSERT_TRUE(table.moveTo(700));
    table.setField(LabelTable::NM, QStringLiteral("yedi yüz bir"));
    ASSERT_TRUE(table.post());
    EXPECT_EQ(table.data(table.index(700, 0)).toString(), QStringLiteral("yedi yüz bir"));
    EXPECT_EQ(onDisk()[700].NM, QStringLiteral("yedi yüz bir"));
}

TEST(LabelGroup, OpenRefusesFilesThatAreNoGroup)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.dat"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 2048 bytes of 'x' are no group: open fails and leaves a message. A missing file is refused
    // as well, not created.
    f.write(QByteArray(2048, 'x'));
    f.close();
    LabelGroup g;
    EXPECT_FALSE(g.open(junk));
    EXPECT_FALSE(g.lastError().isEmpty());
    EXPECT_FALSE(g.open(dir.filePath(QStringLiteral("missing.dat"))));
}

// A full disk is said in words, with the folder whose disk is full, and the
// group keeps what it held.
TEST(LabelGroup, AFullDiskIsSaidAsSuch)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dolu.dat"));
    ASSERT_TRUE(LabelGroup::create(path));
    LabelGroup g;
    ASSERT_TRUE(g.open(path));
    ASSERT_GE(g.append({QStringLiteral("A"), QStringLiteral("a")}), 0);
    // The database engine's own limit stands in for the disk: past it, a
    // write fails as on a full disk.
    for (const QString &name : QSqlDatabase::connectionNames()) {
        // The group's connection is found by its database name, since max_page_count is a setting
        // of each connection.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.databaseName() == path) {
            ASSERT_TRUE(QSqlQuery(db).exec("PRAGMA max_page_count = 3"));
        }
    }
    // 5000 rows of 80 characters cannot fit in three pages, so the bulk append fails part way.
    EXPECT_FALSE(g.appendMany(5000, [](qint64 i) { return LabelRecord{QString::number(i), QString(80, u'x')}; }));
    // The message must start with "Disk dolu: " and the quoted folder in native separators, and
    // must leave out the engine's English text. count staying 1 shows that nothing of the failed
    // append was kept.
    EXPECT_TRUE(g.lastError().startsWith("Disk dolu: \"" + QDir::toNativeSeparators(dir.path()) + "\""))
        << g.lastError().toStdString();
    EXPECT_FALSE(g.lastError().contains("database or disk is full"));
    EXPECT_EQ(g.count(), 1);
}
