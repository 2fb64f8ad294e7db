/*
 * Builds band-report descriptions for the stock browser. layoutOf turns column specs into a titled
 * report, in portrait for up to six columns and landscape above that. ListReportOf feeds rows from
 * an in-memory list query. BalanceReportOf streams rows from a scratch-table reader and sums
 * chosen columns into a summary line. Each report carries rewind and next callbacks that share
 * state through shared_ptr, so it can be painted more than once, each painting starting again from
 * the first row.
 */
#include "stock/browser/browser_layouts.h"

#include "db/sql_dataset.h"
#include "db/sql_routines.h"
#include "platform/numberformat.h"

#include <QSqlRecord>

#include <memory>

namespace {

const QString kListTitle = QStringLiteral(" S T O K   L İ S T E S İ ");

// One column spec: the heading as UTF-8 text, a relative width, and whether the column holds a
// right-aligned number.
struct Col {
    const char *heading;
    int width;
    bool number;
};

BandReport layoutOf(const QString &title, std::initializer_list<Col> cols, bool rowLines)
{
    BandReport r;
    r.title = title;
    r.rowLines = rowLines;
    for (const Col &c : cols)
        r.columns.push_back({QString::fromUtf8(c.heading), double(c.width), c.number ? Qt::AlignRight : Qt::AlignLeft});
    // Seven or more columns switch to landscape. Standard, with 5 columns, stays portrait;
    // Detailed, with 7, goes landscape.
    r.orientation = r.columns.size() > 6 ? QPageLayout::Landscape : QPageLayout::Portrait;
    return r;
}

// Rows handed out one by one from the first on every painting.
template <class Cells>
void rowsOf(BandReport &r, int count, Cells cells)
{
    // The cursor is shared by the rewind and next copies stored in the report, so both work on one
    // counter.
    auto next = std::make_shared<int>(0);
    r.recordCount = count;
    r.rewind = [next] { *next = 0; };
    r.next = [next, count, cells](QStringList &out) {
        // False once count rows have gone out; rewind sets the cursor back to 0 for the next
        // painting.
        if (*next >= count)
            return false;
        out = cells((*next)++);
        return true;
    };
}

// The list query's fields of each plain list, in column order.
QStringList listFields(ListReport which)
{
    // Each list must match the headings of the same case in listLayout, column for column: Prices
    // has six fields and six headings.
    switch (which) {
    case ListReport::Standard: return {"STOK_KODU", "CINSI", "BIRIMI", "SINIFI", "GRUBU"};
    case ListReport::Detailed:
        return {"STOK_KODU", "CINSI", "BIRIMI", "SINIFI", "ACIKLAMA1", "ACIKLAMA2", "ACIKLAMA3"};
    case ListReport::Shelf: return {"STOK_KODU", "CINSI", "RAFNO", "GOZNO"};
    case ListReport::Prices: return {"STOK_KODU", "CINSI", "FIYAT1", "FIYAT2", "FIYAT3", "FIYAT4"};
    case ListReport::PricesDetailed:
        return {"STOK_KODU", "CINSI", "FIYAT1", "FIYAT2", "FIYAT3", "FIYAT4", "ACIKLAMA1"};
    }
    return {};
}

QString amount(const QString &mask, Fixed v)
{
    return formatMask(mask, v);
}

Fixed difference(const BalanceRow &r)
{
    // Carried-over amount plus incoming total minus outgoing total. For example, DEVIRTUT 100,
    // GTOPLAM 250 and CTOPLAM 80 give 270.
    return r.DEVIRTUT + r.GTOPLAM - r.CTOPLAM;
}

} // namespace

namespace {

BandReport listLayout(ListReport which, bool rowLines)
{
    switch (which) {
    case ListReport::Standard:
        return layoutOf(kListTitle, {{"Stok Kodu", 13, false}, {"Cinsi", 30, false}, {"Birimi", 8, false},
                                     {"Sınıfı", 14, false}, {"Grubu", 14, false}},
                        rowLines);
    case ListReport::Detailed:
        return layoutOf(kListTitle, {{"Stok Kodu", 13, false}, {"Cinsi", 30, false}, {"Birimi", 8, false},
                                     {"Sınıfı", 12, false}, {"Açıklama - 1", 14, false}, {"Açıklama - 2", 14, false},
                                     {"Açıklama - 3", 14, false}},
                        rowLines);
    case ListReport::Shelf:
        return layoutOf(kListTitle, {{"Stok Kodu", 13, false}, {"Cinsi", 34, false}, {"Raf No", 14, false},
                                     {"Göz No", 14, false}},
                        rowLines);
    case ListReport::Prices:
        return layoutOf(kListTitle, {{"Stok Kodu", 13, false}, {"Cinsi", 30, false}, {"1.Fiyat", 10, true},
                                     {"2.Fiyat", 10, true}, {"3.Fiyat", 10, true}, {"4.Fiyat", 10, true}},
                        rowLines);
    case ListReport::PricesDetailed:
        return layoutOf(kListTitle, {{"Stok Kodu", 13, false}, {"Cinsi", 30, false}, {"1.Fiyat", 10, true},
                                     {"2.Fiyat", 10, true}, {"3.Fiyat", 10, true}, {"4.Fiyat", 10, true},
                                     {"Açıklama", 20, false}},
                        rowLines);
    }
    // An empty report for a value outside the enum.
    return {};
}

} // namespace

