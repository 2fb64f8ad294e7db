/*
 * Tests Windows-1254 conversion in both directions and for whole text files, where UTF-8 or the
 * code page is chosen line by line. It also tests findFileNoCase's lookup of a file name in a
 * folder regardless of letter case.
 */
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
        // Each case must convert both ways, so the mapping is checked as a pair.
        EXPECT_EQ(cp1254::encode(QString::fromUtf8(c.text)), c.bytes) << c.text;
        EXPECT_EQ(cp1254::decode(c.bytes), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(Cp1254, UnmappableCharactersBecomeQuestionMarks)
{
    // Each character outside the code page becomes one question mark, including one written as a
    // UTF-16 surrogate pair.
    EXPECT_EQ(cp1254::encode(QString::fromUtf8("a漢b😀c")), QByteArray("a?b?c"));
    // encodeCut stops at the byte limit: four letters of one byte each, cut to 2, give two bytes.
    EXPECT_EQ(cp1254::encodeCut(QString::fromUtf8("şşşş"), 2), QByteArray("\xFE\xFE"));
    // A byte the code page leaves without a character decodes to a question mark.
    EXPECT_EQ(cp1254::decode(QByteArray("x\x81y")), QString("x?y"));
}

TEST(Cp1254, TextFilesAreUtf8OrCp1254)
{
    EXPECT_EQ(cp1254::decodeTextFile(QStringLiteral("Şeker").toUtf8()), QStringLiteral("Şeker"));
    // A leading UTF-8 byte order mark is dropped.
    EXPECT_EQ(cp1254::decodeTextFile("\xEF\xBB\xBFok"), QStringLiteral("ok"));
    EXPECT_EQ(cp1254::decodeTextFile(cp1254::encode(QStringLiteral("Şeker"))), QStringLiteral("Şeker"));
    // Decided line by line: a code-page line beside UTF-8 lines.
    const QByteArray mixed = QStringLiteral("ş1\r\n").toUtf8() + cp1254::encode(QStringLiteral("ş2\r\n")) +
                             QStringLiteral("ş3").toUtf8();
    EXPECT_EQ(cp1254::decodeTextFile(mixed), QStringLiteral("ş1\r\nş2\r\nş3"));
    // Trailing line breaks, including an empty last line, are kept.
    EXPECT_EQ(cp1254::decodeTextFile("a\n\n"), QStringLiteral("a\n\n"));
    // A mark inside the file is kept, wherever its line breaks fall.
    EXPECT_EQ(cp1254::decodeTextFile("a\r\xEF\xBB\xBF[k]"), QStringLiteral("a\r\uFEFF[k]"));
    EXPECT_EQ(cp1254::decodeTextFile("a\n\xEF\xBB\xBF[k]"), QStringLiteral("a\n\uFEFF[k]"));
}

TEST(Cp1254, TellsWhetherATextFitsTheCodePage)
{
    EXPECT_TRUE(cp1254::canEncode(QStringLiteral("Gizli'1 ŞşĞğİıÖöÜüÇç €?")));
    EXPECT_FALSE(cp1254::canEncode(QStringLiteral("пароль")));
    EXPECT_FALSE(cp1254::canEncode(QStringLiteral("abc😀")));
}

TEST(FindFileNoCase, MatchesNamesIgnoringCase)
{
    QTemporaryDir dir;
    QFile(dir.filePath("ayarlar.ini")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("Default.DAT")).open(QIODevice::WriteOnly);
    EXPECT_EQ(findFileNoCase(dir.path(), "Ayarlar.ini"), dir.path() + "/ayarlar.ini");
    // A trailing slash on the folder does not double in the result.
    EXPECT_EQ(findFileNoCase(dir.path() + "/", "default.dat"), dir.path() + "/Default.DAT");
    // A name with no match comes back joined to the folder as given.
    EXPECT_EQ(findFileNoCase(dir.path(), "missing.txt"), dir.path() + "/missing.txt");
    QFile(dir.filePath("AYARLAR.INI")).open(QIODevice::WriteOnly);
    // When two names differ only in case, the exact one wins.
    EXPECT_EQ(findFileNoCase(dir.path(), "AYARLAR.INI"), dir.path() + "/AYARLAR.INI") << "exact match first";
}
