#pragma once
// The stock movements of one day of the active company, with the day's
// entry and exit amounts.
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <cstdint>

namespace bulk {

enum class DayFilter { All, Entries, Exits };

struct DayRow {
    std::int32_t id = 0;
    Fixed giren = 0, cikan = 0, fiyat = 0, tutar = 0, kdv = 0, iskonto = 0;
    QString stokKodu, cinsi, islemYapilan, aciklama, evrakNo, islemCinsi, kblgKod;
    bool mrec = false;
    std::int32_t partner = 0;
};

// False on failure (reported through the failure path).
bool readDay(const QDate &date, DayFilter filter, QVector<DayRow> &rows);

struct DaySums {
    Fixed entries = 0, exits = 0;
    Fixed difference() const { return entries - exits; }
};
// The sums of TUTAR of the day's entries and exits, whatever the filter.
bool readDaySums(const QDate &date, DaySums &sums);

} // namespace bulk
