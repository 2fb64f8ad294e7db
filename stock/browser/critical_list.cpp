/*
 * Builds the two replaceable lines of the critical-level list statement, each naming the company's
 * card table. A false criterion gives a blank line with no filter.
 */
#include "stock/browser/critical_list.h"

QString CriticalOrderLine(int sortField, bool descending, const QString &code)
{
    const QString suffix = descending ? QStringLiteral(" DESC") : QString();
    // Any field other than code or name sorts by KALAN, so index 0 and unknown values both give
    // "ORDER BY KALAN".
    switch (sortField) {
    case kSortCode: return QStringLiteral("ORDER BY anastokgirisi_") + code + QStringLiteral(".STOK_KODU") + suffix;
    case kSortName: return QStringLiteral("ORDER BY anastokgirisi_") + code + QStringLiteral(".CINSI") + suffix;
    default: return QStringLiteral("ORDER BY KALAN") + suffix;
    }
}

QString CriticalCriterionLine(bool criticalOnly, const QString &code)
{
    // The sums come per code from the joined sub-query "hsum".
    return criticalOnly ? QStringLiteral("WHERE       (hsum.KALAN <= anastokgirisi_") + code + QStringLiteral(".KRITIK)")
                        : QStringLiteral("   ");
}
