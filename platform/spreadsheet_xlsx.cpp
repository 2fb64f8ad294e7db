// The cells of an .xlsx workbook's first worksheet, streamed: the sheet is
// inflated and parsed as it is read, and only the shared strings (packed into
// one UTF-8 buffer) and the date styles are kept.
#include "platform/sheet_cells.h"
#include "platform/xml_scanner.h"
#include "platform/zip_reader.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

#include <charconv>
#include <string>
#include <vector>

namespace spreadsheet::detail {
namespace {

// Lets the Latin-1 literals below be compared with Qt string types without building a QString for
// each.
QLatin1StringView operator""_l1(const char *s, size_t n)
{
    return QLatin1StringView(s, static_cast<qsizetype>(n));
}

// Resolves a relationship target against the folder of the part that owns it.
QString resolveTarget(const QString &ownerDir, const QString &target)
{
    // A leading slash makes the target relative to the archive root. Archive paths carry no
    // leading slash, so it is dropped.
    if (target.startsWith(u'/'))
        return target.mid(1);
    // Example: ownerDir "xl/worksheets" and target "../sharedStrings.xml" give
    // "xl/sharedStrings.xml". A ".." at the top is ignored rather than leaving the archive.
    QStringList parts = ownerDir.isEmpty() ? QStringList() : ownerDir.split(u'/');
    for (const QString &p : target.split(u'/')) {
        if (p == ".."_l1) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (p != "."_l1) {
            parts << p;
        }
    }
    return parts.join(u'/');
}

// "xl/workbook.xml" gives "xl"; a part at the archive root gives an empty folder.
QString dirOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", the relationships part that belongs to it.
QString relsOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return (slash < 0 ? QString() : part.left(slash + 1)) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

struct Relationship {
    QString type, target;
};

// Keyed by relationship Id. A later duplicate Id replaces an earlier one. Damaged or empty XML
// simply yields fewer entries, because parse errors are not checked here.
QHash<QString, Relationship> readRelationships(const QByteArray &xml)
{
    QHash<QString, Relationship> out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == "Relationship"_l1) {
            const auto a = r.attributes();
            out.insert(a.value("Id"_l1).toString(), {a.value("Type"_l1).toString(), a.value("Target"_l1).toString()});
        }
    }
    return out;
}

// Appends the text of a string item (<si> or <is>) as UTF-8: plain or rich
// runs, without phonetic hints. False when the part is damaged.
bool appendStringItem(XmlScanner &x, QByteArrayView item, std::string &to)
{
    // Phonetic runs (rPh) can hold <t> elements of their own, so the depth counter keeps their
    // text out of the result.
    int phonetic = 0;
    bool inText = false;
    QString decoded;
    for (;;) {
        switch (x.next()) {
        case XmlScanner::StartElement:
            if (x.name() == "rPh")
                ++phonetic;
            else if (x.name() == "t" && phonetic == 0)
                inText = true;
            break;
        case XmlScanner::EndElement:
            if (x.name() == "rPh")
                --phonetic;
            else if (x.name() == "t")
                inText = false;
            else if (x.name() == item)
                return true;
            break;
        case XmlScanner::Characters:
            if (!inText)
                break;
            // Text without entity or character references is already the file's UTF-8, so its
            // bytes are copied as they are. Only text with references goes through decoding.
            if (!x.textHasReferences()) {
                to.append(x.rawText().data(), static_cast<size_t>(x.rawText().size()));
            } else {
                decoded.clear();
                if (!x.appendText(decoded))
                    return false;
                const QByteArray utf8 = decoded.toUtf8();
                to.append(utf8.constData(), static_cast<size_t>(utf8.size()));
            }
            break;
        // Any other token, such as the end of the document or invalid XML, inside an item means
        // the part is damaged.
        default:
            return false;
        }
    }
}

