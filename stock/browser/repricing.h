#pragma once
// Repricing: one of a card's four prices computed from another by a fixed
// chain (remove an included VAT, remove an included discount, add or
// subtract a percentage or an amount, add VAT), for the browser's list and
// for the card editor's price fields.
#include "platform/money.h"

#include <cstdint>
#include <vector>

// The operations of the dialog's list, by index.
enum RepriceOperation { kRepriceNone = 0, kAddPercent = 1, kAddAmount = 2, kSubtractPercent = 3, kSubtractAmount = 4 };

struct RepriceSettings {
    int operation = kRepriceNone;
    int target = 0; // price 1-4 as 0-3
    int base = 0;
    Fixed discountIncluded = 0; // ppr1
    Fixed vatIncluded = 0;      // ppr2
    Fixed amount = 0;           // ppr3
    Fixed vatToAdd = 0;         // ppr4
};

// An included VAT of -100 % has no price before it.
bool RepriceSettingsValid(const RepriceSettings &s);

// The new price; every step rounds its exact result half to even.
Fixed RepriceCalc(int operation, Fixed base, Fixed ppr1, Fixed ppr2, Fixed ppr3, Fixed ppr4);
Fixed RepriceCalc(const RepriceSettings &s, Fixed base);

// A listed card: its id and its four prices as the list showed them.
struct RepriceCard {
    std::int32_t OTOSN = 0;
    Fixed prices[4] = {0, 0, 0, 0};
};

// Writes the new target price of every card in one transaction: a failure
// part-way writes nothing (reported through the failure path). The cards
// are a snapshot taken before the first write, so none is priced twice.
bool RepriceCards(const std::vector<RepriceCard> &cards, const RepriceSettings &settings);
