/*
 * Drives the notes window, the due-note rules and the reminder pop-up page built from a template
 * file, once for each backend in DB_BACKENDS. Notes go into Notlar_001 with a reminder day, month
 * and year, where a 0 month or year means every month or every year, and a DURUM flag marks a note
 * read. The free rule helpers are checked first. Then come BuildAlertPage and its pop-up, the
 * listed-messages window its links open, the main window's timer and button, and the notes
 * window's save, cancel, delete, rights and print paths. Windows shared through globals are
 * deleted in TearDown.
 */
#include "stock/stock_window_fixture.h"

#include "db/program_globals.h"
#include "platform/codepage.h"
#include "platform/desktop.h"
#include "platform/printing.h"
#include "shell/frm_anasayfa.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/widgets/date_box.h"
#include "stock/contacts/alert_page.h"
#include "stock/contacts/contacts_commands.h"
#include "stock/contacts/frm_cek_uyari_sistemi_uyari.h"
#include "stock/contacts/frm_listelenen_iletiler.h"
#include "stock/contacts/frm_notlar.h"
#include "stock/contacts/frm_tarih_secimi.h"
#include "stock/contacts/notes_rules.h"
#include "support/pdf_tools.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

using namespace ProgramGlobals;

#include <functional>

namespace {

// The fixture for the notes windows. Its TearDown owns the four global windows that tests and the
// page builder may create.
class Notes : public DataWindowTest
{
protected:
    void TearDown() override
    {
        // frm_notlar must be null or heap-owned here. The test that points it at a stack window
        // sets it back to nullptr before returning.
        delete frm_notlar;
        delete listelenen_iletiler;
        delete cek_uyari_sistemi_uyari;
        delete genel_ayarlar;
        DataWindowTest::TearDown();
    }

    // Inserts a note with its reminder day, month and year, a read flag and a written date. When
    // no text is given, the text becomes "not" plus the number, so note 3 holds "not 3".
    void note(int sn, int day, int month, int year, bool read = false, const QString &text = {},
              const QDate &written = QDate(2026, 1, 5))
    {
        exec(QString("INSERT INTO Notlar_001 (SN, TARIH, ACIKLAMA, DURUM, UDAY, UMON, UYEA) VALUES "
                     "(%1, '%2', '%3', %4, %5, %6, %7)")
                 .arg(sn)
                 .arg(written.toString(Qt::ISODate), text.isEmpty() ? QString("not %1").arg(sn) : text)
                 .arg(read ? 1 : 0)
                 .arg(day)
                 .arg(month)
                 .arg(year));
    }
    // Reads one column of the note with the given SN through a direct query.
    QVariant column(int sn, const char *name)
    {
        return scalar(QString("SELECT %1 FROM Notlar_001 WHERE SN = %2").arg(name).arg(sn));
    }
    // Counts notes in the table, whatever the window shows.
    int count() { return scalar("SELECT COUNT(*) FROM Notlar_001").toInt(); }

    // The general settings window, whose reminder fields the page reads live.
    void reminderSettings(bool today, int daysAhead)
    {
        // The settings window is created only once and reused, so repeated calls change the same
        // checkbox and spin box.
        if (!genel_ayarlar)
            genel_ayarlar = new Tgenel_ayarlar;
        genel_ayarlar->AY9->setChecked(today);
        genel_ayarlar->SpinEdit5->setValue(daysAhead);
    }
    // Puts a fresh copy of the source tree's template into the working folder. It removes the old
    // copy first because QFile::copy will not overwrite an existing file.
    void writeTemplate()
    {
        QFile::remove(folder() + kAlertTemplateName);
        ASSERT_TRUE(QFile::copy(QStringLiteral(DEPORA_SOURCE_DIR "/stock/contacts/alertsystem.txt"),
                                folder() + kAlertTemplateName));
    }
};

} // namespace

