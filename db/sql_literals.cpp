#include "db/sql_literals.h"

#include "platform/numberformat.h"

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

QString GetSQLOperator(int index)
{
    switch (index) {
    case 1: return QStringLiteral(" != ");
    case 2: return QStringLiteral(" Like ");
    default: return QStringLiteral(" = ");
    }
}

QString QuotedStr(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("'"), QStringLiteral("''"));
    return u'\'' + t + u'\'';
}
