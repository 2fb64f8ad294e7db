/*
 * Builds the stock browser's SQL text: the search columns the user picks from, a WHERE line that
 * joins the unit, class and group check lists with the search text, the ORDER BY line, and the
 * statement listing a column's distinct values. Filter values go in as named parameters returned
 * with the text. Column names, the order field and the company code are spliced into the SQL.
 */
#include "stock/browser/browser_query.h"

#include "db/sql_dialect.h"
#include "platform/turkish_text.h"

const std::vector<BrowserSearchColumn> &BrowserSearchColumns()
{
    static const std::vector<BrowserSearchColumn> columns{
        {"SOR1", "Stok Kodu", "STOK_KODU", false, false},   {"SOR8", "Vovada No", "STOK_KODU", true, false},
        {"SOR2", "Stok Adı", "CINSI", false, true},         {"SOR5", "Açıklama 1", "ACIKLAMA1", false, true},
        {"SOR6", "Açıklama 2", "ACIKLAMA2", false, true},   {"SOR7", "Açıklama 3", "ACIKLAMA3", false, true},
        {"SOR9", "Özel Kod-1", "OZELKOD1", false, false},   {"SOR10", "Özel Kod-2", "OZELKOD2", false, false},
        {"SOR11", "Raf No", "RAFNO", false, false},         {"SOR12", "Göz No", "GOZNO", false, false},
    };
    return columns;
}

const BrowserSearchColumn &DefaultSearchColumn()
{
    // The CINSI entry is the search used when none is chosen.
    return BrowserSearchColumns()[2];
}

namespace {

// The values of a filter line, each under a placeholder of its own.
class Bound
{
public:
    QString operator()(const QVariant &value)
    {
        // Names run BF0, BF1 and so on in binding order, so each value in one line gets a
        // placeholder of its own.
        const QString name = QStringLiteral("BF%1").arg(params.size());
        params.insert(name, value);
        return u':' + name;
    }
    QVariantMap params;
};

QString folded(const SqlDialect &d, const QString &column, const QString &pattern, Bound &bind)
{
    // The dialect folds the column and TurkishSearchFold folds the pattern, so both sides of the
    // LIKE compare in one case.
    return u'(' + d.like(d.foldCase(column), bind(TurkishSearchFold(pattern))) + u')';
}

// The items of one check list joined by "or", the trailing "or" cut.
template <class Piece>
QString orPiece(const QStringList &items, Piece piece)
{
    QString out;
    for (const QString &item : items)
        out += piece(item) + QStringLiteral(" or ");
    // Cuts the last " or "; an empty list gives an empty string, which the caller skips.
    if (out.right(3).trimmed() == QLatin1String("or"))
        out.chop(3);
    return out.trimmed();
}

} // namespace

BrowserFilterSql BrowserFilterLine(const BrowserFilter &f, const SqlDialect &d)
{
    Bound bind;
    // Units must match exactly, while classes and groups may appear anywhere in the value: class A
    // becomes %A%.
    const QString units = orPiece(f.units, [&](const QString &u) { return QStringLiteral("(BIRIMI=") + bind(u) + u')'; });
    const QString classes =
        orPiece(f.classes, [&](const QString &c) { return folded(d, QStringLiteral("SINIFI"), u'%' + c + u'%', bind); });
    const QString groups =
        orPiece(f.groups, [&](const QString &g) { return folded(d, QStringLiteral("GRUBU"), u'%' + g + u'%', bind); });

    QString filter;
    for (const QString &piece : {units, classes, groups})
        if (!piece.isEmpty())
            filter += u'(' + piece + QStringLiteral(") and ");
    // Same trailing cut as orPiece, for " and ". With only units and groups set, the result is
    // (units) and (groups).
    if (filter.right(4).trimmed() == QLatin1String("and"))
        filter.chop(4);

    QString condition;
    const BrowserSearchColumn &search = f.search ? *f.search : DefaultSearchColumn();
    if (!f.text.isEmpty()) {
        // A barcode search uses only the code already found for the text; with no code there is no
        // condition.
        if (search.barcode) {
            if (!f.barcodeCode.isEmpty())
                condition = QStringLiteral("(STOK_KODU = ") + bind(f.barcodeCode) + u')';
        } else {
            const QString wildcard = f.joker ? QStringLiteral("%") : QString();
            // With joker off the wildcard is empty, so the text must match whole. Text AB with
            // joker and inside gives %AB%; with joker alone it gives AB%.
            const QString pattern = f.inside ? wildcard + f.text + wildcard : f.text + wildcard;
            condition = folded(d, QString::fromLatin1(search.column), pattern, bind);
        }
    }

    const bool hasFilter = !filter.trimmed().isEmpty();
    const bool hasCondition = !condition.trimmed().isEmpty();
    // When neither part applies, the line is a single space, so it can still be joined into the
    // query as is.
    QString line = QStringLiteral(" ");
    if (hasFilter && hasCondition)
        line = QStringLiteral("Where ") + filter + QStringLiteral(" and ") + condition;
    else if (hasFilter)
        line = QStringLiteral("Where ") + filter;
    else if (hasCondition)
        line = QStringLiteral("Where ") + condition;
    return {line, bind.params};
}

QString BrowserOrderLine(const QString &field, bool descending)
{
    // The field is spliced in unbound, and the line ends the statement with its semicolon.
    return QStringLiteral("Order By ") + field + (descending ? QStringLiteral(" DESC;") : QStringLiteral(" ASC;"));
}

QString DistinctValuesStatement(const BrowserSearchColumn &column, const QString &companyCode)
{
    // The table name is anastokgirisi_ followed by the company code, spliced in rather than bound.
    return QStringLiteral("SELECT distinct (") + QString::fromLatin1(column.column) +
           QStringLiteral(") AS LISTELE FROM anastokgirisi_") + companyCode;
}
