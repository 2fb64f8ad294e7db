/*
 * Writes class and group texts onto cards and copies stock cards into other companies' card
 * tables. Each table is named by its base name, an underscore and the company code.
 * TransferTargets lists the companies a card may go to. TransferCard then checks access, looks the
 * code up, takes a new record id and inserts the card, and finally calls AddMissingDefinitionNames
 * for its unit, group and class so the target's lists hold them. DefinitionNames splits the " ;
 * "-joined texts that JoinChosenNames builds, and every company code passes isValidCompanyCode
 * before it becomes part of a table name.
 */
#include "stock/browser/card_transfer.h"

#include "db/db_connection.h"
#include "db/db_schema.h"
#include "db/failure_hook.h"
#include "db/login_checks.h"
#include "db/program_globals.h"
#include "db/sql_literals.h"
#include "db/sql_routines.h"
#include "platform/turkish_text.h"

#include <QSqlQuery>

// Appends " ; " after each name, then trims, drops the last ';' and trims again: ["A", "B"] gives
// "A ; B ; ", then "A ; B ;", then "A ; B". An empty list returns the empty text at once.
QString JoinChosenNames(const QStringList &checked)
{
    QString out;
    for (const QString &name : checked)
        out += name + QStringLiteral(" ; ");
    if (out.isEmpty())
        return out;
    out = out.trimmed();
    out.chop(1);
    return out.trimmed();
}

bool AssignClassOrGroup(bool group, std::int32_t otosn, const QString &text)
{
    const QString code = ProgramGlobals::ActiveCompanyCode;
    // The company code becomes part of the table name, so an invalid one is reported and nothing
    // is updated.
    if (!isValidCompanyCode(code)) {
        ReportSqlFailure(QStringLiteral("Update_SimpleSQL"), QStringLiteral("Geçersiz şirket kodu: ") + code, {});
        return false;
    }
    // The text is cut to kChosenNamesLimit, the same limit the multi-select refuses to exceed; the
    // result is Update_SimpleSQL's.
    return Update_SimpleSQL(BoundStatement(QStringLiteral("Update anastokgirisi_") + code +
                                           (group ? QStringLiteral(" Set GRUBU = ") : QStringLiteral(" Set SINIFI = ")))
                            << KeyValue(FitText(text, kChosenNamesLimit)) << QStringLiteral(" Where OTOSN = ")
                            << IntValue(otosn));
}