// DueNotesWhere matches a day against four month and year patterns, counting unread notes only.
// ReminderFromChosenDate zeroes the month and/or year on request. ReminderDialogStart uses the
// stored reminder only when it is a whole, real date.
TEST(NotesRules, DueConditionAndReminderDialog)
{
    EXPECT_EQ(DueNotesWhere(QDate(2026, 3, 5)),
              "Where ((UDAY = 5 and UMON = 3 and UYEA = 2026) OR (UDAY = 5 and UMON = 3 and UYEA = 0) OR "
              "(UDAY = 5 and UMON = 0 and UYEA = 0) OR (UDAY = 5 and UMON = 0 and UYEA = 2026)) and DURUM = 0");

    const QDate chosen(2026, 7, 15);
    const struct {
        bool zeroMonth, zeroYear;
        int month, year;
    } dialog[] = {{false, false, 7, 2026}, {true, false, 0, 2026}, {false, true, 7, 0}, {true, true, 0, 0}};
    // Each flag zeroes only its own part: month only gives 15/0/2026, year only gives 15/7/0.
    for (const auto &c : dialog) {
        const NoteReminder r = ReminderFromChosenDate(chosen, c.zeroMonth, c.zeroYear);
        EXPECT_EQ(r.day, 15);
        EXPECT_EQ(r.month, c.month);
        EXPECT_EQ(r.year, c.year);
    }
    // The dialog starts on the reminder day only when it is a whole date.
    const QDate today(2026, 1, 2);
    EXPECT_EQ(ReminderDialogStart({15, 7, 2026}, today), QDate(2026, 7, 15));
    EXPECT_EQ(ReminderDialogStart({15, 0, 2026}, today), today);
    EXPECT_EQ(ReminderDialogStart({15, 7, 0}, today), today);
    EXPECT_EQ(ReminderDialogStart({0, 0, 0}, today), today);
    // 31 February is no real date, so the dialog falls back to today.
    EXPECT_EQ(ReminderDialogStart({31, 2, 2026}, today), today) << "no such day";
}

// The page is head, then the today block if its count is non-zero, then the ahead block if its
// count is non-zero, then end, joined with CRLF. Each included block adds 33 to the height. In the
// block text, %ilt takes the today count, %ILT the ahead count and %Git the date as dd.MM.yyyy. So
// {3, 2} gives both blocks and a height of 66.
TEST(NotesRules, AlertPageIsMadeFromTheTemplateBlocks)
{
    const AlertTemplate t{"<head>", "<p>%ilt bugün <a href=\"ileti1\">aç</a></p>", "<p>%ILT notu %Git günü</p>",
                          "</end>"};
    const struct {
        int today, ahead;
        const char *html;
        int height;
    } cases[] = {
        {0, 0, "<head>\r\n</end>\r\n", 0},
        {3, 0, "<head>\r\n<p>3 bugün <a href=\"ileti1\">aç</a></p>\r\n</end>\r\n", 33},
        {0, 2, "<head>\r\n<p>2 notu 12.03.2026 günü</p>\r\n</end>\r\n", 33},
        {3, 2, "<head>\r\n<p>3 bugün <a href=\"ileti1\">aç</a></p>\r\n<p>2 notu 12.03.2026 günü</p>\r\n</end>\r\n", 66},
    };
    for (const auto &c : cases) {
        const AlertPage page = ComposeAlertPage(t, c.today, c.ahead, QDate(2026, 3, 12));
        EXPECT_EQ(page.html, c.html);
        EXPECT_EQ(page.height, c.height);
    }
}

