/*
 * Exports an open SqlDataSet to files. Source picks the dataset's visible columns and gives each a
 * Kind from its SQL type, from its name, or, for untyped text columns, from the values found. It
 * reads cells either as stored values or as the grid's display text, over all rows or a given list
 * of them. write() refuses protected paths and then dispatches by Format. CSV, HTML, XML and SQL
 * are produced through QSaveFile; XLSX and PDF are written by libxlsxwriter and QPdfWriter into a
 * temporary file beside the target, which is renamed over it only after the library reports
 * success. Failures come back as Turkish text for the user through the error pointer.
 */
#include "shell/widgets/dataset_export.h"

#include "shell/widgets/band_report.h"

#include "db/db_schema.h"
#include "db/sql_dataset.h"
#include "db/sql_dialect.h"
#include "platform/files.h"
#include "platform/numberformat.h"
#include "platform/protected_files.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

namespace dataexport {

// Captions for the save dialog's filter list. The switch names every Format; the empty return is
// reached only for a value outside the enum.
QString formatCaption(Format f)
{
    switch (f) {
    case Format::Csv: return QStringLiteral("Metin (CSV, \";\" ile ayrılmış)");
    case Format::Html: return QStringLiteral("HTML");
    case Format::Xml: return QStringLiteral("XML");
    case Format::Sql: return QStringLiteral("SQL (INSERT komutları)");
    case Format::Xlsx: return QStringLiteral("Excel (XLSX)");
    case Format::Pdf: return QStringLiteral("PDF");
    }
    return {};
}

QString extension(Format f)
{
    switch (f) {
    case Format::Csv: return QStringLiteral("csv");
    case Format::Html: return QStringLiteral("html");
    case Format::Xml: return QStringLiteral("xml");
    case Format::Sql: return QStringLiteral("sql");
    case Format::Xlsx: return QStringLiteral("xlsx");
    case Format::Pdf: return QStringLiteral("pdf");
    }
    return {};
}

// Qt's file-dialog filter form: for example, Format::Xml gives "XML (*.xml)".
QString fileFilter(Format f)
{
    return formatCaption(f) + QStringLiteral(" (*.") + extension(f) + u')';
}

// ------------------------------------------------------------------ source

namespace {

// Runtime value types counted as numbers when a column's values are probed. Bool is not among
// them, so a bool value marks an untyped column as non-numeric.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

// The declared type decides first. Only types that are neither numeric nor date fall back to
// IsDateColumn on the field's name.
Kind kindOfField(const QSqlField &f)
{
    switch (f.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return Kind::Number;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return Kind::Integer;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return Kind::Date;
    default: return IsDateColumn(f.name()) ? Kind::Date : Kind::Text;
    }
}

} // namespace

// Delegates first, so the kind probe in the other constructor runs with m_useRows still false. It
// therefore reads every model row, not only the given ones.
Source::Source(const SqlDataSet &dataSet, std::vector<int> rows) : Source(dataSet)
{
    m_rows = std::move(rows);
    m_useRows = true;
}

Source::Source(const SqlDataSet &dataSet) : m_ds(dataSet)
{
    const QAbstractItemModel *model = m_ds.model();
    const QSqlRecord record = m_ds.columns();
    const int sourceColumns = record.count();
    // Model columns past the query record's count are calculated fields, in the order
    // calculatedFields() returns them.
    for (int c = 0; c < model->columnCount(); ++c) {
        // modelColumn keeps the model position, so value() and display() can map an export column
        // index back once hidden columns are skipped.
        Column col;
        col.modelColumn = c;
        col.title = model->headerData(c, Qt::Horizontal).toString();
        if (c < sourceColumns) {
            if (!m_ds.isColumnVisible(c))
                continue;
            col.name = m_ds.fieldName(c);
            QSqlField field = record.field(c);
            // The field is renamed to the dataset's field name before kindOfField, so the
            // name-based date check sees that name.
            field.setName(col.name);
            col.kind = kindOfField(field);
        } else {
            const auto calc = m_ds.calculatedFields();
            // The calculated index is the model column minus the query columns: with 5 query
            // columns, model column 6 is calculated field 1. Calculated fields keep Kind::Text.
            const auto *f = calc[size_t(c - sourceColumns)];
            if (!f->visible)
                continue;
            col.name = f->name;
        }
        m_columns.push_back(col);
    }
    // Expressions (sums) carry no declared type on SQLite: their values tell.
    const int rows = rowCount();
    for (Column &col : m_columns) {
        // Only query columns still typed Text are probed; calculated columns are never
        // reclassified.
        if (col.kind != Kind::Text || col.modelColumn >= sourceColumns)
            continue;
        bool numeric = false, other = false;
        // Stops at the first non-number. Nulls are skipped, so an all-null column stays Text.
        for (int r = 0; r < rows && !other; ++r) {
            // The pointer difference is col's index in m_columns, the column argument value()
            // expects. Kind is still Text here, so no date conversion applies.
            const QVariant v = value(r, int(&col - m_columns.data()));
            if (v.isNull())
                continue;
            (isNumber(v) ? numeric : other) = true;
        }
        // For example, 2.5, null and 7 make the column Number, while 2.5 and "x" keep it Text.
        if (numeric && !other)
            col.kind = Kind::Number;
    }
}

// A closed dataset yields no rows, so every writer produces only headings or definitions.
int Source::rowCount() const
{
    if (!m_ds.isOpen())
        return 0;
    return m_useRows ? int(m_rows.size()) : m_ds.model()->rowCount();
}

QVariant Source::value(int row, int column) const
{
    const Column &c = m_columns[size_t(column)];
    const QAbstractItemModel *model = m_ds.model();
    // EditRole gives the stored value rather than the masked display text.
    QVariant v = model->data(model->index(sourceRow(row), c.modelColumn), Qt::EditRole);
    // Null becomes an invalid QVariant, which every writer turns into an empty cell or NULL.
    if (v.isNull() || !v.isValid())
        return {};
    // Date columns yield a QDate. A value that does not convert to a valid date becomes empty as
    // well.
    if (c.kind == Kind::Date) {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    return v;
}

QString Source::display(int row, int column) const
{
    const Column &c = m_columns[size_t(column)];
    const QAbstractItemModel *model = m_ds.model();
    const QModelIndex index = model->index(sourceRow(row), c.modelColumn);
    // A check-box cell exports as 1 or 0 regardless of its display text. Without a check state the
    // variant is invalid and the display text is used.
    const QVariant check = model->data(index, Qt::CheckStateRole);
    if (check.isValid())
        return check.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    const QVariant shown = model->data(index, Qt::DisplayRole);
    // A number without a display mask in the program's form ("2,5"), not the
    // C locale's ("2.5").
    if (shown.typeId() == QMetaType::Double || shown.typeId() == QMetaType::Float)
        return formatGeneral(shown.toDouble(), u',');
    return shown.toString();
}

// ------------------------------------------------------------------ texts

QString csvField(const QString &text)
{
    // A field without separator, quote or line break stays bare. Otherwise quotes are doubled and
    // the field is wrapped: a;b"c becomes "a;b""c".
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// For example, it's becomes 'it''s'.
QString sqlText(const QString &text)
{
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

namespace {

// Doubles go through formatGeneral with the given decimal mark, and integer types print as whole
// numbers. Anything else, such as numeric text from SQLite, is parsed and formatted when it
// converts and is otherwise returned as text.
QString numberText(const QVariant &v, QChar decimal)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return formatGeneral(v.toDouble(), decimal);
    if (isNumber(v))
        return QString::number(v.toLongLong());
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? formatGeneral(d, decimal) : v.toString();
}

// A cell as plain text for CSV: numbers with a decimal comma and no
// thousands separator, dates "dd.mm.yyyy".
QString plainText(const Source &s, int row, int col)
{
    const QVariant v = s.value(row, col);
    if (!v.isValid())
        return {};
    // Numbers and dates are built from the stored value, so CSV numbers carry no display mask or
    // thousands separator; text columns use the display text.
    switch (s.columns()[size_t(col)].kind) {
    case Kind::Number:
    case Kind::Integer: return numberText(v, u',');
    case Kind::Date: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case Kind::Text: break;
    }
    return s.display(row, col);
}

// A name that is not an identifier is mapped character by character: ASCII letters and digits
// stay, everything else becomes an underscore. An empty or digit-led result gets a leading C, so
// "2. Fiyat" gives "C2__Fiyat".
QString sqlName(const QString &name)
{
    if (isSqlIdentifier(name))
        return name;
    QString out;
    for (const QChar c : name)
        out += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QChar(u'_');
    if (out.isEmpty() || out.front().isDigit())
        out.prepend(u'C');
    return out;
}

QString tempError(const QString &path)
{
    return QStringLiteral("Dosya yazılamadı: ") + QDir::toNativeSeparators(path);
}

// Text formats: the whole file goes through QSaveFile.
template <class Fill>
bool writeText(const QString &path, QString *error, Fill fill)
{
    // QSaveFile writes to its own temporary file and replaces path only on commit, so an old file
    // stays if anything fails.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        *error = tempError(path) + QStringLiteral("\r\n") + f.errorString();
        return false;
    }
    fill(f);
    // Write failures inside fill are seen only here, through error(). commit() then puts the file
    // in place.
    if (f.error() != QFileDevice::NoError || !f.commit()) {
        *error = tempError(path) + QStringLiteral("\r\n") + f.errorString();
        return false;
    }
    return true;
}

// One heading line of titles, then one line per row, each joined with semicolons and ended with
// CRLF.
bool writeCsv(const Source &s, const QString &path, QString *error)
{
    return writeText(path, error, [&](QSaveFile &f) {
        const int cols = int(s.columns().size());
        QString line;
        // A byte order mark, so that spreadsheet programs read UTF-8.
        f.write("\xEF\xBB\xBF");
        for (int c = 0; c < cols; ++c)
            line += (c ? QStringLiteral(";") : QString()) + csvField(s.columns()[size_t(c)].title);
        // The content goes out line by line as UTF-8, so memory holds one line at a time.
        f.write((line + QStringLiteral("\r\n")).toUtf8());
        for (int r = 0; r < s.rowCount(); ++r) {
            line.clear();
            for (int c = 0; c < cols; ++c)
                line += (c ? QStringLiteral(";") : QString()) + csvField(plainText(s, r, c));
            f.write((line + QStringLiteral("\r\n")).toUtf8());
        }
    });
}

// The head and heading row go out in one write, then one UTF-8 write per row. Every text is
// HTML-escaped, and numeric columns get class n, which right-aligns them.
bool writeHtml(const Source &s, const QString &path, const Options &o, QString *error)
{
    return writeText(path, error, [&](QSaveFile &f) {
        const int cols = int(s.columns().size());
        QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
                      o.title.toHtmlEscaped() +
                      QStringLiteral("</title>\n<style>table{border-collapse:collapse}th,td{border:1px solid #999;"
                                     "padding:2px 6px}td.n{text-align:right}</style>\n</head>\n<body>\n");
        // An empty title still gives an empty title element but no heading.
        if (!o.title.isEmpty())
            out += QStringLiteral("<h3>") + o.title.toHtmlEscaped() + QStringLiteral("</h3>\n");
        out += QStringLiteral("<table>\n<tr>");
        for (const Column &c : s.columns())
            out += QStringLiteral("<th>") + c.title.toHtmlEscaped() + QStringLiteral("</th>");
        out += QStringLiteral("</tr>\n");
        f.write(out.toUtf8());
        for (int r = 0; r < s.rowCount(); ++r) {
            out = QStringLiteral("<tr>");
            for (int c = 0; c < cols; ++c) {
                const Kind k = s.columns()[size_t(c)].kind;
                out += (k == Kind::Number || k == Kind::Integer) ? QStringLiteral("<td class=\"n\">")
                                                                 : QStringLiteral("<td>");
                out += s.display(r, c).toHtmlEscaped() + QStringLiteral("</td>");
            }
            out += QStringLiteral("</tr>\n");
            f.write(out.toUtf8());
        }
        f.write("</table>\n</body>\n</html>\n");
    });
}

// Values of the type attribute in the XML field list.
QString kindName(Kind k)
{
    switch (k) {
    case Kind::Integer: return QStringLiteral("integer");
    case Kind::Number: return QStringLiteral("number");
    case Kind::Date: return QStringLiteral("date");
    case Kind::Text: break;
    }
    return QStringLiteral("text");
}

// The root DATA element carries the title, FIELDS describes each column, and ROWS holds one ROW
// per record. In each ROW, every element is named by the column's sqlName, so it matches the FIELD
// name given above.
bool writeXml(const Source &s, const QString &path, const Options &o, QString *error)
{
    return writeText(path, error, [&](QSaveFile &f) {
        QXmlStreamWriter x(&f);
        x.setAutoFormatting(true);
        x.writeStartDocument();
        x.writeStartElement(QStringLiteral("DATA"));
        x.writeAttribute(QStringLiteral("title"), o.title);
        x.writeStartElement(QStringLiteral("FIELDS"));
        for (const Column &c : s.columns()) {
            x.writeEmptyElement(QStringLiteral("FIELD"));
            x.writeAttribute(QStringLiteral("name"), sqlName(c.name));
            x.writeAttribute(QStringLiteral("title"), c.title);
            x.writeAttribute(QStringLiteral("type"), kindName(c.kind));
        }
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("ROWS"));
        const int cols = int(s.columns().size());
        for (int r = 0; r < s.rowCount(); ++r) {
            x.writeStartElement(QStringLiteral("ROW"));
            for (int c = 0; c < cols; ++c) {
                const Column &col = s.columns()[size_t(c)];
                const QVariant v = s.value(r, c);
                QString text;
                // An empty cell becomes an empty element. Numbers use a point and dates ISO
                // yyyy-MM-dd, independent of the program's display form.
                if (v.isValid()) {
                    if (col.kind == Kind::Number || col.kind == Kind::Integer)
                        text = numberText(v, u'.');
                    else if (col.kind == Kind::Date)
                        text = v.toDate().toString(Qt::ISODate);
                    else
                        text = s.display(r, c);
                }
                x.writeTextElement(sqlName(col.name), text);
            }
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndDocument();
    });
}

// A text column is sized by its longest display text over all rows, at least 1: a longest value of
// 12 characters gives VARCHAR(12). Each text column costs a full pass before any INSERT is
// written.
QString sqlType(const Source &s, int col)
{
    switch (s.columns()[size_t(col)].kind) {
    case Kind::Integer: return QStringLiteral("INTEGER");
    case Kind::Number: return QStringLiteral("DOUBLE PRECISION");
    case Kind::Date: return QStringLiteral("DATE");
    case Kind::Text: break;
    }
    qsizetype longest = 1;
    for (int r = 0; r < s.rowCount(); ++r)
        longest = std::max(longest, s.display(r, col).size());
    return QStringLiteral("VARCHAR(%1)").arg(longest);
}

bool writeSql(const Source &s, const QString &path, const Options &o, QString *error)
{
    // Without a table name it uses EXPORT; either way the name goes through sqlName.
    const QString table = sqlName(o.tableName.isEmpty() ? QStringLiteral("EXPORT") : o.tableName);
    return writeText(path, error, [&](QSaveFile &f) {
        const int cols = int(s.columns().size());
        QStringList defs, names;
        for (int c = 0; c < cols; ++c) {
            names << sqlName(s.columns()[size_t(c)].name);
            defs << names.last() + u' ' + sqlType(s, c);
        }
        f.write((QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + defs.join(QStringLiteral(", ")) +
                 QStringLiteral(");\n"))
                    .toUtf8());
        // The INSERT prefix with the column list is built once and reused for every row.
        const QString head =
            QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
            QStringLiteral(") VALUES (");
        for (int r = 0; r < s.rowCount(); ++r) {
            QStringList values;
            for (int c = 0; c < cols; ++c) {
                const QVariant v = s.value(r, c);
                // Empty cells become NULL, never an empty literal.
                if (!v.isValid()) {
                    values << QStringLiteral("NULL");
                    continue;
                }
                switch (s.columns()[size_t(c)].kind) {
                case Kind::Number:
                case Kind::Integer: values << numberText(v, u'.'); break;
                case Kind::Date: values << sqlText(v.toDate().toString(Qt::ISODate)); break;
                case Kind::Text: values << sqlText(s.display(r, c)); break;
                }
            }
            f.write((head + values.join(QStringLiteral(", ")) + QStringLiteral(");\n")).toUtf8());
        }
    });
}

// Binary formats are written by libraries that want a file name: a
// temporary file beside the target, renamed over it when complete.
class TempBeside
{
public:
    // The temporary file is created in the target's folder from tempTemplate's pattern. It is
    // opened only to create it and then closed, so the library can open it by name.
    explicit TempBeside(const QString &path) : m_file(tempTemplate(TempKind::Export, QFileInfo(path).absolutePath()))
    {
        m_ok = m_file.open();
        if (m_ok)
            m_file.close();
    }
    bool ok() const { return m_ok; }
    QString name() const { return m_file.fileName(); }
    // Puts the finished file in place (replacing an old one in one step).
    bool commit(const QString &path)
    {
        // A temporary file is private; the export gets the old file's
        // permissions or the usual ones.
        const QFileDevice::Permissions usual = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther;
        // Permissions are set on the temporary file before the rename, so the file appears under
        // its final name with them already set.
        QFile::setPermissions(name(), QFileInfo::exists(path) ? QFile::permissions(path) : usual);
        // On failure the temporary file keeps auto-remove and is deleted when this object is
        // destroyed.
        if (std::rename(QFile::encodeName(name()).constData(), QFile::encodeName(path).constData()) != 0)
            return false;
        // After the rename, the destructor must not try to remove the old temporary name.
        m_file.setAutoRemove(false);
        return true;
    }

private:
    QTemporaryFile m_file;
    bool m_ok = false;
};

bool writeXlsx(const Source &s, const QString &path, QString *error)
{
    // The temporary file is created before the workbook, so a folder that cannot be written fails
    // before any work.
    TempBeside temp(path);
    if (!temp.ok()) {
        *error = tempError(path);
        return false;
    }
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE; // rows go out in order, memory stays flat
    const QByteArray name = QFile::encodeName(temp.name());
    lxw_workbook *wb = workbook_new_opt(name.constData(), &options);
    if (!wb) {
        *error = tempError(path);
        return false;
    }
    // A null name gives the worksheet the library's default name.
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    const int cols = int(s.columns().size());
    // Row 0 holds bold titles. Width is the title length plus 4, kept between 10 and 40: a
    // 3-character title gives 10 and a 50-character one gives 40.
    for (int c = 0; c < cols; ++c) {
        worksheet_write_string(ws, 0, lxw_col_t(c), s.columns()[size_t(c)].title.toUtf8().constData(), bold);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::clamp(double(s.columns()[size_t(c)].title.size()) + 4, 10.0, 40.0),
                             nullptr);
    }
    // Data starts at row 1 and rows go out in ascending order, as constant_memory requires.
    for (int r = 0; r < s.rowCount(); ++r) {
        const auto row = lxw_row_t(r + 1);
        for (int c = 0; c < cols; ++c) {
            const QVariant v = s.value(r, c);
            // Empty cells are left unwritten rather than written as empty strings.
            if (!v.isValid())
                continue;
            const auto col = lxw_col_t(c);
            switch (s.columns()[size_t(c)].kind) {
            case Kind::Number:
            // Integers are written as doubles as well, since worksheet_write_number takes a
            // double.
            case Kind::Integer: worksheet_write_number(ws, row, col, v.toDouble(), nullptr); break;
            case Kind::Date: {
                const QDate d = v.toDate();
                // A date only: hour, minute and second are zero, and the date format shows it as
                // dd.mm.yyyy.
                lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, row, col, &dt, date);
                break;
            }
            case Kind::Text:
                // Cut to 32767 characters, the XLSX cell text limit, before the UTF-8 conversion.
                worksheet_write_string(ws, row, col, s.display(r, c).left(32767).toUtf8().constData(), nullptr);
                break;
            }
        }
    }
    // Closing writes the file and frees the workbook; the library's error code is turned into text
    // for the message.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        *error = tempError(path) + QStringLiteral("\r\n") + QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    if (!temp.commit(path)) {
        *error = tempError(path);
        return false;
    }
    return true;
}

