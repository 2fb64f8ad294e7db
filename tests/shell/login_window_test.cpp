/*
 * Checks the login window Tsifreyigirin and the colour-text helpers. Colour texts must round-trip
 * between names, "$00"-prefixed hexadecimal and Qt colours. The database choice must follow the
 * settings file, and the colour menu must write all nine colours to section KLST_C. Log viewing,
 * program-folder copying, the About file, web pages and the settings dialogs run through recorder
 * and handler objects instead of real dialogs, the desktop or message boxes. Each handler or
 * recorder works only while it is in scope, so the order in which a test creates them and calls
 * the window matters.
 */
#include "support/app_folder.h"
#include "common/maker_links.h"
#include "platform/desktop.h"
#include "platform/filedialogs.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "shell/color_text.h"
#include "shell/frm_kullanici_islemleri.h"
#include "shell/frm_sayforayar.h"
#include "shell/frm_sifreyigirin.h"
#include "shell/applog.h"

#include <QAction>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>

using namespace ProgramGlobals;

// The cases show the hexadecimal layout: after "$00" the digits list blue, green, red, so
// "$00A46A59" reads as red 0x59, green 0x6A, blue 0xA4. A plain decimal 255 lands in the red byte
// and is written back as the name clRed. Name matching ignores case, so "clyellow" is written back
// as "clYellow".
TEST(ColorText, NamesAndHexadecimalTextsRoundTrip)
{
    // text is what is parsed and color the expected result; written is what ColorToText must
    // produce from that colour, which need not equal text.
    const struct {
        const char *text;
        QColor color;
        const char *written;
    } cases[] = {
        {"clWhite", Qt::white, "clWhite"},
        {"clyellow", QColor(255, 255, 0), "clYellow"},
        {"$00B3B5BD", QColor(0xBD, 0xB5, 0xB3), "$00B3B5BD"},
        {"$00A46A59", QColor(0x59, 0x6A, 0xA4), "$00A46A59"},
        {"$00000040", QColor(0x40, 0, 0), "$00000040"},
        {"255", QColor(255, 0, 0), "clRed"},
    };
    for (const auto &c : cases) {
        // Qt::black is the fallback and no case expects black, so a parse failure shows up as a
        // mismatch rather than passing by accident.
        EXPECT_EQ(ColorFromText(c.text, Qt::black), c.color) << c.text;
        EXPECT_EQ(ColorToText(c.color), c.written) << c.text;
    }
    // System colours and nonsense fall back.
    EXPECT_EQ(ColorFromText("clBtnFace", Qt::blue), QColor(Qt::blue));
    // A nonzero byte in front of the colour bytes is not accepted as a colour, so the fallback
    // comes back.
    EXPECT_EQ(ColorFromText("$FF000010", Qt::blue), QColor(Qt::blue));
    EXPECT_EQ(ColorFromText("", Qt::blue), QColor(Qt::blue));
}

using LoginWindow = AppFolderTest;

// With no settings file the window picks SQLite at Stok_DB.sqlite in the program folder. Only an
// isODBC value of "1" in section SQLConf switches to ODBC, and "0" switches back.
TEST_F(LoginWindow, DatabaseChoiceFollowsTheSettingsFile)
{
    EXPECT_EQ(Tsifreyigirin::SettingsFromFile().provider, DbSettings::Provider::SQLite) << "no file: the embedded file";
    EXPECT_EQ(Tsifreyigirin::SettingsFromFile().sqliteFile, path("Stok_DB.sqlite"));
    // A file without the key, as the label program leaves it when it runs
    // first, keeps the embedded database.
    ini().writeString("genel", "aktif_dosya", "dudode_ayarlar.ini");
    EXPECT_EQ(Tsifreyigirin::SettingsFromFile().provider, DbSettings::Provider::SQLite)
        << "a file without isODBC: the embedded file";
    ini().writeString("SQLConf", "isODBC", "1");
    const DbSettings odbc = Tsifreyigirin::SettingsFromFile();
    EXPECT_EQ(odbc.provider, DbSettings::Provider::ODBC);
    EXPECT_EQ(odbc.dataSource, "test");
    ini().writeString("SQLConf", "isODBC", "0");
    EXPECT_EQ(Tsifreyigirin::SettingsFromFile().provider, DbSettings::Provider::SQLite);
}