// Traced for 15 March 2026: notes 1, 3 and 4 are due, note 2 belongs to 2016 and note 5 is read,
// giving 3. On 15 March 2016, note 2 also matches through month 0 with year 2016, giving 3. Note 6
// only matches in months that have a 31st.
TEST_P(Notes, DueNotesByDateAndDaysAhead)
{
    note(1, 15, 0, 0);           // every month on the 15th
    note(2, 15, 0, 2016);        // every month of 2016
    note(3, 15, 3, 0);           // every year on 15 March
    note(4, 15, 3, 2026);        // once
    note(5, 15, 3, 2026, true);  // read: never
    note(6, 31, 0, 0);           // months without a 31st skip it
    note(7, 0, 0, 0);            // no reminder
    const struct {
        QDate date;
        int due;
    } cases[] = {
        {QDate(2026, 3, 15), 3}, {QDate(2027, 3, 15), 2}, {QDate(2026, 4, 15), 1}, {QDate(2016, 5, 15), 2},
        {QDate(2016, 3, 15), 3}, {QDate(2026, 2, 28), 0}, {QDate(2026, 1, 31), 1}, {QDate(2026, 3, 14), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CountDueNotes(c.date), c.due) << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(errors.count(), 0);

    // With the table dropped, the count is 0 and exactly one error is reported with the tag
    // checked below.
    exec("DROP TABLE Notlar_001");
    EXPECT_EQ(CountDueNotes(QDate(2026, 3, 15)), 0);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.shown()[0].tag, "RC_foras");
}

// Three notes are due today, plus two due seven days ahead through yearly and monthly reminders.
// With today on and seven days ahead, the page carries both blocks and the pop-up shows it.
TEST_P(Notes, ReminderPageShowsBothBlocksAndItsLinksOpenTheDueNotes)
{
    writeTemplate();
    const QDate today = QDate::currentDate();
    const QDate ahead = today.addDays(7);
    for (int sn : {1, 2, 3})
        note(sn, today.day(), today.month(), today.year());
    note(4, ahead.day(), ahead.month(), 0);
    note(5, ahead.day(), 0, 0);
    reminderSettings(true, 7);

    BuildAlertPage();
    EXPECT_EQ(messages.count(), 0);
    QFile page(folder() + kAlertPageName);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("Bugün için <b>3</b> notunuz var")) << html.toStdString();
    EXPECT_TRUE(html.contains("<b>" + ahead.toString("dd.MM.yyyy") + "</b> tarihi için <b>2</b> notunuz var"));
    ASSERT_NE(cek_uyari_sistemi_uyari, nullptr);
    Tcek_uyari_sistemi_uyari *popup = cek_uyari_sistemi_uyari;
    EXPECT_TRUE(popup->isVisible());
    // 96 here and 63 in the one-block test below differ by 33, one block's height.
    EXPECT_EQ(popup->height(), 96);
    EXPECT_EQ(popup->alert_b->property("Hint").toString(), folder() + kAlertPageName);
    // The browser does not follow links itself; every link goes through followLink.
    EXPECT_FALSE(popup->alert_b->openLinks());
    EXPECT_TRUE(popup->alert_b->toPlainText().contains("notunuz var"));
    EXPECT_TRUE(popup->kayitx->text().startsWith("Bugün "));

    // The page's links: today's list, the list of the day ahead; the window
    // on screen stays as it is.
    popup->followLink(QUrl("ileti1"));
    ASSERT_NE(listelenen_iletiler, nullptr);
    EXPECT_TRUE(listelenen_iletiler->isVisible());
    EXPECT_EQ(listelenen_iletiler->windowTitle(), "Bildirilen İletiler [3 iletiniz var ]");
    popup->followLink(QUrl("ileti2"));
    EXPECT_EQ(listelenen_iletiler->windowTitle(), "Bildirilen İletiler [3 iletiniz var ]");
    listelenen_iletiler->close();
    popup->followLink(QUrl("ileti2"));
    EXPECT_EQ(listelenen_iletiler->windowTitle(), "Bildirilen İletiler [2 iletiniz var ]");

    // Web addresses go to the system browser; nothing else is followed.
    desktop::Recorder desk;
    for (const char *link : {"https://ornek.example/yardim", "file:///etc/passwd", "javascript:alert(1)",
                             "mailto:a@b.example", "program.exe"})
        popup->followLink(QUrl(link));
    ASSERT_EQ(desk.actions().size(), 1u);
    EXPECT_EQ(desk.actions()[0].target, "https://ornek.example/yardim");

    // Nothing due, or nothing asked for: only head and end, no pop-up.
    popup->close();
    // With every note read, or with neither block asked for, the page holds only head and end and
    // no pop-up shows.
    exec("UPDATE Notlar_001 SET DURUM = 1");
    BuildAlertPage();
    EXPECT_FALSE(popup->isVisible());
    reminderSettings(false, 0);
    exec("UPDATE Notlar_001 SET DURUM = 0");
    BuildAlertPage();
    EXPECT_FALSE(popup->isVisible());
    // The file is closed and opened again so the read sees the page as rewritten by the last
    // build.
    ASSERT_TRUE(page.seek(0));
    page.close();
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(page.readAll()).contains("notunuz var"));
}

