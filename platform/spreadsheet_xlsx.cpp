// The cells of an .xlsx workbook's first worksheet, streamed: the sheet is
// inflated and parsed as it is read, and only the shared strings (packed into
// one UTF-8 buffer) and the date styles are kept.
#include "platform/sheet_cells.h"
#include "platform/zip_reader.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

#include <vector>

namespace spreadsheet::detail {
namespace {

QLatin1StringView operator""_l1(const char *s, size_t n)
{
    return QLatin1StringView(s, static_cast<qsizetype>(n));
}

// Resolves a relationship target against the folder of the part that owns it.
QString resolveTarget(const QString &ownerDir, const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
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

QString dirOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

QString relsOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return (slash < 0 ? QString() : part.left(slash + 1)) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

struct Relationship {
    QString type, target;
};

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

// Appends the text of a string item (<si> or <is>): plain or rich runs,
// without phonetic hints.
void appendStringItem(QXmlStreamReader &r, QLatin1StringView item, QString &to)
{
    int phonetic = 0;
    bool inText = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == "rPh"_l1)
                ++phonetic;
            else if (r.name() == "t"_l1 && phonetic == 0)
                inText = true;
        } else if (r.isEndElement()) {
            if (r.name() == "rPh"_l1)
                --phonetic;
            else if (r.name() == "t"_l1)
                inText = false;
            else if (r.name() == item)
                break;
        } else if (r.isCharacters() && inText) {
            to.append(r.text());
        }
    }
}

// The shared strings, packed: a sheet of a million rows may name a million
// different texts.
class SharedStrings
{
public:
    void add(const QString &text)
    {
        m_pool.append(text.toUtf8());
        m_ends.push_back(m_pool.size());
    }
    qsizetype size() const { return static_cast<qsizetype>(m_ends.size()); }
    QString at(qsizetype i) const
    {
        const qsizetype from = i == 0 ? 0 : m_ends[static_cast<size_t>(i - 1)];
        return QString::fromUtf8(m_pool.constData() + from, m_ends[static_cast<size_t>(i)] - from);
    }

private:
    QByteArray m_pool;
    std::vector<qsizetype> m_ends;
};

struct SheetStyle {
    std::vector<bool> dateStyles; // by cell style index
    bool base1904 = false;
};

// "BC12" -> row 12, column 55; false when it is not a cell reference or
// lies beyond the largest sheet.
bool parseCellRef(QStringView ref, int &row, int &column)
{
    qsizetype i = 0;
    column = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        const int letter = ref[i].toUpper().unicode() - u'A' + 1;
        if (letter < 1 || letter > 26 || column > kMaxColumns)
            return false;
        column = column * 26 + letter;
        ++i;
    }
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    return i > 0 && ok && row > 0 && row <= kMaxRows && column <= kMaxColumns;
}

class XlsxCells : public CellSource
{
public:
    bool load(const QString &path, QString *error);
    int worksheetCount() const override { return m_worksheets; }
    bool restart(QString *error) override;
    bool next(Cell &cell, QString *error) override;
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
    QString partError(const QXmlStreamReader &r, const ZipReader::Stream &s, const QString &what) const
    {
        return s.failed() ? s.errorString() : what + QStringLiteral(": ") + r.errorString();
    }
    bool readSharedStrings(const QString &part, QString *error);
    bool readStyles(const QString &part, QString *error);
    QString cellText(QStringView type, const QString &value, const QString &inlineText, int style) const;

    ZipReader m_zip;
    int m_worksheets = 0;
    QString m_sheetPart;
    SharedStrings m_shared;
    SheetStyle m_style;
    std::unique_ptr<ZipReader::Stream> m_sheet;
    QXmlStreamReader m_xml;
    int m_row = 0, m_column = 0;
    QString m_value, m_inline; // reused for every cell
};

