/*
 * Defines the fixed set of movement reports, with their columns, widths, numeric flags and the
 * kind of totals each prints. It also holds the helpers that fill them: MovementReportCell turns
 * one row into a cell's text, and MovementReportSums accumulates rows through add() and then
 * builds total and average-price lines with summary(). Rows are read through a MovementValue,
 * looked up by field name, so the same code serves any row source. Call summary() after every row
 * has been added, since it only formats what has been summed.
 */
#include "stock/movements/movement_reports.h"

#include "db/data_tablolar.h"
#include "db/sql_routines.h"
#include "platform/numberformat.h"

#include <QDate>
#include <QVariant>

namespace {

// The same grouping mask as the grid's money columns. Every numeric cell and total here uses it,
// except the averages, whose mask the caller passes in.
const QString kMask = QStringLiteral("#,###0.###");

// Titles hold Turkish letters and so are read as UTF-8; field names are read as Latin-1.
MovementReportColumn col(const char *title, const char *field, double width, bool number = false)
{
    return {QString::fromUtf8(title), QString::fromLatin1(field), width, number};
}

// Reads a column through the row accessor and converts it to Fixed, so the sums are kept in fixed
// point.
Fixed fixedValue(const MovementValue &value, const char *column)
{
    return sqlrun::fixedOf(value(QString::fromLatin1(column)));
}

// Gives the position of a field among a report's columns, or -1. summary() uses it to place totals
// under their columns, so a report without that field simply gets no cell for it.
int indexOf(const MovementReport &report, const char *field)
{
    for (size_t i = 0; i < report.columns.size(); ++i)
        if (report.columns[i].field == QLatin1String(field))
            return static_cast<int>(i);
    return -1;
}

} // namespace

const std::vector<MovementReport> &MovementReports()
{
    using S = MovementReport::Sums;
    // Built once, on the first call, and kept for the rest of the program, so callers may hold the
    // reference; only reports whose Sums is not None print total lines.
    static const std::vector<MovementReport> reports{
        {QStringLiteral("Stok Listesi 1 (Standart)"), QStringLiteral("StokListesi1Standart1"),
         {col("Stok Kodu", "STOK_KODU", 15), col("G/Ç", "STOKGG", 4), col("Cinsi", "CINSI", 28),
          col("Haraket T.", "TARIHI", 11), col("Satıcı/Müşteri Kodu", "ISLEMYAPILAN", 20),
          col("Açıklama", "ACIKLAMA1", 20), col("Evrak No", "EVRAKNO", 10), col("Özel No", "OZELNO", 8)},
         false, S::None},
        {QStringLiteral("Stok Listesi 2 (Standart)"), QStringLiteral("StokListesi2Standart1"),
         {col("Stok Kodu", "STOK_KODU", 15), col("G/Ç", "STOKGG", 4), col("Cinsi", "CINSI", 30),
          col("Haraket T.", "TARIHI", 11), col("Satıcı/Müşteri Kodu", "ISLEMYAPILAN", 22),
          col("Açıklama", "ACIKLAMA1", 24)},
         false, S::None},
        {QStringLiteral("Stok Listesi 3 (Standart)"), QStringLiteral("StokListesi3Standart1"),
         {col("Stok Kodu", "STOK_KODU", 18), col("G/Ç", "STOKGG", 4), col("Cinsi", "CINSI", 50),
          col("Hareket Tarihi", "TARIHI", 14)},
         false, S::None},
        {QStringLiteral("Stok Listesi 1 (Giriş/Çıkış)"), QStringLiteral("StokListesi1GirisCikis1"),
         {col("Stok Kodu", "STOK_KODU", 16), col("G/Ç", "STOKGG", 4), col("Cinsi", "CINSI", 36),
          col("Hareket Tarihi", "TARIHI", 14), col("Giren Miktar", "GIREN", 13, true),
          col("Çıkan Miktar", "CIKAN", 13, true)},
         false, S::Quantities},
        {QStringLiteral("Stok Listesi 2 (Fiyat Listesi)"), QStringLiteral("StokListesi2FiyatListesi1"),
         {col("Stok Kodu", "STOK_KODU", 15), col("G/Ç", "STOKGG", 4), col("Cinsi", "CINSI", 30),
          col("Hareket Tarihi", "TARIHI", 13), col("Fiyat", "FIYAT", 13, true), col("Tutar", "TUTAR", 14, true),
          col("Miktar", "MIKTAR", 12, true)},
         false, S::PriceAndAmount},
        {QStringLiteral("Detaylı Rapor"), QStringLiteral("DetayliRapor1"),
         {col("Stok Kodu", "STOK_KODU", 15), col("G/Ç", "STOKGG", 4), col("Cinsi", "CINSI", 30),
          col("Haraket T.", "TARIHI", 11), col("Satıcı/Müşteri Kodu", "ISLEMYAPILAN", 22),
          col("Açıklama", "ACIKLAMA1", 24), col("Giren M.", "GIREN", 12, true), col("Çıkan M.", "CIKAN", 12, true),
          col("Fiyat", "FIYAT", 13, true), col("Tutar", "TUTAR", 15, true)},
         true, S::Detailed},
    };
    return reports;
}

