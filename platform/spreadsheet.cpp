#include "platform/spreadsheet.h"

#include "platform/compound_file.h"
#include "platform/numberformat.h"
#include "platform/zip_reader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtEndian>

#include <freexl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace spreadsheet {

QString UsedRange::cell(int row, int column) const
{
    if (row < 1 || row > rowCount() || column < 1 || column > m_columns)
        return {};
    const auto &r = m_rows[static_cast<size_t>(row - 1)];
    const auto it = std::lower_bound(r.begin(), r.end(), column,
                                     [](const std::pair<int, QString> &c, int col) { return c.first < col; });
    return it != r.end() && it->first == column ? it->second : QString();
}

// Gathers the cells that hold a value, wherever they stand, then cuts the
// rectangle around them.
class RangeBuilder
{
public:
    void add(int row, int column, const QString &text)
    {
        if (text.isEmpty())
            return;
        m_cells[{row, column}] = text;
    }
    void addIfEmpty(int row, int column, const QString &text)
    {
        if (!m_cells.count({row, column}))
            add(row, column, text);
    }

    UsedRange build() const
    {
        UsedRange range;
        if (m_cells.empty())
            return range;
        int top = INT_MAX, left = INT_MAX, bottom = 0, right = 0;
        for (const auto &[pos, text] : m_cells) {
            top = std::min(top, pos.first);
            bottom = std::max(bottom, pos.first);
            left = std::min(left, pos.second);
            right = std::max(right, pos.second);
        }
        range.firstRow = top;
        range.firstColumn = left;
        range.m_columns = right - left + 1;
        range.m_rows.resize(static_cast<size_t>(bottom - top + 1));
        // The map hands the cells out row by row, each row in column order.
        for (const auto &[pos, text] : m_cells)
            range.m_rows[static_cast<size_t>(pos.first - top)].emplace_back(pos.second - left + 1, text);
        return range;
    }

private:
    std::map<std::pair<int, int>, QString> m_cells;
};

namespace {

QString numberText(double value)
{
    // Whole numbers keep every digit up to 15, as the general format shows them.
    return formatGeneral(value, u',');
}

// Serial day numbers of the spreadsheet as date and time text.
QString serialDateText(double serial, bool base1904)
{
    const QDate base = base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    double days = std::floor(serial);
    qint64 msecs = std::llround((serial - days) * 86400000.0);
    if (msecs >= 86400000) {
        days += 1;
        msecs = 0;
    }
    const QTime time = QTime(0, 0).addMSecs(static_cast<int>(msecs));
    const QString timeText = time.toString(QStringLiteral("hh:mm:ss"));
    if (days == 0 && !base1904)
        return timeText;
    const QString dateText = base.addDays(static_cast<qint64>(days)).toString(QStringLiteral("dd.MM.yyyy"));
    return msecs == 0 ? dateText : dateText + u' ' + timeText;
}

// ---------------------------------------------------------------- .xlsx

class Package
{
public:
    explicit Package(const QString &path) : m_path(path) {}
    bool open() { return m_zip.open(m_path); }
    // Empty when the part is missing or unreadable; `ok` tells them apart.
    QByteArray read(const QString &name, bool *ok = nullptr)
    {
        QByteArray data;
        const bool done = m_zip.read(name, data);
        if (ok)
            *ok = done;
        return data;
    }

private:
    QString m_path;
    ZipReader m_zip;
};

// Resolves a relationship target against the folder of the part that owns it.
QString resolveTarget(const QString &ownerDir, const QString &target)
{
    QString t = target;
    if (t.startsWith(u'/'))
        return t.mid(1);
    QStringList parts = ownerDir.isEmpty() ? QStringList() : ownerDir.split(u'/');
    for (const QString &p : t.split(u'/')) {
        if (p == QStringLiteral(".."))
            !parts.isEmpty() ? parts.removeLast() : void();
        else if (p != QStringLiteral("."))
            parts << p;
    }
    return parts.join(u'/');
}

QString dirOf(const QString &part)
{
    const int slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

QString relsOf(const QString &part)
{
    const int slash = part.lastIndexOf(u'/');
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
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
            const auto a = r.attributes();
            out.insert(a.value(QLatin1String("Id")).toString(),
                       {a.value(QLatin1String("Type")).toString(), a.value(QLatin1String("Target")).toString()});
        }
    }
    return out;
}

