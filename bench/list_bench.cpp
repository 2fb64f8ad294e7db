// The long lists of the stock program, read the way their grids show them,
// on the shared large database (bench/stock_db.h: 100,000 cards, 2,000,000
// movements): the stock browser opened to its first screen painted, its row
// count, its last row by the button; the stock picker shown and narrowed a
// character at a time; and what every list holds after it was scrolled to
// its end, and after it closed.
//
// SQLite by default (the shared file); --pg runs on the database
// "depora_bench" of DEPORA_PG_DSN (loaded by db_bench --pg); --cards1m runs
// the browser on a SQLite file of 1,000,000 cards (generated once beside the
// shared file). Each figure times every call (median and 99th percentile)
// beside its floor: the bare statement prepared once through Qt on the same
// connection, reading the same rows.
#include "bench_timing.h"
#include "qt_prepared.h"
#include "stock_db.h"

#include "db/data_tablolar.h"
#include "db/datalar.h"
#include "db/datamod_tmp.h"
#include "db/db_admin.h"
#include "db/db_connection.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/sql_dialect.h"
#include "db/sql_list_source.h"
#include "db/table_binding.h"
#include "db/user_rights.h"
#include "platform/windowed_list_model.h"
#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "stock/browser/browser_query.h"
#include "stock/browser/critical_list.h"
#include "stock/browser/frm_kritikseviyedekistoklar.h"
#include "stock/browser/frm_stok_karti.h"
#include "stock/common/frm_stok_sorgulama_listesi.h"
#include "stock/contacts/frm_adresler.h"
#include "stock/movements/frm_hareketleri_gosterem.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace benchdb;

constexpr int kMillionCards = 1'000'000;
bool g_million = false;

double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double rssMb()
{
    return statusMb("VmRSS:");
}

// Freed memory handed back to the system, so RSS shows what is still held.
double rssAfterTrim()
{
    malloc_trim(0);
    return rssMb();
}

