#pragma once
// The stock browser's query builder: the filter line and the order line of
// its list query, and the statement that fills the search drop-down.
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

class SqlDialect;

// The search columns of the browser's menu, in menu order.
struct BrowserSearchColumn {
    const char *item;    // menu item name
    const char *caption; // menu caption, shown in the search label
    const char *column;  // card column searched (the barcode's card for "Vovada No")
    bool barcode;        // the text is a barcode number
    bool listable;       // its distinct values may fill the drop-down
};
const std::vector<BrowserSearchColumn> &BrowserSearchColumns();
// The design-time choice, "Stok Adı".
const BrowserSearchColumn &DefaultSearchColumn();

struct BrowserFilter {
    QStringList units, classes, groups; // checked items, in list order
    const BrowserSearchColumn *search = nullptr;
    QString text;        // the search text, trimmed
    QString barcodeCode; // "Vovada No": the code of the card owning the number
    bool joker = false;  // "%" after the text
    bool inside = false; // "%" before it too
};

// Line 1 of the list query: "Where ..." or a single blank, with the typed
// and ticked values bound to the placeholders :BF0, :BF1, ... Texts are
// matched by the Turkish case fold on both sides; units exactly.
struct BrowserFilterSql {
    QString line;
    QVariantMap params;
};
BrowserFilterSql BrowserFilterLine(const BrowserFilter &filter, const SqlDialect &dialect);

// Line 2 after a click on a column title.
QString BrowserOrderLine(const QString &field, bool descending);
inline const QString kNaturalOrderLine = QStringLiteral("Order By OTOSN");

// The distinct values of a search column for the drop-down, in the Turkish
// order.
QString DistinctValuesStatement(const BrowserSearchColumn &column, const QString &companyCode,
                                const SqlDialect &dialect);
