#include "stock/browser/browser_query.h"

#include "db/sql_dialect.h"
#include "db/sql_literals.h"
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
    return BrowserSearchColumns()[2];
}

namespace {

BoundStatement folded(const SqlDialect &d, const QString &column, const QString &pattern)
{
    const SqlValue v = KeyValue(TurkishUpperCase(pattern));
    const QString fold = d.foldCase(column);
    return BoundStatement(QStringLiteral("(")).append(d.like(fold, QStringLiteral("?")), d.like(fold, v.shown),
                                                       {v.bound})
           << QStringLiteral(")");
}

BoundStatement &add(BoundStatement &to, const BoundStatement &piece)
{
    return to.append(piece.text, piece.shown, piece.values);
}

// The items of one check list joined by "or".
template <class Piece>
BoundStatement orPiece(const QStringList &items, Piece piece)
{
    BoundStatement out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out << QStringLiteral(" or ");
        add(out, piece(items[i]));
    }
    return out;
}

} // namespace

BoundStatement BrowserFilterLine(const BrowserFilter &f, const SqlDialect &d)
{
    const BoundStatement units = orPiece(f.units, [](const QString &u) {
        return BoundStatement(QStringLiteral("(BIRIMI=")) << KeyValue(u) << QStringLiteral(")");
    });
    const BoundStatement classes =
        orPiece(f.classes, [&](const QString &c) { return folded(d, QStringLiteral("SINIFI"), u'%' + c + u'%'); });
    const BoundStatement groups =
        orPiece(f.groups, [&](const QString &g) { return folded(d, QStringLiteral("GRUBU"), u'%' + g + u'%'); });

    // Each list in brackets, joined by "and", a blank after the last.
    BoundStatement filter;
    for (const BoundStatement *piece : {&units, &classes, &groups}) {
        if (piece->text.isEmpty())
            continue;
        if (!filter.text.isEmpty())
            filter << QStringLiteral(" and ");
        add(filter << QStringLiteral("("), *piece) << QStringLiteral(")");
    }
    if (!filter.text.isEmpty())
        filter << QStringLiteral(" ");

    BoundStatement condition;
    const BrowserSearchColumn &search = f.search ? *f.search : DefaultSearchColumn();
    if (!f.text.isEmpty()) {
        if (search.barcode) {
            if (!f.barcodeCode.isEmpty())
                condition << QStringLiteral("(STOK_KODU = ") << KeyValue(f.barcodeCode) << QStringLiteral(")");
        } else {
            const QString wildcard = f.joker ? QStringLiteral("%") : QString();
            const QString pattern = f.inside ? wildcard + f.text + wildcard : f.text + wildcard;
            condition = folded(d, QString::fromLatin1(search.column), pattern);
        }
    }

    const bool hasFilter = !filter.text.isEmpty();
    const bool hasCondition = !condition.text.isEmpty();
    BoundStatement line(QStringLiteral("Where "));
    if (hasFilter && hasCondition)
        return add(add(line, filter) << QStringLiteral(" and "), condition);
    if (hasFilter)
        return add(line, filter);
    if (hasCondition)
        return add(line, condition);
    return BoundStatement(QStringLiteral(" "));
}

QString BrowserOrderLine(const QString &field, bool descending)
{
    return QStringLiteral("Order By ") + field + (descending ? QStringLiteral(" DESC;") : QStringLiteral(" ASC;"));
}

QString DistinctValuesStatement(const BrowserSearchColumn &column, const QString &companyCode)
{
    return QStringLiteral("SELECT distinct (") + QString::fromLatin1(column.column) +
           QStringLiteral(") AS LISTELE FROM anastokgirisi_") + companyCode;
}
