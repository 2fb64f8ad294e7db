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

int LabelCount(Fixed quantityIn, Fixed quantityOut, Fixed yearStart, const LabelExportOptions &o)
{
    if (o.listOnly)
        return 1;
    // Whole labels, truncated toward zero.
    const Fixed balance = quantityIn + (o.yearStart ? yearStart : 0) - quantityOut;
    const auto count = static_cast<int>(std::clamp<Fixed>(balance / kFixedScale, -1'000'000, 1'000'000));
    return (o.zeroAsOne && count <= 0) ? 1 : count;
}

QString LabelSuffix(const ListCard &card, int priceChoice, const QString &currency, const QString &mask)
{
    const auto price = [&](int n) { return formatMask(mask, card.FIYAT[size_t(n - 1)]) + currency; };
    switch (priceChoice) {
    case 1:
    case 2:
    case 3:
    case 4: return QStringLiteral(" [") + price(priceChoice) + u']';
    case 5: return QStringLiteral(" [") + price(1) + QStringLiteral(" ; ") + price(2) + u']';
    case 6: return QStringLiteral(" [") + price(3) + QStringLiteral(" ; ") + price(4) + u']';
    default: return {};
    }
}

std::vector<TStokExRecord> LabelRecords(const std::vector<ListCard> &cards, const QHash<QString, MovementSums> &sums,
                                        const QHash<std::int32_t, QStringList> &barcodes,
                                        const LabelExportOptions &o, const QString &mask)
{
    std::vector<TStokExRecord> records;
    for (const ListCard &card : cards) {
        const MovementSums s = o.listOnly ? MovementSums{} : sums.value(card.STOK_KODU);
        const int count = LabelCount(s.inQty, s.outQty, card.YILB_MIK, o);
        if (count <= 0)
            continue;
        const QString text = card.CINSI + LabelSuffix(card, o.priceChoice, o.currency, mask);
        const QStringList codes = o.barcodes ? barcodes.value(card.OTOSN) : QStringList{card.STOK_KODU};
        for (int i = 0; i < count; ++i)
            for (const QString &code : codes)
                records.push_back({code, text});
    }
    return records;
}

bool ReadBarcodes(QHash<std::int32_t, QStringList> &barcodes)
{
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
