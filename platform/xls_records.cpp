/*
 * Walks a BIFF5 or BIFF8 workbook stream record by record, checking each length against the stream
 * and the format. It reads the globals first (code page, date mode, formats, XF records, sheet
 * list, shared string count) and then each substream. It also rewrites the stream in place for
 * freexl. Records of cells it handles itself are renamed to the ignored type. The text cells of
 * the first sheet are moved to packed places, and the DIMENSION records are rewritten to the
 * packed size. Numbers, dates, booleans, errors and formula texts of the first sheet go to
 * Records.cells under their real place; the packed texts go there too, with their packed index.
 * The cells end sorted in sheet order, with one value per place.
 */
#include "platform/xls_records.h"

#include "platform/codepage.h"
#include "platform/sheet_cells.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace xls {
namespace {

// Record types as they stand in the first two bytes of each record header.
enum Record : quint16 {
    Bof = 0x0809,
    Eof = 0x000A,
    CodePage = 0x0042,
    DateMode = 0x0022,
    FilePass = 0x002F,
    Format = 0x041E,
    Xf = 0x00E0,
    BoundSheet = 0x0085,
    Sst = 0x00FC,
    Continue = 0x003C,
    Dimension = 0x0200,
    LabelSst = 0x00FD,
    Label = 0x0204,
    RString = 0x00D6,
    Number = 0x0203,
    Rk = 0x027E,
    MulRk = 0x00BD,
    BoolErr = 0x0205,
    Formula = 0x0006,
    String = 0x0207,
    Blank = 0x0201,
    MulBlank = 0x00BE,
    // freexl passes over records it does not know; cells of sheets that
    // are not read become such records in its copy.
    Ignored = 0x0000,
};

// These readers check nothing: the caller has made sure the bytes lie inside the record.
quint16 u16(const QByteArray &s, qsizetype at)
{
    return qFromLittleEndian<quint16>(s.constData() + at);
}

quint32 u32(const QByteArray &s, qsizetype at)
{
    return qFromLittleEndian<quint32>(s.constData() + at);
}

double f64(const QByteArray &s, qsizetype at)
{
    return qFromLittleEndian<double>(s.constData() + at);
}

// With bit 1 set, the upper 30 bits are a signed integer, taken by a shift of 2; otherwise they
// are the top 30 bits of a double whose low 34 bits are zero. Bit 0 then divides by 100. For
// example, 0xB gives 2 / 100 = 0.02.
double rkValue(quint32 rk)
{
    double v = 0;
    if (rk & 2) {
        v = static_cast<qint32>(rk) >> 2;
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

// `at` is the offset of the 4-byte header (type, then body size); the body follows it.
struct Rec {
    qsizetype at = 0;
    quint16 type = 0;
    quint16 size = 0;
    qsizetype body() const { return at + 4; }
    qsizetype end() const { return at + 4 + size; }
};

class Scanner
{
public:
    // The stream is held by reference, because passOver, pack and the DIMENSION rewrite change it.
    Scanner(QByteArray &stream, Records &out) : m_s(stream), m_out(out) {}
    bool run(QString *error);

private:
    bool fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }
    bool damaged() { return fail(QStringLiteral("kayıtlar bozuk")); }
    // The record at m_pos, with its length checked against the stream and
    // the format; false at the end of the data or on damage.
    bool read(Rec &r);
    bool globals();
    bool sharedStrings(const Rec &first);
    bool substream(bool first);
    bool cell(Rec &r, bool first);
    // A BIFF8 string without formatting (XLUnicodeString): its count, a flag
    // byte and the characters, all inside the record.
    bool plainString(const Rec &r, qsizetype at, bool longCount, QString *out = nullptr);
    QString bytesText(const char *data, qsizetype n) const;
    void own(int row, int column, Kind kind, double number, qint32 text = -1);
    bool isDate(quint16 xf) const;
    // Only the type field changes: the size stays, so the chain of records freexl walks is
    // unbroken.
    void passOver(const Rec &r) { qToLittleEndian<quint16>(Ignored, m_s.data() + r.at); }
    // Moves a text cell of the first sheet to the next free place in the copy.
    bool pack(const Rec &r, int row, int column);

    QByteArray &m_s;
    Records &m_out;
    QString m_error;
    qsizetype m_pos = 0;
    // The largest body a record may have: 8224 for BIFF8, lowered to 2080 when the globals BOF
    // says BIFF5.
    int m_maxRecord = 8224;
    // Texts are read as code page 1252 until a CODEPAGE record says otherwise.
    int m_codePage = 1252;
    quint32 m_sstStrings = 0;
    std::vector<quint16> m_xfFormats;
    QHash<int, bool> m_dateFormats; // format codes the workbook defines
    // The stream offset of the first sheet's BOF, taken from the first BOUNDSHEET record.
    qsizetype m_firstSheet = -1;
    qint32 m_packed = 0; // text cells of the first sheet, placed one after another
    std::vector<qsizetype> m_dimensions;
    // Stored as row * kMaxColumns + column, the same encoding own uses for a cell's place.
    int m_pendingString = -1; // a formula whose text follows, as a position
};

bool Scanner::read(Rec &r)
{
    // Fewer than 4 bytes left is the end of the data and sets no error. A length past the limits
    // is damage and sets one, which callers tell apart by whether m_error is empty.
    if (m_pos + 4 > m_s.size())
        return false;
    r.at = m_pos;
    r.type = u16(m_s, m_pos);
    r.size = u16(m_s, m_pos + 2);
    if (r.size > m_maxRecord || r.end() > m_s.size())
        return damaged();
    m_pos = r.end();
    return true;
}

bool Scanner::run(QString *error)
{
    const bool ok = globals() && [this] {
        // The sheets of an encrypted workbook are not walked; the caller learns of it from
        // m_out.encrypted.
        if (m_out.encrypted)
            return true;
        // Every substream after the globals: a BOF, its records, an EOF.
        qsizetype end = m_pos;
        bool firstFound = false;
        while (m_pos + 4 <= m_s.size()) {
            const qsizetype at = m_pos;
            // A header of type 0 and size 0 ends the walk. The truncation below drops it and
            // everything after the last substream.
            if (u16(m_s, at) == 0 && u16(m_s, at + 2) == 0)
                break; // zeros after the last substream
            // Only a substream starting exactly at the declared offset counts as the first sheet,
            // so an offset into the middle of a substream fails below.
            firstFound = firstFound || at == m_firstSheet;
            if (!substream(at == m_firstSheet))
                return false;
            end = m_pos;
        }
        if (m_out.worksheets > 0 && !firstFound)
            return fail(QStringLiteral("birinci sayfanın yeri bozuk"));
        m_s.truncate(end);
        return true;
    }();
    if (!ok) {
        if (error)
            *error = m_error.isEmpty() ? QStringLiteral("kayıtlar bozuk") : m_error;
        return false;
    }
    // Sheet order; of a cell named twice the later record counts.
    std::stable_sort(m_out.cells.begin(), m_out.cells.end(),
                     [](const OwnCell &a, const OwnCell &b) { return a.position < b.position; });
    auto &cells = m_out.cells;
    size_t kept = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i + 1 < cells.size() && cells[i + 1].position == cells[i].position)
            continue;
        cells[kept++] = cells[i];
    }
    cells.resize(kept);
    return true;
}

