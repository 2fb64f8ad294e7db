/*
 * Tests the settings windows: the sample lines for number masks, the number-format window, the
 * other-settings window and the general-settings window. It also tests the error shown when the
 * settings file cannot be written. Most fixtures are AppFolderTest, whose ini() opens the settings
 * file under test. Modal windows are driven by a modal::ScopedHandler that receives the dialog
 * when it is executed and returns its result. Message boxes and folder prompts are caught by
 * recorders and handlers. Tests that change the format globals set them back at the end.
 */
#include "support/app_folder.h"
#include "support/full_disk.h"
#include "platform/filedialogs.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "shell/format_samples.h"
#include "shell/frm_cikis_formu.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/frm_kullanici_islemleri.h"
#include "shell/frm_sayforayar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace ProgramGlobals;

TEST(FormatSamples, EachMaskShowsTheFourSampleValues)
{
    // Each mask is applied to 123456.1, 123456.123, 123456.02 and 123456. "#,###.00" always shows
    // two decimals with dot groups, "###0.###" drops trailing zeros up to three decimals, and
    // "###" shows no decimals.
    const QStringList lines = FormatSampleLines("#,###.00", "###0.###", "###");
    const QStringList expected = {
        "Görüntü Formatı için:",   "123456.100 >> 123.456,10", "123456.123 >> 123.456,12",
        "123456.020 >> 123.456,02", "123456.000 >> 123.456,00", "Düzenleme Formatı için:",
        "123456.100 >> 123456,1",   "123456.123 >> 123456,123", "123456.020 >> 123456,02",
        "123456.000 >> 123456",     "Düz Format için:",          "123456.100 >> 123456",
        "123456.123 >> 123456",     "123456.020 >> 123456",     "123456.000 >> 123456",
    };
    EXPECT_EQ(lines, expected);
}

using NumberFormatWindow = AppFolderTest;

TEST_F(NumberFormatWindow, ShowsTheGlobalsAndSavesOnlyWithKaydet)
{
    GDisplayFormat = "#,###0.##";
    GEditFormat = "###0.##";
    DEF_NAT_FOR = "###";
    Tsayforayar w;
    msg::Recorder rec;
    {
        // The handler runs in place of the modal loop, so the combos are already filled from the
        // globals when it is called.
        modal::ScopedHandler h([](QDialog *d) {
            auto *f = static_cast<Tsayforayar *>(d);
            EXPECT_EQ(f->Edit1->currentText(), "#,###0.##");
            EXPECT_EQ(f->Edit2->currentText(), "###0.##");
            EXPECT_EQ(f->Edit3->currentText(), "###");
            f->Edit1->setEditText("#,###.00");
            // The sample memo follows the edit text at once, before anything is saved.
            EXPECT_TRUE(f->Memo1->toPlainText().contains("123456.100 >> 123.456,10"));
            // Vazgeç closes without saving, so neither the file nor the globals change.
            f->Button2->click(); // Vazgeç
            return d->result();
        });
        modal::exec(&w);
    }
    // Cancelling creates no settings file and shows no box.
    EXPECT_FALSE(ini().exists());
    EXPECT_EQ(GDisplayFormat, "#,###0.##");
    EXPECT_EQ(rec.count(), 0);

    {
        modal::ScopedHandler h([](QDialog *d) {
            auto *f = static_cast<Tsayforayar *>(d);
            f->Edit1->setEditText("#,###.00");
            f->Edit2->setEditText("###0.00");
            f->Edit3->setEditText("#,##0");
            // Kaydet writes all three masks, updates the globals and shows one information box.
            f->Button1->click(); // Kaydet
            EXPECT_TRUE(d->isVisible()) << "the window stays open after saving";
            return d->result();
        });
        modal::exec(&w);
    }
    EXPECT_EQ(ini().readString("ZVK_GENEL", "GDisplayFormat"), "#,###.00");
    EXPECT_EQ(ini().readString("ZVK_GENEL", "GEditFormat"), "###0.00");
    EXPECT_EQ(ini().readString("ZVK_GENEL", "DEF_NAT_FOR"), "#,##0");
    EXPECT_EQ(GDisplayFormat, "#,###.00");
    EXPECT_EQ(GEditFormat, "###0.00");
    EXPECT_EQ(DEF_NAT_FOR, "#,##0");
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "\r\nDeğişiklikler uygulandı.");
    EXPECT_EQ(rec.last().icon, msg::Icon::Information);
    // Restores the globals for later tests.
    GDisplayFormat = "#,###0.##";
    GEditFormat = "###0.##";
    DEF_NAT_FOR = "###";
}

