/*
 * Computes repriced values in Fixed arithmetic and writes them to one price column of the
 * company's stock table. RepriceCalc applies its chain in a fixed order: strip included VAT, strip
 * included discount, apply the chosen operation, then add VAT. RepriceCards runs the settings
 * overload on each card's base price and sends every update through one prepared statement inside
 * one transaction.
 */
#include "stock/browser/repricing.h"

#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dialect.h"
#include "db/sql_literals.h"
#include "db/sql_statements.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {
// One hundred percent in Fixed units, used as the denominator for every percentage step.
constexpr Fixed kHundred = 100 * kFixedScale;
}

bool RepriceSettingsValid(const RepriceSettings &s)
{
    // The VAT strip divides by vatIncluded + 100, which is zero at -100.
    return s.vatIncluded != -kHundred;
}

Fixed RepriceCalc(int operation, Fixed base, Fixed ppr1, Fixed ppr2, Fixed ppr3, Fixed ppr4)
{
    Fixed p = base;
    // Example: a base of 118 with ppr2 of 18 gives 118 × 100 / 118 = 100, and a later ppr4 of 18
    // brings it back to 118.
    if (ppr2 != 0)
        p = fixedMulDiv(base, kHundred, ppr2 + kHundred);
    // The discount step scales by (100 - ppr1) / 100, so a 10 % discount turns 100 into 90.
    if (ppr1 != 0)
        p = fixedMulDiv(p, kHundred - ppr1, kHundred);
    switch (operation) {
    case kAddPercent:
        if (ppr3 != 0)
            p = fixedMulDiv(p, kHundred + ppr3, kHundred);
        break;
    // Amount operations add or subtract ppr3 as a plain Fixed value with no percentage scaling; an
    // unknown operation leaves the price unchanged.
    case kAddAmount: p += ppr3; break;
    case kSubtractPercent:
        if (ppr3 != 0)
            p = fixedMulDiv(p, kHundred - ppr3, kHundred);
        break;
    case kSubtractAmount: p -= ppr3; break;
    default: break;
    }
    if (ppr4 != 0)
        p = fixedMulDiv(p, kHundred + ppr4, kHundred);
    return p;
}

Fixed RepriceCalc(const RepriceSettings &s, Fixed base)
{
    return RepriceCalc(s.operation, base, s.discountIncluded, s.vatIncluded, s.amount, s.vatToAdd);
}

bool RepriceCards(const std::vector<RepriceCard> &cards, const RepriceSettings &s)
{
    const QString tag = QStringLiteral("Update_SQL_");
    const QString code = ProgramGlobals::ActiveCompanyCode;
    // Target and base are clamped to 0–3, so a target of 1 updates FIYAT2 and an out-of-range base
    // reads prices[0] or prices[3].
    const QString column = QStringLiteral("FIYAT%1").arg(std::clamp(s.target, 0, 3) + 1);
    const size_t base = size_t(std::clamp(s.base, 0, 3));
    DbConnection *c = appdb::current();
    if (!c || !isValidCompanyCode(code)) {
        ReportSqlFailure(tag, QStringLiteral("Veri tabanı bağlantısı yok."), {});
        return false;
    }
    DbTransaction t(*c);
    if (!t.ok()) {
        ReportSqlFailure(tag, t.error(), {});
        return false;
    }
    QSqlQuery q(c->db());
    const QString text = QStringLiteral("UPDATE anastokgirisi_") + code + QStringLiteral(" SET ") + column +
                         QStringLiteral(" = ? WHERE OTOSN = ?");
    if (!q.prepare(text)) {
        ReportSqlFailure(tag, q.lastError().text(), text);
        return false;
    }
    // The first failing card stops the loop before commit, so later cards are not attempted.
    for (const RepriceCard &card : cards) {
        const Fixed price = RepriceCalc(s, card.prices[base]);
        q.bindValue(0, fromFixed(price));
        q.bindValue(1, card.OTOSN);
        if (!q.exec()) {
            // What the shared update would have run, for the log and the error window.
            ReportSqlFailure(tag, q.lastError().text(),
                             sqltext::Update_SQL_({column + u'=' + CurrToSQL(price)}, QStringLiteral("anastokgirisi"),
                                                  QStringLiteral("OTOSN"), card.OTOSN, code));
            return false;
        }
    }
    if (!t.commit()) {
        ReportSqlFailure(tag, t.error(), text);
        return false;
    }
    return true;
}
