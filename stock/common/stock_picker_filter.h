#pragma once
// The condition line of the stock picker's list: the ticked units, classes
// and groups, and the search text in the chosen field. The search ignores
// letter case by the Turkish rules on every database, and every LIKE treats
// a backslash alike on both (an explicit escape character).
#include "db/global_class.h"
#include "db/sql_literals.h"

#include <QString>
#include <QStringList>

#include <functional>

class SqlDialect;

// The search fields of "Sorgulama Alan", in list order.
const QStringList &PickerFieldCaptions();
// The card column of a search field; the barcode field (7) gives "" and any
// other index "STOK_KODU".
QString PickerFieldColumn(int index);
inline constexpr int kPickerBarcodeField = 7;

struct PickerSearch {
    int field = 1;         // index of the search field
    QString text;          // as typed
    bool contains = false; // "İçerisinde Ara": anywhere in the field, not only at its start
    QStringList units, classes, groups; // ticked items, in list order
};

// "Where " + the conditions, or " " when there are none, with every typed
// or ticked text bound. `barcodeCode` gives the stock code of a barcode
// number (empty when unknown).
BoundStatement PickerConditionLine(const PickerSearch &search, const SqlDialect &dialect,
                                   const std::function<QString(const QString &)> &barcodeCode);

// The price a chosen card gives at a price level: 0-3 price 1-4, any other
// level ("Fiyat Belirleme") 0.
Fixed PickerPrice(int level, Fixed fiyat1, Fixed fiyat2, Fixed fiyat3, Fixed fiyat4);