// A template carried over from an older installation is Windows-1254 and
// may say so; the page is written in UTF-8 and declares it, so the pop-up
// shows the Turkish letters whatever the template was.
TEST_P(Notes, ReminderPageReadsTemplatesInEitherEncoding)
{
    const QDate today = QDate::currentDate();
    for (int sn : {1, 2, 3})
        note(sn, today.day(), today.month(), today.year());
    reminderSettings(true, 0);
    const QString body = "<t10>\r\n<p>Bugün için <b>%ilt</b> notunuz var. <a href=\"ileti1\">Göster</a></p>\r\n"
                         "</t10>\r\n<t11>\r\n</t11>\r\n<tend>\r\n</body></html>\r\n</tend>\r\n";
    const auto head = [](const QString &meta) {
        return "<thead>\r\n<html><head>" + meta + "<title>Uyarılar</title></head><body>\r\n</thead>\r\n";
    };
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8, declared", (head("<meta charset=\"utf-8\">") + body).toUtf8()},
        {"UTF-8, undeclared", (head({}) + body).toUtf8()},
        {"Windows-1254, declared",
         cp1254::encode(head("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1254\">") + body)},
        {"Windows-1254, undeclared", cp1254::encode(head({}) + body)},
        {"ISO-8859-9, declared", cp1254::encode(head("<meta charset='iso-8859-9'>") + body)},
    };
    // Each pass writes the template bytes fresh and builds the page, then checks the pop-up text
    // and the written file.
    for (const auto &c : cases) {
        QFile::remove(folder() + kAlertTemplateName);
        QFile t(folder() + kAlertTemplateName);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(c.bytes);
        t.close();
        BuildAlertPage();
        ASSERT_NE(cek_uyari_sistemi_uyari, nullptr) << c.what;
        EXPECT_EQ(cek_uyari_sistemi_uyari->alert_b->toPlainText().trimmed(), QString("Bugün için 3 notunuz var. Göster"))
            << c.what;
        QFile page(folder() + kAlertPageName);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QByteArray written = page.readAll();
        EXPECT_TRUE(written.contains(QString("Bugün için").toUtf8())) << c.what;
        // The output declares one charset, and it is utf-8, whether the template declared one or
        // not.
        EXPECT_EQ(written.count("charset"), 1) << c.what;
        EXPECT_TRUE(written.contains("utf-8")) << c.what;
        cek_uyari_sistemi_uyari->close();
    }
    EXPECT_EQ(messages.count(), 0);
}

// Without a template file, one error message names it and no page file is written.
TEST_P(Notes, WithoutTheTemplateTheUserIsToldAndNoPageIsWritten)
{
    reminderSettings(true, 3);
    BuildAlertPage();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, "Dikkat");
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    EXPECT_EQ(messages.last().text, "\r\nDosya bulunamadı...\"alertsystem.txt\"");
    EXPECT_FALSE(QFile::exists(folder() + kAlertPageName));
}