bool Scanner::globals()
{
    Rec r;
    if (!read(r) || r.type != Bof || r.size < 8)
        return fail(QStringLiteral("çalışma kitabı kaydı bulunamadı"));
    // The globals BOF holds the BIFF version, then the substream type, which must be 0x0005. Of
    // the versions, only 0x0500 (BIFF5) and 0x0600 (BIFF8) are accepted.
    const quint16 version = u16(m_s, r.body());
    if (u16(m_s, r.body() + 2) != 0x0005)
        return fail(QStringLiteral("çalışma kitabı kaydı bulunamadı"));
    if (version == 0x0500) {
        m_out.biff8 = false;
        m_maxRecord = 2080;
    } else if (version != 0x0600) {
        return fail(QStringLiteral("bu Excel sürümünün dosyası okunamıyor"));
    }
    bool sstSeen = false;
    for (;;) {
        if (!read(r))
            return m_error.isEmpty() ? fail(QStringLiteral("dosya yarıda kesilmiş")) : false;
        const qsizetype b = r.body();
        switch (r.type) {
        case Eof:
            return true;
        case FilePass:
            m_out.encrypted = true;
            return true; // what follows cannot be read without the password
        case CodePage:
            if (r.size < 2)
                return damaged();
            m_codePage = u16(m_s, b);
            break;
        case DateMode:
            if (r.size < 2)
                return damaged();
            m_out.base1904 = u16(m_s, b) == 1;
            break;
        case Format: {
            if (r.size < 3)
                return damaged();
            QString code;
            // A FORMAT body is its format index, then the code. In BIFF8 the code is a string with
            // a 16-bit count at b+2; in BIFF5 it is one count byte at b+2 and code-page bytes from
            // b+3.
            if (m_out.biff8 ? !plainString(r, b + 2, true, &code) : b + 3 + quint8(m_s[b + 2]) > r.end())
                return damaged();
            if (!m_out.biff8)
                code = bytesText(m_s.constData() + b + 3, quint8(m_s[b + 2]));
            // Whether each format index is a date format; a later FORMAT with the same index
            // replaces the earlier one.
            m_dateFormats.insert(u16(m_s, b), spreadsheet::detail::isDateFormatCode(code));
            break;
        }
        case Xf:
            if (r.size < 4)
                return damaged();
            // XF records are numbered by their order; each keeps the format index at offset 2 of
            // its body.
            m_xfFormats.push_back(u16(m_s, b + 2));
            break;
        case BoundSheet: {
            if (r.size < 7)
                return damaged();
            // The first 4 bytes are the sheet's BOF offset and the name starts at offset 6; the
            // name is only checked to fit the record.
            if (m_out.biff8 ? !plainString(r, b + 6, false) : b + 7 + quint8(m_s[b + 6]) > r.end())
                return damaged();
            if (m_out.worksheets++ == 0)
                m_firstSheet = u32(m_s, b);
            break;
        }
        case Sst:
            // BIFF5 has no SST, and a second SST is refused.
            if (!m_out.biff8 || sstSeen)
                return damaged();
            sstSeen = true;
            if (!sharedStrings(r))
                return false;
            break;
        default:
            break;
        }
    }
}

