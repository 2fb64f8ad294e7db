// The cells of an .xls workbook's first worksheet. The file is checked with
// our own bounded readers first (the compound file, then the records); freexl
// reads only a copy that we rebuilt from what passed, for the texts. Numbers,
// dates, booleans and the values of formulas come from our own walk, so one
// rule turns day numbers into dates for plain cells and formulas alike, and
// the work follows the cells that exist, not the size a sheet declares.
#include "platform/compound_file.h"
#include "platform/files.h"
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

QString damaged(QString why)
{
    if (why.endsWith(u'.'))
        why.chop(1);
    if (!why.isEmpty())
        why[0] = why[0].toLower();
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
    default: return {}; // numbers and dates come from our own walk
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
        m_next = 0;
        return true;
    }
    bool next(Cell &cell, QString *error, bool wantText) override;
    qint64 position() const override { return qint64(m_next); }
    qint64 length() const override { return qint64(m_records.cells.size()); }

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
    size_t m_next = 0;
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
    if (m_records.worksheets == 0)
        return true;

    padForFreexl(stream, m_records.biff8);
    m_copy.setFileTemplate(tempTemplate(TempKind::WorkbookCopy));
    if (!m_copy.open() || m_copy.write(writeCompoundFile(QStringLiteral("Workbook"), stream)) < 0 || !m_copy.flush())
        return fail(QStringLiteral("Geçici dosya yazılamadı: %1").arg(m_copy.errorString()), error);
    const int rc = freexl_open(QFile::encodeName(m_copy.fileName()).constData(), &m_handle);
    if (rc != FREEXL_OK || freexl_select_active_worksheet(m_handle, 0) != FREEXL_OK) {
        if (m_handle)
            freexl_close(m_handle);
        m_handle = nullptr;
        return fail(QStringLiteral("Dosya bozuk ya da okunamıyor (freexl hata %1).").arg(rc), error);
    }
    return true;
}

bool XlsCells::next(Cell &cell, QString *, bool)
{
    // The cells that hold a value, in sheet order; texts from freexl's copy.
    const std::vector<xls::OwnCell> &cells = m_records.cells;
    while (m_next < cells.size()) {
        const xls::OwnCell &c = cells[m_next++];
        QString text;
        if (c.kind != xls::Kind::FreexlText) {
            text = xls::cellText(m_records, c);
        } else if (m_handle) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(m_handle, unsigned(xls::packedRow(c)),
                                      static_cast<unsigned short>(xls::packedColumn(c)), &v) == FREEXL_OK)
                text = freexlText(v);
        }
        if (text.isEmpty())
            continue;
        cell.row = int(c.position / xls::kMaxColumns) + 1;
        cell.column = int(c.position % xls::kMaxColumns) + 1;
        cell.blank = text.trimmed().isEmpty();
        cell.text = std::move(text);
        return true;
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