// Until the timer's first firing, the alert command and its button are disabled. The first firing
// builds the page and stops the timer; later firings do nothing, and the button builds again with
// current counts.
TEST_P(Notes, TheTimerBuildsThePageOnceThenTheButtonRebuildsIt)
{
    writeTemplate();
    reminderSettings(true, 0);
    const QDate today = QDate::currentDate();
    note(1, today.day(), 0, 0);
    Tfrmana main;
    createContactsWindows(main);
    EXPECT_TRUE(main.hasCommand(main.UyariSistemiSonuclari1));
    EXPECT_FALSE(main.UyariSistemiSonuclari1->isEnabled()) << "disabled until the timer has fired";
    EXPECT_FALSE(main.ToolButton26->isEnabled());
    EXPECT_EQ(main.tmr1x->interval(), 800);

    // The timer slot is called directly instead of waiting 800 ms.
    main.tmr1xTimer();
    EXPECT_EQ(main.alertTag(), 1);
    EXPECT_FALSE(main.tmr1x->isActive());
    EXPECT_TRUE(main.ToolButton26->isEnabled());
    ASSERT_NE(cek_uyari_sistemi_uyari, nullptr);
    EXPECT_TRUE(cek_uyari_sistemi_uyari->isVisible());
    // Only the today block is included here, as no days ahead are asked for.
    EXPECT_EQ(cek_uyari_sistemi_uyari->height(), 63);

    // A second firing does nothing; the button builds the page again with
    // the counts of now.
    cek_uyari_sistemi_uyari->close();
    main.tmr1xTimer();
    EXPECT_FALSE(cek_uyari_sistemi_uyari->isVisible());
    // A second due note added after the first build shows only because the button rebuilds the
    // page.
    note(2, today.day(), today.month(), today.year());
    main.ToolButton26->click();
    EXPECT_TRUE(cek_uyari_sistemi_uyari->isVisible());
    QFile page(folder() + kAlertPageName);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains("<b>2</b>"));
}

// Marking a listed note read sets DURUM, drops it from the list and the title count, and shows the
// next one; without the notes' change right nothing is marked.
TEST_P(Notes, MarkingADueNoteReadTakesItOffTheList)
{
    const QDate day(2026, 6, 10);
    note(1, 10, 6, 2026, false, "birinci");
    note(2, 10, 0, 0, false, "ikinci");
    note(3, 11, 0, 0, false, "başka gün");
    Tfrm_notlar notes;
    // A stack window is put in the global so the listing can reach it. The pointer is cleared at
    // the end so TearDown does not delete it.
    frm_notlar = &notes;
    notes.show();
    // On 10 June 2026 notes 1 and 2 are due; note 3 is for the 11th.
    iletileri_goster_(day);
    Tlistelenen_iletiler *due = listelenen_iletiler;
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->windowTitle(), "Bildirilen İletiler [2 iletiniz var ]");
    EXPECT_EQ(due->ACIKLAMA->toPlainText(), "birinci");
    // The reminder shows as day-month-year with zeros kept, so a monthly note reads "10-0-0".
    EXPECT_EQ(due->UDMY->text(), "10-6-2026");
    EXPECT_EQ(due->TARIH->text(), "05.01.2026");
    due->btnSonraki->click();
    EXPECT_EQ(due->UDMY->text(), "10-0-0");

    // The button marks the shown note read, here note 2, and the list falls back to note 1.
    due->btnOkundu->click();
    EXPECT_EQ(column(2, "DURUM").toInt(), 1);
    EXPECT_EQ(due->windowTitle(), "Bildirilen İletiler [1 iletiniz var ]");
    EXPECT_EQ(due->ACIKLAMA->toPlainText(), "birinci");
    EXPECT_TRUE(notes.DURUM->isEnabled());

    // Without the change right of the notes nothing is marked.
    setRights(RightsForm::frm_notlar, true, true, true, false);
    due->close();
    iletileri_goster_(day);
    EXPECT_FALSE(due->btnOkundu->isEnabled());
    // Calling markRead directly must also respect the missing right.
    due->markRead();
    EXPECT_EQ(column(1, "DURUM").toInt(), 0);
    frm_notlar = nullptr;
}