bool writePdf(const Source &s, const QString &path, const Options &o, QString *error)
{
    BandReport report;
    report.title = o.title;
    const int cols = int(s.columns().size());
    // Each column's longest text, over every row: a wide price far down the
    // list must fit as well as the first screen's.
    QStringList widest(cols);
    for (int r = 0; r < s.rowCount(); ++r) {
        for (int c = 0; c < cols; ++c) {
            const QString text = s.display(r, c);
            if (text.size() > widest[c].size())
                widest[c] = text;
        }
    }
    for (int c = 0; c < cols; ++c) {
        const Column &col = s.columns()[size_t(c)];
        const bool right = col.kind == Kind::Number || col.kind == Kind::Integer;
        // Each column starts with width 1 and is aligned by kind, before sizeColumnsToContents
        // sizes the columns from the widest texts.
        report.columns.push_back({col.title, 1, right ? Qt::AlignRight : Qt::AlignLeft});
    }
    sizeColumnsToContents(report, widest);
    report.recordCount = s.rowCount();
    int next = 0;
    // The report pulls rows through these callbacks: rewind resets the counter, and next appends
    // one row's display texts, returning false past the end. Both capture locals by reference, so
    // the report is used only within this function.
    report.rewind = [&next] { next = 0; };
    report.next = [&](QStringList &cells) {
        if (next >= s.rowCount())
            return false;
        for (int c = 0; c < cols; ++c)
            cells << s.display(next, c);
        ++next;
        return true;
    };
    TempBeside temp(path);
    if (!temp.ok()) {
        *error = tempError(path);
        return false;
    }
    bool painted = false;
    {
        // The writer is scoped so that it is destroyed before the size check and the rename.
        QPdfWriter writer(temp.name());
        writer.setResolution(300);
        writer.setTitle(o.title);
        writer.setPageLayout(report.pageLayout());
        painted = paintBandReport(writer, report);
    }
    // An empty file counts as a failure even when painting reported success.
    if (!painted || QFileInfo(temp.name()).size() == 0 || !temp.commit(path)) {
        *error = tempError(path);
        return false;
    }
    return true;
}

} // namespace

bool write(Format format, const Source &source, const QString &path, const Options &options, QString *error)
{
    QString local;
    // A null error pointer is replaced by a local string, so the writers can always assign.
    QString *e = error ? error : &local;
    // The text formats' QSaveFile would follow a link, and every format
    // replaces the file: never a database or a file of the program's.
    if (protectedfiles::isProtected(path)) {
        *e = protectedfiles::refusalText(path).mid(2);
        return false;
    }
    // The trailing false covers a Format value outside the enum.
    switch (format) {
    case Format::Csv: return writeCsv(source, path, e);
    case Format::Html: return writeHtml(source, path, options, e);
    case Format::Xml: return writeXml(source, path, options, e);
    case Format::Sql: return writeSql(source, path, options, e);
    case Format::Xlsx: return writeXlsx(source, path, e);
    case Format::Pdf: return writePdf(source, path, options, e);
    }
    return false;
}

} // namespace dataexport
