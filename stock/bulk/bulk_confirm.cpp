/*
 * Runs the checks of confirmation over the bulk lines in two passes. The first writes the header
 * into each line and checks its mandatory fields, stopping at the first line that lacks one. The
 * second, once the company code passes, normalizes each stock code, asks the movement writer to
 * check the transfer target, and reads the card through a cache that lives for one call, marking a
 * missing card with DRM and a critical level with KRITIK. Each stop returns the outcome, the line
 * it stopped on and a notice in this window's words.
 */
#include "stock/bulk/bulk_confirm.h"

#include "db/failure_hook.h"
#include "db/sql_dialect.h"
#include "db/sql_routines.h"
#include "db/sql_statements.h"

#include <QHash>
#include <QSqlQuery>

#include <cmath>

namespace bulk {

namespace {

using movement::Notice;

// Every notice built here starts as a warning with reason NoCard; callers that need another reason
// overwrite it, as targetRefusal and the critical question do.
Notice box(const QString &title, const QString &text)
{
    Notice n;
    n.reason = movement::Reason::NoCard;
    n.title = title;
    n.icon = msg::Icon::Warning;
    n.text = text;
    return n;
}

// What confirmation needs of one card, read once per stock code.
struct CardState {
    int count = 0;
    Fixed critical = 0, balance = 0;
};

// Maps each stock code to its card state and a flag telling whether the balance was read;
// m_opening keeps the opening quantity readCard saw, which readBalance adds in.
class CardReader
{
public:
    explicit CardReader(const QString &company) : m_company(company) {}

    // False when a lookup failed (reported through the failure path).
    bool read(const QString &code, bool withBalance, CardState *state)
    {
        // The card is queried on a code's first request only. The balance is queried once, on the
        // first request that asks for it, and only when exactly one card exists; with zero or
        // several cards it stays 0. A code asked first without balance and later with it costs one
        // card query and one balance query.
        auto it = m_cache.find(code);
        if (it == m_cache.end()) {
            CardState s;
            if (!readCard(code, &s))
                return false;
            it = m_cache.insert(code, {s, false});
        }
        if (withBalance && !it->second && it->first.count == 1) {
            if (!readBalance(code, &it->first))
                return false;
            it->second = true;
        }
        *state = it->first;
        return true;
    }

private:
    bool readCard(const QString &code, CardState *s)
    {
        // An aggregate without GROUP BY gives one row even when no card matches, with COUNT 0; MAX
        // gives one value when several rows share the code.
        const QString text = QStringLiteral("SELECT COUNT(*), MAX(KRITIK), MAX(YILB_MIK) FROM anastokgirisi_%1 "
                                            "WHERE STOK_KODU = ?")
                                 .arg(m_company);
        QString error;
        QSqlQuery *q = sqlrun::runPrepared(text, {code}, &error);
        if (!q) {
            ReportSqlFailure(QStringLiteral("SQLFILTER"), error, text);
            return false;
        }
        if (q->next()) {
            s->count = q->value(0).toInt();
            s->critical = sqlrun::fixedOf(q->value(1));
            m_opening[code] = sqlrun::fixedOf(q->value(2));
        }
        q->finish();
        return true;
    }

    bool readBalance(const QString &code, CardState *s)
    {
        const QString text = sqltext::SQL_MIKTARPrepared(m_company);
        QString error;
        QSqlQuery *q = sqlrun::runPrepared(text, {code}, &error);
        if (!q) {
            ReportSqlFailure(QStringLiteral("GetStokMiktar"), error, text);
            return false;
        }
        // Both sums stay zero when the query returns no row, so the balance is then the opening
        // quantity alone.
        double in = 0, out = 0;
        if (q->next()) {
            in = q->value(0).toDouble();
            out = q->value(1).toDouble();
        }
        q->finish();
        // One rounding of the whole sum, as every balance of the program.
        s->balance = static_cast<Fixed>(
            std::nearbyint(in * kFixedScale + static_cast<double>(m_opening.value(code)) - out * kFixedScale));
        return true;
    }

