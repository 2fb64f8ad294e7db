/*
 * Checks that parseHandover, readHandoverFile and writeHandoverFile agree on a file of fixed
 * 84-byte records, each holding a length-prefixed code of up to 22 bytes and a length-prefixed
 * text of up to 60 bytes, all in Windows-1254. handoverRecord from the test support builds raw
 * records for the reader. The reader returns a HandoverRead whose status, badRecord and labels
 * report the outcome. In every refused case the labels come back empty, and handoverFailureText
 * gives a non-empty message for the user.
 */
#include "support/handover_builder.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "common/handover_record.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(HandoverFile, ReadsRecordsAndIgnoresLeftOverBytes)
{
    // The second record is shorter than the first: its buffer still holds the
    // first record's tail, which must not show.
    const QByteArray bytes = handoverRecord("8690000000001", cp1254::encode(QStringLiteral("ÇAYDANLIK [12,50 TL]")), '\0') +
                             handoverRecord("42", "X", 'Z');
    const HandoverRead r = parseHandover(bytes);
    ASSERT_EQ(r.status, HandoverRead::Ok);
    ASSERT_EQ(r.labels.size(), 2u);
    EXPECT_EQ(r.labels[0].LabelCode, QStringLiteral("8690000000001"));
    EXPECT_EQ(r.labels[0].LabelText, QStringLiteral("ÇAYDANLIK [12,50 TL]"));
    // Record two's code and text are read only up to their length bytes, so just "42" and "X" come
    // back.
    EXPECT_EQ(r.labels[1].LabelCode, QStringLiteral("42"));
    EXPECT_EQ(r.labels[1].LabelText, QStringLiteral("X"));
}

TEST(HandoverFile, TurkishTextsAreWindows1254)
{
    const QByteArray text = cp1254::encode(QStringLiteral("ŞİŞE ığüşöç ĞÜŞİÖÇ"));
    ASSERT_EQ(text.size(), 18); // one byte per letter
    // The code field is also decoded as Windows-1254, so "Ş1" must round-trip.
    const HandoverRead r = parseHandover(handoverRecord(cp1254::encode(QStringLiteral("Ş1")), text));
    ASSERT_EQ(r.status, HandoverRead::Ok);
    EXPECT_EQ(r.labels[0].LabelText, QStringLiteral("ŞİŞE ığüşöç ĞÜŞİÖÇ"));
    EXPECT_EQ(r.labels[0].LabelCode, QStringLiteral("Ş1"));
}

TEST(HandoverFile, FullFieldsAndEmptyCode)
{
    // 22 and 60 are the largest lengths the fields hold; a record with an empty code but some text
    // still counts as a label.
    const QByteArray code(22, '7');
    const QByteArray text(60, 'a');
    const HandoverRead r = parseHandover(handoverRecord(code, text) + handoverRecord("", "adı yok"));
    ASSERT_EQ(r.status, HandoverRead::Ok);
    EXPECT_EQ(r.labels[0].LabelCode.size(), 22);
    EXPECT_EQ(r.labels[0].LabelText.size(), 60);
    EXPECT_TRUE(r.labels[1].LabelCode.isEmpty());
}

TEST(HandoverFile, RefusesWhatTheWriterNeverMakes)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        HandoverRead::Status status;
        int badRecord;
    };
    // Byte 0 is the code's length byte, so 23 is one over the 22-byte field.
    QByteArray longCode = handoverRecord("1", "a");
    longCode[0] = char(23);
    // Byte 23 is the text's length byte: 1 length byte plus 22 code bytes come before it, so 61 is
    // one over the 60-byte field.
    QByteArray longText = handoverRecord("1", "a");
    longText[23] = char(61);
    // badRecord is the 1-based number of the faulty record, and 0 when no single record is to
    // blame. For example, "code length 23" reports 2 because record one is valid.
    const Case cases[] = {
        {"empty", {}, HandoverRead::Empty, 0},
        {"170 bytes", handoverRecord("1", "a") + handoverRecord("2", "b") + "xx", HandoverRead::Truncated, 0},
        {"half a record", handoverRecord("1", "a").left(40), HandoverRead::Truncated, 0},
        {"code length 23", handoverRecord("1", "a") + longCode, HandoverRead::BadLength, 2},
        {"text length 61", longText, HandoverRead::BadLength, 1},
        {"unassigned byte", handoverRecord("1", "a\x81"), HandoverRead::BadCharacter, 1},
        // A file of NUL bytes would replace the group by empty labels.
        {"three records of NUL bytes", QByteArray(3 * TStokExRecord::kSize, '\0'), HandoverRead::NoLabels, 0},
    };
    for (const Case &c : cases) {
        const HandoverRead r = parseHandover(c.bytes);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.badRecord, c.badRecord) << c.what;
        EXPECT_TRUE(r.labels.empty()) << c.what;
        EXPECT_FALSE(handoverFailureText(r, QStringLiteral("/p/TStokEx.txt")).isEmpty()) << c.what;
    }
}

