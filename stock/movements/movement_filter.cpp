/*
 * Turns the movement wizards' entries into conditions, and conditions into SQL text.
 * BuildConditionLine checks each typed value against its field's kind through makeCondition and
 * returns either a ConditionLine or the warning to show. SimpleFilterConditions builds lines
 * straight from the simple form's values. The same lines are then rendered two ways:
 * ConditionLineText writes values inline for display, while FilterSql writes a "?" for each value
 * and appends the values in the same order, so the text and the value list always grow together.
 * Text comparisons become LIKE patterns with '!' as the escape character, folded by Turkish rules,
 * and a text holding an apostrophe is matched in both of its stored forms.
 */
#include "stock/movements/movement_filter.h"

#include "db/sql_dialect.h"
#include "db/sql_literals.h"
#include "platform/numberformat.h"
#include "platform/turkish_text.h"

namespace {

const QString kDateFormatWarning = QStringLiteral("\r\nTarih formatınız geçersiz.\r\ngün.ay.yıl şeklinde giriniz.");
const QString kEmptyDateWarning =
    QStringLiteral("\r\nTarih alanı boş bırakılamaz.\r\ngün.ay.yıl şeklinde bir tarih giriniz.");
const QString kNumberWarning = QStringLiteral("\r\nSayısal alanlar için geçerli bir sayı giriniz.");
const QString kTextOnlyWarning =
    QStringLiteral("\r\n\"ile başlar\", \"ile biter\" ve \"içerir\" ölçütleri yalnızca metin alanlarında "
                   "kullanılabilir.");
const QString kNoConditionWarning = QStringLiteral(" \r\nSorgulama ölçütlerini ayarlayınız...");

// "day.month.year"; a year of four digits.
std::optional<QDate> parseDayMonthYear(const QString &text)
{
    // "12.3.2024" splits into three parts; the year part must be exactly four characters long, so
    // "12.3.24" is refused.
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 3 || parts[2].size() != 4)
        return std::nullopt;
    int n[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        n[i] = parts[i].toInt(&ok);
        if (!ok || parts[i].isEmpty() || parts[i].size() > 4)
            return std::nullopt;
    }
    // QDate takes year, month, day, so the parts go in reversed; "31.2.2024" parses as numbers but
    // fails isValid and gives nullopt.
    const QDate d(n[2], n[1], n[0]);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// One comparison from the user's entries; true with nothing in `out` for
// "(Boş)", false with the warning for bad input.
bool makeCondition(const MovementField &field, Compare op, const QString &typed, std::optional<Condition> &out,
                   QString &warning)
{
    // Cleared first so a failed or "(Boş)" call never leaves a condition from an earlier use in
    // `out`.
    out.reset();
    if (op == Compare::None)
        return true;
    // The kind check comes before any parsing, so LIKE on a number or date field gets this warning
    // rather than a number or date warning.
    if (field.kind != FieldKind::Text && IsTextComparison(op)) {
        warning = kTextOnlyWarning;
        return false;
    }
    Condition c{field.column, op, {}};
    switch (field.kind) {
    case FieldKind::Text:
        // As typed: the statement finds it as stored (see conditionSql).
        c.value = typed;
        break;
    case FieldKind::Number: {
        bool ok = false;
        const Fixed v = parseFixed(typed, &ok);
        // Blank input is refused even when parseFixed reports success.
        if (!ok || typed.trimmed().isEmpty()) {
            warning = kNumberWarning;
            return false;
        }
        c.value = v;
        break;
    }
    case FieldKind::Date: {
        // An empty date gets its own warning, separate from a wrongly formatted one.
        if (typed.trimmed().isEmpty()) {
            warning = kEmptyDateWarning;
            return false;
        }
        const std::optional<QDate> d = parseDayMonthYear(typed);
        if (!d) {
            warning = kDateFormatWarning;
            return false;
        }
        c.value = *d;
        break;
    }
    }
    out = c;
    return true;
}

QString operatorText(Compare op)
{
    // Text comparisons and None give an empty string; its callers use it only for the six plain
    // comparisons.
    switch (op) {
    case Compare::Equal: return QStringLiteral("=");
    case Compare::NotEqual: return QStringLiteral("<>");
    case Compare::Greater: return QStringLiteral(">");
    case Compare::GreaterOrEqual: return QStringLiteral(">=");
    case Compare::Less: return QStringLiteral("<");
    case Compare::LessOrEqual: return QStringLiteral("<=");
    default: return {};
    }
}

bool isNegated(Compare op)
{
    return op == Compare::NotStartsWith || op == Compare::NotEndsWith || op == Compare::NotContains;
}

// The LIKE pattern of a text comparison, before case folding.
QString likePattern(Compare op, const QString &value)
{
    // Example: StartsWith "AB" gives EscapeLike("AB") + "%", that is "AB%"; Contains gives "%AB%".
    switch (op) {
    case Compare::StartsWith:
    case Compare::NotStartsWith: return EscapeLike(value) + u'%';
    case Compare::EndsWith:
    case Compare::NotEndsWith: return u'%' + EscapeLike(value);
    case Compare::Contains:
    case Compare::NotContains: return u'%' + EscapeLike(value) + u'%';
    case Compare::Pattern: {
        // The user's "%" stays a wildcard; everything else is literal.
        QStringList parts = value.split(u'%');
        // Example: "A%B" splits into "A" and "B". Each part is escaped on its own and they are
        // joined by "%" again, so only the user's "%" stays a wildcard.
        for (QString &p : parts)
            p = EscapeLike(p);
        return parts.join(u'%');
    }
    default: return value;
    }
}

QString qualified(const QString &table, const QString &column)
{
    // An empty table leaves the column unqualified.
    return table.isEmpty() ? column : table + u'.' + column;
}

QString valueText(const ConditionValue &v)
{
    // Values go inline only for display: strings quoted, Fixed written with "." as the separator,
    // dates through DateToSQL. FilterSql binds them instead.
    if (const auto *s = std::get_if<QString>(&v))
        return QuotedStr(*s);
    if (const auto *f = std::get_if<Fixed>(&v))
        return formatGeneralFixed(*f, u'.');
    return DateToSQL(std::get<QDate>(v));
}

QVariant boundValue(const ConditionValue &v)
{
    if (const auto *s = std::get_if<QString>(&v))
        return *s;
    if (const auto *f = std::get_if<Fixed>(&v))
        return fromFixed(*f);
    return std::get<QDate>(v);
}

QString conditionText(const Condition &c, const QString &table)
{
    // Plain comparisons are written without blanks, e.g. (T.CINSI='ABC'); text ones as "( NOT
    // T.CINSI LIKE '...')" or "(T.CINSI LIKE '...')", unfolded.
    const QString f = qualified(table, c.column);
    if (!IsTextComparison(c.op))
        return u'(' + f + operatorText(c.op) + valueText(c.value) + u')';
    const QString pattern = QuotedStr(likePattern(c.op, std::get<QString>(c.value)));
    return (isNegated(c.op) ? QStringLiteral("( NOT ") : QStringLiteral("(")) + f + QStringLiteral(" LIKE ") +
           pattern + u')';
}

// The forms a typed text is found in: as typed, and, when it holds an
// apostrophe, with the blank the movement writers store in its place (rows
// stored before they did keep the apostrophe).
QStringList storedForms(const QString &typed)
{
    // "O'NEIL" gives {"O'NEIL", "O NEIL"}; "ABC" gives only {"ABC"}.
    QString blanked = typed;
    blanked.replace(u'\'', u' ');
    return blanked == typed ? QStringList{typed} : QStringList{typed, blanked};
}

QString conditionSql(const Condition &c, const QString &table, const SqlDialect &dialect, QVariantList &values)
{
    // Each "?" written here has its value appended to `values` at the same moment, which keeps
    // FilterSql's marks and values in step.
    const QString f = qualified(table, c.column);
    const auto *text = std::get_if<QString>(&c.value);
    const QStringList forms = text ? storedForms(*text) : QStringList();
    if (!IsTextComparison(c.op)) {
        // A text with an apostrophe compared by = or <> matches either stored form through IN or
        // NOT IN. Other plain comparisons bind the typed value alone.
        if (forms.size() > 1 && (c.op == Compare::Equal || c.op == Compare::NotEqual)) {
            values << forms[0] << forms[1];
            return u'(' + f + (c.op == Compare::Equal ? QStringLiteral(" IN (?, ?))") : QStringLiteral(" NOT IN (?, ?))"));
        }
        values << boundValue(c.value);
        return u'(' + f + u' ' + operatorText(c.op) + QStringLiteral(" ?)");
    }
    // Both sides folded by the Turkish rules, the same on every database.
    QStringList likes;
    // One LIKE per stored form. They are ORed and then negated as a whole, so a negated comparison
    // rejects a row that matches either form. Example: NotContains "O'N" binds the folded "%O'N%"
    // and "%O N%" and yields (NOT (C LIKE ? ESCAPE '!' OR C LIKE ? ESCAPE '!')), where C is the
    // folded column.
    for (const QString &form : forms) {
        values << TurkishSearchFold(likePattern(c.op, form));
        likes << dialect.foldCase(f) + QStringLiteral(" LIKE ? ESCAPE '!'");
    }
    // A text comparison is expected to carry a QString value; `forms` then holds one or two
    // entries.
    const QString any = likes.size() > 1 ? u'(' + likes.join(QStringLiteral(" OR ")) + u')' : likes.first();
    return (isNegated(c.op) ? QStringLiteral("(NOT ") : QStringLiteral("(")) + any + u')';
}

} // namespace

