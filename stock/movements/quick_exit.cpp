/*
 * Finds the one card that a scanned barcode or typed product number names, and stores an exit of
 * it through the movement writer. The search fills a QuickExitCard from that card and from the
 * rate settings. The save counts the card again, runs the target checks of the counterparty, and
 * inserts an exit row dated today and priced from that card.
 */
#include "stock/movements/quick_exit.h"

#include "db/sql_routines.h"
#include "db/stock_lookups.h"

namespace movement {

namespace {

// The number of cards with a code; -1 when the count failed (reported).
int cardsWithCode(const QString &code)
{
    // An empty code counts as no card without running a query, so it ends in the not-found
    // warning.
    if (code.isEmpty())
        return 0;
    return SQLFILTER(code, QStringLiteral("STOK_KODU"), QStringLiteral("anastokgirisi"), 0);
}

Notice warning(const QString &text)
{
    Notice n;
    // Both the not-found warning and the several-cards warning carry NoCard.
    n.reason = Reason::NoCard;
    n.dialog = true;
    n.kind = msg::Kind::Warning;
    n.text = text;
    return n;
}

} // namespace

bool quickExitSearch(SearchKind kind, const QString &text, const QuickExitLevels &levels, QuickExitCard *card,
                     Notice *notice)
{
    *card = QuickExitCard{};
    *notice = Notice{};
    const QString typed = text.trimmed();
    bool failed = false;
    const QString code = kind == SearchKind::Barcode ? GetBar2StokNo(typed, &failed) : normalStockCode(typed);
    if (failed) {
        // Reported already: an unread barcode table is no unknown barcode.
        notice->reason = Reason::CheckFailed;
        return false;
    }
    const int cards = cardsWithCode(code);
    if (cards < 0) {
        notice->reason = Reason::CheckFailed;
        return false;
    }
    if (cards == 0) {
        *notice = warning(QStringLiteral("\r\nGİRMİŞ OLDUĞUNUZ STOK BULUNAMADI."));
        return false;
    }
    if (cards > 1) {
        *notice = warning(QStringLiteral("\r\nBirden fazla stok bulundu."));
        return false;
    }
    TStokValue v;
    GetStokValue(QStringLiteral("STOK_KODU"), code, v, levels.whichOfPrc);
    card->code = v.STOK_KODU;
    if (kind == SearchKind::Barcode)
        card->barcode = typed;
    card->name = v.CINSI;
    card->unit = v.BIRIMI;
    card->price = v.FIYAT1;
    // The quick exit looks only at whether the rates are used at all.
    card->vat = levels.kdvdrm >= 1 && levels.kdvdrm <= 3 ? v.KDV : 0;
    // As with VAT just above, the discount is taken only for iskdrm 1 or 2; any other setting,
    // such as 0, stores a rate of 0.
    card->discount = levels.iskdrm == 1 || levels.iskdrm == 2 ? v.ISKONTO : 0;
    return true;
}

QuickExitResult quickExitSave(const QuickExitCard &card, const QString &counterparty, Notice *notice)
{
    *notice = Notice{};
    // The card is counted again because it may be gone or duplicated since the search; in that
    // case nothing is stored and the notice stays empty.
    if (cardsWithCode(card.code) != 1)
        return QuickExitResult::Nothing;
    MovementWriter writer = MovementWriter::forProgram();
    const Checked checked = writer.checkTarget(counterparty, card.code, card.barcode);
    if (!checked.ok) {
        *notice = checked.notice;
        // A target that lacks the card is shown as a standard warning dialog.
        if (notice->reason == Reason::CardMissingInTarget) {
            notice->dialog = true;
            notice->kind = msg::Kind::Warning;
        }
        return QuickExitResult::Refused;
    }
    const Totals totals = computeTotals(card.quantity, card.price, card.discount, card.vat);
    TStokHareketAllOf m;
    m.STOK_KODU = card.code;
    m.CINSI = card.name;
    m.TARIHI = QDate::currentDate();
    m.ISLEMYAPILAN = counterparty;
    m.CIKAN = card.quantity;
    m.FIYAT = card.price;
    m.TUTAR = totals.gross;
    m.ISKONTO = card.discount;
    m.KDV = card.vat;
    m.ISLEMCINSI = QStringLiteral("NORMAL");
    m.ISK_TUT = totals.discount;
    m.KDV_TUT = totals.vat;
    m.KAYNAK = QStringLiteral("STOK");
    m.BIRIMI = card.unit;
    // The target is the one the check found, and it is empty for a plain exit.
    const Written written = writer.insert(m, checked.target);
    if (!written.ok) {
        *notice = written.notice;
        return QuickExitResult::Failed;
    }
    return QuickExitResult::Stored;
}

} // namespace movement
