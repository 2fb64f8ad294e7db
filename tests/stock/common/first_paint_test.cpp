// The long lists as a user opens them, on both databases: a new window is
// shown and the event loop runs. Before the grid's first paint only the first
// screen is read; the count and the figures beside the list come after it.
#include "stock/browser/browser_fixture.h"

#include "db/db_connection.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "platform/windowed_list_model.h"
#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/settings.h"
#include "stock/browser/frm_stok_karti.h"
#include "stock/bulk/frm_hizli_stok_girisi.h"
#include "stock/contacts/frm_adresler.h"
#include "stock/movements/frm_stok_hareketleri.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace {

constexpr int kListRows = 300; // more than a first screen

// The statements the database starts, as written. SQLite reports them to a
// trace hook; PostgreSQL writes them to its log ($DEPORA_PG_LOG, which
// scripts/pg_test_server.sh sets) once the session asks for it.
class Statements
{
public:
    explicit Statements(const QSqlDatabase &db) : m_pg(db)
    {
        const QVariant h = db.driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
            m_sqlite = *static_cast<sqlite3 *const *>(h.data());
            sqlite3_trace_v2(m_sqlite, SQLITE_TRACE_STMT, &Statements::trace, this);
            return;
        }
        m_log.setFileName(qEnvironmentVariable("DEPORA_PG_LOG"));
        if (m_log.fileName().isEmpty() || !m_log.open(QIODevice::ReadOnly))
            return;
        QSqlQuery q(m_pg);
        if (!q.exec(QStringLiteral("SELECT pg_backend_pid()")) || !q.next())
            return;
        m_pid = QStringLiteral("[%1] ").arg(q.value(0).toLongLong());
        if (!q.exec(QStringLiteral("SET log_statement = 'all'")))
            return;
        m_log.seek(m_log.size());
        m_recording = true;
    }
    ~Statements()
    {
        if (m_sqlite)
            sqlite3_trace_v2(m_sqlite, 0, nullptr, nullptr);
        if (m_recording)
            QSqlQuery(m_pg).exec(QStringLiteral("RESET log_statement"));
    }
    bool recording() const { return m_sqlite || m_recording; }
    // Every statement so far.
    QStringList texts()
    {
        if (m_recording)
            readLog();
        return m_texts;
    }

private:
    static int trace(unsigned, void *self, void *, void *text)
    {
        static_cast<Statements *>(self)->m_texts << QString::fromUtf8(static_cast<const char *>(text));
        return 0;
    }
    // The session's "statement:" and "execute <name>:" lines; a statement
    // of several lines goes on until the next line with a time stamp.
    void readLog()
    {
        static const QRegularExpression entry(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d "));
        static const QRegularExpression text(QStringLiteral("LOG:  (?:statement|execute [^:]*): (.*)$"));
        m_pending += QString::fromUtf8(m_log.readAll());
        const qsizetype complete = m_pending.lastIndexOf(u'\n') + 1;
        const QStringList lines = m_pending.left(complete).split(u'\n', Qt::SkipEmptyParts);
        m_pending.remove(0, complete);
        bool ours = false;
        for (const QString &line : lines) {
            if (!entry.match(line).hasMatch()) {
                if (ours)
                    m_texts.last() += u'\n' + line;
                continue;
            }
            const QRegularExpressionMatch m = text.match(line);
            ours = line.contains(m_pid) && m.hasMatch();
            if (ours)
                m_texts << m.captured(1);
        }
    }
    QSqlDatabase m_pg;
    sqlite3 *m_sqlite = nullptr;
    QFile m_log;
    QString m_pid, m_pending;
    QStringList m_texts;
    bool m_recording = false;
};

// Calls `look` when `view` first paints, before the paint itself.
class AtFirstPaint : public QObject
{
public:
    AtFirstPaint(QWidget *view, std::function<void()> look) : m_look(std::move(look)) { view->installEventFilter(this); }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            m_look();
        }
        return false;
    }

private:
    std::function<void()> m_look;
    bool m_painted = false;
};

