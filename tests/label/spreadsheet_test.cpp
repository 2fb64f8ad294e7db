/*
 * Tests reading spreadsheets into a used range of text cells. It covers .xlsx files made with the
 * writer library or assembled by hand as ZIP members, and .xls files made by XlsBuilder. Each read
 * goes through the local read helper, which checks success or the error message. Cells are
 * compared through 1-based cell(row, column) indexes relative to the used range, with numbers,
 * booleans and dates coming back as text that uses a decimal comma and day.month.year dates.
 * Further tests feed damaged containers and records, check the packed record copy handed to
 * freexl, and exercise the row-by-row SheetReader and label extraction.
 */
#include "fixtures.h"
#include "label/sheet_labels.h"
#include "platform/compound_file.h"
#include "platform/spreadsheet.h"
#include "platform/xls_records.h"
#include "support/xls_builder.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Reads a workbook and checks that success matches expectOk, printing the error when it does not;
// an expected failure must also leave a non-empty message. The book is returned either way, so a
// failing read hands back whatever readWorkbook left in it.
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

// Bitwise CRC-32 with the reflected polynomial 0xEDB88320, as ZIP headers carry it: the register
// starts at all ones, each byte is folded in low bit first, and the result is inverted. The mask
// 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
// XORed in only then.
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
    // Little-endian writers: put16 appends the low byte then the high one, and put32 appends its
    // low half then its high half, so 0x04034b50 goes out as 50 4b 03 04.
    auto put16 = [](QByteArray &b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](QByteArray &b, quint32 v) {
        put16(b, quint16(v & 0xFFFF));
        put16(b, quint16(v >> 16));
    };
    QByteArray out, directory;
    for (const auto &[name, data] : members) {
        // qCompress puts Qt's 4-byte size prefix before a zlib stream whose 2-byte header and
        // 4-byte Adler-32 trailer wrap the raw deflate data; mid(6) and chopped(4) drop exactly
        // those 6 and 4 bytes.
        const QByteArray deflated = qCompress(data).mid(6).chopped(4); // raw deflate, no zlib frame
        const QByteArray n = name.toUtf8();
        QByteArray head; // from the flags to the extra field's length, as both headers have it
        // Zero flags, method 8 (deflate), a zero time and date, the CRC of the uncompressed bytes,
        // the compressed and uncompressed sizes, the name length and no extra field.
        put16(head, 0);
        put16(head, 8);
        put32(head, 0);
        put32(head, crc32Of(data));
        put32(head, quint32(deflated.size()));
        put32(head, quint32(data.size()));
        put16(head, quint16(n.size()));
        put16(head, 0);
        // The member's local header starts where the output currently ends; the central entry
        // records this offset so a reader can find the member.
        const quint32 offset = quint32(out.size());
        QByteArray local;
        put32(local, 0x04034b50);
        put16(local, 20);
        local += head;
        // Header, name and deflated data follow each other directly with no data descriptor, since
        // the sizes and CRC are already in the header.
        out += local + n + deflated;
        QByteArray central;
        // Central entry: signature, version made by and version needed, the shared head, then zero
        // comment length, disk number and internal attributes, zero external attributes, and the
        // local header's offset.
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
    // End record: zero disk numbers, the member count for this disk and in total, the directory's
    // size, and its offset, which equals the members' total size because the directory follows
    // them directly; no comment.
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
    // One sheet named S, reached through relationship rId1 to worksheets/sheet1.xml; cellsXml goes
    // inside sheetData unchanged, so callers supply whole row elements.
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
    // ref and text are pasted in without XML escaping, so callers pass text free of markup
    // characters.
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

} // namespace

