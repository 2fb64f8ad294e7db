// Nothing either program writes lands on the data: however a name reaches
// an output (typed, picked, loaded, a link, a file in the way of a copy),
// when it is the database, its journal files, the label program's open
// group or the settings file, the user is refused before anything opens
// it, the file keeps its bytes and the connection keeps its locks.
#include "stock/browser/browser_fixture.h"
#include "support/proc_locks.h"

#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "label/frm_barform.h"
#include "label/label_table.h"
#include "platform/appdirs.h"
#include "platform/desktop.h"
#include "platform/filedialogs.h"
#include "platform/modal.h"
#include "shell/auto_backup.h"
#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/frm_sifreyigirin.h"
#include "shell/settings.h"
#include "shell/widgets/band_report.h"
#include "shell/widgets/export_dialog.h"
#include "stock/browser/frm_stok_karti.h"
#include "stock/browser/frm_urun_dudode_basimi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace ProgramGlobals;

namespace {

const QString kRefusal = QStringLiteral("\r\nBu dosya programın açık veri tabanına ait; seçilemez.");
// The label program's own word for its settings file as a layout.
const QString kNotALayout = QStringLiteral("\r\nGeçersiz dosya !");

void runPendingEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Keys into a field through the widget that has the focus, as a user types.
void typeIntoField(QWidget *field, const QString &text)
{
    QApplication::setActiveWindow(field->window());
    field->setFocus(Qt::OtherFocusReason);
    QWidget *focus = QApplication::focusWidget();
    EXPECT_EQ(focus, field);
    QTest::keyClicks(focus ? focus : field, text);
}

// Plays the user in the modal windows of printing, which run their own
// loops: the print dialog gets the file typed as its output and "Yazdır";
// Qt's own question before it replaces a file gets `qtAnswer`; a preview
// prints once, and is closed after. A window met a second time is closed.
class PrintingUser : public QObject
{
public:
    // `qtAsked` tells whether Qt's own question came: it comes after Qt has
    // opened the file.
    PrintingUser(const QString &file, QMessageBox::StandardButton qtAnswer, bool *qtAsked)
        : m_file(file), m_answer(qtAnswer), m_asked(qtAsked)
    {
        connect(&m_timer, &QTimer::timeout, this, &PrintingUser::look);
        m_timer.start(20);
        m_clock.start();
    }

private:
    // Each step is queued: a window it opens runs its loop outside this call.
    template <class F>
    void later(QObject *o, F f)
    {
        QMetaObject::invokeMethod(o, f, Qt::QueuedConnection);
    }
    bool seen(QWidget *w)
    {
        for (const QPointer<QWidget> &p : m_seen)
            if (p == w)
                return true;
        m_seen << w;
        return false;
    }

    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (m_clock.elapsed() > 60000) {
            ADD_FAILURE() << "a window stayed open: " << modal->metaObject()->className();
            if (dialog)
                dialog->reject();
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            *m_asked = true;
            if (QAbstractButton *b = box->button(m_answer))
                later(b, [b] { b->click(); });
            else
                box->reject();
        } else if (auto *print = qobject_cast<QPrintDialog *>(modal)) {
            if (seen(print))
                return print->reject();
            auto *printers = print->findChild<QComboBox *>(QStringLiteral("printers"));
            auto *name = print->findChild<QLineEdit *>(QStringLiteral("filename"));
            auto *buttons = print->findChild<QDialogButtonBox *>();
            if (!printers || !name || !buttons) {
                ADD_FAILURE() << "not the print dialog that was expected";
                return print->reject();
            }
            printers->setCurrentIndex(printers->count() - 1); // to a file
            name->clear();
            typeIntoField(name, m_file);
            if (name->completer() && name->completer()->popup())
                name->completer()->popup()->hide();
            QAbstractButton *ok = buttons->button(QDialogButtonBox::Ok);
            later(ok, [ok] { ok->click(); });
        } else if (auto *preview = qobject_cast<QPrintPreviewDialog *>(modal)) {
            if (seen(preview))
                return preview->reject();
            const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
            for (QAction *a : preview->findChildren<QAction *>())
                if (a->text() == print)
                    return later(a, [a] { a->trigger(); });
            ADD_FAILURE() << "the preview has no print command";
            preview->reject();
        } else if (modal->objectName() == QLatin1String("PreviewWindow")) {
            if (seen(modal))
                return dialog->reject();
            QAction *print = modal->findChild<QAction *>(QStringLiteral("print"));
            later(print, [print] { print->trigger(); });
        }
    }

