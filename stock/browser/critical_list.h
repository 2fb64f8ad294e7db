#pragma once
// The statement lines of the critical-level list that its window rewrites:
// the criterion (line 5) and the order (line 6).
#include <QString>
#include <QStringList>

inline constexpr int kCriticalCriterionLine = 5;
inline constexpr int kCriticalOrderLine = 6;

// Sort fields of "Sıralama Alanı": "Mevcut Miktar", "Stok No", "Cinsi".
enum CriticalSortField { kSortRemaining = 0, kSortCode = 1, kSortName = 2 };

QString CriticalOrderLine(int sortField, bool descending, const QString &companyCode);
// Only the cards at or below their level, or (false) every card.
QString CriticalCriterionLine(bool criticalOnly, const QString &companyCode);
