/*
 * Checks and writes the barcode numbers of a stock card in the anastokgirisi_bar table. Each add
 * or delete first asks the card change right. An add counts the holders of the number before
 * inserting, and the insert's own duplicate report covers a number stored by another user between
 * the count and the write.
 */
#include "stock/cards/barcode_rules.h"

#include "db/sql_literals.h"
#include "db/sql_routines.h"
#include "db/user_rights.h"
#include "stock/common/stock_text.h"

namespace {
const QString kBars = QStringLiteral("anastokgirisi_bar");
}

QString NormalizeBarcode(const QString &typed)
{
    // Trimmed on both sides of the cut: the first trim drops typed outer blanks before the 30
    // characters are taken, the second drops blanks the cut or the apostrophe change leaves at the
    // ends.
    return StoredText(typed.trimmed(), 30).trimmed();
}

bool BarcodeChangeAllowed()
{
    return FormRightsTable[RightsForm::yeni_stok_karti].Updx;
}

BarcodeAdd AddBarcode(std::int32_t cardId, const QString &number, const QString &description)
{
    if (!BarcodeChangeAllowed())
        return BarcodeAdd::NotAllowed;
    if (number.isEmpty())
        return BarcodeAdd::Empty;
    const int holders = SQLFILTER(number, QStringLiteral("DUDODENO"), kBars, 0);
    // A negative count is a failed query; any holder at all, this card included, makes the number
    // a duplicate.
    if (holders < 0)
        return BarcodeAdd::Failed;
    if (holders > 0)
        return BarcodeAdd::Duplicate;
    int rows = -1;
    bool duplicate = false;
    const bool ok = InsertSQL({IntValue(cardId), TextValue(number), TextValue(StoredText(description, 40))}, kBars,
                              {}, {}, &rows, &duplicate);
    if (duplicate)
        return BarcodeAdd::Duplicate; // added by another user since the count
    return ok && rows == 1 ? BarcodeAdd::Added : BarcodeAdd::Failed;
}

bool DeleteBarcode(std::int32_t cardId, const QString &number)
{
    if (!BarcodeChangeAllowed())
        return false;
    return DELETE_RECORD_(kBars, cardId, QStringLiteral("OTOSN"), QStringLiteral("DUDODENO"), number);
}