bool countsOrSums(const QString &statement)
{
    static const QRegularExpression count(QStringLiteral("\\b(count|sum)\\s*\\("),
                                          QRegularExpression::CaseInsensitiveOption);
    return count.match(statement).hasMatch();
}

// The day's movements read without a limit.
bool readsWholeDay(const QString &statement)
{
    return statement.contains(QLatin1String("stokhareketi"), Qt::CaseInsensitive) &&
           statement.contains(QLatin1String("TARIHI"), Qt::CaseInsensitive) &&
           !statement.contains(QLatin1String("LIMIT"), Qt::CaseInsensitive);
}

class FirstPaint : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (TFormRights &r : FormRightsTable.entries)
            r = {true, true, true, true};
        ProgramGlobals::GDisplayFormat = QStringLiteral("#,###0.##");
        // A search text is a beginning.
        Ayarlar().writeBool("AYARLAR", "stokjoker", true);
        islem_yapiliyordurlan = new Tislem_yapiliyordurlan;
        islem_yapiliyordurlan2 = new Tislem_yapiliyordurlan2;
        DbTransaction t(db());
        QSqlQuery card(db().db()), move(db().db()), address(db().db());
        ASSERT_TRUE(card.prepare("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI) VALUES (?, ?, ?)"));
        ASSERT_TRUE(move.prepare("INSERT INTO stokhareketi_001 (GIZLI_NO, STOK_KODU, CINSI, TARIHI, GIREN, CIKAN, "
                                 "FIYAT, TUTAR) VALUES (?, ?, ?, ?, ?, ?, 1, ?)"));
        ASSERT_TRUE(address.prepare("INSERT INTO Adresler_001 (ADI_SOYADI) VALUES (?)"));
        // KALEM 1 .. KALEM 280, then SİLGİ 281 .. SİLGİ 300; every movement
        // is today's, odd ones entries of 2.5, even ones exits of 1.25.
        for (int i = 1; i <= kListRows; ++i) {
            const QString code = QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString name = (i <= 280 ? QStringLiteral("KALEM %1") : QStringLiteral("SİLGİ %1")).arg(i);
            for (const QVariant &v : {QVariant(i), QVariant(code), QVariant(name)})
                card.addBindValue(v);
            ASSERT_TRUE(card.exec()) << card.lastError().text().toStdString();
            const bool entry = i % 2 == 1;
            for (const QVariant &v : {QVariant(i), QVariant(code), QVariant(name), QVariant(QDate::currentDate()),
                                      QVariant(entry ? 1.0 : 0.0), QVariant(entry ? 0.0 : 1.0),
                                      QVariant(entry ? 2.5 : 1.25)})
                move.addBindValue(v);
            ASSERT_TRUE(move.exec()) << move.lastError().text().toStdString();
            address.addBindValue(QStringLiteral("Kişi %1").arg(i));
            ASSERT_TRUE(address.exec()) << address.lastError().text().toStdString();
        }
        ASSERT_TRUE(t.commit());
    }
    void TearDown() override
    {
        delete islem_yapiliyordurlan;
        delete islem_yapiliyordurlan2;
        BrowserTest::TearDown();
    }

    // Runs the event loop until `done`, as far as nothing but events is
    // waited for (a timer would not come in these turns).
    static void runUntil(const std::function<bool()> &done)
    {
        for (int turn = 0; turn < 50 && !done(); ++turn)
            QCoreApplication::processEvents();
    }
};

struct OpenedWindow {
    std::unique_ptr<QWidget> widget;
    QTableView *grid = nullptr;
    // The figures beside the list.
    QList<QLabel *> figures;
};

struct ListCase {
    const char *name;
    std::function<OpenedWindow()> make;
    int firstRows;                // the grid's rows at its first paint
    int rows;                     // once counted
    QStringList figures;          // once read
};