// The shared strings run on through the CONTINUE records that follow. A
// string whose characters do not fit in its record goes on in the next one,
// after a new flag byte, and must end there; its formatting must sit whole
// in the record that ends it. Anything else is refused.
bool Scanner::sharedStrings(const Rec &first)
{
    if (first.size < 8)
        return damaged();
    std::vector<Rec> parts{first};
    qint64 bytes = first.size;
    for (Rec r; m_pos + 4 <= m_s.size() && u16(m_s, m_pos) == Continue;) {
        if (!read(r))
            return false;
        parts.push_back(r);
        bytes += r.size;
    }
    // The unique-string count sits at offset 4. Each string takes at least 3 bytes, so a count
    // above bytes / 3 + 1 cannot be real; refusing it keeps the loop short. For example, 30 bytes
    // allow at most 11.
    const quint32 declared = u32(m_s, first.body() + 4);
    if (declared > bytes / 3 + 1)
        return fail(QStringLiteral("paylaşılan metin tablosu bozuk"));
    size_t part = 0;
    qsizetype at = first.body() + 8;
    auto fits = [&](qsizetype n) { return at + n <= parts[part].end(); };
    quint32 count = 0;
    for (; count < declared; ++count) {
        // A string that starts exactly at the end of a part is read from the next part's body,
        // with no flag byte skipped.
        if (at >= parts[part].end()) {
            if (++part == parts.size())
                break; // fewer strings than declared: the rest stay empty
            at = parts[part].body();
        }
        if (!fits(3))
            return fail(QStringLiteral("paylaşılan metin tablosu bozuk"));
        const quint16 chars = u16(m_s, at);
        const quint8 flags = quint8(m_s[at + 2]);
        at += 3;
        qint64 tail = 0;
        // Flag bit 0x08 adds a 16-bit run count, with 4 bytes per run after the characters. Bit
        // 0x04 adds a 32-bit size of extra data; both are stepped over after the characters.
        if (flags & 0x08) {
            if (!fits(2))
                return fail(QStringLiteral("paylaşılan metin tablosu bozuk"));
            tail += 4 * qint64(u16(m_s, at));
            at += 2;
        }
        if (flags & 0x04) {
            if (!fits(4))
                return fail(QStringLiteral("paylaşılan metin tablosu bozuk"));
            tail += u32(m_s, at);
            at += 4;
        }
        // Flag bit 0 set means two bytes per character (UTF-16), otherwise one.
        const int width = (flags & 1) ? 2 : 1;
        const qsizetype room = parts[part].end() - at;
        if (qint64(chars) * width <= room) {
            at += qsizetype(chars) * width;
        } else {
            // The part must end on a whole character. The rest goes on after the next part's own
            // flag byte, whose width may differ, and must end there. For example, 10 two-byte
            // characters with 8 bytes of room leave 6 characters; a flag byte of 0 in the next
            // part makes them 6 bytes.
            if (room % width != 0 || ++part == parts.size())
                return fail(QStringLiteral("paylaşılan metin tablosu bozuk"));
            const qsizetype left = chars - room / width;
            at = parts[part].body();
            if (!fits(1))
                return fail(QStringLiteral("paylaşılan metin tablosu bozuk"));
            const int width2 = (quint8(m_s[at]) & 1) ? 2 : 1;
            at += 1;
            if (!fits(left * width2))
                return fail(QStringLiteral("paylaşılan metin tablosu bozuk"));
            at += left * width2;
        }
        if (!fits(tail))
            return fail(QStringLiteral("paylaşılan metin tablosu bozuk"));
        at += tail;
    }
    // The number of strings actually walked, which may be fewer than declared; LABELSST indices
    // are checked against it.
    m_sstStrings = count;
    return true;
}