    QString m_file;
    QMessageBox::StandardButton m_answer;
    bool *m_asked;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QList<QPointer<QWidget>> m_seen;
};

class OutputGuard : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both programs in one folder, as installed.
        appdirs::setAppDir(folder());
        Ayarlar().writeString("AYARLAR", "deneme", "1");
        writeFile("rapx.rtm", "report\r\n");
        QDir(folder()).mkpath("AppLogs");
        writeFile("AppLogs/Log 01_26.log", QByteArray(273, ' '));
        insertCard(1, "K1", "Kalem");
        insertCard(2, "K2", "Silgi");
        if (GetParam() == Backend::PostgreSQL) {
            // The embedded database beside the server's, with the journal
            // files a program working on it keeps.
            QString error;
            auto other = DbConnection::open(DbSettings::sqlite(path("Stok_DB.sqlite")), "other", &error);
            ASSERT_TRUE(other) << error.toStdString();
            QSqlQuery(other->db()).exec("CREATE TABLE kayit (n INTEGER)");
            other.reset();
            writeFile("Stok_DB.sqlite-wal", QByteArray("\x37\x7f\x06\x82", 4) + QByteArray(28, '\0'));
            writeFile("Stok_DB.sqlite-shm", QByteArray(32768, '\0'));
        } else {
            exec("CREATE TABLE probe (n INTEGER)");
            exec("INSERT INTO probe VALUES (1)");
            ASSERT_GT(locksOn(path("Stok_DB.sqlite")), 0);
            ASSERT_GT(locksOn(path("Stok_DB.sqlite-shm")), 0);
        }
        islem_yapiliyordurlan = new Tislem_yapiliyordurlan;
        islem_yapiliyordurlan2 = new Tislem_yapiliyordurlan2;
        Tbarform::setClock({});
        vovada = std::make_unique<Tbarform>();
        vovada->show();
        runPendingEvents();
        ASSERT_TRUE(vovada->table()->appendMany(3, [](qint64 i) {
            return LabelRecord{QStringLiteral("869000%1").arg(i), QStringLiteral("Etiket %1").arg(i)};
        }));
        ASSERT_TRUE(QFileInfo(path("Veriler/Default.dat")).isFile());

        list = std::make_unique<SqlDataSet>(SqlDataSet::Kind::Query, "LISTE", 3);
        list->SQL = {"SELECT STOK_KODU, CINSI FROM anastokgirisi_001", "ORDER BY OTOSN"};
        list->open();
        // Every question is answered yes, as a hasty user does: only a
        // refusal stands between the output and the file.
        msg::setResponder([this](const msg::Request &r) {
            told << r.text;
            return (r.buttons & msg::Yes) ? msg::Yes : r.defaultButton;
        });
    }
    void TearDown() override
    {
        msg::setResponder({});
        list.reset();
        vovada.reset();
        browser.reset();
        delete islem_yapiliyordurlan;
        delete islem_yapiliyordurlan2;
        appdirs::setAppDir({});
        BrowserTest::TearDown();
    }

public:
    // What the rows of the table do, as a user of either program.
    QString path(const QString &name) const { return folder() + name; }
    QSqlDatabase database() { return db().db(); }
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

protected:
    bool refused() const
    {
        for (const QString &t : told)
            if (t.startsWith(kRefusal) || t == kNotALayout)
                return true;
        return false;
    }

