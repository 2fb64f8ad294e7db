#pragma once
// The figures of the card editor's three summary pages: movement totals
// with the carry-over and the balance, the last purchase and sale, and the
// cheapest and dearest purchase and sale. Computed in fixed point; shown
// as the pages show them.
#include "db/global_class.h"

#include <QString>

struct CardFigures {
    Fixed carryQuantity = 0, carryAmount = 0; // YILB_MIK, YILB_TUT of the card
    Fixed inQuantity = 0, inAmount = 0, inAverage = 0;
    int inCount = 0;
    Fixed outQuantity = 0, outAmount = 0, outAverage = 0;
    int outCount = 0;
    TStokSonHareketValue last;
    TStokEnuEnPValue extremes;
};

// Reads the figures of a code; throws DbError when the totals fail.
CardFigures ReadCardFigures(const QString &stokKodu, Fixed carryQuantity, Fixed carryAmount);

// Page 1 is a table of four rows by four columns.
enum SummaryRow { RowMiktar, RowTutar, RowOrFiyat, RowIslemS };
enum SummaryColumn { ColDevir, ColGiris, ColCikis, ColBakiye };

struct CardSummaryTexts {
    // The carry-over quantity and amount are the card's own edit fields and
    // stay empty here, as do the count cells of the carry-over and balance.
    QString cell[4][4];
    QString inDate, inPrice, inAmount, inQuantity;
    QString outDate, outPrice, outAmount, outQuantity;
    QString minIn, maxIn, minOut, maxOut;
};

// `mask` is the money display format (GDisplayFormat).
CardSummaryTexts FormatCardSummary(const CardFigures &f, const QString &mask);

// The balance (carry-over + entries − exits) and its average (0 when a
// side is 0).
Fixed BalanceQuantity(const CardFigures &f);
Fixed BalanceAmount(const CardFigures &f);
