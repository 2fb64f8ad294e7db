#pragma once
// The barcode numbers of a card: one number names one card of the company
// (a unique index backs the count), and adding or deleting one needs the
// card change right.
#include <QString>

#include <cstdint>

// As a number is counted and stored: apostrophes become blanks, blanks at
// both ends go, cut to its 30 characters.
QString NormalizeBarcode(const QString &typed);

// Whether the user may add and delete barcode numbers (Updx of "yeni_stok_karti").
bool BarcodeChangeAllowed();

enum class BarcodeAdd { Added, Empty, Duplicate, NotAllowed, Failed };
// Adds a (normalised) number to the card; the routines report their own failures.
BarcodeAdd AddBarcode(std::int32_t cardId, const QString &number, const QString &description);
// Removes one number of the card; false when refused or failed.
bool DeleteBarcode(std::int32_t cardId, const QString &number);