TEST(HandoverFile, EmptyRecordsAmongLabelsStay)
{
    // An all-NUL record among real ones is kept as an empty label; a file is refused only when no
    // record holds a label.
    const HandoverRead r = parseHandover(QByteArray(TStokExRecord::kSize, '\0') + handoverRecord("1", "a"));
    EXPECT_EQ(r.status, HandoverRead::Ok);
    EXPECT_EQ(r.labels.size(), 2u);
    // The failure text names how many records were read, here 2.
    EXPECT_TRUE(handoverFailureText(parseHandover(QByteArray(TStokExRecord::kSize * 2, '\0')), "/p/TStokEx.txt")
                    .contains("2 kaydın hiçbirinde etiket bilgisi yok"));
}

TEST(HandoverFile, MissingFileAndFileOnDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TStokEx.txt"));
    // Before anything is written the path does not exist, so the status is Missing rather than
    // Empty.
    EXPECT_EQ(readHandoverFile(path).status, HandoverRead::Missing);
    ASSERT_TRUE(writeFileAtomic(path, handoverRecord("1", "bir") + handoverRecord("2", "iki")));
    const HandoverRead r = readHandoverFile(path);
    EXPECT_EQ(r.status, HandoverRead::Ok);
    EXPECT_EQ(r.labels.size(), 2u);
    // Two records of 84 bytes give 168.
    EXPECT_EQ(r.fileSize, 168);
}

// The writer lays records out exactly as the reader expects them, cuts what
// does not fit and writes Turkish letters as single Windows-1254 bytes.
TEST(HandoverFile, WriterAndReaderAgree)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TStokEx.txt"));
    // The second record is longer than both fields (30 and 70 characters); the writer cuts it to
    // 22 and 60, as checked further down.
    const std::vector<TStokExRecord> records = {
        {QStringLiteral("8690000000001"), QStringLiteral("ÇAYDANLIK [12,50 TL]")},
        {QString(30, u'7'), QString(70, u'ş')},
        {QString(), QStringLiteral("adı yok")},
    };
    QString error;
    ASSERT_TRUE(writeHandoverFile(path, records, &error)) << error.toStdString();
    // The writer adds no header or separator: 3 × 84 = 252 bytes.
    EXPECT_EQ(QFileInfo(path).size(), 3 * TStokExRecord::kSize);
    EXPECT_EQ(encodeHandoverRecord(records[0]),
              handoverRecord("8690000000001", cp1254::encode(QStringLiteral("ÇAYDANLIK [12,50 TL]"))));

    const HandoverRead r = readHandoverFile(path);
    ASSERT_EQ(r.status, HandoverRead::Ok);
    ASSERT_EQ(r.labels.size(), 3u);
    EXPECT_EQ(r.labels[0].LabelText, QStringLiteral("ÇAYDANLIK [12,50 TL]"));
    EXPECT_EQ(r.labels[1].LabelCode, QString(22, u'7'));
    EXPECT_EQ(r.labels[1].LabelText, QString(60, u'ş'));
    EXPECT_TRUE(r.labels[2].LabelCode.isEmpty());
}

// Control bytes cannot be typed into a label: the reader takes them out, and
// a line break or tab between words leaves one blank.
TEST(HandoverFile, ControlBytesAreTakenOut)
{
    const struct {
        const char *what;
        QByteArray bytes;
        const char *read;
    } cases[] = {
        {"SOH in a number", "86900\x01" "01", "8690001"},
        {"an escape sequence", "\x1b[1mKALEM\x1b[0m", "[1mKALEM[0m"},
        {"NUL and DEL", QByteArray("A\0B\x7f" "C", 5), "ABC"},
        {"line breaks and tabs between words", "çay\r\nsiyah\tince  bel", "çay siyah ince  bel"},
        {"a blank beside a line break", "a \r\nb", "a b"},
        {"breaks at the ends", "\r\n\tx\n", "x"},
    };
    for (const auto &c : cases) {
        // The cases are written as UTF-8 and turned into Windows-1254 bytes. The code field gets
        // the first 22 of those bytes, so it is cleaned the same way as the text.
        const QByteArray raw = cp1254::encode(QString::fromUtf8(c.bytes));
        // The plain second record gives the file one ordinary label next to the one under test.
        const HandoverRead r = parseHandover(handoverRecord(raw.left(22), raw) + handoverRecord("1", "a"));
        ASSERT_EQ(r.status, HandoverRead::Ok) << c.what;
        EXPECT_EQ(r.labels[0].LabelText, QString::fromUtf8(c.read)) << c.what;
        // The cleaned code is expected to equal the first 22 characters of the cleaned text.
        EXPECT_EQ(r.labels[0].LabelCode, QString::fromUtf8(c.read).left(22)) << c.what;
    }
    // A record of control bytes only holds no label.
    EXPECT_EQ(parseHandover(handoverRecord("\x01\x02", "\x1b\r\n")).status, HandoverRead::NoLabels);
}
