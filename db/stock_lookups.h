#pragma once
// Stock lookups on the active company's tables: a card by code or barcode,
// its prices, quantity and critical level, its movement totals and its last
// and extreme movements. Amounts read from the database become fixed point
// (×10000, ties to even).
//
// GetBar2StokNo, GetStokFieldsAllOf, GetStokHareketAllOf, GetStokSonHareket
// and GetStokEnuEnP take the common failure path (log, error window, default)
// and never throw. GetStokValue, GetStokHareketToplam and GetStokMiktar (one
// statement for the card and its sums) throw DbError.
#include "db/global_class.h"

#include <QString>

#include <cstdint>

// The stock code of the card that carries the barcode; empty when none.
// A failed read is reported and sets *failed, so that a caller can tell
// it from an unknown barcode.
QString GetBar2StokNo(const QString &barcode, bool *failed = nullptr);

// The card whose `column` equals `value`; FIYAT1 of the record gets the
// price of priceIndex 0-3 (any other index: price 1). No row: empty texts
// and zeros. MIKTAR is not touched.
void GetStokValue(const QString &column, const QString &value, TStokValue &record, int priceIndex);

// The whole card by a column and a key (the integer key when it is 1 or
// more, else the text key). False when no card matched or on failure; the
// record is then left as it was.
bool GetStokFieldsAllOf(const QString &column, const QString &textValue, std::int32_t intValue,
                        TStokValueAllOf &record);

// One movement by its id, read by column position. False when there is no
// such movement or on failure; the record is then left as it was.
bool GetStokHareketAllOf(std::int32_t id, TStokHareketAllOf &record);

// Balance (opening + entries − exits) and critical level of a stock code.
void GetStokMiktar(const QString &stokKodu, Fixed &quantity, Fixed &critical);

// Sums over the movements of a code in one direction ("GIREN" or "CIKAN")
// whose quantity in that direction is not 0; `extraCondition` is appended
// unchanged (" and TARIHI >= '2026-01-01'"). No row gives zeros, and so does
// an average over quantities that cancel out.
void GetStokHareketToplam(Fixed &quantitySum, Fixed &amountSum, Fixed &averagePrice, int &rowCount,
                          const QString &stokKodu, const QString &column, const QString &extraCondition = {});

// The last entry and the last exit of a code.
void GetStokSonHareket(const QString &stokKodu, TStokSonHareketValue &record);

// The smallest and largest amounts of the entries and of the exits.
void GetStokEnuEnP(const QString &stokKodu, TStokEnuEnPValue &record);