BandReport ListReportOf(ListReport which, const SqlDataSet &list, const QString &mask, bool rowLines)
{
    BandReport r = listLayout(which, rowLines);
    const QStringList fields = listFields(which);
    // The lambda keeps a reference to list, so the data set must stay alive for as long as the
    // report is painted.
    rowsOf(r, list.rowCount(), [fields, &list, mask](int row) {
        const QSqlRecord rec = list.record(row);
        QStringList cells;
        for (const QString &f : fields) {
            const QVariant v = rec.value(f);
            // Fields whose names start with FIYAT are formatted with the number mask; every other
            // field is shown as its plain text.
            cells << (f.startsWith(QLatin1String("FIYAT")) ? amount(mask, sqlrun::fixedOf(v)) : v.toString());
        }
        return cells;
    });
    return r;
}

BalanceReport BalanceReportOfTag(int tag)
{
    switch (tag) {
    // Profit is never returned here, and any tag not listed falls to Detailed.
    case kBalanceStandard: return BalanceReport::Standard;
    case kBalanceValue: return BalanceReport::Value;
    case kBalanceCurrent: return BalanceReport::Current;
    case kBalanceOutgoing: return BalanceReport::Outgoing;
    default: return BalanceReport::Detailed;
    }
}

QString ReportRangeText(bool on, const QDate &start, const QDate &end)
{
    // Empty when the range is off; otherwise each date is written as two-digit day, two-digit
    // month and four-digit year, separated by dots.
    if (!on)
        return {};
    return start.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" / ") +
           end.toString(QStringLiteral("dd.MM.yyyy"));
}

namespace {

QStringList balanceCells(BalanceReport which, const BalanceRow &r, const QString &mask)
{
    // Only amounts go through the mask; the code, name and ACIKLAMA1 are shown as they are.
    const auto a = [&](Fixed v) { return amount(mask, v); };
    switch (which) {
    case BalanceReport::Detailed: return {r.STOKKODU, r.STOKADI, a(r.GIREN), a(r.CIKAN), a(r.BAKIYE), a(r.DEVIRMIK)};
    case BalanceReport::Standard: return {r.STOKKODU, r.STOKADI, a(r.BAKIYE), a(r.KIRITIK)};
    // The stock value is price times balance, the same product the Value layout totals.
    case BalanceReport::Value: return {r.STOKKODU, r.STOKADI, a(r.BAKIYE), a(r.FIYAT), a(fixedMul(r.FIYAT, r.BAKIYE))};
    case BalanceReport::Current:
        return {r.STOKKODU,      r.STOKADI,      a(r.GIREN),   a(r.CIKAN),          a(r.BAKIYE),    a(r.DEVIRMIK),
                a(r.GTOPLAM),    a(r.CTOPLAM),   a(difference(r)), a(r.DEVIRTUT),   a(r.GI_ORT_FIY), a(r.CI_ORT_FIY)};
    case BalanceReport::Outgoing: return {r.STOKKODU, r.STOKADI, a(r.CIKAN), r.ACIKLAMA1};
    case BalanceReport::Profit:
        // Cells in order: sold quantity (CIKAN), total profit (FIYAT), FIYAT divided by CIKAN as
        // the average profit per item, and DEVIRTUT as the total sales.
        return {r.STOKKODU, r.STOKADI, a(r.CIKAN), a(r.FIYAT), a(fixedDiv(r.FIYAT, r.CIKAN)), a(r.DEVIRTUT)};
    }
    return {};
}

} // namespace

