/*
 * Turns values into SQL: each SqlValue pairs the literal shown in a readable statement with the
 * value actually bound. BoundStatement builds the "?" text, the shown text and the values side by
 * side, and NamedMarks turns the marks into named ones.
 */
#include "db/sql_literals.h"

#include "platform/numberformat.h"
#include "platform/turkish_text.h"

QString CurrToSQL(Fixed value)
{
    return formatGeneralFixed(value, u'.');
}

QString IntToSQL(std::int32_t value)
{
    return QString::number(value);
}

QString DateToSQL(const QDate &date)
{
    // An empty date is no date: '' is refused by a DATE column of PostgreSQL.
    if (!date.isValid())
        return QStringLiteral("NULL");
    return u'\'' + date.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

// Quotes become spaces rather than being doubled: a'b gives 'a b'.
QString StrToSQL(const QString &text, bool quote)
{
    QString t = text;
    t.replace(u'\'', u' ');
    return quote ? u'\'' + t + u'\'' : t;
}

QString BoolToSQL(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// 1 and 2 pick != and Like; any other index gives =.
QString GetSQLOperator(int index)
{
    switch (index) {
    case 1: return QStringLiteral(" != ");
    case 2: return QStringLiteral(" Like ");
    default: return QStringLiteral(" = ");
    }
}

// Doubles each quote: a'b gives 'a''b'.
QString QuotedStr(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("'"), QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// Prefixes !, % and _ with "!" for a LIKE that declares "!" as its escape: 50%_x gives 50!%!_x.
QString EscapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_')
            out += u'!';
        out += c;
    }
    return out;
}

namespace {
// Qt binds a null QString as NULL; the rows keep ''.
QVariant textBound(const QString &text)
{
    const QString clean = CleanText(text);
    return clean.isNull() ? QVariant(QStringLiteral("")) : QVariant(clean);
}
} // namespace

SqlValue TextValue(const QString &text)
{
    // The bound value also loses its quotes to spaces, matching the shown literal.
    QString t = text;
    t.replace(u'\'', u' ');
    return {StrToSQL(text, true), textBound(t)};
}

SqlValue KeyValue(const QString &text)
{
    return {QuotedStr(text), textBound(text)};
}

SqlValue CurrValue(Fixed value)
{
    return {CurrToSQL(value), fromFixed(value)};
}

SqlValue IntValue(std::int32_t value)
{
    return {IntToSQL(value), value};
}

SqlValue DateValue(const QDate &date)
{
    // An invalid date binds as a null of type QDate, matching the NULL literal.
    return {DateToSQL(date), date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>())};
}

SqlValue BoolValue(bool value)
{
    return {BoolToSQL(value), value ? 1 : 0};
}

BoundStatement &BoundStatement::operator<<(const QString &sql)
{
    text += sql;
    shown += sql;
    return *this;
}

// Each value adds exactly one "?", so the values stay in the order of their marks.
BoundStatement &BoundStatement::operator<<(const SqlValue &value)
{
    text += u'?';
    shown += value.shown;
    values << value.bound;
    return *this;
}

BoundStatement &BoundStatement::append(const QString &textPiece, const QString &shownPiece, const QVariantList &bound)
{
    text += textPiece;
    shown += shownPiece;
    values << bound;
    return *this;
}

// Replaces each "?" outside single quotes with ":" + prefix + index and moves its value into
// params. Extra marks stay as "?". Example, prefix p: "a = ? AND b = '?' AND c = ?" gives "a = :p0
// AND b = '?' AND c = :p1".
QString NamedMarks(const BoundStatement &statement, const QString &prefix, QVariantMap &params)
{
    QString out;
    bool quoted = false;
    int n = 0;
    for (const QChar c : statement.text) {
        if (c == u'\'')
            quoted = !quoted;
        if (c == u'?' && !quoted && n < statement.values.size()) {
            const QString name = prefix + QString::number(n);
            params.insert(name, statement.values[n++]);
            out += u':' + name;
        } else {
            out += c;
        }
    }
    return out;
}
