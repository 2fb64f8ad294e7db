// The cells of an .xls workbook's first worksheet. The file is checked with
// our own bounded readers first (the compound file, then the records); freexl
// reads only a copy that we rebuilt from what passed, for the texts. Numbers,
// dates, booleans and the values of formulas come from our own walk, so one
// rule turns day numbers into dates for plain cells and formulas alike.
#include "platform/compound_file.h"
#include "platform/sheet_cells.h"
#include "platform/xls_records.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QtEndian>

#include <freexl.h>

namespace spreadsheet::detail {
namespace {

// An .xls holds at most 65,536 rows of 256 cells; no real one comes near.
constexpr qint64 kMaxFileSize = qint64(512) << 20;

QString damaged(const QString &why)
{
    return QStringLiteral("Dosya bozuk: %1.").arg(why);
}

// freexl takes a stream below 4 KiB from the mini stream, and reads that
// without checks; a sheet of its own, never selected, makes the copy larger.
void padForFreexl(QByteArray &stream, bool biff8)
{
    if (stream.size() > 4096)
        return;
    auto record = [&](quint16 type, const QByteArray &body) {
        char head[4];
        qToLittleEndian<quint16>(type, head);
        qToLittleEndian<quint16>(quint16(body.size()), head + 2);
        stream.append(head, 4).append(body);
    };
    QByteArray bof(biff8 ? 16 : 8, '\0');
    qToLittleEndian<quint16>(biff8 ? 0x0600 : 0x0500, bof.data());
    qToLittleEndian<quint16>(0x0010, bof.data() + 2);
    record(0x0809, bof);
    while (stream.size() <= 4096)
        record(0x0000, QByteArray(1000, '\0'));
    record(0x000A, {});
}

QString freexlText(const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_INT: return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return numberText(v.value.double_value);
    default: return {}; // dates come from our own walk
    }
}

class XlsCells : public CellSource
{
public:
    ~XlsCells() override
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    bool load(const QString &path, QString *error);
    int worksheetCount() const override { return m_records.worksheets; }
    bool restart(QString *) override
    {
        m_row = m_column = 0;
        m_own = 0;
        return true;
    }
    bool next(Cell &cell, QString *error, bool wantText) override;
    qint64 position() const override { return m_row; }
    qint64 length() const override { return m_rows; }

private:
    bool fail(const QString &why, QString *error)
    {
        if (error)
            *error = why;
        return false;
    }

    xls::Records m_records;
    QTemporaryFile m_copy;
    const void *m_handle = nullptr;
    int m_rows = 0, m_columns = 0;       // the grid walked: the sheet's cells
    unsigned m_freexlRows = 0;           // what freexl holds of it
    unsigned short m_freexlColumns = 0;
    int m_row = 0, m_column = 0;
    size_t m_own = 0;
};

bool XlsCells::load(const QString &path, QString *error)
{
    QByteArray stream;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Dosya açılamadı: %1").arg(f.errorString()), error);
        if (f.size() > kMaxFileSize)
            return fail(QStringLiteral("Dosya bir Excel 97-2003 çalışma kitabı için fazla büyük."), error);
        CompoundFile container;
        QString why;
        if (!container.load(f.readAll(), &why))
            return fail(damaged(why), error);
        const QString name = container.contains(QStringLiteral("Workbook")) ? QStringLiteral("Workbook")
                                                                            : QStringLiteral("Book");
        if (!container.contains(name))
            return fail(QStringLiteral("Dosyada çalışma kitabı bulunamadı."), error);
        if (!container.stream(name, stream, &why))
            return fail(damaged(why), error);
    }
    QString why;
    if (!xls::scanWorkbook(stream, m_records, &why))
        return fail(damaged(why), error);
    if (m_records.encrypted)
        return fail(QStringLiteral("Dosya parolayla korunuyor."), error);
    m_rows = m_records.rows;
    m_columns = m_records.columns;
    if (m_records.worksheets == 0)
        return true;

    padForFreexl(stream, m_records.biff8);
    m_copy.setFileTemplate(QDir::tempPath() + QStringLiteral("/depora-xls-XXXXXX"));
    if (!m_copy.open() || m_copy.write(writeCompoundFile(QStringLiteral("Workbook"), stream)) < 0 || !m_copy.flush())
        return fail(QStringLiteral("Geçici dosya yazılamadı: %1").arg(m_copy.errorString()), error);
    const int rc = freexl_open(QFile::encodeName(m_copy.fileName()).constData(), &m_handle);
    if (rc != FREEXL_OK || freexl_select_active_worksheet(m_handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(m_handle, &m_freexlRows, &m_freexlColumns) != FREEXL_OK) {
        if (m_handle)
            freexl_close(m_handle);
        m_handle = nullptr;
        return fail(QStringLiteral("Dosya bozuk ya da okunamıyor (freexl hata %1).").arg(rc), error);
    }
    return true;
}

bool XlsCells::next(Cell &cell, QString *, bool)
{
    const std::vector<xls::OwnCell> &own = m_records.cells;
    // The grid of the cells that exist, row by row; a cell we read ourselves
    // stands in for freexl's.
    for (; m_row < m_rows; ++m_row, m_column = 0) {
        for (; m_column < m_columns;) {
            const int row = m_row, column = m_column++;
            const quint32 position = quint32(row * xls::kMaxColumns + column);
            QString text;
            bool ours = false;
            while (m_own < own.size() && own[m_own].position <= position) {
                if (own[m_own].position == position) {
                    text = xls::cellText(m_records, own[m_own]);
                    ours = true;
                }
                ++m_own;
            }
            if (!ours && m_handle && unsigned(row) < m_freexlRows && column < m_freexlColumns) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(m_handle, unsigned(row), static_cast<unsigned short>(column), &v) ==
                    FREEXL_OK)
                    text = freexlText(v);
            }
            if (!text.isEmpty()) {
                cell.row = row + 1;
                cell.column = column + 1;
                cell.blank = text.trimmed().isEmpty();
                cell.text = std::move(text);
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::unique_ptr<CellSource> openXls(const QString &path, QString *error)
{
    auto cells = std::make_unique<XlsCells>();
    if (!cells->load(path, error))
        return nullptr;
    return cells;
}

} // namespace spreadsheet::detail
