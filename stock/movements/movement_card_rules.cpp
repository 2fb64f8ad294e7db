/*
 * Pure rules behind the movement card: direction from the quantities, default VAT and discount by
 * direction and setting, totals via computeTotals, one quantity side kept, and caption text,
 * sharing no state.
 */
#include "stock/movements/movement_card_rules.h"

#include "stock/movements/movement_writer.h"

namespace movement {

Direction directionOf(Fixed giren, Fixed cikan)
{
    // Entry wins when both quantities are set, so giren 5 with cikan 3 gives Entry; neither set
    // gives Both.
    if (giren != 0)
        return Entry;
    return cikan != 0 ? Exit : Both;
}

Fixed defaultVat(Direction tag, int kdvdrm, Fixed cardVat)
{
    // Only kdvdrm 3 applies the card VAT to a Both movement.
    const bool use = kdvdrm == 3 || (kdvdrm == 2 && tag == Entry) || (kdvdrm == 1 && tag == Exit);
    return use ? cardVat : 0;
}

Fixed defaultDiscount(Direction tag, int iskdrm, Fixed cardDiscount)
{
    const bool use = (iskdrm == 2 && tag == Entry) || (iskdrm == 1 && tag == Exit);
    return use ? cardDiscount : 0;
}

void calcTotals(Amounts &a)
{
    // A zero price leaves the previous totals untouched.
    if (a.fiyat == 0)
        return;
    const Totals t = computeTotals(a.giren + a.cikan, a.fiyat, a.iskonto, a.kdv);
    a.iskTut = t.discount;
    a.kdvTut = t.vat;
    a.tutar = t.gross;
}

void leaveEntryQuantity(Amounts &a, Direction tag)
{
    // A nonzero entry then clears the exit, so one side stays.
    if (tag == Exit)
        a.giren = 0;
    if (a.giren != 0)
        a.cikan = 0;
}

void leaveExitQuantity(Amounts &a, Direction tag)
{
    if (tag == Entry)
        a.cikan = 0;
    if (a.cikan != 0)
        a.giren = 0;
}

QString directionPrefix(Direction tag)
{
    switch (tag) {
    case Entry: return QStringLiteral("[Giriş] ");
    case Exit: return QStringLiteral("[Çıkış] ");
    default: return {};
    }
}

QString storedCaption(const QString &stokKodu)
{
    return QStringLiteral("Stok Hareket Kartı [ ") + stokKodu + QStringLiteral(" ]");
}

} // namespace movement