// Even a cancelled colour dialog writes every key, so the first colour choice leaves the file
// holding all nine defaults.
TEST_F(LoginWindow, AColourChoiceStoresAllNineColoursEvenWhenCancelled)
{
    Tsifreyigirin w;
    {
        modal::ScopedHandler h([](QDialog *d) {
            // Index 8 is the ninth key, tanimlikulzemin, whose default "$00A46A59" is this colour;
            // the dialog opens on the current colour.
            EXPECT_EQ(static_cast<QColorDialog *>(d)->currentColor(), QColor(0x59, 0x6A, 0xA4));
            return int(QDialog::Rejected);
        });
        w.ChooseColor(8);
    }
    // keys and defaults are parallel lists in colour-index order, so ChooseColor(2) edits
    // myazirenkuzerinde, the third entry.
    const QStringList keys = {"mcizgirenk",      "myazirenk",     "myazirenkuzerinde",
                              "pzemin",          "petiket",       "peditcolor",
                              "digeretiketrenk", "tanimlikulyazi", "tanimlikulzemin"};
    const QStringList defaults = {"$00B3B5BD", "clWhite",   "clYellow",  "$00D9A8AE", "$00000040",
                                  "$00EACED1", "$00D5C8C8", "$0080FFFF", "$00A46A59"};
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(ini().readString("KLST_C", keys[i]), defaults[i]) << keys[i].toStdString();

    {
        modal::ScopedHandler h([](QDialog *d) {
            static_cast<QColorDialog *>(d)->setCurrentColor(QColor(0x12, 0x34, 0x56));
            return int(QDialog::Accepted);
        });
        w.ChooseColor(2);
    }
    EXPECT_EQ(w.myazirenkuzerinde, QColor(0x12, 0x34, 0x56));
    // The accepted colour 0x12, 0x34, 0x56 is written in blue-green-red order, and the other keys
    // keep their values.
    EXPECT_EQ(ini().readString("KLST_C", "myazirenkuzerinde"), "$00563412");
    EXPECT_EQ(ini().readString("KLST_C", "myazirenk"), "clWhite");

    // "Varsayılan Renk Ayarları" puts every colour back to its default.
    w.mnColorSelect->findChild<QAction *>("VarsayilanRenkAyarlari1")->trigger();
    // The field is back to yellow, matching the "clYellow" default of myazirenkuzerinde.
    EXPECT_EQ(w.myazirenkuzerinde, QColor(Qt::yellow));
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(ini().readString("KLST_C", keys[i]), defaults[i]) << keys[i].toStdString();
}

