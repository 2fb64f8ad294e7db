#include "fixtures.h"
#include "label/sheet_labels.h"
#include "platform/compound_file.h"
#include "platform/spreadsheet.h"
#include "support/xls_builder.h"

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

quint32 crc32Of(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFF;
    for (char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

// A ZIP archive of deflated members, written by hand so that its parts may
// say anything.
QByteArray zipOf(const std::vector<std::pair<QString, QByteArray>> &members)
{
    auto put16 = [](QByteArray &b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](QByteArray &b, quint32 v) {
        put16(b, quint16(v & 0xFFFF));
        put16(b, quint16(v >> 16));
    };
    QByteArray out, directory;
    for (const auto &[name, data] : members) {
        const QByteArray deflated = qCompress(data).mid(6).chopped(4); // raw deflate, no zlib frame
        const QByteArray n = name.toUtf8();
        QByteArray head; // from the flags to the extra field's length, as both headers have it
        put16(head, 0);
        put16(head, 8);
        put32(head, 0);
        put32(head, crc32Of(data));
        put32(head, quint32(deflated.size()));
        put32(head, quint32(data.size()));
        put16(head, quint16(n.size()));
        put16(head, 0);
        const quint32 offset = quint32(out.size());
        QByteArray local;
        put32(local, 0x04034b50);
        put16(local, 20);
        local += head;
        out += local + n + deflated;
        QByteArray central;
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        central += head;
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        directory += central + n;
    }
    QByteArray end;
    put32(end, 0x06054b50);
    put32(end, 0);
    put16(end, quint16(members.size()));
    put16(end, quint16(members.size()));
    put32(end, quint32(directory.size()));
    put32(end, quint32(out.size()));
    put16(end, 0);
    return out + directory + end;
}

// A workbook of one sheet whose cells are written as given.
QByteArray xlsxWithCells(const QByteArray &cellsXml)
{
    return zipOf({
        {QStringLiteral("xl/workbook.xml"),
         "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet><sheetData>" + cellsXml + "</sheetData></worksheet>"},
    });
}

QByteArray inlineCell(const QByteArray &ref, const QByteArray &text)
{
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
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

// A sheet as wide and as long as the spreadsheet application makes them,
// holding a few cells far apart, costs memory for its cells only.
TEST_F(SpreadsheetTest, XlsxCellsFarApart)
{
    QByteArray rows;
    for (int r = 1; r <= 20000; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\">" + inlineCell("A" + QByteArray::number(r), "n") +
                inlineCell("XFD" + QByteArray::number(r), "x") + "</row>";
    rows += "<row r=\"1048576\">" + inlineCell("B1048576", "son") + "</row>";
    writeBytes(file("wide.xlsx"), xlsxWithCells(rows));
    const spreadsheet::UsedRange r = read(file("wide.xlsx")).firstSheet;
    ASSERT_EQ(r.rowCount(), 1048576);
    ASSERT_EQ(r.columnCount(), 16384);
    EXPECT_EQ(r.cell(20000, 1), QStringLiteral("n"));
    EXPECT_EQ(r.cell(20000, 16384), QStringLiteral("x"));
    EXPECT_EQ(r.cell(20000, 2), QString());
    EXPECT_EQ(r.cell(1048576, 2), QStringLiteral("son"));
    EXPECT_EQ(labelsFromSheet(r).size(), 20000u);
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