// Whether UTF-8 text holds blanks only.
bool blankText(QByteArrayView utf8)
{
    // ASCII whitespace is checked byte by byte. The text is decoded only when a byte above 0x7F
    // appears, so that Unicode spaces also count as blank.
    bool wide = false;
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80)
            wide = true;
        else if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f')
            return false;
    }
    if (!wide)
        return true;
    for (QChar c : QString::fromUtf8(utf8))
        if (!c.isSpace())
            return false;
    return true;
}

// The shared strings, packed: a sheet of a million rows may name a million
// different texts.
class SharedStrings
{
public:
    // The texts are never longer than the part that holds them; reserving
    // that much costs address space, not memory, and saves the copies of a
    // growing buffer.
    void reserve(qint64 bytes) { m_pool.reserve(static_cast<size_t>(bytes)); }
    // All texts share one pool, and m_ends keeps each text's end offset. Example: adding "ab", ""
    // and "c" gives ends 2, 2 and 3.
    void add(const std::string &utf8)
    {
        m_pool.append(utf8);
        m_ends.push_back(static_cast<qsizetype>(m_pool.size()));
        m_blank.push_back(blankText(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size()))));
    }
    qsizetype size() const { return static_cast<qsizetype>(m_ends.size()); }
    QString at(qsizetype i) const { return QString::fromUtf8(bytes(i)); }
    bool isEmpty(qsizetype i) const { return bytes(i).isEmpty(); }
    bool isBlank(qsizetype i) const { return m_blank[static_cast<size_t>(i)]; }

private:
    QByteArrayView bytes(qsizetype i) const
    {
        // A text starts where the previous one ends. In the example above, index 1 runs from 2 to
        // 2 and is empty.
        const qsizetype from = i == 0 ? 0 : m_ends[static_cast<size_t>(i - 1)];
        return QByteArrayView(m_pool.data() + from, m_ends[static_cast<size_t>(i)] - from);
    }
    std::string m_pool;
    std::vector<qsizetype> m_ends;
    // Worked out once in add(), so a sheet that names the same string a million times does not
    // test it a million times.
    std::vector<bool> m_blank;
};

struct SheetStyle {
    // Indexed in the order of the <xf> elements under <cellXfs>. A cell's s attribute is an index
    // into this list.
    std::vector<bool> dateStyles; // by cell style index
    bool base1904 = false;
};

// "A" for column 1, "AA" for column 27.
QString columnName(int column)
{
    QString name;
    // Bijective base 26, in which there is no zero digit. For column 28, (27 % 26) gives 'B', then
    // column becomes 1, which gives 'A', so the result is "AB".
    for (; column > 0; column = (column - 1) / 26)
        name.prepend(QChar(u'A' + (column - 1) % 26));
    return name;
}

// "BC12" -> row 12, column 55; false when it is not a cell reference or
// lies beyond the largest sheet.
bool parseCellRef(QByteArrayView ref, int &row, int &column)
{
    qsizetype i = 0;
    column = 0;
    // Letters are read case-insensitively. For "BC12", B gives 2, then C gives 2·26+3 = 55.
    for (; i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z')); ++i) {
        // Checked before each step, so column stays below 27·kMaxColumns and the multiplication
        // cannot overflow. The row loop uses the same guard.
        if (column > kMaxColumns)
            return false;
        column = column * 26 + ((ref[i] | 0x20) - 'a' + 1);
    }
    row = 0;
    const qsizetype digits = i;
    for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; ++i) {
        if (row > kMaxRows)
            return false;
        row = row * 10 + (ref[i] - '0');
    }
    // A valid reference needs letters followed by digits and nothing else, with a row of at least
    // 1. "A0", "12" and "A1:B2" are all rejected.
    return digits > 0 && i == ref.size() && i > digits && row > 0 && row <= kMaxRows && column <= kMaxColumns;
}

// A whole number written in ASCII, blanks around it allowed.
bool parseWhole(QByteArrayView text, qint64 &value)
{
    text = text.trimmed();
    // std::from_chars takes no leading '+' and no trailing text, and it reports overflow as an
    // error. An empty string fails.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.isEmpty();
}