// LRID 40 makes the first new note SN 41 and the next 42. A note saved without a date gets today;
// the reminder chosen in the dialog is written only on save.
TEST_P(Notes, NewNotesFollowTheSaveRulesAndChangesNeedTheChangeRight)
{
    exec("UPDATE RefTbl_001 SET LRID = 40 WHERE FNM = 'notlar'");
    Tfrm_notlar w;
    w.show();
    EXPECT_EQ(w.StatusBar1->text(), "Toplam Açıklama -> 0");
    w.newNote();
    ASSERT_TRUE(w.isNewNote());
    // The tab and the quote survive the save as typed.
    w.ACIKLAMA->setPlainText("Kira ödemesi\tayın 15'i");
    ASSERT_TRUE(w.saveNote());
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(column(41, "ACIKLAMA").toString(), "Kira ödemesi\tayın 15'i");
    EXPECT_EQ(column(41, "TARIH").toDate(), QDate::currentDate()) << "written without a date: today";
    EXPECT_EQ(column(41, "DURUM").toInt(), 0);
    EXPECT_EQ(column(41, "UDAY").toInt(), 0);
    EXPECT_EQ(w.StatusBar1->text(), "Toplam Açıklama -> 1");
    EXPECT_EQ(w.TARIH->value(), QDate::currentDate());

    // The reminder from the date dialog: "Ay'ı" checked gives every month.
    {
        // The handler plays the date dialog. It starts on today because the note has no reminder,
        // then picks 21 September 2026 with the month box checked, so the month becomes 0.
        modal::ScopedHandler h(playing([](QDialog *d) {
            auto *t = qobject_cast<Ttarih_secimi *>(d);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->trhx->selectedDate(), QDate::currentDate());
            EXPECT_FALSE(t->_month->isChecked());
            t->trhx->setSelectedDate(QDate(2026, 9, 21));
            t->_month->setChecked(true);
            t->btnTamam->click();
        }));
        w.chooseReminder();
    }
    EXPECT_EQ(w.UDAY->text(), "21");
    EXPECT_EQ(w.UMON->text(), "0");
    EXPECT_EQ(w.UYEA->text(), "2026");
    EXPECT_EQ(column(41, "UDAY").toInt(), 0) << "not saved yet";
    ASSERT_TRUE(w.saveNote());
    EXPECT_EQ(column(41, "UDAY").toInt(), 21);
    EXPECT_EQ(column(41, "UYEA").toInt(), 2026);

    // A note with a typed date keeps it; a cut text stops at 240 characters.
    w.newNote();
    w.TARIH->setValue(QDate(2025, 12, 31));
    w.ACIKLAMA->setPlainText(QString(300, u'ş'));
    EXPECT_EQ(w.ACIKLAMA->toPlainText().size(), 240);
    w.btnIlk->click(); // leaving the new note saves it
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(column(42, "TARIH").toDate(), QDate(2025, 12, 31));
    EXPECT_EQ(column(42, "ACIKLAMA").toString(), QString(240, u'ş'));
    EXPECT_EQ(w.currentRow(), 0);
    EXPECT_EQ(w.ACIKLAMA->toPlainText(), "Kira ödemesi\tayın 15'i");

    // Without the change right a changed note is put back, a new one saved.
    setRights(RightsForm::frm_notlar, true, true, true, false);
    w.ACIKLAMA->setPlainText("değişti");
    w.DURUM->setChecked(true);
    w.btnKaydet->click();
    EXPECT_EQ(column(41, "ACIKLAMA").toString(), "Kira ödemesi\tayın 15'i");
    EXPECT_EQ(column(41, "DURUM").toInt(), 0);
    EXPECT_EQ(w.ACIKLAMA->toPlainText(), "Kira ödemesi\tayın 15'i");
    EXPECT_FALSE(w.isModified());
    w.newNote();
    w.ACIKLAMA->setPlainText("yeni");
    w.btnKaydet->click();
    EXPECT_EQ(count(), 3);

    // İptal drops what was typed.
    setRights(RightsForm::frm_notlar, true, true, true, true);
    // Cancel restores the stored text of row 0.
    w.moveTo(0);
    w.ACIKLAMA->setPlainText("vazgeçildi");
    w.btnIptal->click();
    EXPECT_EQ(w.ACIKLAMA->toPlainText(), "Kira ödemesi\tayın 15'i");
    EXPECT_EQ(errors.count(), 0);
}