// Picking a log file makes the window write its records as text to tlog.txt in the program folder
// and ask the desktop to open that file.
TEST_F(LoginWindow, LogViewerWritesTheRecordsAsTextAndOpensThem)
{
    WriteAppLog("Silindi: STK-1", QDateTime(QDate(2015, 3, 1), QTime(9, 5)));
    Tsifreyigirin w;
    desktop::Recorder desk;
    QString startDir;
    // The handler answers with the log file for the same moment the record was written, so the
    // window reads that record.
    filedlg::ScopedHandler fh([&](const filedlg::Request &r) {
        startDir = r.dir;
        EXPECT_EQ(r.filter, "Log File (*.log)");
        return AppLogFileName(QDateTime(QDate(2015, 3, 1), QTime(9, 5)));
    });
    w.ShowLogClick();
    // The file dialog starts in the AppLogs folder of the program.
    EXPECT_EQ(startDir, path("AppLogs"));
    ASSERT_EQ(desk.actions().size(), 1u);
    EXPECT_EQ(desk.actions()[0].type, desktop::Action::OpenFile);
    EXPECT_EQ(desk.actions()[0].target, path("tlog.txt"));
    QFile f(path("tlog.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each record becomes one CRLF-terminated line. 1 March 2015 09:05 is shown as "01.03.15
    // 09:05", followed by the user ID and the message text.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "01.03.15 09:05 , Kullanıcı ID:0 , Mesaj:Silindi: STK-1\r\n");
}

// desktop::Recorder(false) makes every desktop request fail, so both the log viewer and the forum
// link must report what they could not open.
TEST_F(LoginWindow, WhatCannotBeOpenedIsNamed)
{
    WriteAppLog("Silindi: STK-1", QDateTime(QDate(2015, 3, 1), QTime(9, 5)));
    Tsifreyigirin w;
    msg::Recorder rec;
    desktop::Recorder failing(false);
    filedlg::ScopedHandler fh(
        [&](const filedlg::Request &) { return AppLogFileName(QDateTime(QDate(2015, 3, 1), QTime(9, 5))); });
    w.ShowLogClick();
    w.mnother->findChild<QAction *>("NorvelForum1")->trigger();
    ASSERT_EQ(rec.count(), 2);
    // The message names the text file written for viewing, not the log file picked in the dialog.
    EXPECT_TRUE(rec.requests()[0].text.startsWith("\r\nDosya açılamadı:\r\n\r\n" + path("tlog.txt") + "\r\n\r\n"))
        << rec.requests()[0].text.toStdString();
    EXPECT_TRUE(rec.requests()[1].text.contains(maker::kForum));
}

// Copying into the program folder itself does nothing and shows no message. Any other folder gets
// a subfolder named after the program folder, holding its files.
TEST_F(LoginWindow, ProgramFolderIsCopiedIntoAnotherFolderOnly)
{
    // An empty Ayarlar.ini gives the copy a file whose arrival can be checked.
    QFile marker(path("Ayarlar.ini"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    QTemporaryDir target;
    Tsifreyigirin w;
    msg::Recorder rec;
    QString chosen = dir.path(); // the program folder itself: nothing happens
    filedlg::ScopedHandler fh([&](const filedlg::Request &r) {
        EXPECT_EQ(r.caption, "Yedekleme yapılacak dizini belirleyin");
        return chosen;
    });
    w.CopyProgramFolderClick();
    EXPECT_EQ(rec.count(), 0);
    chosen = target.path();
    w.CopyProgramFolderClick();
    // The copy lands under target/<program folder name>, not directly in target.
    EXPECT_TRUE(QFile::exists(target.path() + "/" + QDir(dir.path()).dirName() + "/Ayarlar.ini"));
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "\r\nKopyalama tamamlandı.");
}

// About names the missing "about" file by path; once the file exists, About starts it with the
// argument "Kalvori". Each of the five web items adds one desktop action, making six in all.
TEST_F(LoginWindow, AboutAndWebPagesAndTheSettingsDialogs)
{
    Tsifreyigirin w;
    msg::Recorder rec;
    desktop::Recorder desk;
    w.AboutClick();
    EXPECT_EQ(rec.last().text, "\r\nDosya bulunamadı.\r\n\r\n" + path("about"));
    QFile about(path("about"));
    ASSERT_TRUE(about.open(QIODevice::WriteOnly));
    about.close();
    w.AboutClick();
    ASSERT_EQ(desk.actions().size(), 1u);
    EXPECT_EQ(desk.actions()[0].arguments, QStringList({"Kalvori"}));

    for (const char *item : {"Norvel1", "NorvelForum1", "IletisimFormu1", "IstekHataBildirimi1",
                             "HatalarveCozumleri1"})
        w.mnother->findChild<QAction *>(item)->trigger();
    EXPECT_EQ(desk.actions().size(), 6u);
    // The schema-upgrade command of the ppcon menu is enabled in the login window.
    EXPECT_TRUE(w.ppcon->findChild<QAction *>("VTAlanKontrol1")->isEnabled());

    // AutoBackupDir is a global: it is set so the settings dialog can be seen to show it, and
    // cleared at the end so later tests start without it.
    AutoBackupDir = "/oto/";
    std::vector<QString> shown;
    modal::ScopedHandler h([&](QDialog *d) {
        shown.push_back(d->objectName());
        // The other-settings dialog must open on the DigerAyarlar page with the backup folder in
        // Edit12.
        if (auto *k = qobject_cast<Tkullanici_islemleri *>(d)) {
            EXPECT_EQ(k->Notebook1->currentWidget(), k->DigerAyarlar);
            EXPECT_EQ(k->Edit12->text(), "/oto/");
        }
        return int(QDialog::Rejected);
    });
    w.OtherSettingsClick();
    w.NumberFormatsClick();
    w.NumberFormatsClick();
    EXPECT_EQ(shown, std::vector<QString>({"kullanici_islemleri", "sayforayar", "sayforayar"}));
    // The two NumberFormatsClick calls show the same dialog, so only one Tsayforayar child of the
    // window exists afterwards.
    EXPECT_EQ(w.findChildren<Tsayforayar *>().size(), 1) << "created on first use and kept";
    AutoBackupDir.clear();
}

// "Programı Kök Diziniyle Kopyala" onto a folder that already holds files of
// the same names: nothing there is deleted before the user says so, and a
// "Hayır" copies nothing at all.
TEST_F(LoginWindow, CopyingTheProgramFolderAsksBeforeReplacingFilesOfTheSameNames)
{
    // Writing a setting makes sure the program folder holds a settings file, which the checks
    // below expect to find as Ayarlar.ini in the copy.
    ini().writeString("AYARLAR", "deneme", "1");
    QFile notes(path("notlar.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("yeni");
    notes.close();
    QTemporaryDir target;
    // copy is where the program folder lands inside the target. It is made beforehand with an
    // older notlar.txt so that the names clash.
    const QString copy = target.filePath(QDir(dir.path()).dirName());
    ASSERT_TRUE(QDir().mkpath(copy));
    QFile old(copy + "/notlar.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();
    const auto content = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    Tsifreyigirin w;
    filedlg::ScopedHandler folder([&](const filedlg::Request &) { return target.path(); });
    msg::Recorder messages;
    const struct {
        msg::Button answer;
        QByteArray kept;
        bool copied;
    } cases[] = {{msg::No, "eski", false}, {msg::Yes, "yeni", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        messages.clear();
        messages.answer(c.answer);
        w.findChild<QAction *>("ProgramiKokDiziniyleKopyala1")->trigger();
        // The count is at least one because a Yes answer is followed by the completion message;
        // the question is always first.
        ASSERT_GE(messages.count(), 1);
        EXPECT_EQ(messages.requests().front().text,
                  "\r\nHedef klasörde aynı adlı dosyalar var:\r\n\r\n" + copy + "/notlar.txt\r\n\r\nBu dosyalar silinip "
                  "yerlerine programın dosyaları kopyalansın mı?");
        // The question defaults to No, so pressing Enter keeps the existing files.
        EXPECT_EQ(messages.requests().front().defaultButton, msg::No);
        EXPECT_EQ(content(copy + "/notlar.txt"), c.kept);
        EXPECT_EQ(QFile::exists(copy + "/Ayarlar.ini"), c.copied);
    }
    // The last message, from the Yes run, confirms the copy.
    EXPECT_EQ(messages.last().text, "\r\nKopyalama tamamlandı.");
}