public:
    // The Depora export dialog, a format chosen and a name typed into "Dosya".
    void exportAs(dataexport::Format format, const QString &target)
    {
        modal::ScopedHandler h([&](QDialog *d) {
            auto *e = qobject_cast<TExportDialog *>(d);
            if (!e)
                return int(QDialog::Rejected);
            e->show();
            e->setFormat(format);
            typeIntoField(e->edtFile, target);
            e->btnOk->click();
            if (e->result() != QDialog::Accepted)
                e->btnCancel->click();
            e->hide();
            return e->result();
        });
        ExportDataSet(*list, "Stok Listesi", "liste");
    }

    void printFromDepora(const QString &target, QMessageBox::StandardButton qtAnswer)
    {
        BandReport report;
        report.title = QStringLiteral("Stok Listesi");
        report.columns.push_back({QStringLiteral("Stok No"), 1, Qt::AlignLeft});
        report.recordCount = 1;
        bool given = false;
        report.rewind = [&given] { given = false; };
        report.next = [&given](QStringList &cells) {
            if (given)
                return false;
            cells << QStringLiteral("K1");
            return given = true;
        };
        const PrintingUser user(target, qtAnswer, &qtAsked);
        previewBandReport(report);
    }

    void printFromVovada(int tag, const QString &target, QMessageBox::StandardButton qtAnswer)
    {
        const PrintingUser user(target, qtAnswer, &qtAsked);
        for (QAction *a : vovada->printActions)
            if (a->data().toInt() == tag)
                a->trigger();
        runPendingEvents();
    }

    // A command of the login window's menus. The window is not shown: it
    // would open the connection anew, and the closed one would write its
    // journal into the database as it goes.
    void login(const char *command, const QString &chosen)
    {
        Tsifreyigirin w;
        w.setDatabaseSettings(settings());
        filedlg::ScopedHandler h([&](const filedlg::Request &) { return chosen; });
        const desktop::Recorder opened;
        QAction *a = w.findChild<QAction *>(QString::fromLatin1(command));
        ASSERT_NE(a, nullptr) << command;
        a->trigger();
        runPendingEvents();
    }

    void exportLabels()
    {
        if (!browser) {
            browser = std::make_unique<Tstok_karti>();
            browser->show();
            runPendingEvents();
        }
        modal::ScopedHandler h([](QDialog *d) {
            if (auto *o = qobject_cast<Turun_dudode_basimi *>(d)) {
                o->CheckBox5->setChecked(true);
                o->Button1->click();
            }
            return d->result();
        });
        const desktop::Recorder started;
        browser->exportLabels();
    }

    std::unique_ptr<Tbarform> vovada;
    std::unique_ptr<Tstok_karti> browser;
    std::unique_ptr<SqlDataSet> list;
    QStringList told;
    bool qtAsked = false;
};

// Where a cell's name comes from: typed as the file itself or as a link to
// it elsewhere; a program's fixed name (its log export, its hand-over file,
// the backup's check file) that is a link to it; or a copy's target that
// leads into the program folder.
enum class Names { Typed, FixedName, CopyTarget };

struct Path {
    const char *what;
    Names names;
    QString fixedName; // FixedName: the name the program writes, in its folder
    QString extension; // Typed: a link's name ends so
    std::function<void(OutputGuard &, const QString &target)> act;
    bool embeddedOnly = false;
};

