/*
 * Turns a stock list into label hand-over records and builds the questions asked around them.
 * LabelCount derives a card's label count from its movement sums, and LabelSuffix builds the price
 * text beside its name. LabelRecords combines both for each card, using either the stock code or
 * the barcode lists that ReadBarcodes loads, and drops codes that handoverCodeFits rejects. The
 * cut and left-out lists it fills feed CutLabelsQuestion and LeftOutLabelsQuestion. HandoverPath
 * and LabelProgramPath build paths under ProgramGlobals::AppDir.
 */
#include "stock/browser/label_export.h"

#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dialect.h"
#include "db/sql_routines.h"
#include "platform/files.h"
#include "platform/numberformat.h"

#include <QSqlQuery>

#include <algorithm>

int LabelCount(Fixed quantityIn, Fixed quantityOut, Fixed yearStart, const LabelExportOptions &o, bool *cut)
{
    if (cut)
        *cut = false;
    // In list-only mode the quantities are ignored and *cut stays false, so every card gives
    // exactly one label.
    if (o.listOnly)
        return 1;
    // Whole labels, truncated toward zero.
    const Fixed balance = quantityIn + (o.yearStart ? yearStart : 0) - quantityOut;
    // Integer division by kFixedScale drops the fraction toward zero: a balance of 2.7 gives 2
    // labels and -2.7 gives -2.
    const Fixed whole = balance / kFixedScale;
    // Only the upper bound reports a cut; a large negative balance is clamped without setting
    // *cut.
    if (cut && whole > kMaxLabelsPerCard)
        *cut = true;
    const auto count = static_cast<int>(std::clamp<Fixed>(whole, -kMaxLabelsPerCard, kMaxLabelsPerCard));
    // With zeroAsOne, a zero or negative count still gives one label; otherwise a count of zero or
    // less makes LabelRecords skip the card.
    return (o.zeroAsOne && count <= 0) ? 1 : count;
}

QString LabelSuffix(const ListCard &card, int priceChoice, const QString &currency, const QString &mask)
{
    // priceChoice counts prices from 1 while FIYAT is indexed from 0, so price(3) formats FIYAT[2]
    // with the mask and appends the currency text.
    const auto price = [&](int n) { return formatMask(mask, card.FIYAT[size_t(n - 1)]) + currency; };
    switch (priceChoice) {
    case 1:
    case 2:
    case 3:
    case 4: return QStringLiteral(" [") + price(priceChoice) + u']';
    case 5: return QStringLiteral(" [") + price(1) + QStringLiteral(" ; ") + price(2) + u']';
    case 6: return QStringLiteral(" [") + price(3) + QStringLiteral(" ; ") + price(4) + u']';
    // Zero and any value outside 1 to 6 give no suffix.
    default: return {};
    }
}

std::vector<TStokExRecord> LabelRecords(const std::vector<ListCard> &cards, const QHash<QString, MovementSums> &sums,
                                        const QHash<std::int32_t, QStringList> &barcodes,
                                        const LabelExportOptions &o, const QString &mask, QStringList *cut,
                                        QStringList *leftOut)
{
    std::vector<TStokExRecord> records;
    for (const ListCard &card : cards) {
        // A card missing from the hash gets default MovementSums, and listOnly skips the lookup
        // altogether.
        const MovementSums s = o.listOnly ? MovementSums{} : sums.value(card.STOK_KODU);
        bool cardCut = false;
        const int count = LabelCount(s.inQty, s.outQty, card.YILB_MIK, o, &cardCut);
        // A cut card is named once, however many codes it has.
        if (cardCut && cut)
            *cut << card.STOK_KODU;
        if (count <= 0)
            continue;
        const QString text = card.CINSI + LabelSuffix(card, o.priceChoice, o.currency, mask);
        // In barcode mode a card with no rows gets an empty list and so no records, even with a
        // positive count.
        QStringList codes = o.barcodes ? barcodes.value(card.OTOSN) : QStringList{card.STOK_KODU};
        // Rejected codes are logged as "CODE (number)" and removed; the card's remaining codes
        // still get labels.
        codes.removeIf([&](const QString &code) {
            if (handoverCodeFits(code))
                return false;
            if (leftOut)
                *leftOut << card.STOK_KODU + QStringLiteral(" (") + code + u')';
            return true;
        });
        // The whole code list repeats count times, so a count of 2 with barcodes A and B gives A,
        // B, A, B.
        for (int i = 0; i < count; ++i)
            for (const QString &code : codes)
                records.push_back({code, text});
    }
    return records;
}

namespace {

// A long list names its first entries only.
QString namedList(const QStringList &entries, const QString &what)
{
    // With 25 entries, the first ten are shown and the last line reads "... (25 kart)", giving the
    // full count rather than the hidden one.
    constexpr qsizetype shown = 10;
    QString list = entries.mid(0, shown).join(QStringLiteral("\r\n"));
    if (entries.size() > shown)
        list += QStringLiteral("\r\n... (") + QString::number(entries.size()) + u' ' + what + u')';
    return list;
}

} // namespace

QString CutLabelsQuestion(const QStringList &codes)
{
    const QString list = namedList(codes, QStringLiteral("kart"));
    return QStringLiteral("\r\nBir stok kartı için en çok ") + formatMask(QStringLiteral("#,###0"), double(kMaxLabelsPerCard)) +
           QStringLiteral(" etiket aktarılabilir. Şu kartların etiket sayısı bu sayıya indirildi:\r\n\r\n") + list +
           QStringLiteral("\r\n\r\nİşleme devam edilsin mi?");
}

QString LeftOutLabelsQuestion(const QStringList &leftOut)
{
    return QStringLiteral("\r\nEtiket aktarım kaydı en çok %1 karakterlik ve yalnız Türkçe karakter takımındaki "
                          "harflerden oluşan barkod numarası taşır. Şu kartların barkod numarası daha uzun olduğu "
                          "ya da bu takımda olmayan bir karakter içerdiği için etiketleri aktarılmayacak "
                          "(kısaltılır ya da değiştirilirse etikete başka bir barkod basılır):\r\n\r\n")
               .arg(TStokExRecord::kCodeCapacity) +
           namedList(leftOut, QStringLiteral("numara")) + QStringLiteral("\r\n\r\nİşleme devam edilsin mi?");
}

bool ReadBarcodes(QHash<std::int32_t, QStringList> &barcodes)
{
    // Cleared first, so a failed read leaves the caller an empty map rather than earlier numbers.
    barcodes.clear();
    const QString code = ProgramGlobals::ActiveCompanyCode;
    const QString statement = QStringLiteral("SELECT OTOSN, DUDODENO FROM anastokgirisi_bar_") + code;
    DbConnection *c = appdb::current();
    if (!c || !isValidCompanyCode(code)) {
        ReportSqlFailure(QStringLiteral("sql_bars"), QStringLiteral("Veri tabanı bağlantısı yok."), statement);
        return false;
    }
    QSqlQuery q(c->db());
    QString error;
    if (!sqlrun::exec(q, statement, &error)) {
        ReportSqlFailure(QStringLiteral("sql_bars"), error, statement);
        return false;
    }
    while (q.next())
        barcodes[q.value(0).toInt()] << q.value(1).toString();
    return true;
}

QString HandoverPath()
{
    return joinPath(ProgramGlobals::AppDir, kHandoverFileName);
}

QString LabelProgramPath()
{
    return joinPath(ProgramGlobals::AppDir, QStringLiteral("Vovada"));
}