const std::vector<MovementField> &MovementQueryFields()
{
    // Only `column` reaches SQL, and `kind` decides how makeCondition reads the typed value.
    // `caption` is only shown.
    static const std::vector<MovementField> fields{
        {QStringLiteral("STOK NUMARASI"), QStringLiteral("STOK_KODU"), FieldKind::Text},
        {QStringLiteral("STOK CİNSİ"), QStringLiteral("CINSI"), FieldKind::Text},
        {QStringLiteral("STOK BİRİMİ"), QStringLiteral("BIRIMI"), FieldKind::Text},
        {QStringLiteral("SAT./MÜŞ. NUMARASI"), QStringLiteral("ISLEMYAPILAN"), FieldKind::Text},
        {QStringLiteral("AÇIKLAMA"), QStringLiteral("ACIKLAMA1"), FieldKind::Text},
        {QStringLiteral("EVRAK NUMARASI"), QStringLiteral("EVRAKNO"), FieldKind::Text},
        {QStringLiteral("ÖZEL NO"), QStringLiteral("OZELNO"), FieldKind::Text},
        {QStringLiteral("İŞLEM CİNSİ"), QStringLiteral("ISLEMCINSI"), FieldKind::Text},
        {QStringLiteral("GİREN MİKTAR"), QStringLiteral("GIREN"), FieldKind::Number},
        {QStringLiteral("ÇIKAN MİKTAR"), QStringLiteral("CIKAN"), FieldKind::Number},
        {QStringLiteral("BİRİM FİYAT"), QStringLiteral("FIYAT"), FieldKind::Number},
        {QStringLiteral("TOPLAM TUTAR"), QStringLiteral("TUTAR"), FieldKind::Number},
        {QStringLiteral("İŞLEM TARİHİ"), QStringLiteral("TARIHI"), FieldKind::Date},
        {QStringLiteral("ŞİRKET NO"), QStringLiteral("KBLG_KOD"), FieldKind::Text},
        {QStringLiteral("ŞİRKETLER ARASI HAREKET(1:Kaynak Şirket 0:Hedef Şirket"), QStringLiteral("MREC"),
         FieldKind::Number},
    };
    return fields;
}