BandReport BalanceReportOf(BalanceReport which, qint64 rowCount, const QString &rangeText, bool rowLines,
                           const QString &mask)
{
    using Total = Fixed (*)(const BalanceRow &);
    BandReport l;
    // A column's total, or none (nullptr) under a column that has none.
    std::vector<Total> totals;
    // These lambdas capture nothing, so they convert to plain function pointers and fit Total.
    const Total giren = [](const BalanceRow &r) { return r.GIREN; };
    const Total cikan = [](const BalanceRow &r) { return r.CIKAN; };
    const Total bakiye = [](const BalanceRow &r) { return r.BAKIYE; };
    const Total devirmik = [](const BalanceRow &r) { return r.DEVIRMIK; };
    switch (which) {
    case BalanceReport::Detailed:
        l = layoutOf(kListTitle, {{"Stok Kodu", 13, false}, {"Cinsi", 30, false}, {"Giren Mik.", 11, true},
                                  {"Çıkan Mik.", 11, true}, {"Bakiye Mik.", 11, true}, {"Devir Miktarı", 11, true}},
                     rowLines);
        totals = {nullptr, nullptr, giren, cikan, bakiye, devirmik};
        break;
    case BalanceReport::Standard:
        l = layoutOf(kListTitle, {{"Stok Kodu", 13, false}, {"Cinsi", 36, false}, {"Bakiye Mik.", 12, true},
                                  {"Kritik Miktar", 12, true}},
                     rowLines);
        totals = {nullptr, nullptr, bakiye, nullptr};
        break;
    case BalanceReport::Value:
        l = layoutOf(kListTitle, {{"Stok Kodu", 13, false}, {"Cinsi", 30, false}, {"Bakiye Mik.", 11, true},
                                  {"Fiyat", 11, true}, {"Stok Değeri", 13, true}},
                     rowLines);
        // Sums each row's price times balance, not the product of the summed price and balance
        // columns.
        totals = {nullptr, nullptr, bakiye, nullptr, [](const BalanceRow &r) { return fixedMul(r.FIYAT, r.BAKIYE); }};
        break;
    case BalanceReport::Current:
        l = layoutOf(kListTitle,
                     {{"Stok Kodu", 11, false}, {"Cinsi", 22, false}, {"Giren Miktar", 9, true},
                      {"Çıkan Miktar", 9, true}, {"Bakiye Mikt", 9, true}, {"Devir Mikt", 9, true},
                      {"Giriş Toplam Tutar", 11, true}, {"Çıkış Toplam Tutar", 11, true}, {"F a r k", 11, true},
                      {"Devir Tutarı", 10, true}, {"Giriş Ort. Birim Fiyat", 10, true},
                      {"Çıkış Ort. Birim Fiyat", 10, true}},
                     rowLines);
        totals = {nullptr,
                  nullptr,
                  giren,
                  cikan,
                  bakiye,
                  devirmik,
                  [](const BalanceRow &r) { return r.GTOPLAM; },
                  [](const BalanceRow &r) { return r.CTOPLAM; },
                  difference,
                  [](const BalanceRow &r) { return r.DEVIRTUT; },
                  nullptr,
                  nullptr};
        break;
    case BalanceReport::Outgoing:
        l = layoutOf(QStringLiteral(" S T O K Ç I K I Ş  L İ S T E S İ "),
                     {{"Stok Kodu", 13, false}, {"Cinsi", 32, false}, {"Çıkış Miktarı", 12, true},
                      {"Açıklama-1", 20, false}},
                     rowLines);
        totals = {nullptr, nullptr, cikan, nullptr};
        break;
    case BalanceReport::Profit:
        l = layoutOf(QStringLiteral(" KAR / ZARAR LİSTESİ"),
                     {{"Stok Kodu", 13, false}, {"Cinsi", 28, false}, {"Satış Miktarı", 11, true},
                      {"Toplam Kar", 12, true}, {"Ortalama Ürün Karı", 12, true}, {"Toplam Satış", 12, true}},
                     rowLines);
        totals = {nullptr, nullptr, cikan, [](const BalanceRow &r) { return r.FIYAT; }, nullptr,
                  [](const BalanceRow &r) { return r.DEVIRTUT; }};
        break;
    }
    // The profit layout gets no date-range subtitle.
    if (which != BalanceReport::Profit)
        l.subtitle = rangeText;
    l.recordCount = rowCount;
    // The rows come from the scratch table one by one, so a long run never
    // sits in memory; the totals add up as they pass.
    struct State {
        BalanceTableReader table;
        std::vector<Fixed> sums;
        bool readable = true;
    };
    auto state = std::make_shared<State>();
    l.rewind = [state, totals] {
        // Each painting starts the sums at zero and the reader at its first row; if the rewind
        // fails, next gives no rows.
        state->sums.assign(totals.size(), 0);
        state->readable = state->table.rewind(nullptr);
    };
    l.next = [state, totals, which, mask](QStringList &cells) {
        BalanceRow r;
        if (!state->readable || !state->table.next(r))
            return false;
        // As each row passes, only columns with a total function add to their sum.
        for (size_t i = 0; i < totals.size(); ++i)
            if (totals[i])
                state->sums[i] += totals[i](r);
        cells = balanceCells(which, r, mask);
        return true;
    };
    l.summary = [state, totals, mask] {
        QStringList cells;
        for (size_t i = 0; i < totals.size(); ++i)
            cells << (totals[i] && i < state->sums.size() ? amount(mask, state->sums[i]) : QString());
        return std::vector<QStringList>{cells};
    };
    return l;
}