// Reads one worksheet in pass after pass. load() reads the workbook, shared strings and styles
// once. Each restart() reopens the sheet stream, and next() then hands out cells in document order
// until it returns false.
class XlsxCells : public CellSource
{
public:
    bool load(const QString &path, QString *error);
    int worksheetCount() const override { return m_worksheets; }
    bool restart(QString *error) override;
    bool next(Cell &cell, QString *error, bool wantText) override;
    // Progress is measured in the sheet part's inflated bytes. Before restart() no stream exists,
    // and the position is 0.
    qint64 position() const override { return m_sheet ? m_sheet->inflated() : 0; }
    qint64 length() const override { return m_zip.size(m_sheetPart); }

private:
    bool fail(const QString &why, QString *error) const
    {
        if (error)
            *error = why;
        return false;
    }
    // The parse error of a part, or the archive's own reason when the data
    // stopped because it is damaged or too large.
    template <class Reader>
    QString partError(const Reader &r, const ZipReader::Stream &s, const QString &what) const
    {
        // When the archive stream itself failed, its reason is shown instead of the XML error,
        // which would only be a symptom of the failure.
        return s.failed() ? s.errorString() : what + QStringLiteral(": ") + r.errorString();
    }
    bool readSharedStrings(const QString &part, QString *error);
    // The sheet's damage, and in which cell.
    QString unreadableCell() const
    {
        // The cell is named in A1 style from m_row and m_column, the position reached when reading
        // stopped.
        return QStringLiteral("Çalışma sayfası okunamadı (%1%2 hücresi)").arg(columnName(m_column)).arg(m_row);
    }
    bool readStyles(const QString &part, QString *error);
    bool readValue();
    bool number(double &value) const;
    QString valueText() const;
    bool sharedIndex(qint64 &index) const;
    QString cellText(QByteArrayView type, int style) const;
    bool isEmptyValue(QByteArrayView type) const;
    bool isBlankValue(QByteArrayView type) const;

    ZipReader m_zip;
    int m_worksheets = 0;
    QString m_sheetPart;
    SharedStrings m_shared;
    SheetStyle m_style;
    std::unique_ptr<ZipReader::Stream> m_sheet;
    std::unique_ptr<XmlScanner> m_xml;
    int m_row = 0, m_column = 0;
    // The cell being read, reused for every cell: its <v> as bytes while it
    // is plain, as text once it needed decoding, and its inline text.
    std::string m_valueBytes;
    QString m_valueDecoded;
    bool m_valueIsDecoded = false;
    bool m_hasValue = false;
    std::string m_inlineBytes;
    bool m_hasInline = false;
    // This pass: cells handed out, and text cells whose shared-string index
    // names no string of the file.
    qint64 m_handed = 0, m_badShared = 0;
};