bool Scanner::plainString(const Rec &r, qsizetype at, bool longCount, QString *out)
{
    // The count is 16 bits when longCount is set, 8 bits otherwise; the flag byte follows it. With
    // no `out`, only the bounds and flags are checked.
    const qsizetype head = longCount ? 3 : 2;
    if (at + head > r.end())
        return false;
    const int chars = longCount ? u16(m_s, at) : quint8(m_s[at]);
    const quint8 flags = quint8(m_s[at + head - 1]);
    if (flags & 0xFE) // formatting runs or phonetic data have no place here
        return false;
    const int width = (flags & 1) ? 2 : 1;
    if (at + head + qsizetype(chars) * width > r.end())
        return false;
    if (out) {
        const char *data = m_s.constData() + at + head;
        if (width == 2)
            *out = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), chars);
        else
            *out = QString::fromLatin1(data, chars);
    }
    return true;
}

QString Scanner::bytesText(const char *data, qsizetype n) const
{
    // Only code page 1254 is decoded by its own table; every other code page is read as Latin-1.
    return m_codePage == 1254 ? cp1254::decode(QByteArray(data, n)) : QString::fromLatin1(data, n);
}

bool Scanner::substream(bool first)
{
    Rec r;
    if (!read(r))
        return m_error.isEmpty() ? fail(QStringLiteral("dosya yarıda kesilmiş")) : false;
    // Each BOF inside raises the depth and each EOF lowers it; the substream ends when its own EOF
    // brings the depth to 0. The DIMENSION bodies are rewritten only after the walk, when the
    // number of packed texts is final.
    if (r.type != Bof || r.size < 4)
        return fail(QStringLiteral("bir sayfanın başlangıcı bozuk"));
    m_dimensions.clear();
    m_pendingString = -1;
    int depth = 1;
    while (depth > 0) {
        if (!read(r))
            return m_error.isEmpty() ? fail(QStringLiteral("dosya yarıda kesilmiş")) : false;
        if (r.type == Bof) {
            ++depth;
        } else if (r.type == Eof) {
            --depth;
        } else if (depth > 1) {
            passOver(r); // a chart inside the sheet: freexl knows only one level
        } else if (r.type == Dimension) {
            if (r.size < (m_out.biff8 ? 14 : 10))
                return damaged();
            m_dimensions.push_back(r.body());
        } else if (!cell(r, first)) {
            return false;
        }
    }
    if (depth > 1)
        return damaged();
    // freexl makes room for the declared size: the packed text cells.
    const int rows = first ? std::max(1, (m_packed + kMaxColumns - 1) / kMaxColumns) : 1;
    const int columns = first ? std::clamp(m_packed, 1, kMaxColumns) : 1;
    for (qsizetype b : m_dimensions) {
        if (m_out.biff8) {
            qToLittleEndian<quint32>(0, m_s.data() + b);
            qToLittleEndian<quint32>(quint32(rows), m_s.data() + b + 4);
            qToLittleEndian<quint16>(0, m_s.data() + b + 8);
            qToLittleEndian<quint16>(quint16(columns), m_s.data() + b + 10);
        } else {
            qToLittleEndian<quint16>(0, m_s.data() + b);
            qToLittleEndian<quint16>(quint16(std::min(rows, 0xFFFF)), m_s.data() + b + 2);
            qToLittleEndian<quint16>(0, m_s.data() + b + 4);
            qToLittleEndian<quint16>(quint16(columns), m_s.data() + b + 6);
        }
    }
    return true;
}