// Text of a string item: plain or rich runs, without phonetic hints.
QString readStringItem(QXmlStreamReader &r)
{
    const QString endName = r.name().toString();
    QString text;
    int phonetic = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (r.name() == QLatin1String("t") && phonetic == 0)
                text += r.readElementText();
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("rPh"))
                --phonetic;
            else if (r.name() == endName)
                break;
        }
    }
    return text;
}

QStringList readSharedStrings(const QByteArray &xml)
{
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si"))
            out << readStringItem(r);
    }
    return out;
}

bool isDateFormatCode(QString code)
{
    // Quoted text, escaped characters and colour or condition brackets say nothing.
    code.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));
    code.remove(QRegularExpression(QStringLiteral("\\\\.")));
    code.remove(QRegularExpression(QStringLiteral("\\[(?![hms]+\\])[^\\]]*\\]"), QRegularExpression::CaseInsensitiveOption));
    code = code.section(u';', 0, 0).toLower();
    if (code.contains(QLatin1String("general")))
        return false;
    return code.contains(QRegularExpression(QStringLiteral("[dmyhs]")));
}

// Which cell styles show a date: the built-in date formats and custom codes
// that hold date or time parts.
std::vector<bool> readDateStyles(const QByteArray &xml)
{
    QSet<int> dateFormats;
    for (int id : {14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47})
        dateFormats.insert(id);
    std::vector<bool> styles;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto a = r.attributes();
            if (r.name() == QLatin1String("numFmt")) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                if (isDateFormatCode(a.value(QLatin1String("formatCode")).toString()))
                    dateFormats.insert(id);
                else
                    dateFormats.remove(id);
            } else if (r.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && r.name() == QLatin1String("xf")) {
                styles.push_back(dateFormats.contains(a.value(QLatin1String("numFmtId")).toInt()));
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return styles;
}

// The largest sheet the spreadsheet program makes; a damaged file may name
// any cell, and the used range is built as a rectangle.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// "BC12" -> row 12, column 55; false when it is not a cell reference.
bool parseCellRef(QStringView ref, int &row, int &column)
{
    int i = 0;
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

struct SheetContext {
    const QStringList &shared;
    const std::vector<bool> &dateStyles;
    bool base1904;
};

QString cellText(const QString &type, const QString &value, const QString &inlineText, int style,
                 const SheetContext &ctx)
{
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int i = value.trimmed().toInt(&ok);
        return ok && i >= 0 && i < ctx.shared.size() ? ctx.shared[i] : QString();
    }
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return value;
    if (type == QLatin1String("b"))
        return value.trimmed() == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
    if (type == QLatin1String("d")) {
        const QDateTime dt = QDateTime::fromString(value, Qt::ISODate);
        if (!dt.isValid())
            return value;
        const QString d = dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.time() == QTime(0, 0) ? d : d + u' ' + dt.time().toString(QStringLiteral("hh:mm:ss"));
    }
    if (value.isEmpty())
        return {};
    bool ok = false;
    const double d = value.trimmed().toDouble(&ok);
    if (!ok)
        return value;
    if (style >= 0 && static_cast<size_t>(style) < ctx.dateStyles.size() && ctx.dateStyles[static_cast<size_t>(style)])
        return serialDateText(d, ctx.base1904);
    return numberText(d);
}

bool readSheet(const QByteArray &xml, const SheetContext &ctx, RangeBuilder &range, QString *error)
{
    QXmlStreamReader r(xml);
    int row = 0, column = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("row")) {
            const int given = r.attributes().value(QLatin1String("r")).toInt();
            row = given > 0 && given <= kMaxRows ? given : row + 1;
            column = 0;
        } else if (r.name() == QLatin1String("c")) {
            const auto a = r.attributes();
            int cr = 0, cc = 0;
            if (parseCellRef(a.value(QLatin1String("r")), cr, cc)) {
                row = cr;
                column = cc;
            } else {
                ++column;
            }
            const QString type = a.value(QLatin1String("t")).toString();
            const int style = a.hasAttribute(QLatin1String("s")) ? a.value(QLatin1String("s")).toInt() : -1;
            QString value, inlineText;
            while (!r.atEnd()) {
                r.readNext();
                if (r.isEndElement() && r.name() == QLatin1String("c"))
                    break;
                if (!r.isStartElement())
                    continue;
                if (r.name() == QLatin1String("v"))
                    value = r.readElementText();
                else if (r.name() == QLatin1String("is"))
                    inlineText = readStringItem(r);
            }
            if (row > 0 && row <= kMaxRows && column > 0 && column <= kMaxColumns)
                range.add(row, column, cellText(type, value, inlineText, style, ctx));
        }
    }
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("Çalışma sayfası okunamadı: %1").arg(r.errorString());
        return false;
    }
    return true;
}