TEST_F(NumberFormatWindow, SavesTheMaskAsTypedAndRefusesWhatIsNotAMask)
{
    GDisplayFormat = "#,###0.##";
    GEditFormat = "###0.##";
    DEF_NAT_FOR = "###";
    Tsayforayar w;
    w.show();
    msg::Recorder rec;
    // Typed key by key, as a user does: no item of the list completes it.
    w.Edit2->setEditText(QString());
    // Typing key by key lets the combo's completion act; the text must stay exactly as typed.
    QTest::keyClicks(w.Edit2->lineEdit(), "###0.##");
    EXPECT_EQ(w.Edit2->currentText(), "###0.##");
    // Enter takes the typed text as it stands and saves with the default button.
    QTest::keyClick(w.Edit2->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w.Edit2->currentText(), "###0.##");
    EXPECT_EQ(ini().readString("ZVK_GENEL", "GEditFormat"), "###0.##");
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "\r\nDeğişiklikler uygulandı.");

    const struct {
        QComboBox *box;
        const char *typed;
        const char *caption;
    } refused[] = {
        {w.Edit1, "abc", "Görüntü Formatı"},
        {w.Edit1, "", "Görüntü Formatı"},
        {w.Edit2, "#,##x.00", "Düzenleme Formatı"},
        {w.Edit3, "\"TL", "Düz Format"},
        {w.Edit3, "#;#;#;#", "Düz Format"},
    };
    // Each case resets all three combos to valid masks, so only the one combo under test is wrong.
    for (const auto &c : refused) {
        SCOPED_TRACE(c.typed);
        w.Edit1->setEditText("#,###.00");
        w.Edit2->setEditText("###0.00");
        w.Edit3->setEditText("###");
        c.box->setEditText(QString::fromUtf8(c.typed));
        // The recorder is cleared so exactly one warning per try can be checked.
        rec.clear();
        w.Button1->click();
        ASSERT_EQ(rec.count(), 1);
        EXPECT_TRUE(rec.last().text.startsWith("\r\n" + QString::fromUtf8(c.caption) + " geçerli bir sayı biçimi değil"))
            << rec.last().text.toStdString();
        EXPECT_EQ(rec.last().icon, msg::Icon::Warning);
        // The file still holds the earlier saved value, so a refused mask writes nothing.
        EXPECT_EQ(ini().readString("ZVK_GENEL", "GDisplayFormat"), "#,###0.##") << "nothing is written";
        EXPECT_EQ(GDisplayFormat, "#,###0.##");
    }
    // Quoted text and the sections of a mask are a mask.
    w.Edit1->setEditText("#,##0.00\" TL\";-#,##0.00;\"Sıfır\"");
    w.Edit3->setEditText("###");
    rec.clear();
    w.Button1->click();
    EXPECT_EQ(rec.last().text, "\r\nDeğişiklikler uygulandı.");
    GDisplayFormat = "#,###0.##";
    GEditFormat = "###0.##";
    DEF_NAT_FOR = "###";
}

// Each settings window tells when its file could not be written, and
// nothing says it was saved.
class SettingsNotWritten : public AppFolderTest
{
};