bool Scanner::pack(const Rec &r, int row, int column)
{
    // The n-th text of the first sheet is rewritten to row n / kMaxColumns, column n %
    // kMaxColumns. The own cell keeps its real place, with n as the text, so the two can be joined
    // later.
    if (m_packed >= kMaxRows * kMaxColumns) // more texts than the sheet has cells
        return damaged();
    own(row, column, Kind::FreexlText, 0, m_packed);
    qToLittleEndian<quint16>(quint16(m_packed / kMaxColumns), m_s.data() + r.body());
    qToLittleEndian<quint16>(quint16(m_packed % kMaxColumns), m_s.data() + r.body() + 2);
    ++m_packed;
    return true;
}

bool Scanner::isDate(quint16 xf) const
{
    // An XF index past the XF records is no date. A format the workbook defines decides by its
    // code; any other index goes by the built-in formats.
    if (xf >= m_xfFormats.size())
        return false;
    const int format = m_xfFormats[xf];
    const auto it = m_dateFormats.constFind(format);
    return it != m_dateFormats.cend() ? it.value() : spreadsheet::detail::isBuiltInDateFormat(format);
}

void Scanner::own(int row, int column, Kind kind, double number, qint32 text)
{
    // The place orders by row first, then column. For example, if kMaxColumns were 256, row 2
    // column 3 is 515.
    m_out.cells.push_back({quint32(row * kMaxColumns + column), kind, number, text});
}