// Times each call of `body` in milliseconds, with `between` run untimed
// after each call.
void timedMs(benchmark::State &state, const std::function<void()> &body, const std::function<void()> &between = {})
{
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.PauseTiming();
        if (between)
            between();
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void settle()
{
    QCoreApplication::processEvents();
}

// ------------------------------------------------------------ the browser

Tstok_karti *browser()
{
    static Tstok_karti *w = [] {
        auto *b = new Tstok_karti;
        b->resize(1060, 660);
        return b;
    }();
    return w;
}

// Opened unfiltered in its natural order (the window's showing), the grid
// painted once. The list's count follows once the event loop runs.
void BM_BrowserFirstScreen(benchmark::State &state)
{
    Tstok_karti *w = browser();
    timedMs(
        state,
        [w] {
            w->show();
            w->wwDBGrid1->viewport()->repaint();
        },
        [w] {
            settle();
            w->close();
            settle();
        });
    state.counters["cards"] = g_million ? kMillionCards : kCards;
}
BENCHMARK(BM_BrowserFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

// Floor: the first screen's statement alone, prepared once.
void BM_Floor_FirstScreen(benchmark::State &state)
{
    QtPrepared f(QStringLiteral("SELECT * FROM (SELECT * FROM anastokgirisi_001) w ORDER BY w.OTOSN ASC LIMIT ") +
                 QString::number(RowWindow::kBlock));
    timedMs(state, [&] { benchmark::DoNotOptimize(f.run()); });
}
BENCHMARK(BM_Floor_FirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

// The row count of the opened list, as the scroll bar gets it.
void BM_BrowserRowCount(benchmark::State &state)
{
    Tstok_karti *w = browser();
    SqlDataSet *q = w->list();
    w->show();
    int rows = 0;
    timedMs(
        state,
        [q, &rows] {
            q->fetchCount();
            rows = q->rowCount();
        },
        [q] {
            q->close();
            q->open();
        });
    state.counters["rows"] = rows;
    w->close();
    settle();
}
BENCHMARK(BM_BrowserRowCount)->Unit(benchmark::kMillisecond)->Iterations(10);

// The list's own count statement alone, without the grid taking the rows.
void BM_BrowserCountStatement(benchmark::State &state)
{
    Tstok_karti *w = browser();
    w->show();
    ListSource &source = w->list()->windowedRows()->window()->source();
    timedMs(state, [&source] { benchmark::DoNotOptimize(source.count()); });
    w->close();
    settle();
}
BENCHMARK(BM_BrowserCountStatement)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_Floor_RowCount(benchmark::State &state)
{
    QtPrepared f(QStringLiteral("SELECT COUNT(*) FROM anastokgirisi_001"));
    timedMs(state, [&] { benchmark::DoNotOptimize(f.run()); });
}
BENCHMARK(BM_Floor_RowCount)->Unit(benchmark::kMillisecond)->Iterations(200);

// ">>" on the freshly opened list: the count, the last screen read with the
// order reversed, the grid painted there.
void BM_BrowserLastRow(benchmark::State &state)
{
    Tstok_karti *w = browser();
    SqlDataSet *q = w->list();
    w->show();
    q->close();
    q->open();
    int row = 0;
    timedMs(
        state,
        [w, q, &row] {
            w->MBtn9->click();
            w->wwDBGrid1->viewport()->repaint();
            row = q->currentRow();
        },
        [q] {
            q->close();
            q->open();
        });
    state.counters["row"] = row;
    w->close();
    settle();
}
BENCHMARK(BM_BrowserLastRow)->Unit(benchmark::kMillisecond)->Iterations(10);

// Floor: the last screen's statement alone.
void BM_Floor_LastScreen(benchmark::State &state)
{
    QtPrepared f(QStringLiteral("SELECT * FROM (SELECT * FROM anastokgirisi_001) w ORDER BY w.OTOSN DESC LIMIT ") +
                 QString::number(RowWindow::kBlock));
    timedMs(state, [&] { benchmark::DoNotOptimize(f.run()); });
}
BENCHMARK(BM_Floor_LastScreen)->Unit(benchmark::kMillisecond)->Iterations(10);

// ------------------------------------------------------------ sorted by name

// The name's title clicked on the open browser: the list read again in the
// Turkish order and its first screen painted. The database sorts the names
// by the collation on every read (no index of it on SQLite).
void BM_BrowserByName(benchmark::State &state)
{
    Tstok_karti *w = browser();
    w->show();
    settle();
    const int name = static_cast<int>(w->list()->columns().indexOf(QStringLiteral("CINSI")));
    timedMs(
        state,
        [w, name] {
            emit w->wwDBGrid1->horizontalHeader()->sectionClicked(name);
            w->wwDBGrid1->viewport()->repaint();
        },
        settle);
    w->naturalOrder();
    w->close();
    settle();
}
BENCHMARK(BM_BrowserByName)->Unit(benchmark::kMillisecond)->Iterations(10);

// The list sorted by name scrolled on from its first screen: the next 2,048
// rows read as a grid scrolling down reads them, each block after the last
// key read.
void BM_BrowserByNameScroll(benchmark::State &state)
{
    Tstok_karti *w = browser();
    w->show();
    settle();
    const int name = static_cast<int>(w->list()->columns().indexOf(QStringLiteral("CINSI")));
    QAbstractItemModel *m = w->wwDBGrid1->model();
    emit w->wwDBGrid1->horizontalHeader()->sectionClicked(name);
    settle();
    timedMs(
        state,
        [m] {
            for (int r = 256; r < 256 + 2048; ++r)
                benchmark::DoNotOptimize(m->index(r, 0).data());
        },
        [w, name] {
            emit w->wwDBGrid1->horizontalHeader()->sectionClicked(name);
            settle();
        });
    state.counters["rows"] = m->rowCount();
    w->naturalOrder();
    w->close();
    settle();
}
BENCHMARK(BM_BrowserByNameScroll)->Unit(benchmark::kMillisecond)->Iterations(5);

// Floor: the first screen's statement in the Turkish order alone.
void BM_Floor_ByNameFirstScreen(benchmark::State &state)
{
    QtPrepared f(QStringLiteral("SELECT * FROM (SELECT * FROM anastokgirisi_001) w ORDER BY ") +
                 appdb::current()->dialect().turkishOrder(QStringLiteral("w.CINSI")) +
                 QStringLiteral(" ASC, w.OTOSN ASC LIMIT 256"));
    timedMs(state, [&] { benchmark::DoNotOptimize(f.run()); });
}
BENCHMARK(BM_Floor_ByNameFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(10);

// For comparison: the same in the names' code points, served by the name's
// index (the order before the lists sorted in Turkish).
void BM_Floor_ByNameCodePoints(benchmark::State &state)
{
    QtPrepared f(
        QStringLiteral("SELECT * FROM (SELECT * FROM anastokgirisi_001) w ORDER BY w.CINSI ASC, w.OTOSN ASC LIMIT 256"));
    timedMs(state, [&] { benchmark::DoNotOptimize(f.run()); });
}
BENCHMARK(BM_Floor_ByNameCodePoints)->Unit(benchmark::kMillisecond)->Iterations(10);

// ------------------------------------------------------------ the picker

// Shown (its check lists and the first screen of every card), then the
// search narrowed a character at a time in "CİNSİ", each character's first
// screen painted: the words run through the beginnings of product names.
void BM_PickerShowAndType(benchmark::State &state)
{
    Tstok_sorgulama_listesi *picker = StockPicker();
    const QStringList words = {QStringLiteral("kalem"), QStringLiteral("şişe"), QStringLiteral("ılık"),
                               QStringLiteral("çay"), QStringLiteral("makas"), QStringLiteral("zımba yok")};
    std::vector<double> show, typed;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        picker->show();
        picker->DBGrid1->viewport()->repaint();
        show.push_back(t.nsecsElapsed() / 1e6);
        settle();
        for (const QString &word : words) {
            for (const QChar c : word) {
                t.restart();
                picker->aranan_bilgi->insert(QString(c));
                picker->DBGrid1->viewport()->repaint();
                typed.push_back(t.nsecsElapsed() / 1e6);
                if (qEnvironmentVariableIsSet("LIST_BENCH_TRACE"))
                    std::fprintf(stderr, "%s %.1f\n", qPrintable(picker->aranan_bilgi->text()), typed.back());
                // The count of each narrowed list comes before the next key.
                settle();
            }
            picker->aranan_bilgi->clear();
            settle();
        }
        picker->reject();
        settle();
    }
    const auto put = [&](const char *name, std::vector<double> &v) {
        std::sort(v.begin(), v.end());
        state.counters[std::string(name) + "_median_ms"] = v[v.size() / 2];
        state.counters[std::string(name) + "_p99_ms"] = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    };
    put("show", show);
    put("char", typed);
    state.counters["chars"] = double(typed.size());
}
BENCHMARK(BM_PickerShowAndType)->Unit(benchmark::kMillisecond)->Iterations(5);

// Floor of a character: the first screen's statement of "kal" alone, the
// codes in the Turkish order as the picker sorts them.
void BM_Floor_PickerFirstScreen(benchmark::State &state)
{
    const QString fold = appdb::current()->dialect().foldCase(QStringLiteral("CINSI"));
    QtPrepared f(QStringLiteral("SELECT * FROM (SELECT OTOSN, STOK_KODU, CINSI, BIRIMI, SINIFI, GRUBU, FIYAT1, FIYAT2, "
                                "FIYAT3, FIYAT4, KRITIK, KDV, ISKONTO, ACIKLAMA1, ACIKLAMA2, ACIKLAMA3, OZELKOD1, "
                                "OZELKOD2 FROM anastokgirisi_001 WHERE ") +
                 appdb::current()->dialect().like(fold, QStringLiteral("'KAL%'")) +
                 QStringLiteral(") w ORDER BY ") + appdb::current()->dialect().turkishOrder(QStringLiteral("w.STOK_KODU")) +
                  QStringLiteral(" ASC, w.OTOSN ASC LIMIT ") + QString::number(RowWindow::kBlock));
    timedMs(state, [&] { benchmark::DoNotOptimize(f.run()); });
}
BENCHMARK(BM_Floor_PickerFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(10);

// ------------------------------------------------------------ memory

// Every row of a grid's model read as a grid scrolled to the end reads
// them; what the list holds then, and what stays once it is closed.
void scrollToEnd(QAbstractItemModel *m)
{
    while (m->canFetchMore({}))
        m->fetchMore({});
    const int columns = m->columnCount();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(m->index(r, c).data());
}

struct ListRun {
    std::function<SqlDataSet *()> open;
    std::function<void()> close;
};

void measureList(benchmark::State &state, const ListRun &run)
{
    double before = 0, scrolled = 0, after = 0;
    qint64 rows = 0, held = 0;
    for (auto _ : state) {
        before = rssAfterTrim();
        SqlDataSet *ds = run.open();
        ds->fetchCount();
        scrollToEnd(ds->model());
        rows = ds->rowCount();
        held = ds->windowedRows() ? ds->windowedRows()->heldRows() : rows;
        scrolled = rssMb();
        run.close();
        settle();
        after = rssAfterTrim();
    }
    state.counters["rows"] = double(rows);
    state.counters["held_rows"] = double(held);
    state.counters["scrolled_MB"] = scrolled - before;
    state.counters["kept_after_close_MB"] = after - before;
}

void BM_MemoryBrowser(benchmark::State &state)
{
    measureList(state, {[] {
                            browser()->show();
                            return browser()->list();
                        },
                        [] { browser()->close(); }});
}
BENCHMARK(BM_MemoryBrowser)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemoryPicker(benchmark::State &state)
{
    measureList(state, {[] {
                            StockPicker()->show();
                            return DATA_TABLOLAR->SQLSTOKLIST;
                        },
                        [] { StockPicker()->reject(); }});
}
BENCHMARK(BM_MemoryPicker)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemoryCriticalList(benchmark::State &state)
{
    static Tkritikseviyedekistoklar *w = nullptr;
    measureList(state, {[] {
                            w = new Tkritikseviyedekistoklar;
                            w->show();
                            w->ComboBox3->setCurrentIndex(1); // every card
                            return DATA_TABLOLAR->KTIKLISTE;
                        },
                        [] {
                            w->close();
                            delete w;
                        }});
}
BENCHMARK(BM_MemoryCriticalList)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemoryCardMovements(benchmark::State &state)
{
    static Thareketleri_gosterem *w = nullptr;
    measureList(state, {[] {
                            w = new Thareketleri_gosterem;
                            w->setCard(cardCode(1), cardName(1)); // the card of 100,000 movements
                            w->show();
                            return DATA_TABLOLAR->SQL_STOKHAR;
                        },
                        [] {
                            w->reject();
                            delete w;
                        }});
}
BENCHMARK(BM_MemoryCardMovements)->Unit(benchmark::kMillisecond)->Iterations(1);

// ------------------------------------------------------------ set-up

// A SQLite file of 1,000,000 cards for the browser, generated once.
QString millionCardsFile()
{
    const QString dir = QFileInfo(databaseFile()).absolutePath() + QStringLiteral("/cards1m");
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/Stok_DB.sqlite");
    const QString done = dir + QStringLiteral("/complete");
    if (QFileInfo::exists(done))
        return file;
    std::fprintf(stderr, "generating %s ...\n", qPrintable(file));
    QFile::remove(file);
    {
        QString error;
        auto c = DbConnection::open(DbSettings::sqlite(file), QStringLiteral("bench-setup"), &error);
        if (!c || !dbadmin::CreateDatabase(*c).ok || !dbadmin::AddCompany(*c, kCompany, QStringLiteral("Bench")).ok)
            die(QStringLiteral("cannot create %1: %2").arg(file, error));
    }
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI, BIRIMI, FIYAT1, FIYAT2, FIYAT3, "
                       "FIYAT4, KRITIK, KDV, ISKONTO, YILB_MIK, YILB_TUT, KAYIT_TARIHI) "
                       "VALUES (?, ?, ?, 'ADET', ?, ?, ?, ?, 10, 18, 0, 0, 0, '2025-01-01')",
                       -1, &s, nullptr);
    for (int i = 1; i <= kMillionCards; ++i) {
        const QByteArray code = cardCode(i).toUtf8(), name = cardName(i).toUtf8();
        sqlite3_bind_int(s, 1, i);
        sqlite3_bind_text(s, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        for (int p = 0; p < 4; ++p)
            sqlite3_bind_double(s, 4 + p, (i % 1000) * (1.0 + p / 10.0));
        if (sqlite3_step(s) != SQLITE_DONE)
            die(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile mark(done);
    mark.open(QIODevice::WriteOnly);
    return file;
}

// ------------------------------------------------------- the address book

constexpr int kContacts = 100'000;

Tfrm_adresler *addressBook()
{
    static Tfrm_adresler *w = new Tfrm_adresler;
    return w;
}

// The address book shown (menu or Ctrl+A): its list opened on the first
// screen, the first address in the fields, the grid painted once.
void BM_AddressBookOpen(benchmark::State &state)
{
    ensureContacts(kContacts);
    Tfrm_adresler *w = addressBook();
    timedMs(
        state,
        [w] {
            w->show();
            w->grdAdresler->viewport()->repaint();
        },
        [w] {
            settle();
            w->close();
            settle();
        });
    state.counters["contacts"] = kContacts;
}
BENCHMARK(BM_AddressBookOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

// Floor: the first screen's statement alone, prepared once.
void BM_Floor_AddressFirstScreen(benchmark::State &state)
{
    ensureContacts(kContacts);
    QtPrepared f(QStringLiteral("SELECT * FROM (SELECT SN, ADI_SOYADI, UNVANI, VD, VNO, EVADRESI, ISADRESI, EVTELEFONU, "
                                "ISTELEFONU, CEPTELEFONU, EMAIL, ACIKLAMALAR, RESADI, WWW, FAKS FROM Adresler_001) w "
                                "ORDER BY w.SN ASC LIMIT ") +
                 QString::number(RowWindow::kBlock));
    timedMs(state, [&] { benchmark::DoNotOptimize(f.run()); });
}
BENCHMARK(BM_Floor_AddressFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_MemoryAddressBook(benchmark::State &state)
{
    ensureContacts(kContacts);
    measureList(state, {[] {
                            addressBook()->show();
                            return addressBook()->addressList();
                        },
                        [] { addressBook()->close(); }});
}
BENCHMARK(BM_MemoryAddressBook)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char *> args(argv, argv + argc);
    const bool postgres = takeFlag(args, "--pg");
    g_million = takeFlag(args, "--cards1m");
    int count = static_cast<int>(args.size());

    QTemporaryDir work;
    ProgramGlobals::AppDir = work.path() + u'/';
    ProgramGlobals::TmpDbDir = work.path() + QStringLiteral("/tmdb/");
    QDir().mkpath(ProgramGlobals::TmpDbDir);
    const DbSettings settings = postgres ? loadedPgDatabase()
                                : g_million ? DbSettings::sqlite(millionCardsFile())
                                            : DbSettings::sqlite(ensureDatabase());
    openAsProgram(settings);
    auto *modules = new QObject(&app);
    new TDATALAR(modules);
    new TDATA_TABLOLAR(modules);
    new TDATAMOD_TMP(modules);
    PrepareDataModules();
    CreateTempTable(9);
    FormRightsTable[RightsForm::yeni_stok_karti] = {true, true, true, true};
    FormRightsTable[RightsForm::yeni_stok_hareketi] = {true, true, true, true};
    islem_yapiliyordurlan = new Tislem_yapiliyordurlan;
    islem_yapiliyordurlan2 = new Tislem_yapiliyordurlan2;

    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete browser();
    delete addressBook();
    delete stok_sorgulama_listesi.data();
    delete islem_yapiliyordurlan;
    delete islem_yapiliyordurlan2;
    delete modules;
    TDATAMOD_TMP::closeScratchDatabase();
    appdb::close();
    return 0;
}
