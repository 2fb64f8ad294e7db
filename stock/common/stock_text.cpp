/*
 * Normalises the codes and names of the stock windows through one shared routine and puts the
 * matching key rules on their edits; codes and names differ only in the Turkish upper-casing.
 */
#include "stock/common/stock_text.h"

#include "platform/turkish_text.h"
#include "shell/widgets/text_keys.h"

namespace {

QString normalized(const QString &typed, int size, bool upper)
{
    // The apostrophe becomes a blank before the forbidden characters are dropped, so "A'B" keeps
    // its gap as "A B"; the second trim removes a blank that the cut to the column can leave at
    // the end.
    QString t = CleanText(typed);
    t.replace(u'\'', u' ');
    QString kept;
    kept.reserve(t.size());
    for (const QChar c : t)
        if (!ForbiddenChars.contains(c))
            kept += c;
    kept = kept.trimmed();
    if (upper)
        kept = TurkishUpperCase(kept);
    return CutText(kept, size).trimmed();
}

} // namespace

QString NormalizeStockCode(const QString &typed, int size)
{
    return normalized(typed, size, true);
}

QString NormalizeStockName(const QString &typed, int size)
{
    return normalized(typed, size, false);
}

QString StoredText(const QString &typed, int size)
{
    QString t = CleanText(typed);
    t.replace(u'\'', u' ');
    return CutText(t, size);
}

void InstallCodeKeys(QWidget *edit)
{
    ui::installTextKeys(edit, ui::KeyCase::TurkishUpper, ForbiddenChars);
}

void InstallTextKeys(QWidget *edit)
{
    ui::installTextKeys(edit, ui::KeyCase::AsTyped, ForbiddenChars);
}