QString MovementReportCell(const MovementReportColumn &column, const MovementValue &value)
{
    // The direction column is derived from GIREN and CIKAN rather than read, as in the grid.
    if (column.field == QLatin1String("STOKGG"))
        return MovementDirectionMark(value(QStringLiteral("GIREN")).toDouble(), value(QStringLiteral("CIKAN")).toDouble());
    // MIKTAR is not a read column but GIREN plus CIKAN, so 5 in and 0 out shows 5; it is handled
    // before the null check below.
    if (column.field == QLatin1String("MIKTAR"))
        return formatMask(kMask, fixedValue(value, "GIREN") + fixedValue(value, "CIKAN"));
    const QVariant v = value(column.field);
    // A null prints as an empty cell, never as a zero or a date.
    if (v.isNull())
        return {};
    if (column.number)
        return formatMask(kMask, sqlrun::fixedOf(v));
    if (column.field == QLatin1String("TARIHI"))
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

void MovementReportSums::add(const MovementValue &value)
{
    const Fixed giren = fixedValue(value, "GIREN");
    const Fixed cikan = fixedValue(value, "CIKAN");
    const Fixed fiyat = fixedValue(value, "FIYAT");
    m_giren += giren;
    m_cikan += cikan;
    m_fiyat += fiyat;
    m_tutar += fixedValue(value, "TUTAR");
    // A row with GIREN above zero counts as an entry, valued at FIYAT times GIREN; any other row
    // adds FIYAT times CIKAN to the exit value. Example: 3 in at 10 adds 30 to the entry value,
    // and 2 out at 5 adds 10 to the exit value.
    if (giren > 0)
        m_entryValue += fixedMul(fiyat, giren);
    else
        m_otherValue += fixedMul(fiyat, cikan);
}

Fixed MovementReportSums::averageEntryPrice() const
{
    // A quantity-weighted average: entries of 3 at 10 and 1 at 14 give (30 + 14) / 4 = 11.
    return fixedDiv(m_entryValue, m_giren);
}

Fixed MovementReportSums::averageExitPrice() const
{
    // Divides the exit value by the total CIKAN of all rows, the same way the entry average works.
    return fixedDiv(m_otherValue, m_cikan);
}

std::vector<QStringList> MovementReportSums::summary(const MovementReport &report, const QString &averageMask) const
{
    if (report.sums == MovementReport::Sums::None)
        return {};
    const int n = static_cast<int>(report.columns.size());
    // Starts with one empty cell per report column, so put and label fill only the columns they
    // find.
    QStringList totals;
    for (int i = 0; i < n; ++i)
        totals << QString();
    const auto put = [&](QStringList &row, const char *field, const QString &text) {
        const int i = indexOf(report, field);
        if (i >= 0)
            row[i] = text;
    };
    const auto label = [&](QStringList &row, const char *beforeField, const QString &text) {
        const int i = indexOf(report, beforeField);
        // The label goes in the column left of the field, and a field in the first column gets no
        // label. In Stok Listesi 1 (Giriş/Çıkış), GIREN is column 4, so "Toplam :" lands in the
        // date column 3.
        if (i > 0)
            row[i - 1] = text;
    };
    switch (report.sums) {
    case MovementReport::Sums::Quantities:
        label(totals, "GIREN", QStringLiteral("Toplam :"));
        put(totals, "GIREN", formatMask(kMask, m_giren));
        put(totals, "CIKAN", formatMask(kMask, m_cikan));
        return {totals};
    case MovementReport::Sums::PriceAndAmount:
        label(totals, "FIYAT", QStringLiteral("Toplam :"));
        // The FIYAT total is a plain sum of the row prices.
        put(totals, "FIYAT", formatMask(kMask, m_fiyat));
        put(totals, "TUTAR", formatMask(kMask, m_tutar));
        return {totals};
    case MovementReport::Sums::Detailed: {
        label(totals, "GIREN", QStringLiteral("Toplam :"));
        put(totals, "GIREN", formatMask(kMask, m_giren));
        put(totals, "CIKAN", formatMask(kMask, m_cikan));
        put(totals, "FIYAT", formatMask(kMask, m_fiyat));
        put(totals, "TUTAR", formatMask(kMask, m_tutar));
        // entry and exit both start as copies of an all-empty row the size of the totals row.
        QStringList entry = QStringList(totals.size(), QString()), exit = entry;
        put(entry, "CINSI", QStringLiteral("Ortalama Giriş Fiyatı :"));
        // The averages use the caller's averageMask rather than kMask.
        put(entry, "ISLEMYAPILAN", formatMask(averageMask, averageEntryPrice()));
        put(exit, "CINSI", QStringLiteral("Ortalama Çıkış Fiyatı :"));
        put(exit, "ISLEMYAPILAN", formatMask(averageMask, averageExitPrice()));
        // Detailed reports get three lines: the totals, then the average entry price and the
        // average exit price.
        return {totals, entry, exit};
    }
    case MovementReport::Sums::None: break;
    }
    return {};
}
