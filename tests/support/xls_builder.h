#pragma once
#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <optional>
#include <variant>
#include <vector>

// Writes a small Excel 97 (.xls) workbook byte by byte: a compound file with
// one "Workbook" stream holding BIFF8 records. Enough for the reader's tests:
// shared strings, inline strings, numbers and formulas with their last
// values, cell formats, and the sheet's declared size.
class XlsBuilder
{
public:
    struct Cell {
        int row, column; // 0-based
        enum Kind { SharedText, InlineText, Number, Formula, TextFormula } kind;
        QString text;
        double number = 0;
        int xf = 0;
    };

    void add(const Cell &c) { m_cells.push_back(c); }
    void sharedText(int r, int c, const QString &t) { add({r, c, Cell::SharedText, t}); }
    void inlineText(int r, int c, const QString &t) { add({r, c, Cell::InlineText, t}); }
    void number(int r, int c, double v, int xf = 0) { add({r, c, Cell::Number, {}, v, xf}); }
    void formula(int r, int c, double cached, int xf = 0) { add({r, c, Cell::Formula, {}, cached, xf}); }
    void textFormula(int r, int c, const QString &cached) { add({r, c, Cell::TextFormula, cached}); }
    // A cell format showing the number format `code`; its index for cells.
    int format(const QString &code)
    {
        generalFirst();
        m_formats.push_back(code);
        m_xfFormats.push_back(164 + int(m_formats.size()) - 1);
        return int(m_xfFormats.size()) - 1;
    }
    // A cell format with a built-in number format (14 is the short date).
    int builtInFormat(int id)
    {
        generalFirst();
        m_xfFormats.push_back(id);
        return int(m_xfFormats.size()) - 1;
    }
    // The size the sheet declares, instead of the one its cells make.
    void declareSize(quint32 rows, quint16 columns)
    {
        m_declaredRows = rows;
        m_declaredColumns = columns;
    }

    // A workbook protected by a password: its records are encrypted.
    void protect() { m_protected = true; }

    QByteArray build() const { return compoundFile(workbookStream()); }

    QByteArray workbookStream() const
    {
        std::vector<QString> shared;
        for (const Cell &c : m_cells)
            if (c.kind == Cell::SharedText)
                shared.push_back(c.text);

        QByteArray globals;
        record(globals, 0x0809, bof(0x0005));
        QByteArray cp;
        put16(cp, 1200);
        record(globals, 0x0042, cp);
        if (m_protected)
            record(globals, 0x002F, QByteArray(54, '\1'));
        // Padding that readers skip: a stream under 4096 bytes would belong in
        // the mini stream, which this writer does not make.
        record(globals, 0x005C, QByteArray(4000, ' '));
        for (size_t i = 0; i < m_formats.size(); ++i) {
            QByteArray f;
            put16(f, quint16(164 + i));
            f.append(unicodeString(m_formats[i], false));
            record(globals, 0x041E, f);
        }
        for (int format : m_xfFormats) {
            QByteArray xf(20, '\0');
            xf[2] = char(format & 0xFF);
            xf[3] = char(format >> 8);
            record(globals, 0x00E0, xf);
        }
        const int boundsheetAt = int(globals.size());
        QByteArray sheetEntry;
        put32(sheetEntry, 0); // patched below
        sheetEntry.append(char(0)).append(char(0));
        sheetEntry.append(unicodeString(QStringLiteral("Sayfa1"), true));
        record(globals, 0x0085, sheetEntry);
        QByteArray sst;
        put32(sst, quint32(shared.size()));
        put32(sst, quint32(shared.size()));
        for (const QString &s : shared)
            sst.append(unicodeString(s, false));
        record(globals, 0x00FC, sst);
        record(globals, 0x000A, {});

        QByteArray sheet;
        record(sheet, 0x0809, bof(0x0010));
        int rows = 0, cols = 0;
        for (const Cell &c : m_cells) {
            rows = std::max(rows, c.row + 1);
            cols = std::max(cols, c.column + 1);
        }
        QByteArray dim;
        put32(dim, 0);
        put32(dim, m_declaredRows ? *m_declaredRows : quint32(rows));
        put16(dim, 0);
        put16(dim, m_declaredColumns ? *m_declaredColumns : quint16(cols));
        put16(dim, 0);
        record(sheet, 0x0200, dim);
        int sstIndex = 0;
        for (const Cell &c : m_cells) {
            QByteArray b;
            put16(b, quint16(c.row));
            put16(b, quint16(c.column));
            put16(b, quint16(c.xf));
            switch (c.kind) {
            case Cell::SharedText:
                put32(b, quint32(sstIndex++));
                record(sheet, 0x00FD, b);
                break;
            case Cell::InlineText:
                b.append(unicodeString(c.text, false));
                record(sheet, 0x0204, b);
                break;
            case Cell::Number:
                putDouble(b, c.number);
                record(sheet, 0x0203, b);
                break;
            case Cell::Formula:
            case Cell::TextFormula:
                if (c.kind == Cell::Formula) {
                    putDouble(b, c.number);
                } else { // a text: kind 0 under 0xFFFF, the text in a STRING record
                    b.append(QByteArray(6, '\0'));
                    put16(b, 0xFFFF);
                }
                put16(b, 0);
                put32(b, 0);
                // =1+1 as parsed tokens: two integers and an addition.
                put16(b, 7);
                b.append(char(0x1E)); put16(b, 1);
                b.append(char(0x1E)); put16(b, 1);
                b.append(char(0x03));
                record(sheet, 0x0006, b);
                if (c.kind == Cell::TextFormula)
                    record(sheet, 0x0207, unicodeString(c.text, false));
                break;
            }
        }
        record(sheet, 0x000A, {});

        QByteArray stream = globals + sheet;
        const quint32 sheetAt = quint32(globals.size());
        for (int i = 0; i < 4; ++i)
            stream[boundsheetAt + 4 + i] = char((sheetAt >> (8 * i)) & 0xFF);
        return stream;
    }