bool readXlsx(const QString &path, Workbook &out, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    Package pkg(path);
    if (!pkg.open())
        return fail(QStringLiteral("Dosya bir Excel çalışma kitabı olarak açılamadı."));

    QString workbookPart = QStringLiteral("xl/workbook.xml");
    for (const Relationship &rel : readRelationships(pkg.read(QStringLiteral("_rels/.rels"))))
        if (rel.type.endsWith(QLatin1String("/officeDocument")))
            workbookPart = resolveTarget(QString(), rel.target);
    bool ok = false;
    const QByteArray workbookXml = pkg.read(workbookPart, &ok);
    if (!ok)
        return fail(QStringLiteral("Dosyada çalışma kitabı bölümü yok."));

    const QHash<QString, Relationship> rels = readRelationships(pkg.read(relsOf(workbookPart)));
    QStringList worksheetParts;
    bool base1904 = false;
    QXmlStreamReader r(workbookXml);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("workbookPr")) {
            const auto v = r.attributes().value(QLatin1String("date1904"));
            base1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (r.name() == QLatin1String("sheet")) {
            QString id;
            for (const auto &attr : r.attributes())
                if (attr.name() == QLatin1String("id"))
                    id = attr.value().toString();
            const Relationship rel = rels.value(id);
            if (rel.type.endsWith(QLatin1String("/worksheet")))
                worksheetParts << resolveTarget(dirOf(workbookPart), rel.target);
        }
    }
    if (r.hasError())
        return fail(QStringLiteral("Çalışma kitabı bölümü bozuk: %1").arg(r.errorString()));

    out.worksheetCount = static_cast<int>(worksheetParts.size());
    out.firstSheet = UsedRange();
    if (worksheetParts.isEmpty())
        return true;

    QStringList shared;
    std::vector<bool> dateStyles;
    for (const Relationship &rel : rels) {
        const QString part = resolveTarget(dirOf(workbookPart), rel.target);
        if (rel.type.endsWith(QLatin1String("/sharedStrings")))
            shared = readSharedStrings(pkg.read(part));
        else if (rel.type.endsWith(QLatin1String("/styles")))
            dateStyles = readDateStyles(pkg.read(part));
    }
    const QByteArray sheetXml = pkg.read(worksheetParts.first(), &ok);
    if (!ok)
        return fail(QStringLiteral("Birinci çalışma sayfası dosyada yok ya da bozuk."));
    RangeBuilder range;
    if (!readSheet(sheetXml, {shared, dateStyles, base1904}, range, error))
        return false;
    out.firstSheet = range.build();
    return true;
}

// ---------------------------------------------------------------- .xls

QString freexlError(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("Dosya bulunamadı.");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("Bellek yetersiz.");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("Dosyada çalışma kitabı bulunamadı.");
    case FREEXL_CRAFTED_FILE: return QStringLiteral("Dosya ağır biçimde bozuk.");
    default: return QStringLiteral("Dosya bozuk ya da okunamıyor (hata %1).").arg(code);
    }
}

QString xlsCellText(const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_INT: return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return numberText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE:
        return QDate::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate)
            .toString(QStringLiteral("dd.MM.yyyy"));
    case FREEXL_CELL_DATETIME: {
        const QDateTime dt = QDateTime::fromString(QString::fromLatin1(v.value.text_value),
                                                   QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        const QString d = dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.time() == QTime(0, 0) ? d : d + u' ' + dt.time().toString(QStringLiteral("hh:mm:ss"));
    }
    case FREEXL_CELL_TIME: return QString::fromLatin1(v.value.text_value);
    default: return {};
    }
}

