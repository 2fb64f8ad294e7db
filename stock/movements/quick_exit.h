#pragma once
// The quick stock exit without its window: the search of a scanned barcode
// or typed product number, and the exit of the card shown, by the rules of
// the movement writer (a counterparty naming another company makes it a
// transfer). No critical-level questions, no mandatory fields, today's date.
#include "stock/movements/movement_writer.h"

namespace movement {

struct QuickExitCard {
    QString code, name, unit;
    QString barcode; // the barcode number the card was found by; empty by product number
    Fixed price = 0;
    Fixed quantity = kFixedScale; // 1 after every search and clear
    Fixed vat = 0, discount = 0;
};

// The general settings' price level of exits and use of the card's rates.
struct QuickExitLevels {
    int whichOfPrc = 0, iskdrm = 0, kdvdrm = 0;
};

enum class SearchKind { Barcode = 0, ProductNumber = 1 }; // "Vovada Numarası", "Ürün Numarası"

// Finds the card of a barcode or product number. On success the card is
// filled (quantity 1); otherwise it is emptied, so that nothing of an
// earlier card can be stored after a failed search, and `notice` says why
// (empty when the failure was reported by the failure path).
bool quickExitSearch(SearchKind kind, const QString &text, const QuickExitLevels &levels, QuickExitCard *card,
                     Notice *notice);

enum class QuickExitResult {
    Nothing, // no card shown, or its code is not on exactly one card
    Refused, // a target check refused; the window keeps its fields
    Stored,
    Failed,  // nothing stored
};
// A transfer of a card found by its barcode needs that number registered in
// the target company too.
QuickExitResult quickExitSave(const QuickExitCard &card, const QString &counterparty, Notice *notice);

} // namespace movement