class SpreadsheetTest : public ::testing::Test
{
protected:
    // Paths inside the fixture's temporary folder; each test gets a new fixture and so starts with
    // an empty folder.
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
    // Both sheets are counted, but only the first is read into firstSheet.
    const spreadsheet::Workbook book = read(path);
    EXPECT_EQ(book.worksheetCount, 2);
    const spreadsheet::UsedRange &r = book.firstSheet;
    // Writer rows 0 to 3 and columns 0 to 1 become a 4 by 2 range; cell() counts from 1, so the
    // writer's cell (1, 1) is read as cell(2, 2).
    ASSERT_EQ(r.rowCount(), 4);
    ASSERT_EQ(r.columnCount(), 2);
    EXPECT_EQ(r.cell(1, 1), QStringLiteral("ABC-1"));
    EXPECT_EQ(r.cell(1, 2), QStringLiteral("  Çay bardağı  "));
    EXPECT_EQ(r.cell(2, 1), QStringLiteral("8690000000001"));
    // 12.5 comes back with a decimal comma, and the boolean as True.
    EXPECT_EQ(r.cell(2, 2), QStringLiteral("12,5"));
    EXPECT_EQ(r.cell(3, 1), QStringLiteral("8690000000002")); // the formula's cached value
    EXPECT_EQ(r.cell(3, 2), QStringLiteral("True"));
    // A date-formatted serial shows as day.month.year, and a time of day adds
    // hours:minutes:seconds even though the format shows none.
    EXPECT_EQ(r.cell(4, 1), QStringLiteral("12.03.2026"));
    EXPECT_EQ(r.cell(4, 2), QStringLiteral("12.03.2026 14:30:00"));
    // Indexes past the range give an empty string rather than failing.
    EXPECT_EQ(r.cell(5, 1), QString());
}

