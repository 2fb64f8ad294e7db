#include "fixtures.h"
#include "label/sheet_labels.h"
#include "platform/compound_file.h"
#include "platform/spreadsheet.h"
#include "xls_builder.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

spreadsheet::Workbook read(const QString &path, bool expectOk = true)
{
    spreadsheet::Workbook book;
    QString error;
    const bool ok = spreadsheet::readWorkbook(path, book, &error);
    EXPECT_EQ(ok, expectOk) << error.toStdString();
    if (!expectOk) {
        EXPECT_FALSE(error.isEmpty());
    }
    return book;
}

} // namespace

class SpreadsheetTest : public ::testing::Test
{
protected:
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(SpreadsheetTest, XlsxSharedStringsNumbersAndFormulas)
{
    const QString path = file("a.xlsx");
    writeXlsx(path, [](lxw_workbook *wb, lxw_worksheet *ws) {
        worksheet_write_string(ws, 0, 0, "ABC-1", nullptr);
        worksheet_write_string(ws, 0, 1, "  Çay bardağı  ", nullptr);
        worksheet_write_number(ws, 1, 0, 8690000000001, nullptr);
        worksheet_write_number(ws, 1, 1, 12.5, nullptr);
        worksheet_write_formula_num(ws, 2, 0, "=A2+1", nullptr, 8690000000002);
        worksheet_write_boolean(ws, 2, 1, 1, nullptr);
        lxw_format *date = workbook_add_format(wb);
        format_set_num_format(date, "dd/mm/yyyy");
        lxw_datetime day = {2026, 3, 12, 0, 0, 0};
        worksheet_write_datetime(ws, 3, 0, &day, date);
        lxw_datetime moment = {2026, 3, 12, 14, 30, 0};
        worksheet_write_datetime(ws, 3, 1, &moment, date);
        // A second sheet is never read.
        worksheet_write_string(workbook_add_worksheet(wb, "İkinci"), 0, 0, "yok", nullptr);
    });
    const spreadsheet::Workbook book = read(path);
    EXPECT_EQ(book.worksheetCount, 2);
    const spreadsheet::UsedRange &r = book.firstSheet;
    ASSERT_EQ(r.rowCount(), 4);
    ASSERT_EQ(r.columnCount(), 2);
    EXPECT_EQ(r.cell(1, 1), QStringLiteral("ABC-1"));
    EXPECT_EQ(r.cell(1, 2), QStringLiteral("  Çay bardağı  "));
    EXPECT_EQ(r.cell(2, 1), QStringLiteral("8690000000001"));
    EXPECT_EQ(r.cell(2, 2), QStringLiteral("12,5"));
    EXPECT_EQ(r.cell(3, 1), QStringLiteral("8690000000002")); // the formula's cached value
    EXPECT_EQ(r.cell(3, 2), QStringLiteral("True"));
    EXPECT_EQ(r.cell(4, 1), QStringLiteral("12.03.2026"));
    EXPECT_EQ(r.cell(4, 2), QStringLiteral("12.03.2026 14:30:00"));
    EXPECT_EQ(r.cell(5, 1), QString());
}

TEST_F(SpreadsheetTest, XlsxInlineStringsAndRangeOffset)
{
    const QString path = file("b.xlsx");
    writeXlsx(
        path,
        [](lxw_workbook *, lxw_worksheet *ws) {
            worksheet_write_string(ws, 4, 2, "C5", nullptr); // used range starts at C5
            worksheet_write_string(ws, 4, 3, "D5", nullptr);
            worksheet_write_string(ws, 6, 2, "C7", nullptr);
        },
        true);
    const spreadsheet::UsedRange r = read(path).firstSheet;
    EXPECT_EQ(r.firstRow, 5);
    EXPECT_EQ(r.firstColumn, 3);
    ASSERT_EQ(r.rowCount(), 3);
    EXPECT_EQ(r.cell(1, 1), QStringLiteral("C5"));
    EXPECT_EQ(r.cell(1, 2), QStringLiteral("D5"));
    EXPECT_EQ(r.cell(2, 1), QString());
    EXPECT_EQ(r.cell(3, 1), QStringLiteral("C7"));
}

TEST_F(SpreadsheetTest, XlsWithSharedAndInlineTextNumbersAndFormula)
{
    XlsBuilder x;
    x.sharedText(0, 0, QStringLiteral("ŞİŞE-1"));
    x.sharedText(0, 1, QStringLiteral("Şişe ürün"));
    x.number(1, 0, 8690000000001);
    x.inlineText(1, 1, QStringLiteral("satır iki"));
    x.formula(2, 0, 2);
    x.number(2, 1, 0.5);
    const QString path = file("c.xls");
    writeBytes(path, x.build());
    const spreadsheet::Workbook book = read(path);
    EXPECT_EQ(book.worksheetCount, 1);
    const spreadsheet::UsedRange &r = book.firstSheet;
    ASSERT_EQ(r.rowCount(), 3);
    EXPECT_EQ(r.cell(1, 1), QStringLiteral("ŞİŞE-1"));
    EXPECT_EQ(r.cell(1, 2), QStringLiteral("Şişe ürün"));
    EXPECT_EQ(r.cell(2, 1), QStringLiteral("8690000000001"));
    EXPECT_EQ(r.cell(2, 2), QStringLiteral("satır iki"));
    EXPECT_EQ(r.cell(3, 1), QStringLiteral("2"));
    EXPECT_EQ(r.cell(3, 2), QStringLiteral("0,5"));
}

TEST_F(SpreadsheetTest, UnreadableFilesSayWhy)
{
    writeBytes(file("text.xlsx"), "NM;TN\n1;bir\n");
    writeBytes(file("cut.xlsx"), QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x'));
    writeBytes(file("cut.xls"), XlsBuilder().build().left(700));
    writeBytes(file("empty.xls"), {});
    for (const char *name : {"text.xlsx", "cut.xlsx", "cut.xls", "empty.xls", "missing.xlsx"})
        read(file(name), false);
}

// Damaged containers of .xls files: chains that loop and sizes that make no
// sense are read in bounded time and memory, or refused.
TEST_F(SpreadsheetTest, DamagedCompoundFilesAreReadSafely)
{
    XlsBuilder x;
    x.sharedText(0, 0, QStringLiteral("A1"));
    x.formula(1, 0, 2);
    const QByteArray intact = x.build();
    writeBytes(file("intact.xls"), intact);
    const QByteArray stream = readCompoundStream(file("intact.xls"), QStringLiteral("Workbook"));
    ASSERT_FALSE(stream.isEmpty());

    auto put32 = [](QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); };
    const quint32 sectors = quint32(intact.size() / 512 - 1); // the header is no sector
    const struct {
        const char *name;
        std::function<void(QByteArray &)> damage;
        bool streamKept;
    } cases[] = {
        {"a DIFAT sector that names itself as the next one",
         [&](QByteArray &b) {
             QByteArray difat(512, '\0'); // 127 times the first FAT sector, then itself
             put32(difat, 508, sectors);
             b += difat;
             put32(b, 68, sectors);
             put32(b, 72, 1);
         },
         true},
        {"a mini sector shift of 31 with every stream in the mini stream",
         [&](QByteArray &b) {
             b[32] = char(31);
             put32(b, 56, 0xFFFFFFFF);
         },
         false},
        {"a stream whose last sector leads back to its first",
         [&](QByteArray &b) { put32(b, 512 + 4 * (sectors - 1), 2); }, true},
    };
    for (const auto &c : cases) {
        QByteArray bytes = intact;
        c.damage(bytes);
        writeBytes(file("damaged.xls"), bytes);
        const QByteArray read = readCompoundStream(file("damaged.xls"), QStringLiteral("Workbook"));
        if (c.streamKept)
            EXPECT_EQ(read, stream) << c.name;
        else
            EXPECT_TRUE(read.isEmpty()) << c.name;
        spreadsheet::Workbook book;
        spreadsheet::readWorkbook(file("damaged.xls"), book); // no crash, whatever it reads
    }
}

TEST(SheetLabels, FirstTwoColumnsOfRowsWithANumber)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.xlsx"));
    writeXlsx(path, [](lxw_workbook *, lxw_worksheet *ws) {
        worksheet_write_number(ws, 0, 0, 1, nullptr);
        worksheet_write_string(ws, 0, 1, "  bir  ", nullptr);
        worksheet_write_string(ws, 1, 1, "numarasız", nullptr); // row 2 has no number
        worksheet_write_number(ws, 2, 0, 3, nullptr);
        worksheet_write_string(ws, 3, 0, "   ", nullptr);      // blanks only
        worksheet_write_string(ws, 3, 2, "üçüncü sütun", nullptr);
    });
    spreadsheet::Workbook book;
    ASSERT_TRUE(spreadsheet::readWorkbook(path, book));
    const std::vector<LabelRecord> labels = labelsFromSheet(book.firstSheet);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], (LabelRecord{QStringLiteral("1"), QStringLiteral("bir")}));
    EXPECT_EQ(labels[1], (LabelRecord{QStringLiteral("3"), QString()}));
}