bool XlsxCells::load(const QString &path, QString *error)
{
    QString why;
    if (!m_zip.open(path, &why))
        return fail(QStringLiteral("Dosya bir Excel çalışma kitabı olarak açılamadı (%1).").arg(why), error);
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
            for (const auto &attr : r.attributes())
                if (attr.name() == "id"_l1)
                    id = attr.value().toString();
            const Relationship rel = rels.value(id);
            if (rel.type.endsWith("/worksheet"_l1))
                worksheetParts << resolveTarget(dirOf(workbookPart), rel.target);
        }
    }
    if (r.hasError())
        return fail(QStringLiteral("Çalışma kitabı bölümü bozuk: %1").arg(r.errorString()), error);
    m_worksheets = static_cast<int>(worksheetParts.size());
    if (worksheetParts.isEmpty())
        return true;
    m_sheetPart = worksheetParts.first();
    if (!m_zip.contains(m_sheetPart))
        return fail(QStringLiteral("Birinci çalışma sayfası dosyada yok ya da bozuk."), error);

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
    if (!s)
        return m_zip.contains(part) ? fail(why, error) : true;
    QXmlStreamReader r(s.get());
    QString item;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == "si"_l1) {
            item.clear();
            appendStringItem(r, "si"_l1, item);
            m_shared.add(item);
        }
    }
    if (r.hasError())
        return fail(partError(r, *s, QStringLiteral("Paylaşılan metinler bölümü bozuk")), error);
    return true;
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
    for (int id = 0; id < 50; ++id)
        if (isBuiltInDateFormat(id))
            dateFormats.insert(id);
    QXmlStreamReader r(s.get());
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto a = r.attributes();
            if (r.name() == "numFmt"_l1) {
                const int id = a.value("numFmtId"_l1).toInt();
                if (isDateFormatCode(a.value("formatCode"_l1).toString()))
                    dateFormats.insert(id);
                else
                    dateFormats.remove(id);
            } else if (r.name() == "cellXfs"_l1) {
                inCellXfs = true;
            } else if (inCellXfs && r.name() == "xf"_l1) {
                m_style.dateStyles.push_back(dateFormats.contains(a.value("numFmtId"_l1).toInt()));
            }
        } else if (r.isEndElement() && r.name() == "cellXfs"_l1) {
            inCellXfs = false;
        }
    }
    if (r.hasError())
        return fail(partError(r, *s, QStringLiteral("Biçimler bölümü bozuk")), error);
    return true;
}

bool XlsxCells::restart(QString *error)
{
    m_xml.clear();
    m_sheet.reset();
    m_row = m_column = 0;
    if (m_sheetPart.isEmpty())
        return true;
    QString why;
    m_sheet = m_zip.stream(m_sheetPart, &why);
    if (!m_sheet)
        return fail(why, error);
    m_xml.setDevice(m_sheet.get());
    return true;
}

QString XlsxCells::cellText(QStringView type, const QString &value, const QString &inlineText, int style) const
{
    if (type == "inlineStr"_l1)
        return inlineText;
    if (value.isEmpty())
        return {};
    if (type == "s"_l1) {
        bool ok = false;
        const qsizetype i = QStringView(value).trimmed().toLongLong(&ok);
        return ok && i >= 0 && i < m_shared.size() ? m_shared.at(i) : QString();
    }
    if (type == "str"_l1 || type == "e"_l1)
        return value;
    if (type == "b"_l1)
        return QStringView(value).trimmed() == "1"_l1 ? QStringLiteral("True") : QStringLiteral("False");
    if (type == "d"_l1) {
        const QDateTime dt = QDateTime::fromString(value, Qt::ISODate);
        if (!dt.isValid())
            return value;
        const QString d = dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.time() == QTime(0, 0) ? d : d + u' ' + dt.time().toString(QStringLiteral("hh:mm:ss"));
    }
    bool ok = false;
    const double d = QStringView(value).trimmed().toDouble(&ok);
    if (!ok)
        return value;
    if (style >= 0 && static_cast<size_t>(style) < m_style.dateStyles.size() &&
        m_style.dateStyles[static_cast<size_t>(style)])
        return serialDateText(d, m_style.base1904);
    return numberText(d);
}

bool XlsxCells::next(Cell &cell, QString *error)
{
    if (!m_sheet)
        return false;
    QXmlStreamReader &r = m_xml;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == "row"_l1) {
            const int given = r.attributes().value("r"_l1).toInt();
            m_row = given > 0 && given <= kMaxRows ? given : m_row + 1;
            m_column = 0;
        } else if (r.name() == "c"_l1) {
            const QXmlStreamAttributes a = r.attributes();
            int row = 0, column = 0;
            if (parseCellRef(a.value("r"_l1), row, column)) {
                m_row = row;
                m_column = column;
            } else {
                ++m_column;
            }
            const QStringView type = a.value("t"_l1);
            const QStringView styleText = a.value("s"_l1);
            const int style = styleText.isNull() ? -1 : styleText.toInt();
            m_value.clear();
            m_inline.clear();
            while (!r.atEnd()) {
                r.readNext();
                if (r.isEndElement() && r.name() == "c"_l1)
                    break;
                if (!r.isStartElement())
                    continue;
                if (r.name() == "v"_l1)
                    m_value = r.readElementText();
                else if (r.name() == "is"_l1)
                    appendStringItem(r, "is"_l1, m_inline);
            }
            if (m_row < 1 || m_row > kMaxRows || m_column < 1 || m_column > kMaxColumns)
                continue;
            QString text = cellText(type, m_value, m_inline, style);
            if (text.isEmpty())
                continue;
            cell.row = m_row;
            cell.column = m_column;
            cell.text = std::move(text);
            return true;
        }
    }
    if (r.hasError())
        return fail(partError(r, *m_sheet, QStringLiteral("Çalışma sayfası okunamadı")), error);
    return false;
}

} // namespace

std::unique_ptr<CellSource> openXlsx(const QString &path, QString *error)
{
    auto cells = std::make_unique<XlsxCells>();
    if (!cells->load(path, error))
        return nullptr;
    return cells;
}

} // namespace spreadsheet::detail