const MovementField *FindMovementField(const QString &column)
{
    // The first column equal to the name, ignoring letter case. The pointer refers into the static
    // list and stays valid for the program's life.
    for (const MovementField &f : MovementQueryFields())
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const QStringList &ComparisonCaptions()
{
    // Index for index, these captions must line up with ComparisonAt's order: 0 "(Boş)" is None, 7
    // "ile başlar" is StartsWith.
    static const QStringList captions{
        QStringLiteral("(Boş)"),          QStringLiteral("eşittir"),
        QStringLiteral("eşi değildir"),   QStringLiteral("büyüktür"),
        QStringLiteral("büyük yada eşittir"), QStringLiteral("küçüktür"),
        QStringLiteral("küçük yada eşittir"), QStringLiteral("ile başlar"),
        QStringLiteral("ile başlamaz"),   QStringLiteral("ile biter"),
        QStringLiteral("ile bitmez"),     QStringLiteral("içerir"),
        QStringLiteral("içermez"),
    };
    return captions;
}

Compare ComparisonAt(int index)
{
    static const Compare order[] = {
        Compare::None,         Compare::Equal,         Compare::NotEqual,  Compare::Greater,    Compare::GreaterOrEqual,
        Compare::Less,         Compare::LessOrEqual,   Compare::StartsWith, Compare::NotStartsWith,
        Compare::EndsWith,     Compare::NotEndsWith,   Compare::Contains,  Compare::NotContains,
    };
    // An index outside the list counts as "(Boş)". Pattern has no index here and comes only from
    // the simple filter.
    if (index < 0 || index >= int(std::size(order)))
        return Compare::None;
    return order[index];
}

bool IsTextComparison(Compare op)
{
    switch (op) {
    case Compare::StartsWith:
    case Compare::NotStartsWith:
    case Compare::EndsWith:
    case Compare::NotEndsWith:
    case Compare::Contains:
    case Compare::NotContains:
    // Pattern counts as text, so it goes through LIKE like the others.
    case Compare::Pattern: return true;
    default: return false;
    }
}

LineResult BuildConditionLine(const MovementField &field, Compare op1, const QString &value1, Compare op2,
                              const QString &value2, bool orJoin)
{
    LineResult r;
    std::optional<Condition> c1, c2;
    // The second entry is checked only if the first passes, so `warning` names the first bad
    // entry.
    if (!makeCondition(field, op1, value1, c1, r.warning) || !makeCondition(field, op2, value2, c2, r.warning))
        return r;
    if (!c1 && !c2) {
        r.warning = kNoConditionWarning;
        return r;
    }
    ConditionLine line;
    // With both set, the join the user chose is kept.
    if (c1 && c2) {
        line.first = *c1;
        line.second = *c2;
        line.orJoin = orJoin;
    } else {
        // A single comparison always becomes `first`, whichever slot it was typed in; orJoin stays
        // false.
        line.first = c1 ? *c1 : *c2;
    }
    r.line = line;
    return r;
}

QString ConditionLineText(const ConditionLine &line, const QString &table)
{
    // Each condition is already parenthesized; the pair is joined without outer parentheses.
    QString s = conditionText(line.first, table);
    if (line.second)
        s += (line.orJoin ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + conditionText(*line.second, table);
    return s;
}

BoundSql FilterSql(const MovementFilter &filter, const QString &table, const SqlDialect &dialect)
{
    BoundSql out;
    QStringList parts;
    // Lines are taken in order and each condition's values are appended as its text is written. A
    // pair is wrapped in parentheses so an OR stays inside its line when the lines are joined by
    // AND.
    for (const ConditionLine &line : filter) {
        QString s = conditionSql(line.first, table, dialect, out.values);
        if (line.second)
            s = u'(' + s + (line.orJoin ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) +
                conditionSql(*line.second, table, dialect, out.values) + u')';
        parts << s;
    }
    // An empty filter gives empty text and no values.
    out.text = parts.join(QStringLiteral(" AND "));
    return out;
}

const QStringList &SimpleFilterTextColumns()
{
    // Must stay in the order of SimpleFilterInput::texts.
    static const QStringList columns{QStringLiteral("STOK_KODU"), QStringLiteral("CINSI"),
                                     QStringLiteral("BIRIMI"),    QStringLiteral("ISLEMYAPILAN"),
                                     QStringLiteral("ACIKLAMA1"), QStringLiteral("EVRAKNO"),
                                     QStringLiteral("OZELNO"),    QStringLiteral("KBLG_KOD")};
    return columns;
}

ConditionLine DateRangeLine(const QDate &start, const QDate &end)
{
    ConditionLine line;
    // Both ends are inclusive, joined by AND in a single line.
    line.first = {QStringLiteral("TARIHI"), Compare::GreaterOrEqual, start};
    line.second = Condition{QStringLiteral("TARIHI"), Compare::LessOrEqual, end};
    return line;
}

MovementFilter SimpleFilterConditions(const SimpleFilterInput &input)
{
    MovementFilter out;
    if (input.useDates)
        out.push_back(DateRangeLine(input.start, input.end));
    const QStringList &columns = SimpleFilterTextColumns();
    // Texts beyond the eight columns are ignored; a shorter list leaves the later columns unset.
    for (qsizetype i = 0; i < columns.size() && i < input.texts.size(); ++i) {
        const QString v = input.texts[i].trimmed();
        if (v.isEmpty())
            continue;
        // A text containing "%" becomes a LIKE pattern; any other text must be equal.
        out.push_back({{columns[i], v.contains(u'%') ? Compare::Pattern : Compare::Equal, v}, {}, false});
    }
    // Only 0 or 1 filter on MREC. The value is scaled by kFixedScale into Fixed's representation
    // before it is compared with the numeric column.
    if (input.companyKind == 0 || input.companyKind == 1)
        out.push_back({{QStringLiteral("MREC"), Compare::Equal, Fixed(input.companyKind) * kFixedScale}, {}, false});
    static const char *amountColumns[] = {"GIREN", "CIKAN", "FIYAT", "TUTAR"};
    static const Compare amountOps[] = {Compare::Greater, Compare::GreaterOrEqual, Compare::Less,
                                        Compare::LessOrEqual, Compare::Equal,          Compare::NotEqual};
    for (int i = 0; i < 4; ++i) {
        const SimpleFilterInput::Amount &a = input.amounts[i];
        if (!a.on)
            continue;
        // amounts[i] belongs to amountColumns[i]. An op index outside 0..5 falls back to Greater;
        // op 4, for example, is Equal.
        const Compare op = a.op >= 0 && a.op < 6 ? amountOps[a.op] : Compare::Greater;
        out.push_back({{QString::fromLatin1(amountColumns[i]), op, a.value}, {}, false});
    }
    return out;
}