QStringList DefinitionNames(const QString &value)
{
    QStringList names;
    // Splits on ';' alone, so "A ; ; B " gives ["A", "B"] and an empty text gives an empty list.
    for (const QString &part : value.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

namespace {

// The column's declared size from the schema, or 255 when the table or column is not found there
// or its size is not positive.
int columnSize(const QString &table, const QString &column)
{
    const TableDef *t = FindTable(table);
    const ColumnDef *c = t ? t->column(column) : nullptr;
    return c && c->size > 0 ? c->size : 255;
}

} // namespace

void AddMissingDefinitionNames(const QString &table, const QString &column, const QString &companyCode,
                               const QString &value)
{
    // Table, column and code are spliced into the statement text, so if any of them fails its
    // check the call ends without a word.
    if (!isValidCompanyCode(companyCode) || !isSqlIdentifier(table) || !isSqlIdentifier(column))
        return;
    const int size = columnSize(table, column);
    for (const QString &whole : DefinitionNames(value)) {
        // Cut to what the list column holds, so the check finds what an
        // earlier transfer wrote.
        const QString name = FitText(whole, size).trimmed();
        // Any count other than zero skips the name: one already listed, and also a failed check,
        // so an unreadable list gets no inserts. Each name is checked just before its own insert,
        // so a name repeated in value is written once when the first insert succeeds.
        if (name.isEmpty() || SQLFILTER(name, column, table, 0, companyCode) != 0)
            continue;
        Update_SimpleSQL(BoundStatement(QStringLiteral("INSERT INTO ") + table + u'_' + companyCode +
                                        QStringLiteral(" (") + column + QStringLiteral(")VALUES ("))
                         << KeyValue(name) << QStringLiteral(")"));
    }
}

QList<TransferCompany> TransferTargets(bool *ok)
{
    QList<TransferCompany> out;
    bool allowedOk = false;
    const QStringList allowed = CompaniesUserMayEnter(ProgramGlobals::CurrentUserID, &allowedOk);
    // ok is cleared first so every early return reports failure; it turns true only after all rows
    // are read.
    if (ok)
        *ok = false;
    DbConnection *c = appdb::current();
    if (!allowedOk || !c)
        return out;
    QSqlQuery q(c->db());
    QString error;
    const QString statement = QStringLiteral("select KOD, AD from kblg");
    if (!sqlrun::exec(q, statement, &error)) {
        ReportSqlFailure(QStringLiteral("TKULLANICI"), error, statement);
        return out;
    }
    while (q.next()) {
        const TransferCompany company{q.value(0).toString(), q.value(1).toString()};
        // The active company and those the user may not enter are left out; the rest keep the
        // order the rows come in.
        if (company.KOD != ProgramGlobals::ActiveCompanyCode && allowed.contains(company.KOD))
            out << company;
    }
    if (ok)
        *ok = true;
    return out;
}

TransferStep TransferCard(const TStokValueAllOf &card, const TransferCompany &company, const QDate &today)
{
    // Access to the target company is checked before anything is read from it.
    if (!isValidCompanyCode(company.KOD) ||
        CheckCompanyAccess(ProgramGlobals::CurrentUserID, company.KOD) != CompanyAccess::Allowed)
        return TransferStep::Refused;
    const QString cards = QStringLiteral("anastokgirisi");
    // SQLFILTER counts the target's rows with this stock code: negative when the count failed,
    // positive when the code is already there.
    const int found = SQLFILTER(card.STOK_KODU, QStringLiteral("STOK_KODU"), cards, 0, company.KOD);
    if (found < 0)
        return TransferStep::CheckFailed;
    if (found > 0)
        return TransferStep::Exists;
    // A zero id means the target's counter gave none, and nothing is inserted.
    const std::int32_t id = GetRecID(cards, company.KOD);
    if (id == 0)
        return TransferStep::NoId;
    // Texts keep their apostrophes, the form the existence check looks for.
    const auto text = [&](const QString &value, const char *column) {
        return KeyValue(FitText(value, columnSize(cards, QString::fromLatin1(column))));
    };
    // The list is positional: the new id first, today's date last, and an empty text value between
    // ISKONTO and OZELKOD1. Amounts go as CurrValue, texts through text() cut to their column
    // sizes.
    const QList<SqlValue> values{
        IntValue(id),         text(card.STOK_KODU, "STOK_KODU"), text(card.CINSI, "CINSI"),
        text(card.BIRIMI, "BIRIMI"), text(card.SINIFI, "SINIFI"), text(card.GRUBU, "GRUBU"),
        text(card.ACIKLAMA1, "ACIKLAMA1"), text(card.ACIKLAMA2, "ACIKLAMA2"), text(card.ACIKLAMA3, "ACIKLAMA3"),
        CurrValue(card.FIYAT1), CurrValue(card.FIYAT2), CurrValue(card.FIYAT3), CurrValue(card.FIYAT4),
        CurrValue(card.KRITIK), CurrValue(card.KDV), CurrValue(card.ISKONTO), TextValue({}),
        text(card.OZELKOD1, "OZELKOD1"), text(card.OZELKOD2, "OZELKOD2"), CurrValue(card.YILB_MIK),
        CurrValue(card.YILB_TUT), text(card.RAFNO, "RAFNO"), text(card.GOZNO, "GOZNO"), DateValue(today)};
    // Another user may have added the code since the count: the unique
    // index refuses it, and the card counts as one that exists.
    bool duplicate = false;
    if (!InsertSQL(values, cards, {}, company.KOD, nullptr, &duplicate))
        return duplicate ? TransferStep::Exists : TransferStep::InsertFailed;
    // The definition lists are touched only after the card is in, so a skipped or failed card adds
    // no names.
    AddMissingDefinitionNames(QStringLiteral("birimtanimlari"), QStringLiteral("BIRIMADI"), company.KOD, card.BIRIMI);
    AddMissingDefinitionNames(QStringLiteral("gruplar"), QStringLiteral("GRUP_ADI"), company.KOD, card.GRUBU);
    AddMissingDefinitionNames(QStringLiteral("siniflar"), QStringLiteral("SINIF"), company.KOD, card.SINIFI);
    return TransferStep::Copied;
}
