// The first screen of each long list as a user meets it: a new window of the
// program, show(), and the event loop run until the grid's first paint event
// has been handled. Beside each, in the same run, its floor: a new plain Qt
// window of the same size, a QTableView over a QSqlQueryModel of the list's
// first statement (the same text and values the list runs first), shown and
// run until its first paint. The stock browser, the movement browser, the
// address book, the bulk window's day list (today's movements) and the stock
// picker.
//
// Unlike list_bench it runs on whatever window system QT_QPA_PLATFORM and
// DISPLAY give: on a real X display a new window is painted only once the
// server has mapped it, which an offscreen run does not show. Data: the
// shared database of bench/stock_db.h at the size $DEPORA_BENCH_CARDS sets
// (cards; twenty movements a card; as many addresses as cards, added the
// first time); --pg runs on "depora_bench" of $DEPORA_PG_DSN (loaded by
// db_bench --pg). Each figure: median and slowest call in milliseconds, and
// the memory (RSS) the process grew by from show() to the paint.
#include "stock_db.h"

#include "db/data_tablolar.h"
#include "db/datalar.h"
#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/sql_dialect.h"
#include "db/sql_list_source.h"
#include "db/sql_literals.h"
#include "db/table_binding.h"
#include "db/user_rights.h"
#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "stock/browser/frm_stok_karti.h"
#include "stock/bulk/day_list.h"
#include "stock/bulk/frm_hizli_stok_girisi.h"
#include "stock/common/frm_stok_sorgulama_listesi.h"
#include "stock/common/stock_picker_filter.h"
#include "stock/contacts/address_book.h"
#include "stock/contacts/frm_adresler.h"
#include "stock/movements/frm_stok_hareketleri.h"
#include "stock/movements/movement_list.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace benchdb;
using Clock = std::chrono::steady_clock;

double rssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Runs the event loop for `ms`, so what a window does after its first paint
// (its count, its figures) is over before the next one.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Hands on the first paint event of a view, and notes when it was handled
// and how large the process was then. Later paints go their way.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *view) : m_view(view) { view->installEventFilter(this); }
    bool done() const { return m_done; }
    Clock::time_point at;
    double rss = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_view || event->type() != QEvent::Paint || m_done)
            return false;
        m_done = true;
        m_view->removeEventFilter(this);
        // Delivered here, so the time is taken once the paint is done and
        // before anything it queued runs.
        QCoreApplication::sendEvent(m_view, event);
        at = Clock::now();
        rss = rssMb();
        return true;
    }

private:
    QWidget *m_view;
    bool m_done = false;
};

// A window as the benchmark shows it: the widget and the grid whose first
// paint ends the measurement.
struct Shown {
    std::unique_ptr<QWidget> window;
    QTableView *grid = nullptr;
};