TEST_F(SpreadsheetTest, XlsxInlineStringsAndRangeOffset)
{
    const QString path = file("b.xlsx");
    writeXlsx(
        path,
        [](lxw_workbook *, lxw_worksheet *ws) {
            // Writer row 4, column 2 is C5, so the range starts at firstRow 5 and firstColumn 3;
            // row 6 has no cells but still counts within rows 5 to 7.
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
    // XlsBuilder takes rows and columns counted from 0, while the checks below read them from 1.
    x.sharedText(0, 0, QStringLiteral("ŞİŞE-1"));
    x.sharedText(0, 1, QStringLiteral("Şişe ürün"));
    x.number(1, 0, 8690000000001);
    x.inlineText(1, 1, QStringLiteral("satır iki"));
    // The formula's cached result 2 is read back as the integer text 2.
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
    // Each file fails in its own way: plain text under an .xlsx name, a ZIP local header signature
    // followed by filler, a valid .xls cut to its first 700 bytes, an empty file, and a path never
    // written. read() with false requires a failure and a message for each.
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
    // 20000 rows each with cells in A and in XFD, the last column, plus one cell in the last row:
    // the used range spans 1048576 by 16384, about 17 billion positions, of which only 40001 hold
    // cells.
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
    // Only rows 1 to 20000 have text in the first column; the last row's cell is in column B, so
    // it yields no label.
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
    // The undamaged Workbook stream is the reference each damaged copy is compared with.
    const QByteArray stream = readCompoundStream(file("intact.xls"), QStringLiteral("Workbook"));
    ASSERT_FALSE(stream.isEmpty());

    auto put32 = [](QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); };
    // Worked: a 4096-byte file is 8 blocks of 512, the first being the header, so sectors 0 to 6
    // exist and a sector appended next gets number 7, which is what sectors holds.
    const quint32 sectors = quint32(intact.size() / 512 - 1); // the header is no sector
    // Each case damages a fresh copy; streamKept says whether the Workbook stream must still come
    // back whole or must come back empty.
    const struct {
        const char *name;
        std::function<void(QByteArray &)> damage;
        bool streamKept;
    } cases[] = {
        {"a DIFAT sector that names itself as the next one",
         [&](QByteArray &b) {
             QByteArray difat(512, '\0'); // 127 times the first FAT sector, then itself
             // The appended sector's last 4 bytes name the sector itself by the number computed
             // above.
             put32(difat, 508, sectors);
             b += difat;
             put32(b, 68, sectors);
             put32(b, 72, 1);
         },
         true},
        {"a mini sector shift of 31 with every stream in the mini stream",
         [&](QByteArray &b) {
             // A shift of 31 would make a mini sector 2 to the 31st bytes long, and with every
             // stream sent to the mini stream, no stream can be read, so the result must be empty.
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
        // The full read is run only to show that it returns; its result and error are left
        // unchecked, since a damaged file may be read in part or refused.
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
    // Only rows 1 and 3 have non-blank text in column A; row 4 is left out despite its text in
    // column C, and row 2 has nothing in A.
    ASSERT_EQ(labels.size(), 2u);
    // The second column is trimmed of surrounding spaces, and a row with nothing there gives an
    // empty text.
    EXPECT_EQ(labels[0], (LabelRecord{QStringLiteral("1"), QStringLiteral("bir")}));
    EXPECT_EQ(labels[1], (LabelRecord{QStringLiteral("3"), QString()}));
}

namespace {

// Where the first record of a type starts in a workbook stream; -1 when none.
qsizetype recordAt(const QByteArray &stream, quint16 type)
{
    // Walks records made of a 4-byte header, a 16-bit type then a 16-bit body length, both
    // little-endian, followed by the body: a record at 0 with a 12-byte body puts the next one at
    // 16. The walk stops when fewer than 4 bytes remain.
    for (qsizetype at = 0; at + 4 <= stream.size(); at += 4 + qFromLittleEndian<quint16>(stream.constData() + at + 2))
        if (qFromLittleEndian<quint16>(stream.constData() + at) == type)
            return at;
    return -1;
}

// A stream with `record` put before the record of type `before`, the sheet's
// offset moved along.
QByteArray insertRecord(QByteArray stream, quint16 before, const QByteArray &record)
{
    // The insertion point is the start of the first record of type before, which must be in the
    // stream. The sheet record is looked up afterwards, so its shifted position is used, and the
    // 32-bit value opening its body grows by the inserted size, keeping it on the same bytes when
    // they lie after the insertion.
    stream.insert(recordAt(stream, before), record);
    const qsizetype sheet = recordAt(stream, 0x0085);
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(stream.constData() + sheet + 4) + quint32(record.size()),
                             stream.data() + sheet + 4);
    return stream;
}

QByteArray rawRecord(quint16 type, const QByteArray &body)
{
    // The header holds the type and body length, each as a 16-bit little-endian value, so a body
    // must stay under 65536 bytes.
    QByteArray r(4, '\0');
    qToLittleEndian(type, r.data());
    qToLittleEndian(quint16(body.size()), r.data() + 2);
    return r + body;
}

} // namespace

// A date format shows formula results as dates, as it does plain numbers; a
// number beyond the last day the application shows stays a number.
TEST_F(SpreadsheetTest, DateFormatsApplyToFormulasAndStopAtTheLastDay)
{
    XlsBuilder x;
    const int shortDate = x.builtInFormat(14);
    const int custom = x.format(QStringLiteral("dd.mm.yyyy"));
    // Serial 46024 under the built-in format 14 and under a custom date format must both read as 2
    // January 2026, whether stored as a number or as a formula's result; the half day in 46024.5
    // adds 12:00:00.
    x.number(0, 0, 46024, shortDate);
    x.formula(0, 1, 46024, shortDate);
    x.formula(0, 2, 46024.5, custom);
    x.formula(0, 3, 12.5);
    // Too large to be a day shown: 1e300 comes back as 1E300 and 2e9 as a plain integer, even
    // under date formats.
    x.number(1, 0, 1e300, shortDate);
    x.number(1, 1, 2e9, custom);
    x.textFormula(1, 2, QStringLiteral("metin"));
    writeBytes(file("tarih.xls"), x.build());
    writeXlsx(file("tarih.xlsx"), [](lxw_workbook *wb, lxw_worksheet *ws) {
        lxw_format *date = workbook_add_format(wb);
        format_set_num_format(date, "dd.mm.yyyy");
        worksheet_write_formula_num(ws, 0, 0, "=DATE(2026,1,2)", date, 46024);
        worksheet_write_number(ws, 1, 0, 1e300, date);
        // A negative serial under a date format also stays a number, -1.
        worksheet_write_number(ws, 1, 1, -1, date);
    });

    const spreadsheet::UsedRange xls = read(file("tarih.xls")).firstSheet;
    EXPECT_EQ(xls.cell(1, 1), QStringLiteral("02.01.2026"));
    EXPECT_EQ(xls.cell(1, 2), QStringLiteral("02.01.2026")) << "was the day number 46024";
    EXPECT_EQ(xls.cell(1, 3), QStringLiteral("02.01.2026 12:00:00"));
    EXPECT_EQ(xls.cell(1, 4), QStringLiteral("12,5"));
    EXPECT_EQ(xls.cell(2, 1), QStringLiteral("1E300"));
    EXPECT_EQ(xls.cell(2, 2), QStringLiteral("2000000000"));
    EXPECT_EQ(xls.cell(2, 3), QStringLiteral("metin"));

    const spreadsheet::UsedRange xlsx = read(file("tarih.xlsx")).firstSheet;
    EXPECT_EQ(xlsx.cell(1, 1), QStringLiteral("02.01.2026"));
    EXPECT_EQ(xlsx.cell(2, 1), QStringLiteral("1E300"));
    EXPECT_EQ(xlsx.cell(2, 2), QStringLiteral("-1"));
}

// freexl reads a copy of the checked records that holds the sheet's texts
// alone, packed from A1 on, with the size they take declared: neither a wild
// declared size nor a date far away costs it time or memory, and the work
// follows the cells that exist.
TEST_F(SpreadsheetTest, XlsThatDeclaresFourBillionRowsReadsTheCellsItHas)
{
    XlsBuilder x;
    x.sharedText(0, 0, QStringLiteral("A1"));
    x.number(2, 1, 2e9, x.builtInFormat(14));
    x.inlineText(40000, 200, QStringLiteral("uzak"));
    x.declareSize(0xFFFFFFFF, 0);
    // The checks below expect stream to hold the packed copy after the scan, sized to the cells
    // present rather than to the declared 0xFFFFFFFF rows.
    QByteArray stream = x.workbookStream();
    xls::Records records;
    QString error;
    ASSERT_TRUE(xls::scanWorkbook(stream, records, &error)) << error.toStdString();
    // In the dimension record's body, the 32-bit value 4 bytes in must be 1 and the 16-bit value
    // 10 bytes in must be 2, fitting the packed cells.
    const qsizetype dimension = recordAt(stream, 0x0200) + 4;
    EXPECT_EQ(qFromLittleEndian<quint32>(stream.constData() + dimension + 4), 1u);
    EXPECT_EQ(qFromLittleEndian<quint16>(stream.constData() + dimension + 10), 2u);
    EXPECT_EQ(recordAt(stream, 0x0203), -1) << "numbers are ours; freexl passes over them";
    // The far text at row 40000, column 200 is packed into its label record as row 0, column 1,
    // right after A1.
    const qsizetype label = recordAt(stream, 0x0204) + 4;
    EXPECT_EQ(qFromLittleEndian<quint16>(stream.constData() + label), 0u);
    EXPECT_EQ(qFromLittleEndian<quint16>(stream.constData() + label + 2), 1u);

    writeBytes(file("boyut.xls"), x.build());
    // The full read still places each cell where the file puts it: 40000 and 200 counted from 0
    // become a 40001 by 201 range, and the date-formatted 2e9 in row 3 stays a number.
    const spreadsheet::UsedRange r = read(file("boyut.xls")).firstSheet;
    ASSERT_EQ(r.rowCount(), 40001);
    ASSERT_EQ(r.columnCount(), 201);
    EXPECT_EQ(r.cell(1, 1), QStringLiteral("A1"));
    EXPECT_EQ(r.cell(3, 2), QStringLiteral("2000000000"));
    EXPECT_EQ(r.cell(40001, 201), QStringLiteral("uzak"));
}

// Files that freexl would read out of bounds (or worse) never reach it; each
// is refused as damaged, in plain words.
TEST_F(SpreadsheetTest, DamagedXlsFilesAreRefusedAsDamaged)
{
    XlsBuilder x;
    x.sharedText(0, 0, QStringLiteral("A1"));
    x.inlineText(1, 0, QStringLiteral("satır"));
    const QByteArray stream = x.workbookStream();
    // Each patch wraps the intact stream in a fresh container, then overwrites bytes at a
    // container offset, so each case carries one fault.
    auto patched = [&](qsizetype at, const QByteArray &bytes) {
        QByteArray b = XlsBuilder::compoundFile(stream);
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    auto le16 = [](quint16 v) { QByteArray b(2, '\0'); qToLittleEndian(v, b.data()); return b; };
    auto le32 = [](quint32 v) { QByteArray b(4, '\0'); qToLittleEndian(v, b.data()); return b; };
    // One shared string of 9,000 wide characters, over the SST and two CONTINUE records.
    QByteArray longText;
    for (int i = 0; i < 9000; ++i)
        longText += QByteArray("x\0", 2);
    // SST body: two 32-bit counts of 1, the character count 9000, a flag byte of 1 for wide
    // characters, then the first 8210 bytes; each CONTINUE opens with its own flag byte.
    QByteArray sst = le32(1) + le32(1) + le16(9000) + '\1' + longText.left(8210);
    QByteArray split = rawRecord(0x00FC, sst) + rawRecord(0x003C, '\1' + longText.mid(8210, 8200)) +
                       rawRecord(0x003C, '\1' + longText.mid(18410));
    // The intact SST, its header plus its declared length, is taken out, and the split one goes in
    // before the record of type 0x000A, with the sheet's offset moved along.
    QByteArray threeRecords = stream;
    const qsizetype sstAt = recordAt(threeRecords, 0x00FC);
    threeRecords.remove(sstAt, 4 + qFromLittleEndian<quint16>(threeRecords.constData() + sstAt + 2));
    threeRecords = insertRecord(threeRecords, 0x000A, split);
    QByteArray longLabel = stream;
    // The 16-bit value 6 bytes into the first label's body is set to 60000, more than the record
    // holds.
    longLabel.replace(recordAt(longLabel, 0x0204) + 10, 2, le16(60000));

    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"a directory entry whose name is 65,535 bytes long", patched(XlsBuilder::kDirectoryAt + 64, le16(0xFFFF))},
        {"a workbook stream larger than the file", patched(XlsBuilder::kDirectoryAt + 128 + 120, le32(1 << 24))},
        {"an allocation table sector beyond the file", patched(76, le32(5000))},
        {"a stream chain that leaves the file", patched(512 + 8, le32(4000))},
        {"a shared string over three records", XlsBuilder::compoundFile(threeRecords)},
        {"a text longer than its record", XlsBuilder::compoundFile(longLabel)},
        {"a record longer than the format allows",
         XlsBuilder::compoundFile(insertRecord(stream, 0x000A, rawRecord(0x005C, QByteArray(9000, ' '))))},
    };
    for (const auto &c : cases) {
        writeBytes(file("bozuk.xls"), c.bytes);
        spreadsheet::Workbook book;
        QString error;
        EXPECT_FALSE(spreadsheet::readWorkbook(file("bozuk.xls"), book, &error)) << c.what;
        // Every damaged case must fail with the damage prefix, not just with any message.
        EXPECT_TRUE(error.startsWith(QStringLiteral("Dosya bozuk: "))) << c.what << ": " << error.toStdString();
    }

    XlsBuilder locked;
    locked.sharedText(0, 0, QStringLiteral("gizli"));
    locked.protect();
    writeBytes(file("parolali.xls"), locked.build());
    spreadsheet::Workbook book;
    QString error;
    // A protected file is refused with its own exact message, not with the damage prefix.
    EXPECT_FALSE(spreadsheet::readWorkbook(file("parolali.xls"), book, &error));
    EXPECT_EQ(error, QStringLiteral("Dosya parolayla korunuyor."));
}

// The stream hands out the rows of the used range one at a time, numbered
// from the range's first row, with the cells of the columns asked for.
TEST_F(SpreadsheetTest, SheetReaderHandsOutRowsOfTheUsedRange)
{
    // Cells sit in rows 3, 4 and 6 and in columns C to F, so the range starts at row 3, column 3
    // and spans 4 rows and 4 columns; row 5 has no cells.
    const QByteArray rows = "<row r=\"3\">" + inlineCell("C3", "8690001") + inlineCell("D3", " bir ") +
                            inlineCell("F3", "uzak") + "</row><row r=\"4\">" + inlineCell("D4", "yalnız D") +
                            "</row><row r=\"6\">" + inlineCell("C6", "   ") + inlineCell("E6", "x") + "</row>";
    // The same cells once in order and once with the rows turned round.
    const QByteArray reversed = "<row r=\"6\">" + inlineCell("C6", "   ") + inlineCell("E6", "x") +
                                "</row><row r=\"4\">" + inlineCell("D4", "yalnız D") + "</row><row r=\"3\">" +
                                inlineCell("F3", "uzak") + inlineCell("C3", "8690001") + inlineCell("D3", " bir ") +
                                "</row>";
    // Both orders must give the same answers, so the reader cannot rely on rows or cells arriving
    // in sheet order.
    for (const QByteArray &cells : {rows, reversed}) {
        writeBytes(file("akış.xlsx"), xlsxWithCells(cells));
        spreadsheet::SheetReader reader;
        QString error;
        ASSERT_TRUE(reader.open(file("akış.xlsx"), &error)) << error.toStdString();
        EXPECT_EQ(reader.worksheetCount(), 1);
        EXPECT_EQ(reader.firstRow(), 3);
        EXPECT_EQ(reader.firstColumn(), 3);
        EXPECT_EQ(reader.rowCount(), 4);
        EXPECT_EQ(reader.columnCount(), 4);
        // rowsWithText(n) counts rows with non-blank text among the range's first n columns: with
        // one column only C3 counts, since C6 holds blanks; with two, D4 adds row 4.
        EXPECT_EQ(reader.rowsWithText(1), 1) << "blanks are no text";
        EXPECT_EQ(reader.rowsWithText(2), 2);
        QStringList got;
        int row = 0;
        QStringList texts;
        // Rows come back numbered from 1 at the range's first row, with texts unchanged. Row 2
        // gives an empty first text, row 4 (sheet row 6) is handed out though its only text is
        // blank, and row 3 is skipped.
        while (reader.nextRow(2, row, texts))
            got << QString::number(row) + ":" + texts.join(u'|');
        // After the last row, an empty error tells the end of the sheet apart from a failure.
        EXPECT_TRUE(reader.error().isEmpty());
        EXPECT_EQ(got, QStringList({"1:8690001| bir ", "2:|yalnız D", "4:   |"}));
    }
}

// Labels pulled from the stream one at a time, as the label import adds them.
TEST(SheetLabels, PulledFromTheStreamTheyMatchTheWholeRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.xlsx"));
    writeXlsx(path, [](lxw_workbook *, lxw_worksheet *ws) {
        // Numbers go to column B and names to C for rows 0 to 4999, skipping rows where r mod 7 is
        // 3, such as 3, 10 and 17, so the used range starts at column B.
        for (int r = 0; r < 5000; ++r) {
            if (r % 7 == 3)
                continue; // rows without a number
            worksheet_write_number(ws, lxw_row_t(r), 1, r, nullptr);
            worksheet_write_string(ws, lxw_row_t(r), 2, QByteArray("ad " + QByteArray::number(r)).constData(), nullptr);
        }
    });
    spreadsheet::Workbook book;
    ASSERT_TRUE(spreadsheet::readWorkbook(path, book));
    const std::vector<LabelRecord> whole = labelsFromSheet(book.firstSheet);

    spreadsheet::SheetReader reader;
    ASSERT_TRUE(reader.open(path));
    // count() must match the whole-range result before any label is taken, and each next() must
    // give the same label in the same order.
    SheetLabels labels(reader);
    ASSERT_EQ(labels.count(), qint64(whole.size()));
    for (const LabelRecord &expected : whole)
        ASSERT_EQ(labels.next(), expected);
    // Asking past count() throws Failed rather than returning an empty label.
    EXPECT_THROW(labels.next(), SheetLabels::Failed) << "no more labels than counted";
}
