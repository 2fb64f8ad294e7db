#include "stock/common/stock_picker_filter.h"

#include "db/sql_dialect.h"
#include "db/sql_literals.h"
#include "platform/turkish_text.h"

const QStringList &PickerFieldCaptions()
{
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
    return index >= 0 && index < columns.size() ? columns[index] : columns[0];
}

namespace {

// "(item) or (item)" of one check list, or empty.
QString group(const QStringList &items, const std::function<QString(const QString &)> &condition)
{
    QStringList parts;
    for (const QString &item : items)
        parts << condition(item);
    return parts.join(QStringLiteral(" or ")).trimmed();
}

} // namespace

QString PickerConditionLine(const PickerSearch &s, const SqlDialect &dialect,
                            const std::function<QString(const QString &)> &barcodeCode)
{
    QStringList filters;
    const auto like = [](const char *column) {
        return [column](const QString &item) {
            return u'(' + QLatin1String(column) + QStringLiteral(" LIKE ") + QuotedStr(u'%' + item + u'%') + u')';
        };
    };
    for (const QString &g : {group(s.units, [](const QString &item) { return QStringLiteral("(BIRIMI=") + QuotedStr(item) + u')'; }),
                             group(s.classes, like("SINIFI")), group(s.groups, like("GRUBU"))})
        if (!g.isEmpty())
            filters << u'(' + g + u')';

    const QString text = s.text.trimmed();
    QString search;
    if (!text.isEmpty()) {
        if (s.field == kPickerBarcodeField) {
            const QString code = barcodeCode(text);
            if (!code.isEmpty())
                search = QStringLiteral("(STOK_KODU = ") + QuotedStr(code) + u')';
        } else {
            // The backslash is the escape character on both databases, so a
            // typed one is doubled; % and _ stay wildcards.
            QString pattern = TurkishUpperCase(text);
            pattern.replace(u'\\', QStringLiteral("\\\\"));
            pattern = s.contains ? u'%' + pattern + u'%' : pattern + u'%';
            search = u'(' + dialect.foldCase(PickerFieldColumn(s.field)) + QStringLiteral(" like ") +
                     QuotedStr(pattern) + QStringLiteral(" ESCAPE '\\')");
        }
    }
    const QString conditions = filters.join(QStringLiteral(" and "));
    if (!conditions.isEmpty() && !search.isEmpty())
        return QStringLiteral("Where ") + conditions + QStringLiteral(" and ") + search;
    if (!conditions.isEmpty())
        return QStringLiteral("Where ") + conditions;
    if (!search.isEmpty())
        return QStringLiteral("Where ") + search;
    return QStringLiteral(" ");
}

Fixed PickerPrice(int level, Fixed fiyat1, Fixed fiyat2, Fixed fiyat3, Fixed fiyat4)
{
    switch (level) {
    case 0: return fiyat1;
    case 1: return fiyat2;
    case 2: return fiyat3;
    case 3: return fiyat4;
    default: return 0;
    }
}