// An untouched new note is dropped by Cancel or Geri Dön but saved when the user moves to the
// first note, and stored note 3 is never altered.
TEST_P(Notes, ANewNoteLeftByAnyWayLeavesTheStoredNotesAlone)
{
    exec("UPDATE RefTbl_001 SET LRID = 40 WHERE FNM = 'notlar'");
    note(1, 0, 0, 0);
    note(2, 0, 0, 0);
    note(3, 0, 0, 0);
    const struct {
        const char *way;
        std::function<void(Tfrm_notlar &)> leave;
        int stored; // a new note is saved even when left as it is, unless cancelled or closed
    } ways[] = {
        {"İptal", [](Tfrm_notlar &w) { w.btnIptal->click(); }, 3},
        {"Geri Dön", [](Tfrm_notlar &w) { w.btnGeriDon->click(); }, 3},
        {"ilk", [](Tfrm_notlar &w) { w.btnIlk->click(); }, 4},
    };
    for (const auto &c : ways) {
        // Notes added by an earlier pass are removed so each pass starts with three.
        exec("DELETE FROM Notlar_001 WHERE SN > 3");
        Tfrm_notlar w;
        w.show();
        w.btnYeni->click();
        ASSERT_TRUE(w.isNewNote()) << c.way;
        c.leave(w);
        EXPECT_FALSE(w.isNewNote()) << c.way;
        EXPECT_EQ(count(), c.stored) << c.way;
        EXPECT_EQ(column(3, "ACIKLAMA").toString(), "not 3") << c.way;
        EXPECT_EQ(errors.count(), 0) << c.way;
    }
}

// Delete asks with Yes as default; Yes removes one note and the status bar count follows. With the
// new and delete rights off, both buttons are disabled, and direct calls neither start a note nor
// delete.
TEST_P(Notes, DeletingAsksAndTheButtonsFollowTheRights)
{
    note(1, 0, 0, 0);
    note(2, 0, 0, 0);
    Tfrm_notlar w;
    w.show();
    EXPECT_EQ(w.StatusBar1->text(), "Toplam Açıklama -> 2");
    messages.answer(msg::No);
    w.btnSil->click();
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(messages.last().title, "DİKKAT");
    EXPECT_EQ(messages.last().text, "AKTİF AÇIKLAMA SİLİNECEK. ONAYLIYORMUSUZ.");
    EXPECT_EQ(messages.last().defaultButton, msg::Yes);
    messages.answer(msg::Yes);
    w.btnSil->click();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(w.StatusBar1->text(), "Toplam Açıklama -> 1");
    w.close();

    setRights(RightsForm::frm_notlar, true, false, false, true);
    w.show();
    EXPECT_FALSE(w.btnYeni->isEnabled());
    EXPECT_FALSE(w.btnSil->isEnabled());
    w.newNote();
    w.deleteNote();
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(w.isNewNote());
}

// Preview and print each make one request; the preview carries the title, and its pages hold the
// headings and both notes.
TEST_P(Notes, TheNotesReportListsEveryNote)
{
    note(1, 15, 0, 0, false, "Sigorta yenilemesi");
    note(2, 3, 4, 2026, true, "Vergi beyannamesi");
    Tfrm_notlar w;
    w.show();
    QTemporaryDir out;
    printing::PdfRecorder pdfs(out.path());
    pdfs.setResolution(150);
    w.btnOnizle->click();
    ASSERT_EQ(pdfs.count(), 1);
    EXPECT_EQ(pdfs.requests()[0].output, printing::Output::Preview);
    EXPECT_EQ(pdfs.requests()[0].title, "NOT & AÇIKLAMA RAPOR GÖRÜNÜMÜ");
    const QString text = pdf::pageTexts(pdfs.lastFile()).join("\n");
    for (const char *expected : {"NOT & AÇIKLAMA LİSTESİ", "Gün", "AÇIKLAMA", "Sigorta yenilemesi", "Vergi beyannamesi",
                                 "2026", "Sayfa No : 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    w.btnYazdir->click();
    ASSERT_EQ(pdfs.count(), 2);
    EXPECT_EQ(pdfs.requests()[1].output, printing::Output::Printer);
}

// Runs each Notes TEST_P once per backend in DB_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Db, Notes, DB_BACKENDS);