bool Scanner::cell(Rec &r, bool first)
{
    const qsizetype b = r.body();
    // The smallest body each cell record may have; cells reading past these sizes rely on this
    // check.
    static const QHash<quint16, int> minimum = {{LabelSst, 10}, {Label, 8},   {RString, 8},   {Number, 14},
                                                {Rk, 10},       {MulRk, 12},  {BoolErr, 8},   {Formula, 20},
                                                {Blank, 6},     {MulBlank, 8}};
    const auto known = minimum.constFind(r.type);
    if (known == minimum.cend()) {
        // A STRING record is always hidden from freexl. It becomes an own text cell only in the
        // first sheet, and only when it comes right after a FORMULA with a text result: any other
        // record in between clears the pending formula.
        if (r.type == String)
            passOver(r);
        if (r.type == String && first && m_pendingString >= 0) {
            QString text;
            // In BIFF8 the count is followed by a flag byte and the characters; in BIFF5 by
            // code-page bytes.
            const qsizetype chars = r.size >= 2 ? u16(m_s, b) : 0;
            if (m_out.biff8 && r.size >= 3) {
                const int width = (quint8(m_s[b + 2]) & 1) ? 2 : 1;
                // A long text may go on in the next record; we take what is here.
                const qsizetype n = std::min<qsizetype>(chars, (r.size - 3) / width);
                text = width == 2 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(m_s.constData() + b + 3), n)
                                  : QString::fromLatin1(m_s.constData() + b + 3, n);
            } else if (!m_out.biff8) {
                text = bytesText(m_s.constData() + b + 2, std::min<qsizetype>(chars, r.size - 2));
            }
            m_out.texts << text;
            own(m_pendingString / kMaxColumns, m_pendingString % kMaxColumns, Kind::Text, 0,
                qint32(m_out.texts.size() - 1));
        }
        m_pendingString = -1;
        return true;
    }
    if (r.size < known.value())
        return damaged();
    m_pendingString = -1;
    const int row = u16(m_s, b), column = u16(m_s, b + 2);
    const quint16 xf = u16(m_s, b + 4);
    if (column >= kMaxColumns)
        return fail(QStringLiteral("sayfanın sınırı dışında bir hücre var"));
    int lastColumn = column;
    // MULRK and MULBLANK bodies are the row and the first column, one entry per column (6 bytes:
    // XF and RK; or 2 bytes: XF), then the last column in the final two bytes. For example, MULRK
    // over columns 3 to 5 must be 6 + 18 = 24 bytes.
    if (r.type == MulRk || r.type == MulBlank) {
        const int width = r.type == MulRk ? 6 : 2;
        lastColumn = u16(m_s, r.end() - 2);
        if (lastColumn < column || lastColumn >= kMaxColumns || r.size != 6 + width * (lastColumn - column + 1))
            return damaged();
    }
    const bool text = r.type == LabelSst || r.type == Label || r.type == RString;
    // Only the text cells of the first sheet are left for freexl; every other cell record is
    // renamed.
    if (!first || !text)
        passOver(r); // freexl keeps the cells of every sheet; it reads only texts here
    if (!first)
        return true;
    switch (r.type) {
    case LabelSst:
        // The SST index at offset 6 must name one of the strings the SST walk found.
        if (u32(m_s, b + 6) >= m_sstStrings)
            return fail(QStringLiteral("bir hücre olmayan bir metni gösteriyor"));
        if (!pack(r, row, column))
            return false;
        break;
    case Label:
        // In BIFF8 the text is a string with a 16-bit count at b+6; in BIFF5 it is a 16-bit count
        // and bytes from b+8.
        if (m_out.biff8 ? !plainString(r, b + 6, true) : b + 8 + u16(m_s, b + 6) > r.end())
            return damaged();
        if (!pack(r, row, column))
            return false;
        break;
    case RString: {
        const qsizetype chars = u16(m_s, b + 6);
        // BIFF8: count, flag byte, characters, runs; BIFF5: count, bytes, runs.
        const qsizetype runsAt = m_out.biff8 ? b + 9 + chars * ((quint8(m_s[b + 8]) & 1) ? 2 : 1) : b + 8 + chars;
        if (runsAt > r.end() || (m_out.biff8 && (quint8(m_s[b + 8]) & 0xFE)))
            return damaged();
        if (!pack(r, row, column))
            return false;
        break;
    }
    case Number:
        own(row, column, isDate(xf) ? Kind::Date : Kind::Number, f64(m_s, b + 6));
        break;
    case Rk:
        own(row, column, isDate(xf) ? Kind::Date : Kind::Number, rkValue(u32(m_s, b + 6)));
        break;
    case MulRk:
        for (int c = column; c <= lastColumn; ++c) {
            const qsizetype at = b + 4 + 6 * (c - column);
            own(row, c, isDate(u16(m_s, at)) ? Kind::Date : Kind::Number, rkValue(u32(m_s, at + 2)));
        }
        break;
    case BoolErr:
        // The value byte is at offset 6; a non-zero byte at offset 7 makes it an error code
        // instead of a boolean.
        own(row, column, m_s[b + 7] ? Kind::Error : Kind::Bool, quint8(m_s[b + 6]));
        break;
    case Formula:
        // The last value: a number, or a kind and its data under 0xFFFF.
        if (u16(m_s, b + 12) != 0xFFFF) {
            own(row, column, isDate(xf) ? Kind::Date : Kind::Number, f64(m_s, b + 6));
        } else {
            switch (quint8(m_s[b + 6])) {
            case 0: m_pendingString = row * kMaxColumns + column; break;
            case 1: own(row, column, Kind::Bool, quint8(m_s[b + 8])); break;
            case 2: own(row, column, Kind::Error, quint8(m_s[b + 8])); break;
            default: break; // an empty text
            }
        }
        break;
    default: // blanks hold no value
        break;
    }
    return true;
}

} // namespace

bool scanWorkbook(QByteArray &stream, Records &out, QString *error)
{
    // `out` is emptied first. The stream is changed in place even when the scan fails part of the
    // way.
    out = Records();
    Scanner s(stream, out);
    return s.run(error);
}

QString cellText(const Records &records, const OwnCell &cell)
{
    switch (cell.kind) {
    case Kind::Number: return spreadsheet::detail::numberText(cell.number);
    case Kind::Date: return spreadsheet::detail::serialDateText(cell.number, records.base1904);
    case Kind::Text: return cell.text >= 0 && cell.text < records.texts.size() ? records.texts[cell.text] : QString();
    case Kind::Bool: return cell.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    // Texts packed for freexl are read from freexl's copy, not from here.
    case Kind::FreexlText: return {}; // freexl has it
    case Kind::Error:
        // Error codes map to the sheet's error names; an unknown code gives an empty text.
        switch (static_cast<int>(cell.number)) {
        case 0x00: return QStringLiteral("#NULL!");
        case 0x07: return QStringLiteral("#DIV/0!");
        case 0x0F: return QStringLiteral("#VALUE!");
        case 0x17: return QStringLiteral("#REF!");
        case 0x1D: return QStringLiteral("#NAME?");
        case 0x24: return QStringLiteral("#NUM!");
        case 0x2A: return QStringLiteral("#N/A");
        default: return {};
        }
    }
    return {};
}

} // namespace xls