// freexl leaves formula cells empty; their last computed values stand in the
// FORMULA records (and a following STRING record for texts) of the sheet.
void addXlsFormulaValues(const QString &path, RangeBuilder &range)
{
    const QByteArray s = readCompoundStream(path, QStringLiteral("Workbook"));
    auto u16 = [&](qsizetype at) { return at + 2 <= s.size() ? qFromLittleEndian<quint16>(s.constData() + at) : 0; };
    auto u32 = [&](qsizetype at) { return at + 4 <= s.size() ? qFromLittleEndian<quint32>(s.constData() + at) : 0u; };
    if (s.size() < 8 || u16(0) != 0x0809 || u16(4) != 0x0600)
        return; // BIFF8 only
    qsizetype sheetAt = -1;
    for (qsizetype at = 0; at + 4 <= s.size();) {
        const quint16 type = u16(at), size = u16(at + 2);
        if (at + 4 + size > s.size())
            return;
        if (type == 0x0085 && size >= 6 && static_cast<quint8>(s[at + 9]) == 0) {
            sheetAt = u32(at + 4);
            break;
        }
        if (type == 0x000A && at > 0)
            break;
        at += 4 + size;
    }
    if (sheetAt <= 0)
        return;
    int pendingRow = -1, pendingColumn = -1; // a formula whose text follows
    for (qsizetype at = sheetAt; at + 4 <= s.size();) {
        const quint16 type = u16(at), size = u16(at + 2);
        const qsizetype body = at + 4;
        if (body + size > s.size() || (type == 0x000A && at > sheetAt))
            break;
        if (type == 0x0006 && size >= 20) {
            const int row = u16(body) + 1, column = u16(body + 2) + 1;
            pendingRow = -1;
            if (u16(body + 12) != 0xFFFF) {
                range.addIfEmpty(row, column, numberText(qFromLittleEndian<double>(s.constData() + body + 6)));
            } else {
                switch (static_cast<quint8>(s[body + 6])) {
                case 0: pendingRow = row; pendingColumn = column; break;
                case 1: range.addIfEmpty(row, column, s[body + 8] ? QStringLiteral("True") : QStringLiteral("False")); break;
                case 2: {
                    static const QHash<int, QString> errors = {
                        {0x00, QStringLiteral("#NULL!")}, {0x07, QStringLiteral("#DIV/0!")},
                        {0x0F, QStringLiteral("#VALUE!")}, {0x17, QStringLiteral("#REF!")},
                        {0x1D, QStringLiteral("#NAME?")}, {0x24, QStringLiteral("#NUM!")},
                        {0x2A, QStringLiteral("#N/A")}};
                    range.addIfEmpty(row, column, errors.value(static_cast<quint8>(s[body + 8])));
                    break;
                }
                default: break;
                }
            }
        } else if (type == 0x0207 && pendingRow > 0 && size >= 3) {
            const int count = u16(body);
            const bool wide = s[body + 2] & 1;
            QString text;
            for (int i = 0; i < count && body + 3 + (i + 1) * (wide ? 2 : 1) <= body + size; ++i)
                text += wide ? QChar(u16(body + 3 + 2 * i)) : QChar(static_cast<quint8>(s[body + 3 + i]));
            range.addIfEmpty(pendingRow, pendingColumn, text);
            pendingRow = -1;
        }
        at = body + size;
    }
}

bool readXls(const QString &path, Workbook &out, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const void *handle = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &handle);
    std::unique_ptr<const void, int (*)(const void *)> guard(handle, freexl_close);
    if (rc != FREEXL_OK)
        return fail(freexlError(rc));
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return fail(QStringLiteral("Dosya parolayla korunuyor."));
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return fail(freexlError(-1));
    out.worksheetCount = static_cast<int>(sheets);
    out.firstSheet = UsedRange();
    if (sheets == 0)
        return true;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK)
        return fail(QStringLiteral("Birinci çalışma sayfası seçilemedi."));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return fail(QStringLiteral("Birinci çalışma sayfasının boyutları okunamadı."));
    RangeBuilder range;
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short col = 0; col < columns; ++col) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, row, col, &v) == FREEXL_OK)
                range.add(static_cast<int>(row) + 1, col + 1, xlsCellText(v));
        }
    }
    addXlsFormulaValues(path, range);
    out.firstSheet = range.build();
    return true;
}

} // namespace

bool readWorkbook(const QString &path, Workbook &out, QString *error)
{
    out = Workbook();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Dosya açılamadı: %1").arg(f.errorString());
        return false;
    }
    const QByteArray head = f.read(8);
    f.close();
    if (head.startsWith("PK\x03\x04"))
        return readXlsx(path, out, error);
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return readXls(path, out, error);
    if (error)
        *error = QStringLiteral("Dosya bir Excel çalışma kitabı (.xlsx, .xls) değil.");
    return false;
}

} // namespace spreadsheet