TEST_F(SettingsNotWritten, EveryWindowSaysSoAndKeepsItsState)
{
    // Written before the disk is made full, so the file exists with OTOYEDEK set and can be
    // checked afterwards for being unchanged.
    ASSERT_TRUE(ini().writeString("AYARLAR", "OTOYEDEK", "1"));
    AutoBackupDir = "/yedek/oto/";
    const struct {
        const char *window;
        std::function<void()> act;
        std::function<void()> check;
    } cases[] = {
        {"general settings", [] { Tgenel_ayarlar w; w.saveSettings(); }, nullptr},
        {"number formats",
         [] {
             Tsayforayar w;
             w.show();
             w.Edit1->setEditText("#,###.00");
             w.Button1->click();
             // A failed write leaves the global display format as it was.
             EXPECT_NE(GDisplayFormat, "#,###.00");
         },
         nullptr},
        {"other settings",
         [] {
             Tkullanici_islemleri w;
             w.LoadFromSettings();
             w.Edit12->setText("/baska/");
             w.btnSon->click();
             // The window stays on the settings page instead of moving to the result page.
             EXPECT_EQ(w.Notebook1->currentWidget(), w.DigerAyarlar) << "no result page";
             EXPECT_EQ(AutoBackupDir, "/yedek/oto/");
         },
         nullptr},
        {"exit window, check box",
         [] {
             Tcikis_formu w;
             w.show();
             w.CheckBox1->setChecked(false);
             w.btnHayir->click();
         },
         [this] { EXPECT_TRUE(ini().readBool("AYARLAR", "OTOYEDEK", false)); }},
        {"exit window, folder",
         [] {
             Tcikis_formu w;
             filedlg::ScopedHandler fh([](const filedlg::Request &) { return QString("/yeni/yedek"); });
             w.SpeedButton3->click();
             w.hide();
         },
         [this] { EXPECT_EQ(ini().readString("AYARLAR", "ZVKOtoBackup"), ""); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        msg::Recorder rec;
        {
            // FullDisk lasts only for the act, so the checks afterwards can read the file
            // normally.
            FullDisk full;
            c.act();
        }
        // Each window shows exactly one error box, which names the settings file path.
        ASSERT_EQ(rec.count(), 1);
        EXPECT_TRUE(rec.last().text.startsWith("\r\nAyarlar kaydedilemedi.\r\n\r\n" + ini().path()))
            << rec.last().text.toStdString();
        EXPECT_EQ(rec.last().icon, msg::Icon::Error);
        if (c.check)
            c.check();
    }
    AutoBackupDir.clear();
}

using OtherSettingsWindow = AppFolderTest;

TEST_F(OtherSettingsWindow, LoadsDefaultsThenSavesEveryKeyAndTheFolders)
{
    AutoBackupDir = "/yedek/oto/";
    DefaultBackupDir = "/yedek/varsayilan/";
    Tkullanici_islemleri w;
    w.LoadFromSettings();
    // With no keys in the file, the controls show their defaults, and the folder edits come from
    // the globals.
    EXPECT_FALSE(w.YE->isChecked());
    EXPECT_FALSE(w.BA->isChecked());
    EXPECT_EQ(w.BAK->value(), 28);
    EXPECT_EQ(w.YED->value(), 7);
    EXPECT_EQ(w.Edit12->text(), "/yedek/oto/");
    EXPECT_EQ(w.Edit13->text(), "/yedek/varsayilan/");
    // The day count is bounded 1..28.
    EXPECT_EQ(w.BAK->minimum(), 1);
    EXPECT_EQ(w.BAK->maximum(), 28);

    QStringList prompts;
    // Returns a folder for the automatic-backup prompt and an empty string, read as cancelled, for
    // the other one.
    filedlg::ScopedHandler fh([&](const filedlg::Request &r) -> QString {
        prompts << r.caption;
        if (r.caption.startsWith("Otomatik"))
            return "/mnt/Yedek Şişli";
        return {}; // cancelled
    });
    w.btnOtoYedekDizin->click();
    w.btnVarsayilanDizin->click();
    EXPECT_EQ(prompts, QStringList({"Otomatik Yedekleme yapılacak dizini belirleyin",
                                    "ZVK Varsayılan Yedekleme konumunu belirleyin"}));
    // "/mnt/Yedek Şişli" gets exactly one '/' appended.
    EXPECT_EQ(w.Edit12->text(), "/mnt/Yedek Şişli/") << "a chosen folder gets one trailing slash";
    EXPECT_EQ(w.Edit13->text(), "/yedek/varsayilan/") << "a cancelled choice changes nothing";

    w.YE->setChecked(true);
    w.BAK->setValue(14);
    // btnSon writes every key, including ones left at their defaults, then switches to the result
    // page.
    w.btnSon->click();
    EXPECT_TRUE(ini().readBool("AYARLAR", "YE", false));
    EXPECT_FALSE(ini().readBool("AYARLAR", "BA", true));
    EXPECT_EQ(ini().readInteger("AYARLAR", "bakim_gun", 0), 14);
    // yedek_gun was never changed, yet its default 7 is written too.
    EXPECT_EQ(ini().readInteger("AYARLAR", "yedek_gun", 0), 7);
    EXPECT_EQ(ini().readString("AYARLAR", "ZVKOtoBackup"), "/mnt/Yedek Şişli/");
    EXPECT_EQ(ini().readString("AYARLAR", "ZVKDefaultBackup"), "/yedek/varsayilan/");
    // The saved automatic folder also updates the global.
    EXPECT_EQ(AutoBackupDir, "/mnt/Yedek Şişli/");
    EXPECT_EQ(w.Notebook1->currentWidget(), w.SONN);
    EXPECT_EQ(w.sonuc->text(), "Sonuç : Yapılan değişiklikler ayar dosyasına kaydedildi...");

    // A second window reads back what the first one saved.
    Tkullanici_islemleri again;
    // A new window reads the file rather than sharing state with the first.
    again.LoadFromSettings();
    EXPECT_TRUE(again.YE->isChecked());
    EXPECT_EQ(again.BAK->value(), 14);
}

using GeneralSettingsWindow = AppFolderTest;

TEST_F(GeneralSettingsWindow, LoadsFromTheFileAndSavesEveryControl)
{
    IniFile f = ini();
    f.writeString("ZVK_GENEL", "AY9", "1");
    f.writeString("ZVK_GENEL", "AY0", "0");
    f.writeString("ZVK_GENEL", "ZA3", "1");
    f.writeString("FIYAT_SECIMI", "FIY5", "4");
    f.writeString("FIYAT_SECIMI", "KDAY", "3");
    f.writeString("CEK_AYARLARI", "GUN5", "7");
    // A value that is not a number reads as the default, so the box stays unticked.
    f.writeString("AYARLAR", "app_vers_check", "yes"); // not a number: the default

    Tgenel_ayarlar w;
    w.LoadFromSettings();
    EXPECT_TRUE(w.AY9->isChecked());
    EXPECT_FALSE(w.AY0->isChecked());
    EXPECT_TRUE(w.ZA3->isChecked());
    EXPECT_FALSE(w.ZA1->isChecked());
    EXPECT_EQ(w.FIY5->currentIndex(), 4);
    // Index 4 of FIY5 is the entry "Fiyat Getirme".
    EXPECT_EQ(w.FIY5->currentText(), "Fiyat Getirme");
    // A key that is absent from the file leaves index 0.
    EXPECT_EQ(w.FIY6->currentIndex(), 0);
    EXPECT_EQ(w.KDAY->currentIndex(), 3);
    EXPECT_EQ(w.SpinEdit5->value(), 7);
    EXPECT_FALSE(w.app_vers_check->isChecked());

    w.ZA5->setChecked(true);
    w.ISAY->setCurrentIndex(2);
    w.SpinEdit5->setValue(12);
    msg::Recorder rec;
    w.saveSettings();
    EXPECT_TRUE(ini().readBool("ZVK_GENEL", "ZA5", false));
    EXPECT_FALSE(ini().readBool("ZVK_GENEL", "AY0", true));
    // AY9 is written back as the string "1".
    EXPECT_EQ(ini().readString("ZVK_GENEL", "AY9"), "1");
    EXPECT_EQ(ini().readInteger("FIYAT_SECIMI", "ISAY", 0), 2);
    EXPECT_EQ(ini().readInteger("FIYAT_SECIMI", "FIY5", 0), 4);
    EXPECT_EQ(ini().readInteger("CEK_AYARLARI", "GUN5", 0), 12);
    // An unticked box is written as "0", replacing the "yes" read earlier.
    EXPECT_EQ(ini().readString("AYARLAR", "app_vers_check"), "0");
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.last().text, "\r\nAyarlar kaydedildi.");
}

TEST_F(GeneralSettingsWindow, WithoutTheChangeRightOnlyTheListTabStaysOpen)
{
    Tgenel_ayarlar w;
    for (bool allowed : {false, true}) {
        w.setChangeAllowed(allowed);
        // Selecting the third tab beforehand makes the check that execution returns to the first
        // tab meaningful.
        w.PageControl1->setCurrentIndex(2);
        modal::ScopedHandler h([&](QDialog *d) {
            auto *f = static_cast<Tgenel_ayarlar *>(d);
            EXPECT_EQ(f->PageControl1->currentIndex(), 0) << "the first tab is made active";
            EXPECT_EQ(f->RzButton9->isEnabled(), allowed);
            EXPECT_EQ(f->TabAyarlar->isEnabled(), allowed);
            EXPECT_EQ(f->TabFiyat->isEnabled(), allowed);
            EXPECT_TRUE(f->TabListe->isEnabled());
            // F12 sent to the dialog closes it.
            QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
            QApplication::sendEvent(d, &f12);
            EXPECT_FALSE(d->isVisible()) << "F12 closes the window";
            return d->result();
        });
        modal::exec(&w);
    }
}
