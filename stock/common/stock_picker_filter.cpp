/*
 * Builds the bound condition line of the stock picker from a PickerSearch: each non-empty check
 * list (units, classes, groups) becomes one parenthesised OR group, the trimmed search text
 * becomes one more condition, and all of them are joined with " and " after "Where ". Field
 * indices map to captions and columns in the same order, and index 7 sends the text through the
 * caller's barcode lookup instead of a LIKE. PickerPrice picks one of the four prices by level.
 */
#include "stock/common/stock_picker_filter.h"

#include "db/sql_dialect.h"
#include "db/sql_literals.h"
#include "platform/turkish_text.h"

const QStringList &PickerFieldCaptions()
{
    // The order must match the columns list in PickerFieldColumn index by index; the eighth entry,
    // index 7, is the barcode field and has no column there.
    static const QStringList captions{QStringLiteral("STOK KODU"),  QStringLiteral("CİNSİ"),
                                      QStringLiteral("AÇIKLAMA 1"), QStringLiteral("AÇIKLAMA 2"),
                                      QStringLiteral("AÇIKLAMA 3"), QStringLiteral("ÖZEL KOD-1"),
                                      QStringLiteral("ÖZEL KOD-2"), QStringLiteral("DUDODE NO")};
    return captions;
}

QString PickerFieldColumn(int index)
{
    static const QStringList columns{QStringLiteral("STOK_KODU"), QStringLiteral("CINSI"),
                                     QStringLiteral("ACIKLAMA1"), QStringLiteral("ACIKLAMA2"),
                                     QStringLiteral("ACIKLAMA3"), QStringLiteral("OZELKOD1"),
                                     QStringLiteral("OZELKOD2")};
    if (index == kPickerBarcodeField)
        return {};
    // An index outside 0 to 6, such as -1 or 9, falls back to STOK_KODU rather than failing.
    return index >= 0 && index < columns.size() ? columns[index] : columns[0];
}

namespace {

// "(item) or (item)" of one check list; empty without items.
BoundStatement group(const QStringList &items, const std::function<void(BoundStatement &, const QString &)> &condition)
{
    // The " or " goes in only once out already holds text, so items "A" and "B" give "(…A…) or
    // (…B…)"; an empty list leaves out empty, and the caller then skips the group.
    BoundStatement out;
    for (const QString &item : items) {
        if (!out.text.isEmpty())
            out << QStringLiteral(" or ");
        condition(out, item);
    }
    return out;
}

// A backslash is the escape character on both databases, so a typed one is
// doubled.
QString escapeBackslash(const QString &text)
{
    QString out = text;
    return out.replace(u'\\', QStringLiteral("\\\\"));
}

} // namespace

BoundStatement PickerConditionLine(const PickerSearch &s, const SqlDialect &dialect,
                                   const std::function<QString(const QString &)> &barcodeCode)
{
    // A class or group name is looked for as it stands: "%" and "_" in it are
    // plain characters, like the backslash.
    const auto like = [](const char *column) {
        return [column](BoundStatement &out, const QString &item) {
            // Backslashes are doubled before "%" and "_" are escaped, so the backslashes added for
            // them stay single escapes: "a_b" becomes "a\_b" and is matched as that literal text
            // anywhere in the column.
            QString pattern = escapeBackslash(item);
            pattern.replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
            out << u'(' + QLatin1String(column) + QStringLiteral(" LIKE ") << KeyValue(u'%' + pattern + u'%')
                << QStringLiteral(" ESCAPE '\\')");
        };
    };
    QList<BoundStatement> filters;
    for (const BoundStatement &g :
         {group(s.units, [](BoundStatement &out, const QString &item) {
              out << QStringLiteral("(BIRIMI=") << KeyValue(item) << QStringLiteral(")");
          }),
          group(s.classes, like("SINIFI")), group(s.groups, like("GRUBU"))})
        if (!g.text.isEmpty())
            filters << (BoundStatement(QStringLiteral("(")).append(g.text, g.shown, g.values) << QStringLiteral(")"));

    const QString text = s.text.trimmed();
    BoundStatement search;
    if (!text.isEmpty()) {
        if (s.field == kPickerBarcodeField) {
            const QString code = barcodeCode(text);
            // An unknown barcode gives an empty code, and then no search condition is added at
            // all, so only the ticked items narrow the list.
            if (!code.isEmpty())
                search << QStringLiteral("(STOK_KODU = ") << KeyValue(code) << QStringLiteral(")");
        } else {
            // "%" and "_" typed stay wildcards.
            QString pattern = escapeBackslash(TurkishSearchFold(text));
            // The text is folded by the Turkish rules and the column by dialect.foldCase, so both
            // sides compare alike; typed "ab" binds "ab%" (starts with) and, with contains set,
            // "%ab%".
            pattern = s.contains ? u'%' + pattern + u'%' : pattern + u'%';
            search << u'(' + dialect.foldCase(PickerFieldColumn(s.field)) + QStringLiteral(" like ")
                   << KeyValue(pattern) << QStringLiteral(" ESCAPE '\\')");
        }
    }
    if (!search.text.isEmpty())
        filters << search;
    // With nothing to filter a single blank is returned rather than an empty statement.
    if (filters.isEmpty())
        return BoundStatement(QStringLiteral(" "));
    BoundStatement line(QStringLiteral("Where "));
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (i > 0)
            line << QStringLiteral(" and ");
        // With one unit ticked and text typed this gives "Where ((BIRIMI=?)) and (… like ? ESCAPE
        // '\')", each value still bound.
        line.append(filters[i].text, filters[i].shown, filters[i].values);
    }
    return line;
}

Fixed PickerPrice(int level, Fixed fiyat1, Fixed fiyat2, Fixed fiyat3, Fixed fiyat4)
{
    switch (level) {
    case 0: return fiyat1;
    case 1: return fiyat2;
    case 2: return fiyat3;
    case 3: return fiyat4;
    // Any level outside 0 to 3 yields 0.
    default: return 0;
    }
}
