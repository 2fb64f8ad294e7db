#pragma once
// The stock movements of one day of the active company, with the day's
// entry and exit amounts.
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

class SqlDataSet;

namespace bulk {

enum class DayFilter { All, Entries, Exits };

struct DayRow {
    std::int32_t id = 0;
    Fixed giren = 0, cikan = 0, fiyat = 0, tutar = 0, kdv = 0, iskonto = 0;
    QString stokKodu, cinsi, islemYapilan, aciklama, evrakNo, islemCinsi, kblgKod;
    bool mrec = false;
    std::int32_t partner = 0;
};

// The columns of the day list, those the grid shows first, in its order.
inline constexpr int kDayGridColumns = 12;

// The lines of the day list's statement for a list read as its grid shows
// it (SqlDataSet::setWindowKey("GIZLI_NO")), the day bound at :TARIHI;
// empty when the active company's code is not valid (reported).
QStringList dayStatement(DayFilter filter);
// A row of the list opened by dayStatement.
DayRow dayRowOf(const SqlDataSet &list, int row);

struct DaySums {
    Fixed entries = 0, exits = 0;
    Fixed difference() const { return entries - exits; }
};
// The sums of TUTAR of the day's entries and exits, whatever the filter.
bool readDaySums(const QDate &date, DaySums &sums);

} // namespace bulk