bool XlsxCells::load(const QString &path, QString *error)
{
    QString why;
    if (!m_zip.open(path, &why))
        return fail(QStringLiteral("Dosya bir Excel çalışma kitabı olarak açılamadı (%1).").arg(why), error);
    // The usual location is only a default. The package's root relationships, when present, name
    // the main document by its officeDocument type.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    QByteArray xml;
    if (m_zip.read(QStringLiteral("_rels/.rels"), xml))
        for (const Relationship &rel : readRelationships(xml))
            if (rel.type.endsWith("/officeDocument"_l1))
                workbookPart = resolveTarget(QString(), rel.target);
    if (!m_zip.contains(workbookPart))
        return fail(QStringLiteral("Dosyada çalışma kitabı bölümü yok."), error);
    if (!m_zip.read(workbookPart, xml, &why))
        return fail(why, error);

    QByteArray relsXml;
    // A missing relationships part is tolerated. The map then stays empty, and the workbook counts
    // as having no worksheets.
    m_zip.read(relsOf(workbookPart), relsXml);
    const QHash<QString, Relationship> rels = readRelationships(relsXml);
    QStringList worksheetParts;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == "workbookPr"_l1) {
            const auto v = r.attributes().value("date1904"_l1);
            m_style.base1904 = v == "1"_l1 || v == "true"_l1;
        } else if (r.name() == "sheet"_l1) {
            QString id;
            // The local name is matched, so the r:id attribute is found whatever prefix the file
            // binds to its namespace.
            for (const auto &attr : r.attributes())
                if (attr.name() == "id"_l1)
                    id = attr.value().toString();
            const Relationship rel = rels.value(id);
            // Sheets are kept in workbook order, and only relationships of the worksheet type
            // count. Chart sheets and other kinds are left out of the count.
            if (rel.type.endsWith("/worksheet"_l1))
                worksheetParts << resolveTarget(dirOf(workbookPart), rel.target);
        }
    }
    if (r.hasError())
        return fail(QStringLiteral("Çalışma kitabı bölümü bozuk: %1").arg(r.errorString()), error);
    m_worksheets = static_cast<int>(worksheetParts.size());
    // A workbook without worksheets is not an error. m_sheetPart stays empty, and every pass then
    // yields no cells.
    if (worksheetParts.isEmpty())
        return true;
    m_sheetPart = worksheetParts.first();
    if (!m_zip.contains(m_sheetPart))
        return fail(QStringLiteral("Birinci çalışma sayfası dosyada yok ya da bozuk."), error);

    // Both parts are optional. The reading functions return true when the part is absent and fail
    // only when it exists but cannot be read.
    for (const Relationship &rel : rels) {
        const QString part = resolveTarget(dirOf(workbookPart), rel.target);
        if (rel.type.endsWith("/sharedStrings"_l1) && !readSharedStrings(part, error))
            return false;
        if (rel.type.endsWith("/styles"_l1) && !readStyles(part, error))
            return false;
    }
    return true;
}

bool XlsxCells::readSharedStrings(const QString &part, QString *error)
{
    QString why;
    auto s = m_zip.stream(part, &why);
    // Being absent and being unreadable are told apart, so only a damaged part stops the load.
    if (!s)
        return m_zip.contains(part) ? fail(why, error) : true;
    // Uses the size the archive declares for the part, which bounds the total UTF-8 text of its
    // items.
    m_shared.reserve(s->declaredSize());
    XmlScanner x(s.get());
    std::string item;
    for (;;) {
        const XmlScanner::Token t = x.next();
        if (t == XmlScanner::EndDocument)
            return true;
        if (t == XmlScanner::Invalid)
            break;
        // Shared strings are numbered by their order. Each <si> adds exactly one entry, even an
        // empty one, so that the indexes in the sheet stay aligned.
        if (t == XmlScanner::StartElement && x.name() == "si") {
            item.clear();
            if (!appendStringItem(x, "si", item))
                return fail(partError(x, *s,
                                      QStringLiteral("Paylaşılan metinler bölümü bozuk (%1. metin)").arg(m_shared.size() + 1)),
                            error);
            m_shared.add(item);
        }
    }
    // Reached on an Invalid token, before EndDocument.
    return fail(partError(x, *s, QStringLiteral("Paylaşılan metinler bölümü bozuk")), error);
}

bool XlsxCells::readStyles(const QString &part, QString *error)
{
    QString why;
    auto s = m_zip.stream(part, &why);
    if (!s)
        return m_zip.contains(part) ? fail(why, error) : true;
    // Which cell styles show a date: the built-in date formats and custom
    // codes that hold date or time parts.
    QSet<int> dateFormats;
    // The built-in date formats are seeded first. A <numFmt> element may then redefine an id, in
    // either direction.
    for (int id = 0; id < 50; ++id)
        if (isBuiltInDateFormat(id))
            dateFormats.insert(id);
    QXmlStreamReader r(s.get());
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto a = r.attributes();
            // An id that fails to parse becomes 0. A custom code that is not a date removes its
            // id, so a redefined built-in date id stops counting as a date.
            if (r.name() == "numFmt"_l1) {
                const int id = a.value("numFmtId"_l1).toInt();
                if (isDateFormatCode(a.value("formatCode"_l1).toString()))
                    dateFormats.insert(id);
                else
                    dateFormats.remove(id);
            } else if (r.name() == "cellXfs"_l1) {
                inCellXfs = true;
            } else if (inCellXfs && r.name() == "xf"_l1) {
                // Every <xf> inside <cellXfs> gets one entry, even when its format is unknown.
                // This keeps the list aligned with the style indexes of cells.
                m_style.dateStyles.push_back(dateFormats.contains(a.value("numFmtId"_l1).toInt()));
            }
        } else if (r.isEndElement() && r.name() == "cellXfs"_l1) {
            // Leaving <cellXfs> matters, because <cellStyleXfs> and <dxfs> also hold <xf> elements
            // that must not be counted.
            inCellXfs = false;
        }
    }
    if (r.hasError())
        return fail(partError(r, *s, QStringLiteral("Biçimler bölümü bozuk")), error);
    return true;
}

