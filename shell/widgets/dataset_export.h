#pragma once
// Writers of a dataset's visible columns to files: delimited text (";"),
// HTML, XML, SQL inserts, XLSX and PDF. Each writes the whole file beside
// the target and puts it in place only when it is complete, so a failed
// export leaves no half file under the chosen name (and an old file stays).
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class SqlDataSet;

namespace dataexport {

enum class Format { Csv, Html, Xml, Sql, Xlsx, Pdf };
inline constexpr Format kFormats[] = {Format::Csv, Format::Html, Format::Xml,
                                      Format::Sql, Format::Xlsx, Format::Pdf};

QString formatCaption(Format f);
QString fileFilter(Format f);
QString extension(Format f); // without the dot

enum class Kind { Text, Integer, Number, Date };

struct Column {
    QString name;  // the field name (XML elements, SQL columns)
    QString title; // the grid title (headings)
    Kind kind = Kind::Text;
    int modelColumn = 0;
};

// The visible columns of an open dataset (result columns, then calculated
// fields), in the dataset's model order, read row by row from its model.
class Source
{
public:
    explicit Source(const SqlDataSet &dataSet);
    // Only the given rows of the dataset, in that order (a filtered list).
    Source(const SqlDataSet &dataSet, std::vector<int> rows);

    const std::vector<Column> &columns() const { return m_columns; }
    int rowCount() const;
    // The stored value: numbers as numbers, dates as QDate, null as invalid.
    QVariant value(int row, int column) const;
    // The text the grid shows (display masks, "dd.mm.yyyy" dates).
    QString display(int row, int column) const;

private:
    int sourceRow(int row) const { return m_useRows ? m_rows[size_t(row)] : row; }

    const SqlDataSet &m_ds;
    std::vector<Column> m_columns;
    std::vector<int> m_rows;
    bool m_useRows = false;
};

struct Options {
    QString title;     // HTML and PDF heading, XML attribute
    QString tableName; // SQL: the table the statements create and fill
};

// False and `error` (Turkish, for the user) when the file could not be written.
bool write(Format format, const Source &source, const QString &path, const Options &options, QString *error);

// One delimited-text field, quoted when it holds ";", a quote or a line break.
QString csvField(const QString &text);
// A text as an SQL literal with apostrophes doubled.
QString sqlText(const QString &text);

} // namespace dataexport