TEST_P(FirstPaint, TheGridPaintsBeforeTheCountAndTheFiguresAreRead)
{
    const ListCase cases[] = {
        {"stock browser",
         [] {
             auto *w = new Tstok_karti;
             return OpenedWindow{std::unique_ptr<QWidget>(w), w->wwDBGrid1, {w->KAYSAY}};
         },
         256, kListRows, {"300"}},
        {"movement browser",
         [] {
             auto *w = new Tstok_hareketleri;
             return OpenedWindow{std::unique_ptr<QWidget>(w), w->DBGrid1, {w->lblHareketSayisi}};
         },
         40, 40, {"Hareket Sayısı :300"}},
        {"address book",
         [] {
             auto *w = new Tfrm_adresler;
             return OpenedWindow{std::unique_ptr<QWidget>(w), w->grdAdresler, {}};
         },
         256, kListRows, {}},
        {"bulk day list",
         [] {
             auto *w = new Thizli_stok_girisi;
             return OpenedWindow{std::unique_ptr<QWidget>(w), w->wwDBGrid1, {w->Label5, w->Label6, w->Label9}};
         },
         256, kListRows, {"375", "187,5", "187,5"}},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        Statements statements(db().db());
        if (GetParam() == Backend::PostgreSQL && qEnvironmentVariableIsSet("DEPORA_PG_LOG")) {
            ASSERT_TRUE(statements.recording()) << "the server's log cannot be read";
        }
        // What the window reads when made counts as before the paint.
        OpenedWindow w = c.make();
        const auto figures = [&w] {
            QStringList out;
            for (const QLabel *l : w.figures)
                out << l->text();
            return out;
        };
        QStringList beforePaint, figuresAtPaint;
        int rowsAtPaint = -1;
        AtFirstPaint watch(w.grid->viewport(), [&] {
            beforePaint = statements.texts();
            figuresAtPaint = figures();
            rowsAtPaint = w.grid->model()->rowCount();
        });
        w.widget->show();
        runUntil([&] { return watch.painted() && figures() == c.figures && w.grid->model()->rowCount() == c.rows; });

        ASSERT_TRUE(watch.painted());
        EXPECT_EQ(rowsAtPaint, c.firstRows) << "the first screen only";
        EXPECT_EQ(figuresAtPaint, QStringList(c.figures.size(), QString())) << "no figure before the paint";
        for (const QString &s : beforePaint) {
            EXPECT_FALSE(countsOrSums(s)) << s.toStdString();
            EXPECT_FALSE(readsWholeDay(s)) << s.toStdString();
        }
        EXPECT_EQ(figures(), c.figures) << "the figures after it";
        EXPECT_EQ(w.grid->model()->rowCount(), c.rows);
        if (statements.recording()) {
            const QStringList all = statements.texts();
            EXPECT_GT(all.size(), beforePaint.size()) << "read after the paint";
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), countsOrSums)) << "counted after the paint";
        }
        EXPECT_EQ(errors.count(), 0);
        w.widget->close();
    }
}

// A query run before the count of the list shown at the opening arrives (a
// scanner, or typing at once): "Stok Sayısı" still shows every card, never
// the new list's count, whether that list is counted (more than a screen)
// or known at once.
TEST_P(FirstPaint, TheCardCountIsEveryCardsWhenAQueryRunsBeforeIt)
{
    for (const char *text : {"kal", "sil"}) {
        SCOPED_TRACE(text);
        Tstok_karti w;
        w.show();
        QWidget *box = w.focusWidget();
        ASSERT_EQ(box, w.findChild<QComboBox *>("aranan_bilgi"));
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
        SqlDataSet *list = DATA_TABLOLAR->KAYIT_SORGULA;
        const int found = QString::fromLatin1(text) == "kal" ? 280 : 20;
        runUntil([&] { return !w.KAYSAY->text().isEmpty() && list->rowCount() == found; });
        EXPECT_EQ(w.KAYSAY->text(), "300");
        EXPECT_EQ(list->rowCount(), found) << "the list found is counted for its grid";
        w.close();
    }
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Db, FirstPaint, DB_BACKENDS);
