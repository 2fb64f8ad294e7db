/*
 * Collects a card's carry-over, movement totals, last movements and extremes into CardFigures
 * through the stock lookups. FormatCardSummary then turns them into the texts of the summary
 * pages. Balances are computed in fixed point before any formatting.
 */
#include "stock/cards/card_summary.h"

#include "db/stock_lookups.h"
#include "platform/numberformat.h"

CardFigures ReadCardFigures(const QString &stokKodu, Fixed carryQuantity, Fixed carryAmount)
{
    CardFigures f;
    f.carryQuantity = carryQuantity;
    f.carryAmount = carryAmount;
    // The same totals query runs once per direction: "GIREN" for entries and "CIKAN" for exits.
    GetStokHareketToplam(f.inQuantity, f.inAmount, f.inAverage, f.inCount, stokKodu, QStringLiteral("GIREN"));
    GetStokHareketToplam(f.outQuantity, f.outAmount, f.outAverage, f.outCount, stokKodu, QStringLiteral("CIKAN"));
    GetStokSonHareket(stokKodu, f.last);
    GetStokEnuEnP(stokKodu, f.extremes);
    return f;
}

Fixed BalanceQuantity(const CardFigures &f)
{
    // For example, a carry-over of 5 plus 10 in minus 3 out gives a balance of 12.
    return f.carryQuantity + f.inQuantity - f.outQuantity;
}

Fixed BalanceAmount(const CardFigures &f)
{
    return f.carryAmount + f.inAmount - f.outAmount;
}

namespace {

// A card that never moved shows no date (not 30.12.1899).
QString dateText(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString average(Fixed amount, Fixed quantity, const QString &mask)
{
    // Either side at zero shows "0" instead of dividing; an amount of 120 over a quantity of 12
    // shows 10 in the mask.
    return amount != 0 && quantity != 0 ? formatMask(mask, fixedDiv(amount, quantity)) : QStringLiteral("0");
}

} // namespace

CardSummaryTexts FormatCardSummary(const CardFigures &f, const QString &mask)
{
    CardSummaryTexts t;
    const auto money = [&](Fixed v) { return formatMask(mask, v); };
    const auto count = [&](int n) { return formatMaskWhole(mask, n); };
    // Only the average cell of the carry-over column is filled here.
    t.cell[RowOrFiyat][ColDevir] = average(f.carryAmount, f.carryQuantity, mask);

    t.cell[RowMiktar][ColGiris] = money(f.inQuantity);
    t.cell[RowTutar][ColGiris] = money(f.inAmount);
    t.cell[RowOrFiyat][ColGiris] = money(f.inAverage);
    t.cell[RowIslemS][ColGiris] = count(f.inCount);
    t.cell[RowMiktar][ColCikis] = money(f.outQuantity);
    t.cell[RowTutar][ColCikis] = money(f.outAmount);
    t.cell[RowOrFiyat][ColCikis] = money(f.outAverage);
    t.cell[RowIslemS][ColCikis] = count(f.outCount);

    const Fixed qty = BalanceQuantity(f), amount = BalanceAmount(f);
    // The balance quantity uses the general number format, not the money mask. A zero balance
    // amount shows a bare "0".
    t.cell[RowMiktar][ColBakiye] = formatGeneralFixed(qty);
    t.cell[RowTutar][ColBakiye] = amount == 0 ? QStringLiteral("0") : money(amount);
    t.cell[RowOrFiyat][ColBakiye] = average(amount, qty, mask);

    const TStokSonHareketValue &l = f.last;
    t.inDate = dateText(l.InDate);
    t.inPrice = money(l.InPrice);
    t.inAmount = money(l.InAmount);
    t.inQuantity = money(l.InQuantity);
    t.outDate = dateText(l.OutDate);
    t.outPrice = money(l.OutPrice);
    t.outAmount = money(l.OutAmount);
    t.outQuantity = money(l.OutQuantity);
    const TStokEnuEnPValue &e = f.extremes;
    t.minIn = money(e.MinIn);
    t.maxIn = money(e.MaxIn);
    t.minOut = money(e.MinOut);
    t.maxOut = money(e.MaxOut);
    return t;
}
