// What the output rule takes for the data, told by what a file is and where
// it lies, not by how it is spelled; and what it leaves to the user.
#include "platform/appdirs.h"
#include "platform/protected_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ProtectedFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid() && elsewhere.isValid());
        appdirs::setAppDir(program.path());
        QDir(program.path()).mkpath("Veriler");
        QDir(program.path()).mkpath("AppLogs");
        const QByteArray database = QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0');
        write(in("Stok_DB.sqlite"), database);
        write(in("Ayarlar.ini"), "[AYARLAR]\r\n");
        write(in("dudode_ayarlar.ini"), "[AYARLAR]\r\n");
        write(in("Veriler/Default.dat"), {}); // made, its table not yet
        write(in("AppLogs/Log 01_26.log"), "x");
        write(in("Vovada"), "ELF");
        QFile::setPermissions(in("Vovada"), QFile::permissions(in("Vovada")) | QFileDevice::ExeOwner);
        write(in("liste.csv"), "a;b\r\n");
        write(out("kopya.db"), database);
        write(out("kayit-wal"), QByteArray("\x37\x7f\x06\x83", 4) + QByteArray(28, '\0'));
        write(out("program"), "ELF");
        QFile::setPermissions(out("program"), QFile::permissions(out("program")) | QFileDevice::ExeOwner);
        write(out("rapor.pdf"), "%PDF-1.4");
    }
    void TearDown() override { appdirs::setAppDir({}); }

    QString in(const QString &name) const { return program.filePath(name); }
    QString out(const QString &name) const { return elsewhere.filePath(name); }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }
    QString link(const QString &to, const QString &name) const
    {
        EXPECT_TRUE(QFile::link(to, out(name)));
        return out(name);
    }

    QTemporaryDir program, elsewhere;
};

TEST_F(ProtectedFiles, RefusesTheDataByWhatItIsAndLeavesTheRest)
{
    const struct {
        QString path;
        bool refused;
        QString own = {};
    } cases[] = {
        // Spelled as findFileNoCase reads names; the journal files even
        // before the engine makes them.
        {in("stok_db.SQLITE"), true},
        {in("Stok_DB.sqlite-journal"), true},
        {in("STOK_DB.SQLITE-WAL"), true},
        {link(in("Stok_DB.sqlite-journal"), "bag.csv"), true},
        {in("Veriler/default.DAT"), true},
        {in("Veriler/yeni.dat"), true},
        {in("Veriler/Default.dat-journal"), true},
        {in("ayarlar.INI"), true},
        {in("AppLogs/Log 01_26.log"), true},
        {in("Vovada"), true},
        {in("dudode_ayarlar.ini"), true},
        // Whoever holds them: a database, a journal, by their first bytes.
        {out("kopya.db"), true},
        {out("kayit-wal"), true},
        {link(out("kopya.db"), "bag.pdf"), true},
        {link(in("Ayarlar.ini"), "ayar.ini"), true},
        {link(program.path(), "klasor") + "/Ayarlar.ini", true},
        // The caller's own file, and only that name: not a link from it.
        {in("dudode_ayarlar.ini"), false, "dudode_ayarlar.ini"},
        {link(in("Ayarlar.ini"), "dudode_ayarlar.ini"), true, "dudode_ayarlar.ini"},
        // What the user may write over.
        {in("liste.csv"), false},
        {in("yeni.pdf"), false},
        {in("Veriler/liste.csv"), false},
        {out("rapor.pdf"), false},
        {out("program"), false},
        {out("yok/rapor.pdf"), false},
        {program.path(), false},
        {QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString() + (c.own.isEmpty() ? "" : " own " + c.own.toStdString()));
        EXPECT_EQ(protectedfiles::isProtected(c.path, c.own), c.refused);
    }
}

} // namespace