bool XlsxCells::restart(QString *error)
{
    // The scanner reads from the stream, so it is destroyed first.
    m_xml.reset();
    m_sheet.reset();
    m_row = m_column = 0;
    m_handed = m_badShared = 0;
    // With no worksheet, m_xml stays null, and next() returns false at once.
    if (m_sheetPart.isEmpty())
        return true;
    QString why;
    m_sheet = m_zip.stream(m_sheetPart, &why);
    if (!m_sheet)
        return fail(why, error);
    m_xml = std::make_unique<XmlScanner>(m_sheet.get());
    return true;
}

// Reads the text of the current <v> element.
bool XlsxCells::readValue()
{
    // Every <v> starts as raw bytes. It switches to a decoded QString only at the first text that
    // holds references, and the bytes read so far are carried over.
    m_valueBytes.clear();
    m_valueDecoded.clear();
    m_valueIsDecoded = false;
    m_hasValue = true;
    for (;;) {
        switch (m_xml->next()) {
        case XmlScanner::Characters:
            if (!m_valueIsDecoded && !m_xml->textHasReferences()) {
                m_valueBytes.append(m_xml->rawText().data(), static_cast<size_t>(m_xml->rawText().size()));
                break;
            }
            if (!m_valueIsDecoded) {
                m_valueDecoded = QString::fromUtf8(m_valueBytes.data(), static_cast<qsizetype>(m_valueBytes.size()));
                m_valueIsDecoded = true;
            }
            if (!m_xml->appendText(m_valueDecoded))
                return false;
            break;
        case XmlScanner::EndElement:
            return true;
        // A child element or the end of the document inside <v> counts as damage.
        default:
            return false;
        }
    }
}

QString XlsxCells::valueText() const
{
    return m_valueIsDecoded ? m_valueDecoded
                            : QString::fromUtf8(m_valueBytes.data(), static_cast<qsizetype>(m_valueBytes.size()));
}

