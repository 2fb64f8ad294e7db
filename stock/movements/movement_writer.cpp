/*
 * Saves stock movement rows into a company's "stokhareketi_<code>" table and, when the
 * counterparty text ends in "#<code>" of another company, a mirrored row in that company's table.
 * check and checkTarget vet a row before it is saved. insert, update and remove each run in one
 * transaction: they check the company codes (each becomes a table-name suffix), lock the stock
 * card rows, write, commit, and only then write their log lines. A master row has MREC set, its
 * partner's GIZLI_NO in USATIS_SATIR_ID and the target code in KBLG_KOD. Its child has MREC clear,
 * the master's id, no target, swapped entry/exit quantities and the own company as counterparty;
 * update and remove refuse a child.
 */
#include "stock/movements/movement_writer.h"

#include "db/db_connection.h"
#include "db/db_schema.h"
#include "db/failure_hook.h"
#include "db/login_checks.h"
#include "db/program_globals.h"
#include "db/sql_routines.h"
#include "platform/numberformat.h"
#include "platform/turkish_text.h"

#include <QSqlError>
#include <QSqlQuery>

namespace movement {

namespace {

// The width of ISLEMYAPILAN texts built or fitted here, the "#" and the company code included.
constexpr int kCounterpartySize = 40;
// The longest company code checkTarget accepts after the "#" of a counterparty.
constexpr int kCompanyCodeSize = 10;
// Base name of the movement table; each company's rows live in "<kTable>_<code>".
const QString kTable = QStringLiteral("stokhareketi");

QString crlf()
{
    return QStringLiteral("\r\n");
}

// Notices built with boxNotice go through msg::box when shown; those from warningDialog go through
// msg::dialog.
Notice boxNotice(Reason reason, const QString &title, msg::Icon icon, const QString &text)
{
    Notice n;
    n.reason = reason;
    n.title = title;
    n.icon = icon;
    n.text = text;
    return n;
}

Notice warningBox(Reason reason, const QString &title, const QString &text)
{
    return boxNotice(reason, title, msg::Icon::Warning, text);
}

Notice errorBox(Reason reason, const QString &text)
{
    return boxNotice(reason, QStringLiteral("Dikkat"), msg::Icon::Error, text);
}

Notice warningDialog(Reason reason, const QString &text)
{
    Notice n;
    n.reason = reason;
    n.dialog = true;
    n.kind = msg::Kind::Warning;
    n.text = text;
    return n;
}

// Carries no text, so Notice::show displays nothing: the failure behind it has already gone to
// ReportSqlFailure.
Notice checkFailed()
{
    Notice n;
    n.reason = Reason::CheckFailed;
    return n;
}

// The schema lookup is cached in a static on the first call. A missing table or column gives 0,
// which makes cut fall back to CleanText without a length limit.
int columnSize(const QString &column)
{
    static const TableDef *table = FindTable(kTable);
    const ColumnDef *c = table ? table->column(column) : nullptr;
    return c ? c->size : 0;
}

// A stored text holds a blank where an apostrophe was typed (or pasted),
// as StrToSQL writes it: what the lists show and the searches find.
QString blanked(QString text)
{
    return text.replace(u'\'', u' ');
}

void cut(QString &text, const char *column)
{
    const int size = columnSize(QString::fromLatin1(column));
    // Apostrophes are blanked before the length is fitted, so the stored text matches what the
    // lists show and what the searches find.
    text = size > 0 ? FitText(blanked(text), size) : CleanText(blanked(text));
}

// The counterparty of a mirrored row: the own company's name and code.
QString childCounterparty(const Company &own)
{
    // For an own company "ACME" with code "05" this gives "ACME#05", with any apostrophe in the
    // name turned into a blank.
    return blanked(companyCounterparty(own.name, own.code));
}

// Never a null text: Qt binds a null QString as NULL, and the rows keep ''.
QVariant textValue(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant dateValue(const QDate &date)
{
    // An invalid date is bound as a NULL that keeps the QDate type, rather than as an untyped
    // invalid variant.
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

QVariant number(Fixed value)
{
    return fromFixed(value);
}

QVariant flag(bool value)
{
    // Booleans are stored as the integers 1 and 0.
    return value ? 1 : 0;
}

// The columns an update changes, in their order.
const QStringList &changedColumns()
{
    // The order here must match changedValues, because updateStatement binds the values by
    // position. GIZLI_NO, MREC, USATIS_SATIR_ID and KBLG_KOD are absent, so an update never
    // changes a row's links.
    static const QStringList columns{
        QStringLiteral("STOK_KODU"), QStringLiteral("CINSI"),   QStringLiteral("TARIHI"),
        QStringLiteral("ISLEMYAPILAN"), QStringLiteral("ACIKLAMA1"), QStringLiteral("EVRAKNO"),
        QStringLiteral("GIREN"),     QStringLiteral("CIKAN"),   QStringLiteral("FIYAT"),
        QStringLiteral("TUTAR"),     QStringLiteral("ISKONTO"), QStringLiteral("KDV"),
        QStringLiteral("KDV_TUT"),   QStringLiteral("ISLEMCINSI"), QStringLiteral("OZELNO"),
        QStringLiteral("ISK_TUT"),   QStringLiteral("BIRIMI")};
    return columns;
}

// The values in changedColumns' order. updateRow then appends the row id and, for a child, the
// master's id, matching the placeholders of updateStatement.
QVariantList changedValues(const TStokHareketAllOf &m)
{
    return {textValue(m.STOK_KODU), textValue(m.CINSI),     dateValue(m.TARIHI),   textValue(m.ISLEMYAPILAN),
            textValue(m.ACIKLAMA1), textValue(m.EVRAKNO),   number(m.GIREN),       number(m.CIKAN),
            number(m.FIYAT),        number(m.TUTAR),        number(m.ISKONTO),     number(m.KDV),
            number(m.KDV_TUT),      textValue(m.ISLEMCINSI), textValue(m.OZELNO),  number(m.ISK_TUT),
            textValue(m.BIRIMI)};
}

// Bound by position against the schema's column list in insertStatement, so this order must follow
// the table definition's column order and not changedColumns'. For example, KDV_TUT comes after
// ISK_TUT here.
QVariantList allValues(const TStokHareketAllOf &m)
{
    return {m.GIZLI_NO,           textValue(m.STOK_KODU),  textValue(m.CINSI),    dateValue(m.TARIHI),
            textValue(m.ISLEMYAPILAN), textValue(m.ACIKLAMA1), textValue(m.EVRAKNO), number(m.GIREN),
            number(m.CIKAN),      number(m.FIYAT),         number(m.TUTAR),       number(m.ISKONTO),
            number(m.KDV),        textValue(m.ISLEMCINSI), textValue(m.OZELNO),   number(m.ISK_TUT),
            number(m.KDV_TUT),    textValue(m.KAYNAK),     textValue(m.KOD1),     m.KOD2,
            flag(m.NORMAL_DEGIL), textValue(m.BIRIMI),     m.USATIS_SATIR_ID,     flag(m.MREC),
            textValue(m.KBLG_KOD)};
}

QString insertStatement(const QString &company)
{
    QStringList names, marks;
    // There is one "?" per schema column, so the statement stays in step with the table definition
    // while allValues supplies the values.
    for (const ColumnDef &c : FindTable(kTable)->columns) {
        names << c.name;
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1_%2 (%3) VALUES (%4)")
        .arg(kTable, company, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString updateStatement(const QString &company, bool child)
{
    QStringList pairs;
    for (const QString &c : changedColumns())
        pairs << c + QStringLiteral(" = ?");
    // The WHERE id is the last bound value unless the child guard below adds the master's id after
    // it.
    QString text = QStringLiteral("UPDATE %1_%2 SET %3 WHERE GIZLI_NO = ?")
                       .arg(kTable, company, pairs.join(QStringLiteral(", ")));
    // A child is changed only while it still is the master's child.
    if (child)
        text += QStringLiteral(" AND MREC = 0 AND USATIS_SATIR_ID = ?");
    return text;
}

QString deleteStatement(const QString &company, bool child)
{
    // Without the guard, only GIZLI_NO selects the row. With it, a row that has since become a
    // master or points at another master is left alone, and the call reports 0 deleted.
    QString text = QStringLiteral("DELETE FROM %1_%2 WHERE GIZLI_NO = ?").arg(kTable, company);
    if (child)
        text += QStringLiteral(" AND MREC = 0 AND USATIS_SATIR_ID = ?");
    return text;
}

QString changedLog(const QString &company, std::int32_t id, const char *side)
{
    // Used only after a commit, so each line stands for a change that was written.
    return company + QStringLiteral(" numaralı şirketten ") + QString::number(id) +
           QStringLiteral(" numaralı stok hareketi değiştirildi.(") + QLatin1String(side) + u')';
}

QString deletedLog(const QString &company, std::int32_t id, const char *side)
{
    return company + QStringLiteral(" numaralı şirketten ") + QString::number(id) +
           QStringLiteral(" numaralı stok hareketi silindi.(") + QLatin1String(side) + u')';
}

// Runs a statement prepared once on the connection; on failure reports it
// under `tag` and returns null. finish() the query after use.
QSqlQuery *run(DbConnection &c, const QString &tag, const QString &text, const QVariantList &values)
{
    QString error;
    // When no query comes back, the error text that prepared filled in is the one reported.
    QSqlQuery *q = c.prepared(text, &error);
    if (q) {
        // Positional binding: values[0] goes to the first "?", and so on.
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, values[i]);
        if (q->exec())
            return q;
        error = q->lastError().text();
        // finish is called here only on failure. On success the caller owns the open result and
        // must call finish itself.
        q->finish();
    }
    ReportSqlFailure(tag, error, text);
    return nullptr;
}

} // namespace

// The stored MREC decides first. A row without MREC is a child when it points at a master id (1 or
// more). For example, (false, 0) is Plain and (false, 7) is Child.
RowKind rowKind(bool mrec, std::int32_t partnerId)
{
    if (mrec)
        return RowKind::Master;
    return partnerId >= 1 ? RowKind::Child : RowKind::Plain;
}

// The code is what follows the last "#", trimmed. For "ACME LTD# 02 " it is "02"; a text without
// "#" gives an empty code, which checkTarget treats as a plain row.
QString counterpartyCode(const QString &counterparty)
{
    const qsizetype hash = counterparty.lastIndexOf(u'#');
    return hash < 0 ? QString() : counterparty.mid(hash + 1).trimmed();
}

QString companyCounterparty(const QString &name, const QString &code)
{
    // The name gets whatever room the "#" and the code leave. A 3-character code leaves 36 for the
    // name, so the result is at most 40. A code of 39 or more characters leaves no room for the
    // name.
    const qsizetype room = kCounterpartySize - 1 - code.size();
    return CutText(CleanText(name), std::max<qsizetype>(room, 0)) + u'#' + code;
}

QString fitCounterparty(const QString &typed)
{
    const QString text = CleanText(typed);
    // A text that already fits is kept as typed, after CleanText.
    if (text.size() <= kCounterpartySize)
        return text;
    const qsizetype hash = text.lastIndexOf(u'#');
    // A "#" followed by 40 or more characters cannot keep its code within the width, so the text
    // is simply cut. Otherwise the name part is shortened and the code kept whole. For example, a
    // 50-character text ending in "#12" becomes 37 name characters plus "#12".
    if (hash < 0 || text.size() - hash > kCounterpartySize)
        return CutText(text, kCounterpartySize);
    return companyCounterparty(text.left(hash), text.mid(hash + 1));
}

QString normalStockCode(const QString &code)
{
    // A card code never holds an apostrophe: a pasted one is the blank the
    // card stores in its place.
    QString c = CleanText(code);
    c.replace(u'\'', u' ');
    // Matches the card table's STOK_KODU through TurkishUpperCase, so a lower-case or space-padded
    // code still finds its card.
    return TurkishUpperCase(c).trimmed();
}

void cutToColumns(TStokHareketAllOf &m)
{
    // The counterparty is fitted with fitCounterparty rather than cut, so a trailing "#<code>"
    // survives the shortening and the target company is still found.
    m.ISLEMYAPILAN = fitCounterparty(blanked(m.ISLEMYAPILAN));
    cut(m.STOK_KODU, "STOK_KODU");
    cut(m.CINSI, "CINSI");
    cut(m.ACIKLAMA1, "ACIKLAMA1");
    cut(m.EVRAKNO, "EVRAKNO");
    cut(m.ISLEMCINSI, "ISLEMCINSI");
    cut(m.OZELNO, "OZELNO");
    cut(m.KAYNAK, "KAYNAK");
    cut(m.KOD1, "KOD1");
    cut(m.BIRIMI, "BIRIMI");
    cut(m.KBLG_KOD, "KBLG_KOD");
}

Totals computeTotals(Fixed quantity, Fixed price, Fixed discountPercent, Fixed vatPercent)
{
    Totals t;
    // The discount is computed on quantity × price, and VAT on the net after the discount. For
    // example, with a discount of 10 on 2 × 50, the net is 90 and the gross is 90 plus the VAT on
    // 90.
    t.discount = fixedMulPercent(quantity, price, discountPercent);
    t.net = fixedMul(quantity, price) - t.discount;
    t.vat = fixedPercent(t.net, vatPercent);
    t.gross = t.net + t.vat;
    return t;
}

// The stock code is always required; the other fields only when their MandatoryFields flag is set.
// Each missing field adds one CRLF-ended line, so an empty result means the row is complete.
QString missingFields(const TStokHareketAllOf &m, const MandatoryFields &mandatory)
{
    QString text;
    if (m.STOK_KODU.trimmed().isEmpty())
        text += QStringLiteral("-Stok Kodu belirtilmemiş.") + crlf();
    if (mandatory.name && m.CINSI.trimmed().isEmpty())
        text += QStringLiteral("-Stok Cinsi bir değer içermeli.") + crlf();
    if (mandatory.counterparty && m.ISLEMYAPILAN.trimmed().isEmpty())
        text += QStringLiteral("-Sat./Müş.Kodu bir değer içermeli.") + crlf();
    if (mandatory.description && m.ACIKLAMA1.trimmed().isEmpty())
        text += QStringLiteral("-Açıklama bir değer içermeli.") + crlf();
    if (mandatory.document && m.EVRAKNO.trimmed().isEmpty())
        text += QStringLiteral("-Evrak No bir değer içermeli.") + crlf();
    return text;
}

QStringList criticalLevelQuestions(const QString &stokKodu, Fixed balance, Fixed critical, Fixed exitQuantity)
{
    QStringList questions;
    // Entries, zero exits and cards without a critical level give no question.
    if (exitQuantity <= 0 || critical == 0)
        return questions;
    const Fixed after = balance - exitQuantity;
    const QString amounts = QStringLiteral("MEVCUT STOK MİKTARI : ") + formatGeneralFixed(balance) + crlf() +
                            QStringLiteral("ÇIKIŞ SONRASI MİKTAR: ") + formatGeneralFixed(after) +
                            QStringLiteral("\r\r\n");
    const QString tail = stokKodu + QStringLiteral(" STOK NUMARALI KAYDIN ") + crlf() +
                         QStringLiteral("STOK MİKTARI KRİTİK SEVİYENİN ALTINA ");
    const QString question = crlf() + crlf() + QStringLiteral("DEVAM EDİLSİN Mİ?");
    // Up to two questions. For example, balance 10, exit 4 and critical 8 leave 6 after the exit:
    // only the second question, since 8 > 6. With a balance of 5, both questions are asked. Each
    // question needs its own answer.
    if (critical > balance)
        questions << amounts + tail + QStringLiteral("DÜŞMÜŞ.") + question;
    if (critical > after)
        questions << amounts + QStringLiteral("AKTİF STOK HAREKETİ SONRASI") + QStringLiteral("\r\r\n") + tail +
                         QStringLiteral("DÜŞECEK.") + question;
    return questions;
}

void Notice::show(QWidget *parent) const
{
    // An empty text shows nothing, which is how checkFailed notices and empty lockCards results
    // stay silent.
    if (text.isEmpty())
        return;
    if (dialog)
        msg::dialog(kind, text, msg::Ok, msg::Ok, parent);
    else
        msg::box(title, text, icon, msg::Ok, msg::Ok, parent);
}

Company Company::active()
{
    // Taken from the program's globals at call time; a writer keeps this copy even if the active
    // company changes later.
    return {ProgramGlobals::ActiveCompanyCode, ProgramGlobals::ActiveCompanyName, ProgramGlobals::CurrentUserID};
}

MovementWriter::MovementWriter(DbConnection &connection, Company own) : m_c(connection), m_own(std::move(own)) {}

MovementWriter MovementWriter::forProgram()
{
    DbConnection *c = appdb::current();
    // Without a current connection there is no writer to return, so this throws DbError instead of
    // returning one.
    if (!c)
        throw DbError(QStringLiteral("Veri tabanı bağlantısı yok."));
    return MovementWriter(*c, Company::active());
}

bool MovementWriter::countRows(const QString &statement, const QVariantList &values, int *count)
{
    QSqlQuery *q = run(m_c, QStringLiteral("SQLFILTER"), statement, values);
    if (!q)
        return false;
    *count = q->next() ? q->value(0).toInt() : 0;
    q->finish();
    return true;
}

Checked MovementWriter::check(const TStokHareketAllOf &m, const TStokHareketAllOf *stored)
{
    Checked result;
    // A stored child is refused before any database work. Its values come from its master and are
    // written only through the master's update.
    if (stored && rowKind(*stored) == RowKind::Child) {
        result.notice = warningBox(Reason::ChildCannotChange, QStringLiteral("Dikkat"),
                                   QStringLiteral("\r\nStok Hareket Kaydı değiştirilemez !\r\nStok kartı diğer bir "
                                                  "şirket tarafından aktarılmış."));
        return result;
    }
    // The own code becomes a table-name suffix in the statements below, so a code that fails
    // isValidCompanyCode stops the check before any SQL runs.
    if (!isValidCompanyCode(m_own.code)) {
        ReportSqlFailure(QStringLiteral("SQLFILTER"), QStringLiteral("Geçersiz şirket kodu"), m_own.code);
        result.notice = checkFailed();
        return result;
    }
    int cards = 0;
    // The card is looked up with the same normalisation insert and update apply to STOK_KODU
    // before saving.
    if (!countRows(QStringLiteral("SELECT COUNT(*) FROM anastokgirisi_%1 WHERE STOK_KODU = ?").arg(m_own.code),
                   {normalStockCode(m.STOK_KODU)}, &cards)) {
        result.notice = checkFailed();
        return result;
    }
    if (cards < 1) {
        result.notice = warningBox(Reason::NoCard, QStringLiteral("Dikkat !"), QStringLiteral("Stok kartı bulunamadı."));
        return result;
    }
    // A row may carry an entry or an exit, not both; two zeros pass this test.
    if (m.GIREN != 0 && m.CIKAN != 0) {
        result.notice = warningBox(Reason::BothQuantities, QStringLiteral("Dikkat !"),
                                   QStringLiteral("\r\nBir formda STOK GİRİŞİ veya STOK ÇIKIŞI yapılabilir."));
        return result;
    }
    // checkTarget is called without its barcode argument. For a new row or a plain or master row,
    // its result is the answer, including the resolved target code in result.target.
    result = checkTarget(m.ISLEMYAPILAN, m.STOK_KODU);
    if (!result.ok || !stored || rowKind(*stored) != RowKind::Master)
        return result;
    // A saved master cannot move its mirror to another company: the code resolved now must equal
    // the stored KBLG_KOD, ignoring case and surrounding blanks.
    if (result.target.compare(stored->KBLG_KOD.trimmed(), Qt::CaseInsensitive) != 0) {
        result.ok = false;
        result.notice = warningBox(
            Reason::TargetChanged, QStringLiteral("Dikkat"),
            QStringLiteral("\r\nStok Hareket Kaydının \"Sat./Müş.Kodu\" bölümü değiştirilemez !\r\nAmacınız hareketi "
                           "farklı bir şirkete taşımak ise; aktif hareket kaydını silip yeni hareket yapınız."));
    }
    return result;
}

Checked MovementWriter::checkTarget(const QString &counterparty, const QString &stokKodu, const QString &barcode)
{
    Checked result;
    const QString named = counterpartyCode(counterparty);
    // No "#<code>" means a plain row: ok is set with an empty target, and no mirror is written.
    if (named.isEmpty()) {
        result.ok = true;
        return result;
    }
    // Compared as typed first, so a transfer to the own company is refused before the code length
    // or the company table is checked.
    if (named.compare(m_own.code, Qt::CaseInsensitive) == 0) {
        result.notice = warningDialog(Reason::SameCompany,
                                      QStringLiteral("\r\nAynı şirket içerisinde veri aktarımı yapılamaz !\r\n") +
                                          counterparty);
        return result;
    }
    if (named.size() > kCompanyCodeSize) {
        result.notice = warningDialog(Reason::CodeTooLong,
                                      QStringLiteral("\r\nAktarım yapılacak şirket no 10 karakterden büyük olamaz!\r\n") +
                                          counterparty);
        return result;
    }
    const Notice unknown =
        warningBox(Reason::UnknownCompany, QStringLiteral("Dikkat"),
                   QStringLiteral("\r\nŞirketler arası hareket aktarımı için belirtilen şirket bulunamadı [") +
                       counterparty + u']');
    // Only a code that can be a table suffix can name a company.
    if (!isValidCompanyCode(named)) {
        result.notice = unknown;
        return result;
    }
    // The code as the company table keeps it, whatever case was typed.
    QString target;
    {
        // Matched through UPPER so that any typed case finds the company. The loop keeps the first
        // row, replaced by a row whose code equals the typed one exactly. For example, typed "ab"
        // with rows "AB" and "ab" gives "ab".
        QSqlQuery *q = run(m_c, QStringLiteral("RCRD_CNT"), QStringLiteral("SELECT KOD FROM kblg WHERE UPPER(KOD) = ?"),
                           {named.toUpper()});
        if (!q) {
            result.notice = checkFailed();
            return result;
        }
        while (q->next()) {
            const QString kod = q->value(0).toString().trimmed();
            if (target.isEmpty() || kod == named)
                target = kod;
        }
        q->finish();
    }
    // The stored code is checked again, because it is the code used as a table suffix from here
    // on.
    if (target.isEmpty() || !isValidCompanyCode(target)) {
        result.notice = unknown;
        return result;
    }
    // Checked again on the code as stored in the company table, in case it is the own company.
    if (target.compare(m_own.code, Qt::CaseInsensitive) == 0) {
        result.notice = warningDialog(Reason::SameCompany,
                                      QStringLiteral("\r\nAynı şirket içerisinde veri aktarımı yapılamaz !\r\n") +
                                          counterparty);
        return result;
    }
    // CheckFailed is reported here and becomes a silent checkFailed notice. Only Refused shows a
    // message to the user.
    switch (CheckCompanyAccess(m_c, m_own.userId, target)) {
    case CompanyAccess::Allowed:
        break;
    case CompanyAccess::Refused:
        result.notice = warningBox(Reason::NoCompanyAccess, QStringLiteral("Dikkat"),
                                   QStringLiteral("\r\n") + target +
                                       QStringLiteral(" numaralı şirkete giriş yetkiniz olmadığından aktarım "
                                                      "yapılamaz !\r\n") +
                                       counterparty);
        return result;
    case CompanyAccess::CheckFailed:
        ReportSqlFailure(QStringLiteral("CheckCompanyAccess"), QStringLiteral("Şirket yetkileri okunamadı"), target);
        result.notice = checkFailed();
        return result;
    }
    int cards = 0;
    if (!countRows(QStringLiteral("SELECT COUNT(*) FROM anastokgirisi_%1 WHERE STOK_KODU = ?").arg(target),
                   {normalStockCode(stokKodu)}, &cards)) {
        result.notice = checkFailed();
        return result;
    }
    // Starting at 1 lets the barcode test pass when no barcode is given or when the card is
    // already missing.
    int numbers = 1;
    if (cards > 0 && !barcode.isEmpty() &&
        !countRows(QStringLiteral("SELECT COUNT(*) FROM anastokgirisi_bar_%1 WHERE DUDODENO = ?").arg(target),
                   {barcode}, &numbers)) {
        result.notice = checkFailed();
        return result;
    }
    // Either a missing card or a missing barcode number gives the same message.
    if (cards < 1 || numbers < 1) {
        result.notice = warningBox(Reason::CardMissingInTarget, QStringLiteral("Dikkat"),
                                   QStringLiteral("\r\nSeçtiğiniz Stok Kartı, veri aktarmak istediğiniz şirkette "
                                                  "bulunamadı. Stok kartını hedef şirkette oluşturmanız gerekiyor."));
        return result;
    }
    result.ok = true;
    result.target = target;
    return result;
}

int MovementWriter::lockCard(const QString &company, const QString &stokKodu)
{
    // The dialect's lockRows suffix makes this a locking read, so the card row stays locked until
    // the transaction ends.
    QSqlQuery *q = run(m_c, QStringLiteral("SQLFILTER"),
                       QStringLiteral("SELECT OTOSN FROM anastokgirisi_%1 WHERE STOK_KODU = ?").arg(company) +
                           m_c.dialect().lockRows(),
                       {stokKodu});
    if (!q)
        return -1;
    // Returns -1 on a failed query, 1 when the card row exists and 0 when it does not.
    const bool found = q->next();
    q->finish();
    return found ? 1 : 0;
}

Notice MovementWriter::lockCards(const QString &stokKodu, const QString &target)
{
    // Lower company code first, as the counters, so that two transfers in
    // opposite directions wait for each other instead of deadlocking.
    QStringList companies{m_own.code};
    if (!target.isEmpty())
        companies.insert(m_own.code < target ? 1 : 0, target);
    for (const QString &company : companies) {
        const int found = lockCard(company, stokKodu);
        if (found < 0)
            return checkFailed();
        if (found == 0 && company == m_own.code)
            return warningBox(Reason::NoCard, QStringLiteral("Dikkat !"),
                              QStringLiteral("\r\nAktif stok kartı bulunamadı!\r\n") + stokKodu);
        if (found == 0)
            return warningBox(Reason::CardMissingInTarget, QStringLiteral("Dikkat"),
                              QStringLiteral("\r\nAktif stok kartı hedef şirkette bulunamadı! : ") + target);
    }
    // An empty Notice means both cards are locked.
    return {};
}

bool MovementWriter::insertRow(const TStokHareketAllOf &m, const QString &company)
{
    QSqlQuery *q = run(m_c, QStringLiteral("InsertSQL"), insertStatement(company), allValues(m));
    if (q)
        q->finish();
    return q != nullptr;
}

// Taken by value: the copy is normalised and its links filled in, and on success this copy is the
// returned row.
Written MovementWriter::insert(TStokHareketAllOf m, const QString &target)
{
    Written result;
    const Notice failed = errorBox(Reason::InsertFailed, QStringLiteral("\r\nKayıt işlemi gerçekleştirilemedi!"));
    m.STOK_KODU = normalStockCode(m.STOK_KODU);
    cutToColumns(m);
    // Both codes are checked after normalising the row and before any transaction, since both
    // become table names.
    if (!isValidCompanyCode(m_own.code) || (!target.isEmpty() && !isValidCompanyCode(target))) {
        ReportSqlFailure(QStringLiteral("InsertSQL"), QStringLiteral("Geçersiz şirket kodu"),
                         m_own.code + u'>' + target);
        result.notice = failed;
        return result;
    }
    DbTransaction tx(m_c);
    if (!tx.ok()) {
        ReportSqlFailure(QStringLiteral("InsertSQL"), tx.error(), QStringLiteral("BEGIN"));
        result.notice = failed;
        return result;
    }
    // The cards were checked before the window's questions; one deleted
    // since then stops the save, and the locks keep them until the commit.
    if (const Notice gone = lockCards(m.STOK_KODU, target); !gone.isEmpty()) {
        result.notice = gone;
        return result;
    }
    // Counters are taken lower company code first, so two transfers in
    // opposite directions wait for each other instead of deadlocking.
    const auto draw = [&](const QString &company) {
        QString error;
        const std::int32_t id = DrawRecordId(m_c, kTable, company, &error);
        // An id of 0 means DrawRecordId failed, and the failure is reported under GetRecID.
        if (id == 0)
            ReportSqlFailure(QStringLiteral("GetRecID"), error, kTable + u'_' + company);
        return id;
    };
    std::int32_t masterId = 0, childId = 0;
    // The lower code draws first. The second draw runs only if the first succeeded, so a failure
    // leaves a 0 that the test below catches.
    if (target.isEmpty()) {
        masterId = draw(m_own.code);
    } else if (m_own.code < target) {
        masterId = draw(m_own.code);
        childId = masterId ? draw(target) : 0;
    } else {
        childId = draw(target);
        masterId = childId ? draw(m_own.code) : 0;
    }
    if (masterId == 0 || (!target.isEmpty() && childId == 0)) {
        result.notice = failed;
        return result;
    }
    // The master points at its child only when there is one: MREC is set exactly when a child id
    // was drawn.
    m.GIZLI_NO = masterId;
    m.USATIS_SATIR_ID = childId;
    m.MREC = childId != 0;
    m.KBLG_KOD = target;
    if (!insertRow(m, m_own.code)) {
        result.notice = failed;
        return result;
    }
    if (!target.isEmpty()) {
        // The child is a copy of the cut master row, with the links reversed and the entry and
        // exit quantities swapped. For example, a master exit of 5 becomes a child entry of 5.
        TStokHareketAllOf child = m;
        child.GIZLI_NO = childId;
        child.ISLEMYAPILAN = childCounterparty(m_own);
        child.GIREN = m.CIKAN;
        child.CIKAN = m.GIREN;
        child.USATIS_SATIR_ID = masterId;
        child.MREC = false;
        child.KBLG_KOD.clear();
        if (!insertRow(child, target)) {
            // The master row is already written in this transaction; rolling back keeps a master
            // without its child from being committed.
            tx.rollback();
            LogDataEvent(m_own.code + QStringLiteral(" numaralı şirketten ") + target +
                         QStringLiteral(" numaralı şirkete hareket yapılamadı. Master RID:") +
                         QString::number(masterId) + QStringLiteral(" Child RID:") + QString::number(childId));
            result.notice =
                errorBox(Reason::ChildInsertFailed, QStringLiteral("\r\nHedef şirket için kayıt işlemi gerçekleştirilemedi!"));
            return result;
        }
    }
    if (!tx.commit()) {
        ReportSqlFailure(QStringLiteral("InsertSQL"), tx.error(), QStringLiteral("COMMIT"));
        result.notice = failed;
        return result;
    }
    result.ok = true;
    // The returned row carries the drawn ids and links, so the caller can show or edit it without
    // reading it back.
    result.row = m;
    return result;
}

// Returns false only when the query fails. found reports whether a row with the id exists, and the
// outputs are set only when it does. A NULL MREC counts as false, and the target is trimmed.
bool MovementWriter::readLinks(std::int32_t id, bool *found, bool *mrec, std::int32_t *partner, QString *target)
{
    QSqlQuery *q = run(m_c, QStringLiteral("GetStokHareketAllOf"),
                       QStringLiteral("SELECT MREC, USATIS_SATIR_ID, KBLG_KOD FROM %1_%2 WHERE GIZLI_NO = ?")
                           .arg(kTable, m_own.code),
                       {id});
    if (!q)
        return false;
    *found = q->next();
    if (*found) {
        *mrec = !q->value(0).isNull() && q->value(0).toInt() != 0;
        *partner = static_cast<std::int32_t>(q->value(1).toLongLong());
        *target = q->value(2).toString().trimmed();
    }
    q->finish();
    return true;
}

bool MovementWriter::updateRow(const TStokHareketAllOf &m, const QString &company, std::int32_t id,
                               std::int32_t partnerId)
{
    QVariantList values = changedValues(m);
    values << id;
    // A partner id turns on the child guard in the statement; the master update passes 0 and has
    // no guard.
    const bool child = partnerId != 0;
    if (child)
        values << partnerId;
    QSqlQuery *q = run(m_c, QStringLiteral("Update_SQL_"), updateStatement(company, child), values);
    if (!q)
        return false;
    // Zero changed rows makes the update fail. For the mirror, this covers a child that is gone or
    // no longer points at this master.
    const int changed = q->numRowsAffected();
    q->finish();
    // No row matched: the row (a master's mirrored row too) is gone, and
    // nothing was changed.
    return changed > 0;
}

Written MovementWriter::update(const TStokHareketAllOf &changed)
{
    Written result;
    const Notice failed =
        errorBox(Reason::UpdateFailed, QStringLiteral("\r\nKayıt Güncelleme işlemi gerçekleştirilemedi!"));
    // The links in changed are not trusted; they are replaced by the stored ones read inside the
    // transaction.
    TStokHareketAllOf m = changed;
    m.STOK_KODU = normalStockCode(m.STOK_KODU);
    cutToColumns(m);
    if (!isValidCompanyCode(m_own.code)) {
        ReportSqlFailure(QStringLiteral("Update_SQL_"), QStringLiteral("Geçersiz şirket kodu"), m_own.code);
        result.notice = failed;
        return result;
    }
    DbTransaction tx(m_c);
    if (!tx.ok()) {
        ReportSqlFailure(QStringLiteral("Update_SQL_"), tx.error(), QStringLiteral("BEGIN"));
        result.notice = failed;
        return result;
    }
    // The links as stored, not as the window last saw them.
    bool found = false, mrec = false;
    std::int32_t partner = 0;
    QString target;
    if (!readLinks(m.GIZLI_NO, &found, &mrec, &partner, &target) || !found) {
        result.notice = failed;
        return result;
    }
    // The row kind comes from the stored links, so a window that holds an outdated copy cannot
    // change a child.
    if (rowKind(mrec, partner) == RowKind::Child) {
        result.notice = warningBox(Reason::ChildCannotChange, QStringLiteral("Dikkat"),
                                   QStringLiteral("\r\nStok Hareket Kaydı değiştirilemez !\r\nStok kartı diğer bir "
                                                  "şirket tarafından aktarılmış."));
        return result;
    }
    // A mirror is updated only when the stored row is a master with a partner id and a target
    // code. Otherwise only the own row is changed.
    const bool mirrored = mrec && partner > 0 && !target.isEmpty();
    if (mirrored && !isValidCompanyCode(target)) {
        ReportSqlFailure(QStringLiteral("Update_SQL_"), QStringLiteral("Geçersiz şirket kodu"), target);
        result.notice = errorBox(Reason::ChildUpdateFailed,
                                 QStringLiteral("\r\nHedef şirket için kayıt güncelleme işlemi gerçekleştirilemedi!"));
        return result;
    }
    // The target card is locked only for a mirrored row. A card gone from either company stops the
    // update before anything is written.
    if (const Notice gone = lockCards(m.STOK_KODU, mirrored ? target : QString()); !gone.isEmpty()) {
        result.notice = gone;
        return result;
    }
    if (!updateRow(m, m_own.code, m.GIZLI_NO, 0)) {
        result.notice = failed;
        return result;
    }
    QStringList log{changedLog(m_own.code, m.GIZLI_NO, "master")};
    if (mirrored) {
        TStokHareketAllOf child = m;
        // Built as in insert: the own company as counterparty and the quantities swapped.
        // GIZLI_NO, MREC, USATIS_SATIR_ID and KBLG_KOD are not among the updated columns, so the
        // child keeps its own links.
        child.ISLEMYAPILAN = childCounterparty(m_own);
        child.GIREN = m.CIKAN;
        child.CIKAN = m.GIREN;
        // The child's own id is the row id, and the master's id is the guard, so a child relinked
        // elsewhere is not touched.
        if (!updateRow(child, target, partner, m.GIZLI_NO)) {
            result.notice = errorBox(Reason::ChildUpdateFailed,
                                     QStringLiteral("\r\nHedef şirket için kayıt güncelleme işlemi gerçekleştirilemedi!"));
            return result;
        }
        log << changedLog(target, partner, "child");
    }
    if (!tx.commit()) {
        ReportSqlFailure(QStringLiteral("Update_SQL_"), tx.error(), QStringLiteral("COMMIT"));
        result.notice = failed;
        return result;
    }
    // Log lines are written only after the commit, so no line describes a change that was rolled
    // back.
    for (const QString &line : log)
        LogDataEvent(line);
    // The returned row gets the stored links back, since the caller's copy may hold stale ones.
    m.MREC = mrec;
    m.USATIS_SATIR_ID = partner;
    m.KBLG_KOD = target;
    result.ok = true;
    result.row = m;
    return result;
}

// Only children are refused; plain and master rows return an empty Notice and may be deleted.
Notice MovementWriter::deleteRefusal(const TStokHareketAllOf &stored) const
{
    if (rowKind(stored) != RowKind::Child)
        return {};
    return warningBox(Reason::ChildCannotDelete, QStringLiteral("Dikkat"),
                      QStringLiteral("\r\nStok Hareket Kaydı silinemez !\r\nStok kartı diğer bir şirket tarafından "
                                     "aktarılmış."));
}

// Returns -1 on a failed query, otherwise the number of rows deleted. A nonzero partner id adds
// the guard that the row still belongs to that master.
int MovementWriter::deleteRow(const QString &company, std::int32_t id, std::int32_t partnerId)
{
    QVariantList values{id};
    if (partnerId != 0)
        values << partnerId;
    QSqlQuery *q = run(m_c, QStringLiteral("DELETE_RECORD_(1)"), deleteStatement(company, partnerId != 0), values);
    if (!q)
        return -1;
    const int deleted = q->numRowsAffected();
    q->finish();
    return deleted;
}

// Returns true when the row was deleted or was already gone. A child, an invalid code or any
// failed statement or commit gives false, with nothing shown here to the user.
bool MovementWriter::remove(std::int32_t id)
{
    if (!isValidCompanyCode(m_own.code)) {
        ReportSqlFailure(QStringLiteral("DELETE_RECORD_(1)"), QStringLiteral("Geçersiz şirket kodu"), m_own.code);
        return false;
    }
    DbTransaction tx(m_c);
    if (!tx.ok()) {
        ReportSqlFailure(QStringLiteral("DELETE_RECORD_(1)"), tx.error(), QStringLiteral("BEGIN"));
        return false;
    }
    bool found = false, mrec = false;
    std::int32_t partner = 0;
    QString target;
    if (!readLinks(id, &found, &mrec, &partner, &target))
        return false;
    if (!found)
        return true; // already gone
    // A received row stays; its sender deletes it.
    if (rowKind(mrec, partner) == RowKind::Child)
        return false;
    QStringList log;
    // Without a target company there is no child to delete: the own table
    // is never searched for it.
    if (mrec && partner > 0 && !target.isEmpty()) {
        if (!isValidCompanyCode(target)) {
            ReportSqlFailure(QStringLiteral("DELETE_RECORD_(1)"), QStringLiteral("Geçersiz şirket kodu"), target);
            return false;
        }
        // A mirrored row that is gone already was not deleted here: no
        // line says it was.
        const int deleted = deleteRow(target, partner, id);
        if (deleted < 0)
            return false;
        if (deleted > 0)
            log << deletedLog(target, partner, "child");
    }
    // The master is deleted by id alone. If nothing was deleted, no log line is written, but the
    // call still succeeds.
    const int deleted = deleteRow(m_own.code, id, 0);
    if (deleted < 0)
        return false;
    if (deleted > 0)
        log << deletedLog(m_own.code, id, "master");
    if (!tx.commit()) {
        ReportSqlFailure(QStringLiteral("DELETE_RECORD_(1)"), tx.error(), QStringLiteral("COMMIT"));
        return false;
    }
    for (const QString &line : log)
        LogDataEvent(line);
    return true;
}

} // namespace movement
