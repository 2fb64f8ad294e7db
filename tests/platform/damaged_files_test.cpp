// Damaged workbook containers are refused without the reader running away.
#include "platform/compound_file.h"
#include "platform/spreadsheet.h"
#include "platform/zip_writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <tuple>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes v little-endian at byte offset at, the byte order of both the compound file and ZIP
// headers built here; nothing checks bounds, so at + 4 must not pass d.size().
void put32(QByteArray &d, int at, quint32 v)
{
    qToLittleEndian(v, d.data() + at);
}

// A compound file header and one sector. The header's allocation table
// list is empty and its continuation chain starts at sector 0.
QByteArray compoundHeader()
{
    QByteArray d(1024, '\0');
    d.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    qToLittleEndian<quint16>(0x3E, d.data() + 24);
    qToLittleEndian<quint16>(3, d.data() + 26);
    qToLittleEndian<quint16>(0xFFFE, d.data() + 28);
    qToLittleEndian<quint16>(9, d.data() + 30);
    qToLittleEndian<quint16>(6, d.data() + 32);
    put32(d, 44, 1);
    put32(d, 48, 0xFFFFFFFE);
    put32(d, 56, 4096);
    put32(d, 60, 0xFFFFFFFE);
    put32(d, 68, 0);
    put32(d, 72, 1);
    for (int i = 0; i < 109; ++i)
        put32(d, 76 + 4 * i, 0xFFFFFFFF);
    return d;
}