    QString m_company;
    QHash<QString, std::pair<CardState, bool>> m_cache;
    QHash<QString, Fixed> m_opening;
};

// Bundles a stop. The line is -1 when no line is at fault, and 0 for company-wide failures and the
// critical question.
ConfirmResult stop(ConfirmOutcome outcome, int line, const Notice &notice)
{
    ConfirmResult r;
    r.outcome = outcome;
    r.line = line;
    r.notice = notice;
    return r;
}

// The target checks' refusals in this window's own words.
Notice targetRefusal(const Notice &refusal, const QString &counterparty)
{
    // Reasons not listed pass through unchanged. Listed ones get this window's text but keep the
    // writer's reason, so callers can still tell them apart.
    Notice n;
    switch (refusal.reason) {
    case movement::Reason::SameCompany:
        n = box(QStringLiteral("Dikkat!"), QStringLiteral("Aynı şirket içerisinde veri aktarımı yapılamaz !"));
        break;
    case movement::Reason::CodeTooLong: // no company has such a code
    case movement::Reason::UnknownCompany:
        n = box(QStringLiteral("Dikkat!"),
                QStringLiteral("Şirketler arası hareket aktarımı için belirtilen şirket bulunamadı [") + counterparty +
                    u']');
        break;
    case movement::Reason::CardMissingInTarget:
        n = box(QStringLiteral("Dikkat!"),
                QStringLiteral("Aktif stok kartı hedef şirkette bulunamadı! : ") + counterparty);
        break;
    default:
        return refusal;
    }
    n.reason = refusal.reason;
    return n;
}

// Used for every CheckFailed stop; the SQL error itself has already gone through the failure path.
Notice readFailure()
{
    return box(QStringLiteral("Dikkat!"),
               QStringLiteral("\r\nStok kartı bilgileri okunamadı. Hareketler işlenmedi."));
}

} // namespace

// A field counts as missing when it is empty after trimming. Each flag is checked on its own, so
// the text lists every missing field in a fixed order; an empty result means the line passes.
QString missingLineFields(const BulkLine &line, const movement::MandatoryFields &mandatory)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (mandatory.name && line.CINSI.trimmed().isEmpty())
        text += QStringLiteral("-Stok Cinsi bir değer içermeli.") + crlf;
    if (mandatory.counterparty && line.ISLEMYAPILAN.trimmed().isEmpty())
        text += QStringLiteral("-Sat./Müş.Kodu bir değer içermeli.") + crlf;
    if (mandatory.description && line.ACIKLAMA1.trimmed().isEmpty())
        text += QStringLiteral("-Açıklama bir değer içermeli.") + crlf;
    if (mandatory.document && line.EVRAKNO.trimmed().isEmpty())
        text += QStringLiteral("-Evrak No bir değer içermeli.") + crlf;
    return text;
}

ConfirmResult confirmLines(BulkLines &lines, const Header &header, const ConfirmOptions &options,
                           movement::MovementWriter &writer, const std::function<void(int)> &afterLine)
{
    // The only notice that asks for a dialog of kind Warning, rather than a titled box.
    if (lines.isEmpty()) {
        Notice n;
        n.reason = movement::Reason::NoCard;
        n.dialog = true;
        n.kind = msg::Kind::Warning;
        n.text = QStringLiteral("\r\nhareket kaydı yok.");
        return stop(ConfirmOutcome::NoLines, -1, n);
    }
    // DRM and KRITIK are cleared first so that marks from an earlier confirmation do not stay. The
    // pass stops at the first line with missing fields, leaving the header unwritten in later
    // lines.
    for (int i = 0; i < lines.size(); ++i) {
        BulkLine &l = lines[i];
        l.DRM = false;
        l.KRITIK = false;
        applyHeader(l, header);
        const QString missing = missingLineFields(l, options.mandatory);
        if (!missing.isEmpty())
            return stop(ConfirmOutcome::MissingFields, i, box(QStringLiteral("Dikkat !"), QStringLiteral("\r\n") + missing));
    }
    const QString company = writer.company().code;
    if (!isValidCompanyCode(company)) {
        ReportSqlFailure(QStringLiteral("SQLFILTER"), QStringLiteral("Geçersiz şirket kodu"), company);
        return stop(ConfirmOutcome::CheckFailed, 0, readFailure());
    }
    CardReader cards(company);
    bool critical = false;
    for (int i = 0; i < lines.size(); ++i) {
        BulkLine &l = lines[i];
        // Normalized in place, so the line keeps the form that was looked up.
        l.STOK_KODU = movement::normalStockCode(l.STOK_KODU);
        const movement::Checked target = writer.checkTarget(l.ISLEMYAPILAN, l.STOK_KODU);
        if (!target.ok) {
            // A lookup failure in the writer is reported as unreadable data, not as a refusal of
            // the line.
            if (target.notice.reason == movement::Reason::CheckFailed)
                return stop(ConfirmOutcome::CheckFailed, i, readFailure());
            return stop(ConfirmOutcome::Refused, i, targetRefusal(target.notice, l.ISLEMYAPILAN));
        }
        CardState card;
        // The level is checked only when the options ask for it and the line moves a nonzero
        // quantity; otherwise the balance is never read.
        const bool checkLevel = options.criticalCheck && l.MIKTAR != 0;
        if (!cards.read(l.STOK_KODU, checkLevel, &card))
            return stop(ConfirmOutcome::CheckFailed, i, readFailure());
        // A missing card stops the whole pass at once; only this line gets DRM.
        if (card.count < 1) {
            l.DRM = true;
            return stop(ConfirmOutcome::Refused, i, box(QStringLiteral("Dikkat!"), QStringLiteral("Aktif stok kartı bulunamadı!")));
        }
        // Each line against the stored balance, as the card shows it.
        if (checkLevel && card.critical != 0 &&
            (card.critical > card.balance || card.critical > card.balance - l.MIKTAR)) {
            // Example: critical 10, balance 15, quantity 8 gives 15 - 8 = 7, below 10, so the line
            // is marked; with quantity 3, 12 stays above 10 and it is not.
            l.KRITIK = true;
            critical = true;
        }
        // Called only for a line that passed every check.
        if (afterLine)
            afterLine(i);
    }
    // The critical question comes only after every line passed, so all KRITIK marks are already
    // set when the user is asked.
    if (!critical)
        return stop(ConfirmOutcome::Accepted, -1, {});
    Notice n = box(QStringLiteral("Kritik Stok Seviyesi"),
                   QStringLiteral("\r\nKritik stok seviyesinde stok kayıt/kayıtları bulundu.\r\n\r\nişlemi durdurmak "
                                  "ister misiniz?"));
    n.reason = movement::Reason::None;
    return stop(ConfirmOutcome::Critical, 0, n);
}

} // namespace bulk
