#pragma once
// The movement card's rules without its window: the direction of a
// movement, the card's VAT and discount defaults, the price of a level, the
// totals as the card computes them and the entry/exit exclusivity.
#include "db/global_class.h"

#include <QString>

namespace movement {

// The direction Tag of a window: 1 entries, 2 exits, 0 both.
enum Direction { Both = 0, Entry = 1, Exit = 2 };

// The direction that follows a movement's quantities.
Direction directionOf(Fixed giren, Fixed cikan);

// The use of a card's rates, as the general settings choose it:
// discount 0 none, 1 exits, 2 entries; VAT 0 none, 1 exits, 2 entries,
// 3 both.
Fixed defaultVat(Direction tag, int kdvdrm, Fixed cardVat);
Fixed defaultDiscount(Direction tag, int iskdrm, Fixed cardDiscount);

// The amount fields of the card.
struct Amounts {
    Fixed giren = 0, cikan = 0, fiyat = 0, iskonto = 0, iskTut = 0, kdv = 0, kdvTut = 0, tutar = 0;
    bool operator==(const Amounts &) const = default;
};
// Discount, VAT and gross amounts from quantity and price; a price of 0
// leaves them as they are (typed by hand).
void calcTotals(Amounts &a);
// Leaving the entry quantity: an exit window allows none; an entry clears
// the exit. Leaving the exit quantity: the other way round.
void leaveEntryQuantity(Amounts &a, Direction tag);
void leaveExitQuantity(Amounts &a, Direction tag);

// "[Giriş] ", "[Çıkış] " or nothing before a caption.
QString directionPrefix(Direction tag);
QString storedCaption(const QString &stokKodu);

} // namespace movement