// Runs `read` in a child process whose memory is capped, so a reader that
// runs away fails the test instead of eating the machine. True when the
// child finished normally.
template <typename Read>
bool finishesWithinMemory(Read read)
{
    // The child starts as a copy of the test process, so the memory it already maps is measured
    // below and counted into its cap.
    const pid_t pid = fork();
    if (pid == 0) {
        long pages = 0;
        // The first field of /proc/self/statm is the whole program size in pages; if the file
        // cannot be read or parsed, pages stays 0 and the cap is a bare 512 MiB.
        if (FILE *f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(f);
        }
        // The cap is the size found plus 512 MiB of room: with 100,000 pages of 4096 bytes, about
        // 391 MiB, it comes to about 903 MiB.
        const rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (512ull << 20);
        const rlimit limit{cap, cap};
        // RLIMIT_AS bounds the address space, so an allocation past the cap fails; a throw leaves
        // through the catch with 3 and a fatal signal leaves no normal exit, so either reads as
        // false.
        setrlimit(RLIMIT_AS, &limit);
        try {
            read();
        } catch (...) {
            // _exit ends the child without running destructors or atexit handlers copied from the
            // test process, so the test framework's shutdown and buffered output do not run a
            // second time.
            _exit(3);
        }
        _exit(0);
    }
    int status = 0;
    // Waits for that one child; only a normal exit with status 0 counts, so a child ended by a
    // signal or exiting with 1 or 3 is a failure.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Bitwise CRC-32 with the reflected polynomial 0xEDB88320, the checksum ZIP headers carry;
// starting at all ones and inverting at the end means empty data gives 0.
quint32 crc32Of(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char ch : data) {
        crc ^= static_cast<quint8>(ch);
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is XORed in only for a shifted-out 1, with no branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A ZIP archive of stored members.
QByteArray storedZip(const std::vector<std::pair<QByteArray, QByteArray>> &members)
{
    // Local headers and data go into out as members are added, while directory collects their
    // central directory entries, appended after all data so each entry can point back at its
    // member's header.
    QByteArray out, directory;
    const auto le16 = [](QByteArray &d, quint16 v) { d.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto le32 = [&](QByteArray &d, quint32 v) { le16(d, quint16(v & 0xFFFF)); le16(d, quint16(v >> 16)); };
    for (const auto &[name, data] : members) {
        const quint32 offset = quint32(out.size());
        // Local file header, 30 bytes before the name: signature, five zero 16-bit fields, CRC,
        // two sizes and two lengths; the extra field length is 0, so the name and data follow at
        // once.
        le32(out, 0x04034b50);
        for (int i = 0; i < 5; ++i)
            le16(out, 0); // version, flags, method stored, time, date
        le32(out, crc32Of(data));
        // Compressed and uncompressed sizes are equal because members are stored; sizes and name
        // lengths are cut to 32 and 16 bits, so members must be small.
        le32(out, quint32(data.size()));
        le32(out, quint32(data.size()));
        le16(out, quint16(name.size()));
        le16(out, 0);
        out += name + data;
        // Central directory entry, 46 bytes before the name: six zero 16-bit fields, CRC, sizes,
        // name length, four more zero 16-bit fields, zero external attributes and the local
        // header's offset.
        le32(directory, 0x02014b50);
        for (int i = 0; i < 6; ++i)
            le16(directory, 0);
        le32(directory, crc32Of(data));
        le32(directory, quint32(data.size()));
        le32(directory, quint32(data.size()));
        le16(directory, quint16(name.size()));
        for (int i = 0; i < 4; ++i)
            le16(directory, 0);
        le32(directory, 0);
        le32(directory, offset);
        directory += name;
    }
    // The directory starts where the last member ends; for one member named "a" holding 3 bytes
    // that is 30 + 1 + 3 = 34, and the directory is 46 + 1 = 47 bytes.
    const quint32 at = quint32(out.size());
    out += directory;
    le32(out, 0x06054b50);
    le16(out, 0);
    le16(out, 0);
    le16(out, quint16(members.size()));
    le16(out, quint16(members.size()));
    le32(out, quint32(directory.size()));
    le32(out, at);
    le16(out, 0);
    return out;
}

} // namespace

TEST(DamagedWorkbook, CellsBeyondTheLargestSheetAreRefused)
{
    const QByteArray workbook =
        "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray rels = "<Relationships><Relationship Id=\"rId1\" Type=\"urn:x/worksheet\" "
                            "Target=\"worksheets/sheet1.xml\"/></Relationships>";
    // Each case puts one damaged reference in the rows after the good first row: a row number, a
    // cell's row or a cell's column far past what any sheet holds.
    const struct {
        const char *what;
        QByteArray rows;
    } cases[] = {
        {"row number", "<row r=\"2000000000\"><c t=\"inlineStr\"><is><t>y</t></is></c></row>"},
        {"cell row", "<row><c r=\"B2000000000\" t=\"inlineStr\"><is><t>y</t></is></c></row>"},
        {"cell column", "<row><c r=\"ZZZZZZZ2\" t=\"inlineStr\"><is><t>y</t></is></c></row>"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QByteArray sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is>"
                                 "</c></row>" +
                                 c.rows + "</sheetData></worksheet>";
        const QString path = dir.filePath("bozuk.xlsx");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(storedZip({{"xl/workbook.xml", workbook},
                           {"xl/_rels/workbook.xml.rels", rels},
                           {"xl/worksheets/sheet1.xml", sheet}}));
        f.close();
        // Read first in a capped child, to show the reader does not allocate for the huge row or
        // column; its result is not checked there.
        ASSERT_TRUE(finishesWithinMemory([&] {
            spreadsheet::Workbook book;
            spreadsheet::readWorkbook(path, book);
        })) << c.what;
        // The damaged reference falls back to the next cell, as a cell without one does.
        spreadsheet::Workbook book;
        ASSERT_TRUE(spreadsheet::readWorkbook(path, book)) << c.what;
        // Two rows and one column in every case: the damaged row becomes row 2 and a damaged cell
        // reference counts as absent, so "y" lands in column 1 even for the B and ZZZZZZZ
        // references.
        EXPECT_EQ(book.firstSheet.rowCount(), 2) << c.what;
        EXPECT_EQ(book.firstSheet.columnCount(), 1) << c.what;
        EXPECT_EQ(book.firstSheet.cell(1, 1), "x") << c.what;
        EXPECT_EQ(book.firstSheet.cell(2, 1), "y") << c.what;
    }
}

// Text cells whose shared-string index names no string of the file: a sheet
// of only such cells is no empty sheet, and the reader says so.
TEST(DamagedWorkbook, TextCellsNamingNoSharedStringAreSaid)
{
    const QByteArray workbook =
        "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray rels = "<Relationships><Relationship Id=\"rId1\" Type=\"urn:x/worksheet\" "
                            "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
                            "Type=\"urn:x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    const QByteArray strings = "<sst count=\"1\" uniqueCount=\"1\"><si><t>bir</t></si></sst>";
    QTemporaryDir dir;
    const auto sheetOf = [&](const QByteArray &cells) {
        const QString path = dir.filePath("metin.xlsx");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(storedZip({{"xl/workbook.xml", workbook},
                           {"xl/_rels/workbook.xml.rels", rels},
                           {"xl/sharedStrings.xml", strings},
                           {"xl/worksheets/sheet1.xml",
                            "<worksheet><sheetData><row r=\"1\">" + cells + "</row></sheetData></worksheet>"}}));
        return path;
    };
    spreadsheet::Workbook book;
    QString error;
    // The file has one shared string, at index 0, so indexes 5 and -1 both name nothing; both
    // cells are counted and the sheet is refused rather than read as empty.
    EXPECT_FALSE(spreadsheet::readWorkbook(
        sheetOf("<c r=\"A1\" t=\"s\"><v>5</v></c><c r=\"B1\" t=\"s\"><v>-1</v></c>"), book, &error));
    EXPECT_TRUE(error.contains("2 metin hücresinin")) << error.toStdString();

    // Beside a string that is there, such a cell reads as empty.
    ASSERT_TRUE(spreadsheet::readWorkbook(sheetOf("<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>5</v></c>"),
                                          book, &error))
        << error.toStdString();
    // Index 0 reads "bir" and index 5 reads empty, so B1 holds nothing and the sheet keeps one
    // column.
    EXPECT_EQ(book.firstSheet.cell(1, 1), "bir");
    EXPECT_EQ(book.firstSheet.columnCount(), 1);
}

// A reference to no character refuses the file with what is wrong and
// where: which shared string, which cell.
TEST(DamagedWorkbook, ABadReferenceIsNamedWithItsPlace)
{
    const QByteArray workbook =
        "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray rels = "<Relationships><Relationship Id=\"rId1\" Type=\"urn:x/worksheet\" "
                            "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
                            "Type=\"urn:x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    const QByteArray goodStrings = "<sst><si><t>bir</t></si></sst>";
    const QByteArray goodRow = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    // Each error is compared whole, so the place in it, the shared string's position counted from
    // 1 or the cell's name, is checked along with the reason.
    const struct {
        const char *what;
        QByteArray strings, rows;
        QString error;
    } cases[] = {
        {"a surrogate in the second shared string", "<sst><si><t>bir</t></si><si><r><t>x&#xD800;y</t></r></si></sst>",
         goodRow, "Paylaşılan metinler bölümü bozuk (2. metin): XML bozuk: geçersiz karakter başvurusu \"&#xD800;\""},
        {"NUL in the first shared string", "<sst><si><t>&#0;</t></si></sst>", goodRow,
         "Paylaşılan metinler bölümü bozuk (1. metin): XML bozuk: geçersiz karakter başvurusu \"&#0;\""},
        {"an entity XML does not have", "<sst><si><t>a&nbsp;b</t></si></sst>", goodRow,
         "Paylaşılan metinler bölümü bozuk (1. metin): XML bozuk: bilinmeyen başvuru \"&nbsp;\""},
        {"a reference without its end", "<sst><si><t>Tom &amp Jerry</t></si></sst>", goodRow,
         "Paylaşılan metinler bölümü bozuk (1. metin): XML bozuk: ';' ile bitmeyen başvuru \"&amp Jerry\""},
        {"NUL in an inline string", goodStrings,
         goodRow + "<row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t>a&#0;</t></is></c></row>",
         "Çalışma sayfası okunamadı (B3 hücresi): XML bozuk: geçersiz karakter başvurusu \"&#0;\""},
        {"a surrogate in a formula's text", goodStrings,
         goodRow + "<row r=\"2\"><c t=\"str\"/><c r=\"AB2\" t=\"str\"><v>&#xDFFF;</v></c></row>",
         "Çalışma sayfası okunamadı (AB2 hücresi): XML bozuk: geçersiz karakter başvurusu \"&#xDFFF;\""},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString path = dir.filePath("kitap.xlsx");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(storedZip({{"xl/workbook.xml", workbook},
                           {"xl/_rels/workbook.xml.rels", rels},
                           {"xl/sharedStrings.xml", c.strings},
                           {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + c.rows + "</sheetData></worksheet>"}}));
        f.close();
        spreadsheet::Workbook book;
        QString error;
        EXPECT_FALSE(spreadsheet::readWorkbook(path, book, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(DamagedCompoundFile, AnAllocationChainThatLoopsIsRefused)
{
    // Sector 0 lists sector 0 as table sectors and as its own successor.
    QTemporaryDir dir;
    const QString path = dir.filePath("bozuk.xls");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(compoundHeader());
    f.close();
    // The child exits 1 if any stream comes back, so the test passes only when the looping chain
    // yields an empty result within the memory cap.
    EXPECT_TRUE(finishesWithinMemory([&] {
        if (!readCompoundStream(path, "Workbook").isEmpty())
            _exit(1);
    }));
}

namespace {

// A workbook whose first sheet is `sheetFile`, packed deflated by our writer.
QString deflatedWorkbook(QTemporaryDir &dir, const QString &sheetFile)
{
    // Writes each piece to its own file and returns its name; the QFile closes when the lambda
    // returns, so the bytes are on disk before writeArchive reads them by that name.
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    const QString path = dir.filePath("bomba.xlsx");
    QString error;
    EXPECT_TRUE(zipwriter::writeArchive(
        path,
        {{"xl/workbook.xml", write("w", "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"S\" sheetId=\"1\" "
                                        "r:id=\"rId1\"/></sheets></workbook>")},
         {"xl/_rels/workbook.xml.rels", write("r", "<Relationships><Relationship Id=\"rId1\" Type=\"urn:x/worksheet\" "
                                                  "Target=\"worksheets/sheet1.xml\"/></Relationships>")},
         {"xl/worksheets/sheet1.xml", sheetFile}},
        {}, &error))
        << error.toStdString();
    return path;
}

// A sheet of `size` bytes, nearly all blanks: it deflates to almost nothing.
QString blankSheet(QTemporaryDir &dir, qint64 size)
{
    QFile f(dir.filePath("sheet1.xml"));
    f.open(QIODevice::WriteOnly);
    f.write("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>");
    const QByteArray blanks(1 << 20, ' ');
    for (qint64 left = size; left > 0; left -= blanks.size())
        f.write(blanks.constData(), std::min<qint64>(left, blanks.size()));
    f.write("</sheetData></worksheet>");
    return f.fileName();
}

} // namespace

TEST(DamagedWorkbook, ASheetThatInflatesFarBeyondItsArchiveIsRefused)
{
    QTemporaryDir dir;
    const QString path = deflatedWorkbook(dir, blankSheet(dir, 64 << 20));
    // The 64 MiB sheet packs to under 1 MiB, so it inflates to more than 64 times its archive's
    // size.
    ASSERT_LT(QFile(path).size(), 1 << 20);
    spreadsheet::Workbook book;
    QString error;
    EXPECT_FALSE(spreadsheet::readWorkbook(path, book, &error));
    EXPECT_TRUE(error.contains("yüzlerce kat")) << error.toStdString();

    // The same archive with the sheet's entry claiming 2,000 bytes: the
    // reading stops there instead of inflating the rest.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const QByteArray name = "xl/worksheets/sheet1.xml";
    // In a central directory entry the uncompressed size sits at offset 24 and the name at 46; in
    // a local header they sit at 22 and 30. Both claims are set to 2000, only for the sheet's
    // entry.
    for (const auto &[signature, sizeAt, nameAt] : {std::tuple{"PK\x01\x02", 24, 46}, std::tuple{"PK\x03\x04", 22, 30}}) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4))
            if (bytes.mid(at + nameAt, name.size()) == name)
                put32(bytes, int(at + sizeAt), 2000);
    }
    f.seek(0);
    f.write(bytes);
    f.close();
    // Run capped first, so a reader that kept inflating past the claimed 2,000 bytes fails here
    // rather than in the parent.
    ASSERT_TRUE(finishesWithinMemory([&] {
        spreadsheet::Workbook b;
        spreadsheet::readWorkbook(path, b);
    }));
    EXPECT_FALSE(spreadsheet::readWorkbook(path, book, &error));
    EXPECT_TRUE(error.contains("bildirilen boyutundan büyük")) << error.toStdString();
}

TEST(DamagedWorkbook, TheReadingReportsProgressAndStopsWhenCancelled)
{
    QTemporaryDir dir;
    QFile sheet(dir.filePath("sheet1.xml"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("<worksheet><sheetData>");
    for (int r = 1; r <= 20000; ++r)
        sheet.write("<row r=\"" + QByteArray::number(r) + "\"><c><v>" + QByteArray::number(r) + "</v></c></row>");
    sheet.write("</sheetData></worksheet>");
    sheet.close();
    const QString path = deflatedWorkbook(dir, sheet.fileName());

    spreadsheet::SheetReader reader;
    std::vector<std::pair<qint64, qint64>> reports;
    // The callback's return says whether to go on: the first call leaves one report and returns
    // true, the second leaves two and returns false, which cancels the reading.
    reader.setProgress([&](qint64 done, qint64 total) {
        reports.emplace_back(done, total);
        return reports.size() < 2;
    });
    QString error;
    EXPECT_FALSE(reader.open(path, &error));
    EXPECT_TRUE(reader.cancelled());
    EXPECT_EQ(error, "İşlem iptal edildi.");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_LE(reports[0].first, reports[1].first);
    // The second report's done is below its total, so the reading stopped before the sheet's end.
    EXPECT_LT(reports[1].first, reports[1].second);
}
