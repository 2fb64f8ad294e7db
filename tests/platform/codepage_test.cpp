#include "platform/codepage.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Cp1254, TurkishLettersMapToSingleBytes)
{
    const struct {
        const char *text;
        QByteArray bytes;
    } cases[] = {
        {"ş", "\xFE"}, {"Ş", "\xDE"}, {"ı", "\xFD"}, {"İ", "\xDD"}, {"ğ", "\xF0"},
        {"Ğ", "\xD0"}, {"ç", "\xE7"}, {"ö", "\xF6"}, {"ü", "\xFC"}, {"€", "\x80"},
        {"abc", "abc"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cp1254::encode(QString::fromUtf8(c.text)), c.bytes) << c.text;
        EXPECT_EQ(cp1254::decode(c.bytes), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(Cp1254, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(cp1254::encode(QString::fromUtf8("a漢b😀c")), QByteArray("a?b?c"));
    EXPECT_EQ(cp1254::encodeCut(QString::fromUtf8("şşşş"), 2), QByteArray("\xFE\xFE"));
    EXPECT_EQ(cp1254::decode(QByteArray("x\x81y")), QString("x?y"));
}

TEST(Cp1254, TextFilesAreUtf8OrCp1254)
{
    EXPECT_EQ(cp1254::decodeTextFile(QStringLiteral("Şeker").toUtf8()), QStringLiteral("Şeker"));
    EXPECT_EQ(cp1254::decodeTextFile("\xEF\xBB\xBFok"), QStringLiteral("ok"));
    EXPECT_EQ(cp1254::decodeTextFile(cp1254::encode(QStringLiteral("Şeker"))), QStringLiteral("Şeker"));
}

TEST(FindFileNoCase, MatchesNamesIgnoringCase)
{
    QTemporaryDir dir;
    QFile(dir.filePath("ayarlar.ini")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("Default.DAT")).open(QIODevice::WriteOnly);
    EXPECT_EQ(findFileNoCase(dir.path(), "Ayarlar.ini"), dir.path() + "/ayarlar.ini");
    EXPECT_EQ(findFileNoCase(dir.path() + "/", "default.dat"), dir.path() + "/Default.DAT");
    EXPECT_EQ(findFileNoCase(dir.path(), "missing.txt"), dir.path() + "/missing.txt");
    QFile(dir.filePath("AYARLAR.INI")).open(QIODevice::WriteOnly);
    EXPECT_EQ(findFileNoCase(dir.path(), "AYARLAR.INI"), dir.path() + "/AYARLAR.INI") << "exact match first";
}