bool XlsxCells::number(double &value) const
{
    if (m_valueIsDecoded) {
        bool ok = false;
        value = m_valueDecoded.trimmed().toDouble(&ok);
        return ok;
    }
    const QByteArrayView text = QByteArrayView(m_valueBytes.data(), static_cast<qsizetype>(m_valueBytes.size())).trimmed();
    // std::from_chars rejects a leading '+', so the sign is skipped here by hand.
    const char *from = text.data() + (text.startsWith('+') ? 1 : 0);
    const auto [end, ec] = std::from_chars(from, text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && from != end;
}

QString XlsxCells::cellText(QByteArrayView type, int style) const
{
    // Inline strings are read from <is>, not <v>, so their value is checked before the empty-value
    // test.
    if (type == "inlineStr")
        return m_hasInline ? QString::fromUtf8(m_inlineBytes.data(), static_cast<qsizetype>(m_inlineBytes.size()))
                           : QString();
    if (!m_hasValue || (m_valueBytes.empty() && m_valueDecoded.isEmpty()))
        return {};
    if (type == "s") {
        qint64 i = -1;
        return sharedIndex(i) ? m_shared.at(i) : QString();
    }
    if (type == "str" || type == "e")
        return valueText();
    // Only "1", blanks around it allowed, reads as true. Any other value, "0" included, gives
    // "False".
    if (type == "b")
        return valueText().trimmed() == "1"_l1 ? QStringLiteral("True") : QStringLiteral("False");
    // ISO values such as "2024-03-05T00:00:00" become "05.03.2024". A time is appended only when
    // it is not midnight. Unparsable text is passed through unchanged.
    if (type == "d") {
        const QString value = valueText();
        const QDateTime dt = QDateTime::fromString(value, Qt::ISODate);
        if (!dt.isValid())
            return value;
        const QString d = dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.time() == QTime(0, 0) ? d : d + u' ' + dt.time().toString(QStringLiteral("hh:mm:ss"));
    }
    // All other types, including an absent t attribute or one of 16 bytes or more, are read as
    // numbers. Values that do not parse are shown as written.
    double d = 0;
    if (!number(d))
        return valueText();
    // An unknown or out-of-range style, and -1, all mean "not a date", so the number is formatted
    // plainly.
    if (style >= 0 && static_cast<size_t>(style) < m_style.dateStyles.size() &&
        m_style.dateStyles[static_cast<size_t>(style)])
        return serialDateText(d, m_style.base1904);
    return numberText(d);
}

// The shared string that the cell's value names, when it names one.
bool XlsxCells::sharedIndex(qint64 &index) const
{
    bool ok = false;
    if (m_valueIsDecoded)
        index = m_valueDecoded.trimmed().toLongLong(&ok);
    else
        ok = parseWhole(QByteArrayView(m_valueBytes.data(), qsizetype(m_valueBytes.size())), index);
    // The index must name an existing string. The error count in next() is built on the same test.
    return ok && index >= 0 && index < m_shared.size();
}

// Whether the cell's text would be empty, and whether blank, without
// making it: the first pass asks this of every cell, and must answer as
// cellText() would.
bool XlsxCells::isEmptyValue(QByteArrayView type) const
{
    // When <is> is missing, the bytes were cleared for this cell and are empty as well, so this
    // agrees with cellText().
    if (type == "inlineStr")
        return m_inlineBytes.empty();
    if (!m_hasValue || (m_valueBytes.empty() && m_valueDecoded.isEmpty()))
        return true;
    // A shared index counts as empty when it names nothing or names an empty string. Every other
    // type with a non-empty <v> produces some text.
    qint64 i = -1;
    return type == "s" && (!sharedIndex(i) || m_shared.isEmpty(i));
}

bool XlsxCells::isBlankValue(QByteArrayView type) const
{
    qint64 i = -1;
    if (type == "s")
        return sharedIndex(i) && m_shared.isBlank(i);
    // Only the raw path is taken. A decoded value, or one that fails to parse, falls back to
    // building the text.
    if ((type.isEmpty() || type == "n") && !m_valueIsDecoded) {
        double d = 0;
        if (number(d))
            return false; // a number or a date always shows something
    }
    return cellText(type, -1).trimmed().isEmpty();
}

bool XlsxCells::next(Cell &cell, QString *error, bool wantText)
{
    // Null before the first restart() and when the workbook has no worksheet.
    if (!m_xml)
        return false;
    XmlScanner &x = *m_xml;
    for (;;) {
        const XmlScanner::Token t = x.next();
        // Returning false without setting an error means the normal end of the pass.
        if (t == XmlScanner::EndDocument) {
            // Not an empty sheet: its texts are lost.
            if (m_handed == 0 && m_badShared > 0)
                return fail(QStringLiteral("Çalışma sayfasındaki %1 metin hücresinin gösterdiği metin dosyanın metin "
                                           "tablosunda yok; sayfa okunamadı.")
                                .arg(m_badShared),
                            error);
            return false;
        }
        // A scanner failure and an archive failure, such as an oversized or damaged stream, both
        // end here. partError() tells them apart.
        if (t == XmlScanner::Invalid)
            return fail(partError(x, *m_sheet, QStringLiteral("Çalışma sayfası okunamadı")), error);
        if (t != XmlScanner::StartElement)
            continue;
        if (x.name() == "row") {
            qint64 given = 0;
            // A missing or out-of-range r on a row counts as the row after the previous one. Each
            // row starts its column count again.
            m_row = parseWhole(x.attribute("r"), given) && given > 0 && given <= kMaxRows ? int(given) : m_row + 1;
            m_column = 0;
            continue;
        }
        if (x.name() != "c")
            continue;
        // Cells without a usable reference take the next column after the previous cell, or column
        // 1 when they are first in their row.
        int row = 0, column = 0;
        if (parseCellRef(x.attribute("r"), row, column)) {
            m_row = row;
            m_column = column;
        } else {
            ++m_column;
        }
        // The attributes die with the next token: keep what is needed.
        char typeBuffer[16] = {};
        const QByteArrayView typeView = x.attribute("t");
        const qsizetype typeLength = std::min<qsizetype>(typeView.size(), sizeof typeBuffer);
        std::copy_n(typeView.data(), typeLength, typeBuffer);
        // A type that does not fit the buffer becomes empty rather than truncated. The cell is
        // then read as a number.
        const QByteArrayView type(typeBuffer, typeView.size() <= qsizetype(sizeof typeBuffer) ? typeLength : 0);
        qint64 style = -1;
        // A missing or oversized style becomes -1, so the later int conversion cannot overflow.
        if (!parseWhole(x.attribute("s"), style) || style > INT_MAX)
            style = -1;
        // All per-cell state is reset before the children are read. isEmptyValue() and cellText()
        // depend on it describing only this cell.
        m_hasValue = m_hasInline = false;
        m_valueBytes.clear();
        m_valueDecoded.clear();
        m_valueIsDecoded = false;
        m_inlineBytes.clear();
        // The cell's whole content is consumed here, so that after a skip the scanner continues at
        // the next cell.
        for (bool inCell = true; inCell;) {
            switch (x.next()) {
            case XmlScanner::StartElement:
                if (x.name() == "v") {
                    if (!readValue())
                        return fail(partError(x, *m_sheet, unreadableCell()), error);
                } else if (x.name() == "is") {
                    m_hasInline = true;
                    if (!appendStringItem(x, "is", m_inlineBytes))
                        return fail(partError(x, *m_sheet, unreadableCell()), error);
                }
                break;
            case XmlScanner::EndElement:
                // Ends at </c>. Closing tags of <v> or of other children leave the loop running.
                inCell = x.name() != "c";
                break;
            case XmlScanner::Characters:
                break;
            default:
                return fail(partError(x, *m_sheet, QStringLiteral("Çalışma sayfası okunamadı")), error);
            }
        }
        // A position outside the sheet is dropped only after its content was read, so the stream
        // stays in step.
        if (m_row < 1 || m_row > kMaxRows || m_column < 1 || m_column > kMaxColumns)
            continue;
        // Only texts that refer to the shared table are counted, and only those with a value. The
        // count matters when a pass ends without handing out a cell.
        if (type == "s" && m_hasValue) {
            qint64 i = -1;
            if (!sharedIndex(i))
                ++m_badShared;
        }
        // The first pass needs only positions and blankness, so no text is decoded or formatted.
        if (!wantText) {
            // Empty or not decides the used range; blank or not the rows with text.
            if (isEmptyValue(type))
                continue;
            cell.row = m_row;
            cell.column = m_column;
            cell.text.clear();
            cell.blank = isBlankValue(type);
            ++m_handed;
            return true;
        }
        // An empty text is not a cell, matching isEmptyValue() in the first pass.
        QString text = cellText(type, int(style));
        if (text.isEmpty())
            continue;
        cell.row = m_row;
        cell.column = m_column;
        cell.blank = text.trimmed().isEmpty();
        cell.text = std::move(text);
        ++m_handed;
        return true;
    }
}

} // namespace

// Returns null, with the reason in error, when the package, workbook, shared strings or styles
// cannot be read.
std::unique_ptr<CellSource> openXlsx(const QString &path, QString *error)
{
    auto cells = std::make_unique<XlsxCells>();
    if (!cells->load(path, error))
        return nullptr;
    return cells;
}

} // namespace spreadsheet::detail