// Times show() to the grid's first paint, each call a new window made by
// `make` (not timed).
void firstScreen(benchmark::State &state, const std::function<Shown()> &make)
{
    std::vector<double> ms, mb;
    for (auto _ : state) {
        state.PauseTiming();
        settle(50);
        malloc_trim(0);
        Shown s = make();
        FirstPaint paint(s.grid->viewport());
        const double before = rssMb();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        s.window->show();
        while (!paint.done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        ms.push_back(std::chrono::duration<double, std::milli>(paint.at - t0).count());
        mb.push_back(paint.rss - before);
        // What follows the paint (the count, the figures) ends before the
        // window closes.
        settle(300);
        s.window->close();
        s.window.reset();
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    std::sort(mb.begin(), mb.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["first_screen_MB"] = mb[mb.size() / 2];
}

// A statement with its values, as a list runs it first.
struct FirstStatement {
    QString text;
    QVariantMap named; // :NAME values
    QVariantList positional;
};

FirstStatement listFirst(const QStringList &lines, const QVariantMap &params, const QString &key)
{
    SqlListQuery q;
    q.keyColumn = key;
    q.params = params;
    if (!SplitListStatement(lines, q))
        die(QStringLiteral("no order in ") + lines.join(u' '));
    ListRead r;
    r.limit = RowWindow::kBlock;
    const SqlListStatement st = ListSelectStatement(q, appdb::current()->dialect(), r);
    return {st.text, st.params, {}};
}

// The same read of a list in binary order, as before the Turkish order: a
// text column through its plain index (code points), the physical minimum
// the Turkish order's reads are held to.
FirstStatement binaryRead(const QStringList &lines, const QVariantMap &params, const QString &key, ListRead r,
                          const ListKey *from = nullptr)
{
    SqlListQuery q;
    q.keyColumn = key;
    q.params = params;
    if (!SplitListStatement(lines, q))
        die(QStringLiteral("no order in ") + lines.join(u' '));
    q.orderText = false;
    r.limit = RowWindow::kBlock;
    r.from = from;
    const SqlListStatement st = ListSelectStatement(q, appdb::current()->dialect(), r);
    return {st.text, st.params, {}};
}

FirstStatement binaryFirst(const QStringList &lines, const QVariantMap &params, const QString &key)
{
    return binaryRead(lines, params, key, ListRead{});
}

// The floor: a plain window of the program window's size with a table of
// the statement's rows, timed from the statement to the table's first paint.
void floorScreen(benchmark::State &state, const std::function<Shown()> &make,
                 const std::function<FirstStatement()> &statement)
{
    const QSize size = make().window->size();
    const FirstStatement st = statement();
    std::vector<double> ms, mb;
    for (auto _ : state) {
        state.PauseTiming();
        settle(50);
        malloc_trim(0);
        auto window = std::make_unique<QWidget>();
        window->resize(size);
        auto *layout = new QVBoxLayout(window.get());
        auto *grid = new QTableView(window.get());
        layout->addWidget(grid);
        auto *model = new QSqlQueryModel(window.get());
        FirstPaint paint(grid->viewport());
        const double before = rssMb();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        QSqlQuery q(appdb::current()->db());
        if (!q.prepare(st.text))
            die(q.lastError().text() + u'\n' + st.text);
        for (auto it = st.named.cbegin(); it != st.named.cend(); ++it)
            q.bindValue(u':' + it.key(), it.value());
        for (int i = 0; i < st.positional.size(); ++i)
            q.bindValue(i, st.positional[i]);
        if (!q.exec())
            die(q.lastError().text() + u'\n' + st.text);
        model->setQuery(std::move(q));
        grid->setModel(model);
        window->show();
        while (!paint.done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        ms.push_back(std::chrono::duration<double, std::milli>(paint.at - t0).count());
        mb.push_back(paint.rss - before);
        settle(100);
        window.reset();
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    std::sort(mb.begin(), mb.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["first_screen_MB"] = mb[mb.size() / 2];
}

constexpr int kIterations = 20;

// ------------------------------------------------------------ the lists

Shown stockBrowser()
{
    auto *w = new Tstok_karti;
    return Shown{std::unique_ptr<QWidget>(w), w->wwDBGrid1};
}

Shown movementBrowser()
{
    auto *w = new Tstok_hareketleri;
    return Shown{std::unique_ptr<QWidget>(w), w->DBGrid1};
}

Shown addressBook()
{
    auto *w = new Tfrm_adresler;
    return Shown{std::unique_ptr<QWidget>(w), w->grdAdresler};
}

Shown dayList()
{
    auto *w = new Thizli_stok_girisi;
    return Shown{std::unique_ptr<QWidget>(w), w->wwDBGrid1};
}

Shown picker()
{
    auto *w = new Tstok_sorgulama_listesi;
    return Shown{std::unique_ptr<QWidget>(w), w->DBGrid1};
}

void BM_StockBrowser(benchmark::State &state)
{
    firstScreen(state, stockBrowser);
    state.counters["cards"] = kCards;
}
BENCHMARK(BM_StockBrowser)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_Floor_StockBrowser(benchmark::State &state)
{
    floorScreen(state, stockBrowser, [] {
        // As the window's showing leaves it: no filter, the natural order.
        QStringList lines = DATA_TABLOLAR->KAYIT_SORGULA->SQL;
        lines[1] = QStringLiteral(" ");
        return listFirst(lines, {}, QStringLiteral("OTOSN"));
    });
}
BENCHMARK(BM_Floor_StockBrowser)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_MovementBrowser(benchmark::State &state)
{
    firstScreen(state, movementBrowser);
    state.counters["movements"] = kMovements;
}
BENCHMARK(BM_MovementBrowser)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_Floor_MovementBrowser(benchmark::State &state)
{
    floorScreen(state, movementBrowser, [] {
        const SqlDialect &d = appdb::current()->dialect();
        const MovementStatement st = MovementListStatement(DefaultMovementList(true), kCompany, d);
        return FirstStatement{MovementStatementSql(st, d, 0, 40), {}, st.values};
    });
}
BENCHMARK(BM_Floor_MovementBrowser)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_AddressBook(benchmark::State &state)
{
    firstScreen(state, addressBook);
    state.counters["addresses"] = kCards;
}
BENCHMARK(BM_AddressBook)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_Floor_AddressBook(benchmark::State &state)
{
    floorScreen(state, addressBook, [] {
        const AddressListStatement st = AddressList(kCompany, QStringLiteral("ADI_SOYADI"), QString(),
                                                    appdb::current()->dialect());
        return listFirst(st.lines, st.params, QStringLiteral("SN"));
    });
}
BENCHMARK(BM_Floor_AddressBook)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_DayList(benchmark::State &state)
{
    firstScreen(state, dayList);
    QSqlQuery q(appdb::current()->db());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM stokhareketi_001 WHERE TARIHI = ?"));
    q.addBindValue(QDate::currentDate());
    state.counters["movements_of_the_day"] = q.exec() && q.next() ? q.value(0).toDouble() : -1;
}
BENCHMARK(BM_DayList)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_Floor_DayList(benchmark::State &state)
{
    floorScreen(state, dayList, [] {
        return listFirst(bulk::dayStatement(bulk::DayFilter::All), {{QStringLiteral("TARIHI"), QDate::currentDate()}},
                         QStringLiteral("GIZLI_NO"));
    });
}
BENCHMARK(BM_Floor_DayList)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_Picker(benchmark::State &state)
{
    firstScreen(state, picker);
    state.counters["cards"] = kCards;
}
BENCHMARK(BM_Picker)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_Floor_Picker(benchmark::State &state)
{
    floorScreen(state, picker, [] {
        // As every showing leaves it: no condition, by code, here in binary
        // order through the code's plain index.
        QStringList lines = DATA_TABLOLAR->SQLSTOKLIST->SQL;
        lines[1] = QStringLiteral(" ");
        return binaryFirst(lines, {}, QStringLiteral("OTOSN"));
    });
}
BENCHMARK(BM_Floor_Picker)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

// ------------------------------------------------ work in a shown list

// Runs `act` on a shown window and the event loop until the grid's next
// paint: the milliseconds between.
double untilPaint(QTableView *grid, const std::function<void()> &act)
{
    FirstPaint paint(grid->viewport());
    const auto t0 = Clock::now();
    act();
    QElapsedTimer guard;
    guard.start();
    while (!paint.done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (guard.elapsed() > 60000)
            die(QStringLiteral("the grid was not painted"));
    }
    return std::chrono::duration<double, std::milli>(paint.at - t0).count();
}

void report(benchmark::State &state, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["cards"] = kCards;
}

// A window of the program, shown and settled (not timed).
Shown showSettled(const std::function<Shown()> &make)
{
    Shown s = make();
    s.window->show();
    s.window->activateWindow();
    settle(500);
    return s;
}

// Where a key typed now goes: the focus widget, or `fallback` while the
// window manager has not made the window active.
QWidget *keyTarget(QWidget *fallback)
{
    QWidget *f = QApplication::focusWidget();
    return f ? f : fallback;
}

// The floor of work in a shown list: a plain window of the program window's
// size holding a table, shown beforehand; each call runs its statements in
// turn (each one's rows go into the table) until the table's paint. Every
// call of the list is timed on its own in each iteration.
using FloorCall = std::vector<FirstStatement>;
void floorWork(benchmark::State &state, const std::function<Shown()> &make,
               const std::function<std::vector<FloorCall>()> &calls)
{
    const QSize size = make().window->size();
    const std::vector<FloorCall> all = calls();
    QWidget window;
    window.resize(size);
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new QTableView(&window);
    layout->addWidget(grid);
    auto *model = new QSqlQueryModel(&window);
    grid->setModel(model);
    window.show();
    settle(300);
    std::vector<double> ms;
    for (auto _ : state) {
        for (const FloorCall &call : all) {
            state.PauseTiming();
            model->clear();
            settle(20);
            state.ResumeTiming();
            double took = 0;
            for (const FirstStatement &st : call) {
                took += untilPaint(grid, [&] {
                    QSqlQuery q(appdb::current()->db());
                    if (!q.prepare(st.text))
                        die(q.lastError().text() + u'\n' + st.text);
                    for (auto it = st.named.cbegin(); it != st.named.cend(); ++it)
                        q.bindValue(u':' + it.key(), it.value());
                    for (int k = 0; k < st.positional.size(); ++k)
                        q.bindValue(k, st.positional[k]);
                    if (!q.exec())
                        die(q.lastError().text() + u'\n' + st.text);
                    model->setQuery(std::move(q));
                    grid->viewport()->update();
                });
            }
            ms.push_back(took);
        }
    }
    report(state, ms);
}

QStringList pickerLines(const QString &typed, QVariantMap &params)
{
    QStringList lines = DATA_TABLOLAR->SQLSTOKLIST->SQL;
    lines[2] = QStringLiteral("Order By STOK_KODU ASC");
    if (typed.isEmpty()) {
        lines[1] = QStringLiteral(" ");
        return lines;
    }
    PickerSearch search;
    search.field = 1;
    search.text = typed;
    lines[1] = NamedMarks(PickerConditionLine(search, appdb::current()->dialect(),
                                              [](const QString &) { return QString(); }),
                          QStringLiteral("PK"), params);
    return lines;
}

const QString kTyped = QStringLiteral("kale");

// The picker shown, then "kale" typed into its field ("CİNSİ"): each
// character narrows the list by code.
void BM_PickerTyping(benchmark::State &state)
{
    Shown s = showSettled(picker);
    auto *w = static_cast<Tstok_sorgulama_listesi *>(s.window.get());
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        w->aranan_bilgi->setFocus();
        w->aranan_bilgi->clear();
        settle(100);
        for (const QChar c : kTyped) {
            state.ResumeTiming();
            ms.push_back(untilPaint(s.grid, [&] { QTest::keyClick(keyTarget(w->aranan_bilgi), c.toLatin1()); }));
            state.PauseTiming();
            settle(50);
        }
        state.ResumeTiming();
    }
    report(state, ms);
}
BENCHMARK(BM_PickerTyping)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_Floor_PickerTyping(benchmark::State &state)
{
    // One call per character typed, as the picker narrows.
    floorWork(state, picker, [] {
        std::vector<FloorCall> calls;
        for (int n = 1; n <= kTyped.size(); ++n) {
            QVariantMap params;
            const QStringList lines = pickerLines(kTyped.left(n), params);
            calls.push_back({binaryFirst(lines, params, QStringLiteral("OTOSN"))});
        }
        return calls;
    });
}
BENCHMARK(BM_Floor_PickerTyping)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

// Ctrl+End in the picker as shown: its count, then its last block.
void BM_PickerCtrlEnd(benchmark::State &state)
{
    Shown s = showSettled(picker);
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        // By code again: the list reopened, its count not known.
        static_cast<Tstok_sorgulama_listesi *>(s.window.get())
            ->sortBy(DATA_TABLOLAR->SQLSTOKLIST->columns().indexOf(QStringLiteral("STOK_KODU")));
        s.grid->setFocus();
        settle(200);
        state.ResumeTiming();
        ms.push_back(untilPaint(
            s.grid, [&] { QTest::keyClick(keyTarget(s.grid), Qt::Key_End, Qt::ControlModifier); }));
    }
    report(state, ms);
}
BENCHMARK(BM_PickerCtrlEnd)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_Floor_PickerCtrlEnd(benchmark::State &state)
{
    floorWork(state, picker, [] {
        QVariantMap params;
        const QStringList lines = pickerLines({}, params);
        ListRead last;
        last.backwards = true;
        return std::vector<FloorCall>{{{QStringLiteral("SELECT COUNT(*) FROM anastokgirisi_") + kCompany, {}, {}},
                                       binaryRead(lines, params, QStringLiteral("OTOSN"), last)}};
    });
}
BENCHMARK(BM_Floor_PickerCtrlEnd)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

// The browser's title of a column clicked.
void clickTitle(Tstok_karti *w, const QString &column)
{
    QHeaderView *h = w->wwDBGrid1->horizontalHeader();
    const int section = DATA_TABLOLAR->KAYIT_SORGULA->columns().indexOf(column);
    if (section < 0)
        die(QStringLiteral("no column ") + column);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
}

QStringList browserLines(const QString &order)
{
    QStringList lines = DATA_TABLOLAR->KAYIT_SORGULA->SQL;
    lines[1] = QStringLiteral(" ");
    lines[2] = order;
    return lines;
}

// The title "Cinsi" clicked on the open browser: the list by name.
void BM_BrowserNameTitle(benchmark::State &state)
{
    Shown s = showSettled(stockBrowser);
    auto *w = static_cast<Tstok_karti *>(s.window.get());
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        w->naturalOrder();
        settle(200);
        state.ResumeTiming();
        ms.push_back(untilPaint(s.grid, [&] { clickTitle(w, QStringLiteral("CINSI")); }));
        state.PauseTiming();
        settle(200);
        state.ResumeTiming();
    }
    report(state, ms);
}
BENCHMARK(BM_BrowserNameTitle)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_Floor_BrowserNameTitle(benchmark::State &state)
{
    floorWork(state, stockBrowser, [] {
        return std::vector<FloorCall>{
            {binaryFirst(browserLines(QStringLiteral("Order By CINSI ASC;")), {}, QStringLiteral("OTOSN"))}};
    });
}
BENCHMARK(BM_Floor_BrowserNameTitle)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

// The browser sorted by "Stok No", then Ctrl+End: the last block (the
// count is known since the list's first paint).
void BM_BrowserCodeCtrlEnd(benchmark::State &state)
{
    Shown s = showSettled(stockBrowser);
    auto *w = static_cast<Tstok_karti *>(s.window.get());
    clickTitle(w, QStringLiteral("STOK_KODU"));
    settle(1000);
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        clickTitle(w, QStringLiteral("STOK_KODU"));
        settle(500);
        s.grid->setFocus();
        state.ResumeTiming();
        ms.push_back(untilPaint(
            s.grid, [&] { QTest::keyClick(keyTarget(s.grid), Qt::Key_End, Qt::ControlModifier); }));
    }
    report(state, ms);
}
BENCHMARK(BM_BrowserCodeCtrlEnd)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_Floor_BrowserCodeCtrlEnd(benchmark::State &state)
{
    floorWork(state, stockBrowser, [] {
        ListRead last;
        last.backwards = true;
        return std::vector<FloorCall>{
            {binaryRead(browserLines(QStringLiteral("Order By STOK_KODU ASC;")), {}, QStringLiteral("OTOSN"), last)}};
    });
}
BENCHMARK(BM_Floor_BrowserCodeCtrlEnd)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

// The browser by name, PgDn from the top until the grid shows a row past
// the first block: the PgDn that needs the next block is timed.
void BM_BrowserNamePageDown(benchmark::State &state)
{
    Shown s = showSettled(stockBrowser);
    auto *w = static_cast<Tstok_karti *>(s.window.get());
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        clickTitle(w, QStringLiteral("CINSI"));
        settle(500);
        s.grid->setFocus();
        const int page = std::max(1, s.grid->rowAt(s.grid->viewport()->height() - 1));
        while (s.grid->currentIndex().row() + 2 * page < RowWindow::kBlock) {
            QTest::keyClick(keyTarget(s.grid), Qt::Key_PageDown);
            settle(5);
        }
        state.ResumeTiming();
        double took = 0;
        while (s.grid->rowAt(s.grid->viewport()->height() - 1) < RowWindow::kBlock &&
               s.grid->rowAt(s.grid->viewport()->height() - 1) >= 0)
            took += untilPaint(s.grid, [&] { QTest::keyClick(keyTarget(s.grid), Qt::Key_PageDown); });
        ms.push_back(took);
    }
    report(state, ms);
}
BENCHMARK(BM_BrowserNamePageDown)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

void BM_Floor_BrowserNamePageDown(benchmark::State &state)
{
    floorWork(state, stockBrowser, [] {
        // The key of the first block's last row, then the block after it.
        const QStringList lines = browserLines(QStringLiteral("Order By CINSI ASC;"));
        const FirstStatement first = binaryFirst(lines, {}, QStringLiteral("OTOSN"));
        QSqlQuery q(appdb::current()->db());
        q.prepare(first.text);
        if (!q.exec())
            die(q.lastError().text());
        ListKey key;
        while (q.next()) {
            key.value = q.value(QStringLiteral("CINSI"));
            key.id = q.value(QStringLiteral("OTOSN"));
        }
        static ListKey kept;
        kept = key;
        return std::vector<FloorCall>{{binaryRead(lines, {}, QStringLiteral("OTOSN"), ListRead{}, &kept)}};
    });
}
BENCHMARK(BM_Floor_BrowserNamePageDown)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

// ------------------------------------------------------------ set-up

// The company's address book filled to as many addresses as cards.
bool takeFlag(std::vector<char *> &args, const char *flag)
{
    const auto it = std::find_if(args.begin(), args.end(), [flag](const char *a) { return qstrcmp(a, flag) == 0; });
    if (it == args.end())
        return false;
    args.erase(it);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<char *> args(argv, argv + argc);
    const bool postgres = takeFlag(args, "--pg");
    int count = static_cast<int>(args.size());

    QTemporaryDir work;
    ProgramGlobals::AppDir = work.path() + u'/';
    ProgramGlobals::TmpDbDir = work.path() + QStringLiteral("/tmdb/");
    ProgramGlobals::GDisplayFormat = QStringLiteral("#,###0.##");
    QDir().mkpath(ProgramGlobals::TmpDbDir);
    openAsProgram(postgres ? loadedPgDatabase() : DbSettings::sqlite(ensureDatabase()));
    ensureContacts(kCards);
    ensureKeyIndexes();
    auto *modules = new QObject(&app);
    new TDATALAR(modules);
    new TDATA_TABLOLAR(modules);
    new TDATAMOD_TMP(modules);
    PrepareDataModules();
    CreateTempTable(9);
    for (TFormRights &r : FormRightsTable.entries)
        r = {true, true, true, true};
    islem_yapiliyordurlan = new Tislem_yapiliyordurlan;
    islem_yapiliyordurlan2 = new Tislem_yapiliyordurlan2;
    std::fprintf(stderr, "platform %s, %d cards, %s\n", qPrintable(QGuiApplication::platformName()), kCards,
                 postgres ? "PostgreSQL" : "SQLite");

    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete islem_yapiliyordurlan;
    delete islem_yapiliyordurlan2;
    delete modules;
    TDATAMOD_TMP::closeScratchDatabase();
    appdb::close();
    return 0;
}