TEST_P(OutputGuard, NoOutputLandsOnTheDataOfEitherProgram)
{
    using F = dataexport::Format;
    const auto exportRow = [](const char *what, F f) {
        return Path{what, Names::Typed, {}, dataexport::extension(f),
                    [f](OutputGuard &t, const QString &target) { t.exportAs(f, target); }};
    };
    QTemporaryDir backups;
    const Path paths[] = {
        exportRow("Dışa Aktar: CSV", F::Csv),
        exportRow("Dışa Aktar: HTML", F::Html),
        exportRow("Dışa Aktar: XML", F::Xml),
        exportRow("Dışa Aktar: SQL", F::Sql),
        exportRow("Dışa Aktar: XLSX", F::Xlsx),
        exportRow("Dışa Aktar: PDF", F::Pdf),
        {"Depora: rapor önizlemesinden dosyaya yazdır, Qt'nin sorusuna Hayır", Names::Typed, {}, "pdf",
         [](OutputGuard &t, const QString &target) { t.printFromDepora(target, QMessageBox::No); }},
        {"Depora: rapor önizlemesinden dosyaya yazdır, Qt'nin sorusuna Evet", Names::Typed, {}, "pdf",
         [](OutputGuard &t, const QString &target) { t.printFromDepora(target, QMessageBox::Yes); }},
        {"Vovada: Yazdır, dosyaya, Qt'nin sorusuna Hayır", Names::Typed, {}, "pdf",
         [](OutputGuard &t, const QString &target) { t.printFromVovada(2, target, QMessageBox::No); }},
        {"Vovada: Yazdır, dosyaya, Qt'nin sorusuna Evet", Names::Typed, {}, "pdf",
         [](OutputGuard &t, const QString &target) { t.printFromVovada(2, target, QMessageBox::Yes); }},
        {"Vovada: Önizleme, oradan dosyaya yazdır", Names::Typed, {}, "pdf",
         [](OutputGuard &t, const QString &target) { t.printFromVovada(1, target, QMessageBox::Yes); }},
        {"Vovada: Farklı Kaydet", Names::Typed, {}, "ini",
         [](OutputGuard &t, const QString &target) {
             filedlg::ScopedHandler h([&](const filedlg::Request &) { return target; });
             t.vovada->RzBitBtn3->click();
         }},
        {"Vovada: Ayar Yükle, sonra Ayarları Kaydet ve Varsayılan Ayarlar", Names::Typed, {}, "ini",
         [](OutputGuard &t, const QString &target) {
             {
                 filedlg::ScopedHandler h([&](const filedlg::Request &) { return target; });
                 t.vovada->RzBitBtn12->click();
             }
             t.vovada->RzBitBtn17->click();
             t.vovada->RzBitBtn15->click();
         }},
        {"Depora: Programı Kök Diziniyle Kopyala", Names::CopyTarget, {}, {},
         [](OutputGuard &t, const QString &target) { t.login("ProgramiKokDiziniyleKopyala1", target); }},
        {"Depora: Log Göster (tlog.txt)", Names::FixedName, "tlog.txt", {},
         [](OutputGuard &t, const QString &) { t.login("LogGoster1", t.path("AppLogs/Log 01_26.log")); }},
        {"Depora: Vovada basımı için aktarım (TStokEx.txt)", Names::FixedName, "TStokEx.txt", {},
         [](OutputGuard &t, const QString &) { t.exportLabels(); }},
        {"Depora: çıkışta otomatik yedek (rwok.txt)", Names::FixedName, backups.filePath("rwok.txt"), {},
         [&backups](OutputGuard &t, const QString &) {
             AutoBackupDir = backups.path();
             QSqlDatabase db = t.database();
             RunExitBackup(db, true);
         },
         true},
    };
    const QString data[] = {"Stok_DB.sqlite", "Stok_DB.sqlite-wal", "Stok_DB.sqlite-shm", "Veriler/Default.dat",
                            "Ayarlar.ini"};
    const bool held = GetParam() == Backend::SQLite;
    for (const Path &p : paths) {
        if (p.embeddedOnly && !held)
            continue;
        for (const QString &name : data) {
            for (const bool viaLink : {false, true}) {
                if (p.names == Names::FixedName && !viaLink)
                    continue; // the program names its file itself
                const QString file = path(name);
                SCOPED_TRACE(QStringLiteral("%1 / %2%3").arg(QString::fromUtf8(p.what), name,
                                                             viaLink ? QStringLiteral(", bağlantıyla") : QString())
                                 .toStdString());
                QTemporaryDir elsewhere;
                QString target = file, made;
                switch (p.names) {
                case Names::Typed:
                    if (viaLink)
                        target = made = elsewhere.filePath("bag." + p.extension);
                    break;
                case Names::FixedName:
                    made = QFileInfo(p.fixedName).isAbsolute() ? p.fixedName : path(p.fixedName);
                    break;
                case Names::CopyTarget: {
                    // The copy goes to <target>/<the program folder's name>.
                    target = elsewhere.path();
                    const QString copy = elsewhere.filePath(QDir(folder()).dirName());
                    if (viaLink) {
                        QDir().mkpath(QFileInfo(copy + "/" + name).absolutePath());
                        made = copy + "/" + name;
                    } else {
                        ASSERT_TRUE(QFile::link(QDir::cleanPath(folder()), copy));
                    }
                    break;
                }
                }
                if (!made.isEmpty()) {
                    ASSERT_TRUE(QFile::link(file, made));
                }
                const QByteArray before = contentSeenFromOutside(file);
                ASSERT_FALSE(before.isEmpty());
                told.clear();
                qtAsked = false;

                p.act(*this, target);
                runPendingEvents();

                EXPECT_TRUE(refused()) << "told: " << told.join(" | ").toStdString();
                EXPECT_FALSE(qtAsked) << "the print dialog opened the file before the refusal";
                EXPECT_EQ(contentSeenFromOutside(file), before) << "the file was written";
                if (held) {
                    EXPECT_GT(locksOn(path("Stok_DB.sqlite")), 0) << "the connection lost its locks";
                    EXPECT_GT(locksOn(path("Stok_DB.sqlite-shm")), 0) << "the connection lost its locks";
                }
                if (p.names == Names::FixedName)
                    QFile::remove(made);
                vovada->yapilandirma_fl = QStringLiteral("dudode_ayarlar.ini");
            }
        }
    }
    // Both programs work on, and what they wrote is there for everyone.
    EXPECT_EQ(vovada->table()->recordCount(), 3);
    if (held) {
        exec("INSERT INTO probe VALUES (2)");
        EXPECT_EQ(scalar("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM probe").toInt(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Db, OutputGuard, DB_BACKENDS);

} // namespace