    static QByteArray compoundFile(QByteArray stream)
    {
        const quint32 streamSize = quint32(stream.size());
        stream.append(QByteArray((512 - stream.size() % 512) % 512, '\0'));
        const int streamSectors = int(stream.size() / 512);

        QByteArray header;
        header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        header.append(QByteArray(16, '\0'));
        put16(header, 0x003E);
        put16(header, 0x0003);
        put16(header, 0xFFFE);
        put16(header, 9);
        put16(header, 6);
        header.append(QByteArray(6, '\0'));
        put32(header, 0);          // directory sectors (v3: 0)
        put32(header, 1);          // FAT sectors
        put32(header, 1);          // first directory sector
        put32(header, 0);
        put32(header, 0x1000);     // mini stream cut-off
        put32(header, 0xFFFFFFFE); // no mini FAT
        put32(header, 0);
        put32(header, 0xFFFFFFFE); // no DIFAT sectors
        put32(header, 0);
        put32(header, 0); // the FAT is sector 0
        for (int i = 1; i < 109; ++i)
            put32(header, 0xFFFFFFFF);

        QByteArray fat;
        put32(fat, 0xFFFFFFFD);
        put32(fat, 0xFFFFFFFE);
        for (int i = 0; i < streamSectors; ++i)
            put32(fat, i + 1 < streamSectors ? quint32(2 + i + 1) : 0xFFFFFFFE);
        while (fat.size() < 512)
            put32(fat, 0xFFFFFFFF);

        auto entry = [](const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
            QByteArray e;
            for (QChar c : name)
                put16(e, c.unicode());
            e.append(QByteArray(64 - e.size(), '\0'));
            put16(e, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
            e.append(char(type)).append(char(type ? 1 : 0));
            put32(e, 0xFFFFFFFF);
            put32(e, 0xFFFFFFFF);
            put32(e, child);
            e.append(QByteArray(16 + 4 + 16, '\0'));
            put32(e, start);
            put32(e, size);
            put32(e, 0);
            return e;
        };
        QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
                         entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, streamSize) +
                         entry({}, 0, 0xFFFFFFFF, 0, 0) + entry({}, 0, 0xFFFFFFFF, 0, 0);
        return header + fat + dir + stream;
    }

    // Where things lie in build()'s file: the directory fills sector 1.
    static constexpr int kDirectoryAt = 1024;
    static constexpr int kStreamAt = 1536;

private:
    // Cells without a format of their own use the first one.
    void generalFirst()
    {
        if (m_xfFormats.empty())
            m_xfFormats.push_back(0);
    }
    static void put16(QByteArray &b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
    static void put32(QByteArray &b, quint32 v)
    {
        put16(b, quint16(v & 0xFFFF));
        put16(b, quint16(v >> 16));
    }
    static void putDouble(QByteArray &b, double v)
    {
        char raw[8];
        qToLittleEndian(v, raw);
        b.append(raw, 8);
    }
    static void record(QByteArray &out, quint16 type, const QByteArray &body)
    {
        put16(out, type);
        put16(out, quint16(body.size()));
        out.append(body);
    }
    // A Unicode string: count, a flag byte (1 = UTF-16LE) and the characters.
    static QByteArray unicodeString(const QString &s, bool shortCount)
    {
        QByteArray b;
        shortCount ? b.append(char(s.size())) : (put16(b, quint16(s.size())), b);
        b.append(char(1));
        for (QChar c : s)
            put16(b, c.unicode());
        return b;
    }
    static QByteArray bof(quint16 kind)
    {
        QByteArray b;
        put16(b, 0x0600);
        put16(b, kind);
        put16(b, 0x0DBB);
        put16(b, 0x07CC);
        put32(b, 0);
        put32(b, 6);
        return b;
    }

    std::vector<Cell> m_cells;
    std::vector<QString> m_formats;
    std::vector<int> m_xfFormats;
    std::optional<quint32> m_declaredRows;
    std::optional<quint16> m_declaredColumns;
    bool m_protected = false;
};
