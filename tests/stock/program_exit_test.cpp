// Leaving the stock program with windows open: every window that holds
// typed changes is asked while the database is still open, a window that
// keeps its changes keeps the program, and nothing starts the exit while a
// modal window runs. On both databases, with every stock window wired in
// as the program does.
#include "stock/stock_window_fixture.h"

#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "platform/modal.h"
#include "shell/frm_anasayfa.h"
#include "shell/frm_cikis_formu.h"
#include "shell/widgets/fixed_edit.h"
#include "stock/cards/card_links.h"
#include "stock/cards/frm_yeni_stok_karti.h"
#include "stock/contacts/frm_adresler.h"
#include "stock/contacts/frm_notlar.h"
#include "stock/movements/frm_yeni_stok_hareketi.h"
#include "stock/stock_windows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

class ProgramExit : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        insertCard(30000, "KALEM", "Kurşun kalem", 2);
        exec("INSERT INTO Adresler_001 (ADI_SOYADI, VD) VALUES ('Ali', 'Kadikoy')");
    }
    void TearDown() override
    {
        endProgram();
        // What the program wires in stays with this test.
        cardEditorLinks() = {};
        FormRightsTable = {};
        DbTest::TearDown();
    }

    // The main window with every stock window, shown as after the login.
    Tfrmana &startProgram()
    {
        // As the start-up makes them: the main window's first showing binds
        // the data modules to the company.
        main = new Tfrmana;
        datalar = std::make_unique<TDATALAR>();
        tablolar = std::make_unique<TDATA_TABLOLAR>();
        scratch = std::make_unique<TDATAMOD_TMP>();
        createStockWindows(*main);
        main->show();
        // No reminder page in the middle of a test.
        QObject::disconnect(main->tmr1x, nullptr, nullptr, nullptr);
        // The first showing read the rights of a user this database lacks.
        for (TFormRights &r : FormRightsTable.entries)
            r = {true, true, true, true};
        main->ApplyRights(FormRightsTable);
        ending = std::make_unique<QSignalSpy>(main.data(), &Tfrmana::programEnding);
        return *main;
    }
    // What the program's end does with the windows.
    void endProgram()
    {
        ending.reset();
        const QWidgetList tops = QApplication::topLevelWidgets();
        QList<QPointer<QWidget>> windows(tops.begin(), tops.end());
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        scratch.reset();
        tablolar.reset();
        datalar.reset();
    }
    // The database as the next run finds it.
    void reopen()
    {
        if (appdb::isOpen())
            return;
        QString error;
        ASSERT_TRUE(appdb::open(settings(), &error)) << error.toStdString();
    }

    // Confirms the exit window, without the backup; records the modal
    // windows shown.
    modal::Handler confirmingTheExit()
    {
        return [this](QDialog *d) {
            shown << d->objectName();
            if (auto *f = qobject_cast<Tcikis_formu *>(d)) {
                f->CheckBox1->setChecked(false);
                f->btnEvet->click();
            }
            return d->result();
        };
    }

    // Keys go where a user's keys go: to the focus widget of the active window.
    static void typeInto(QWidget *field, const QString &text)
    {
        QApplication::setActiveWindow(field->window());
        field->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            e->selectAll();
        else if (auto *t = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget()))
            t->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    static void key(QWidget *field, Qt::Key k)
    {
        QApplication::setActiveWindow(field->window());
        field->setFocus();
        QTest::keyClick(QApplication::focusWidget(), k);
    }

    std::string shownErrors() const
    {
        std::string out;
        for (const auto &e : errors.shown())
            out += "\n" + e.tag.toStdString() + ": " + e.text.toStdString();
        return out;
    }

    std::unique_ptr<TDATALAR> datalar;
    std::unique_ptr<TDATA_TABLOLAR> tablolar;
    std::unique_ptr<TDATAMOD_TMP> scratch;
    QPointer<Tfrmana> main;
    std::unique_ptr<QSignalSpy> ending;
    QStringList shown;
};

// A window that asks on closing over typed changes.
struct EditingWindow {
    const char *name;
    std::function<void(Tfrmana &)> openAndType;
    std::function<QWidget *()> window;
    QString question;
    msg::Buttons buttons;
    std::function<bool()> showsTyped;
    std::function<void()> save;
    QString stored;   // what the database holds of the typed change
    QString unsaved;  // ... and without it
};

enum class Answer { Evet, Hayir, Iptal };

const char *nameOf(Answer a)
{
    return a == Answer::Evet ? "Evet" : a == Answer::Hayir ? "Hayır" : "İptal";
}

msg::Button buttonFor(Answer a, msg::Buttons buttons)
{
    // "İptal" on a box without such a button is the box closed unanswered.
    return a == Answer::Evet ? msg::Yes : a == Answer::Hayir ? msg::No : msg::escapeAnswerOf(buttons);
}

TEST_P(ProgramExit, EveryWindowWithChangesIsAskedBeforeTheDatabaseCloses)
{
    const QString cardCount = "SELECT COUNT(*) FROM anastokgirisi_001 WHERE STOK_KODU = 'DEFTER'";
    const QString movementCount = "SELECT COUNT(*) FROM stokhareketi_001";
    const QString aliTax = "SELECT VD FROM Adresler_001 WHERE ADI_SOYADI = 'Ali'";
    const QString veliCount = "SELECT COUNT(*) FROM Adresler_001 WHERE ADI_SOYADI = 'Veli'";
    const QString kept = "Stok kartında değişiklikler olmuş. Değişiklikler iptal edilecek. İşleme devam edilsin mi?";
    const QString keptMovement =
        "Stok Hareket kartında değişiklikler olmuş. Değişiklikler iptal edilecek. İşleme devam edilsin mi?";
    const QString saveChanges = "\r\nDeğişiklikler kaydedilsin mi?";
    const QString noteCount = "SELECT COUNT(*) FROM Notlar_001 WHERE ACIKLAMA = 'Unutma'";
    const QString storedNote = "SELECT ACIKLAMA FROM Notlar_001 WHERE SN = 1";

    const EditingWindow card{
        "card editor",
        [](Tfrmana &m) {
            m.YENSTOKGR1->trigger();
            typeInto(yeni_stok_karti->Q1, "DEFTER");
            typeInto(yeni_stok_karti->Q2, "Defter");
        },
        [] { return yeni_stok_karti.data(); },
        kept,
        msg::Yes | msg::No,
        [] { return yeni_stok_karti->Q1->text() == "DEFTER"; },
        [] { yeni_stok_karti->StokKaydet->click(); },
        "1",
        "0",
    };
    const EditingWindow movement{
        "movement card",
        [](Tfrmana &m) {
            m.YENSTOKHAREKET1->trigger();
            typeInto(yeni_stok_hareketi->Q1, "kalem");
            key(yeni_stok_hareketi->Q1, Qt::Key_F9);
            typeInto(yeni_stok_hareketi->Q7, "3");
            key(yeni_stok_hareketi->Q7, Qt::Key_Tab);
        },
        [] { return yeni_stok_hareketi.data(); },
        keptMovement,
        msg::Yes | msg::No,
        [] { return yeni_stok_hareketi->Q1->text() == "KALEM" && yeni_stok_hareketi->Q7->value() == toFixed(3); },
        [] { key(yeni_stok_hareketi->Q5, Qt::Key_F6); },
        "1",
        "0",
    };
    const EditingWindow address{
        "address book",
        [](Tfrmana &m) {
            m.ADRESDEFTER1->trigger();
            typeInto(frm_adresler->field("VD"), "Sisli");
        },
        [] { return frm_adresler.data(); },
        saveChanges,
        msg::Yes | msg::No | msg::Cancel,
        [] { return frm_adresler->fieldText("VD") == "Sisli"; },
        [] { frm_adresler->btnKaydet->click(); },
        "Sisli",
        "Kadikoy",
    };
    // "Evet" cannot save a new address without a name: the book stays.
    const EditingWindow unnamed{
        "address book, new address without a name",
        [](Tfrmana &m) {
            m.ADRESDEFTER1->trigger();
            frm_adresler->btnYeni->click();
            typeInto(frm_adresler->field("VD"), "Besiktas");
        },
        [] { return frm_adresler.data(); },
        saveChanges,
        msg::Yes | msg::No | msg::Cancel,
        [] { return frm_adresler->fieldText("VD") == "Besiktas"; },
        [] {
            typeInto(frm_adresler->field("ADI_SOYADI"), "Veli");
            frm_adresler->btnKaydet->click();
        },
        "1",
        "0",
    };
    const EditingWindow notes{
        "notes, a new note",
        [](Tfrmana &m) {
            m.NOTLAR1->trigger();
            frm_notlar->btnYeni->click();
            typeInto(frm_notlar->ACIKLAMA, "Unutma");
        },
        [] { return frm_notlar.data(); },
        saveChanges,
        msg::Yes | msg::No | msg::Cancel,
        [] { return frm_notlar->ACIKLAMA->toPlainText() == "Unutma"; },
        [] { frm_notlar->btnKaydet->click(); },
        "1",
        "0",
    };
    // Without the change right no save is promised: the question is whether
    // to drop the change, and "Hayır" keeps the window with it.
    const EditingWindow noteWithoutRight{
        "notes, a stored note without the change right",
        [this](Tfrmana &m) {
            exec("INSERT INTO Notlar_001 (SN, TARIH, ACIKLAMA, DURUM, UDAY, UMON, UYEA) "
                 "VALUES (1, '2026-01-05', 'Hatirla', 0, 0, 0, 0)");
            FormRightsTable[RightsForm::frm_notlar].Updx = false;
            m.NOTLAR1->trigger();
            typeInto(frm_notlar->ACIKLAMA, "Degisti");
        },
        [] { return frm_notlar.data(); },
        "\r\nNotu değiştirme yetkiniz yok; değişiklikler kaydedilemez.\r\n\r\nDeğişiklikler iptal edilsin mi?",
        msg::Yes | msg::No,
        [] { return frm_notlar->ACIKLAMA->toPlainText() == "Degisti"; },
        [] { frm_notlar->btnKaydet->click(); },
        "Degisti",
        "Hatirla",
    };

    const struct {
        const EditingWindow &window;
        Answer answer;
        bool ends;
        QString query;
        QString storedAtTheEnd;
    } cases[] = {
        {card, Answer::Evet, true, cardCount, card.unsaved},
        {card, Answer::Hayir, false, cardCount, card.stored},
        {card, Answer::Iptal, false, cardCount, card.stored},
        {movement, Answer::Evet, true, movementCount, movement.unsaved},
        {movement, Answer::Hayir, false, movementCount, movement.stored},
        {movement, Answer::Iptal, false, movementCount, movement.stored},
        {address, Answer::Evet, true, aliTax, address.stored},
        {address, Answer::Hayir, true, aliTax, address.unsaved},
        {address, Answer::Iptal, false, aliTax, address.stored},
        {unnamed, Answer::Evet, false, veliCount, unnamed.stored},
        {notes, Answer::Evet, true, noteCount, notes.stored},
        {notes, Answer::Hayir, true, noteCount, notes.unsaved},
        {notes, Answer::Iptal, false, noteCount, notes.stored},
        {noteWithoutRight, Answer::Evet, true, storedNote, noteWithoutRight.unsaved},
        {noteWithoutRight, Answer::Hayir, false, storedNote, noteWithoutRight.unsaved},
    };
    for (const auto &c : cases) {
        const std::string what = std::string(c.window.name) + ", " + nameOf(c.answer);
        reopen();
        exec("DELETE FROM anastokgirisi_001 WHERE STOK_KODU = 'DEFTER'");
        exec("DELETE FROM stokhareketi_001");
        exec("DELETE FROM Adresler_001 WHERE ADI_SOYADI <> 'Ali'");
        exec("UPDATE Adresler_001 SET VD = 'Kadikoy'");
        exec("DELETE FROM Notlar_001");
        Tfrmana &m = startProgram();
        c.window.openAndType(m);
        ASSERT_TRUE(c.window.showsTyped()) << what;
        messages.clear();
        shown.clear();
        messages.answer(buttonFor(c.answer, c.window.buttons));
        {
            modal::ScopedHandler user(confirmingTheExit());
            EXPECT_EQ(m.close(), c.ends) << what;
        }
        ASSERT_FALSE(messages.requests().empty()) << what;
        EXPECT_EQ(messages.requests().front().text, c.window.question) << what;
        EXPECT_EQ(messages.requests().front().buttons, c.window.buttons) << what;
        EXPECT_EQ(shown, QStringList{"cikis_formu"}) << what;
        EXPECT_EQ(ending->count(), c.ends ? 1 : 0) << what;
        EXPECT_EQ(appdb::isOpen(), !c.ends) << what << ": the database closes with the program only";
        if (!c.ends) {
            // The program goes on as it was: the main window, the window
            // with what was typed, and a database to save it in.
            EXPECT_TRUE(m.isVisible()) << what;
            EXPECT_TRUE(c.window.window()->isVisible()) << what;
            EXPECT_TRUE(c.window.showsTyped()) << what;
            messages.clear();
            c.window.save();
            EXPECT_EQ(errors.count(), 0) << what << shownErrors();
            EXPECT_EQ(scalar(c.query).toString(), c.storedAtTheEnd) << what << messages.texts().join("|").toStdString();
            // Nothing is left to ask: the next exit ends the program.
            messages.clear();
            modal::ScopedHandler user(confirmingTheExit());
            EXPECT_TRUE(m.close()) << what;
            EXPECT_EQ(messages.count(), 0) << what << messages.texts().join("|").toStdString();
            EXPECT_EQ(ending->count(), 1) << what;
        }
        EXPECT_FALSE(c.window.window()->isVisible()) << what;
        EXPECT_FALSE(appdb::isOpen()) << what;
        endProgram();
        reopen();
        EXPECT_EQ(scalar(c.query).toString(), c.storedAtTheEnd) << what;
    }
    EXPECT_EQ(errors.count(), 0) << shownErrors();
}

// The repro of the fault: a movement card asked after the database had
// closed could neither save nor end the program.
TEST_P(ProgramExit, AMovementCardKeptAtTheExitCanStillBeSaved)
{
    Tfrmana &m = startProgram();
    m.YENSTOKHAREKET1->trigger();
    typeInto(yeni_stok_hareketi->Q1, "kalem");
    key(yeni_stok_hareketi->Q1, Qt::Key_F9);
    typeInto(yeni_stok_hareketi->Q7, "2");
    modal::ScopedHandler user(confirmingTheExit());
    messages.answer(msg::No);
    EXPECT_FALSE(m.close());
    EXPECT_TRUE(appdb::isOpen());
    messages.clear();
    key(yeni_stok_hareketi->Q5, Qt::Key_F6);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    EXPECT_EQ(scalar("SELECT GIREN FROM stokhareketi_001").toDouble(), 2.0);
    key(yeni_stok_hareketi->Q5, Qt::Key_F12);
    EXPECT_FALSE(yeni_stok_hareketi->isVisible());
    EXPECT_TRUE(m.close());
    EXPECT_EQ(ending->count(), 1);
}

// Windows that hold nothing typed just close, a new note left empty among
// them: nothing would be lost.
TEST_P(ProgramExit, WindowsThatDoNotAskCloseBeforeTheDatabase)
{
    Tfrmana &m = startProgram();
    m.NOTLAR1->trigger();
    frm_notlar->btnYeni->click();
    m.HIZLIHAREKETGR1->trigger();
    m.STOKBLGDZENLEME1->trigger();
    m.ESKSTOKHAREKETLER1->trigger();
    QList<QPointer<QWidget>> open;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &m && w->isVisible())
            open << w;
    ASSERT_EQ(open.size(), 4);
    messages.clear();
    modal::ScopedHandler user(confirmingTheExit());
    EXPECT_TRUE(m.close());
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    for (const QPointer<QWidget> &w : open)
        EXPECT_FALSE(w && w->isVisible()) << (w ? w->objectName().toStdString() : "");
    EXPECT_EQ(ending->count(), 1);
    endProgram();
    reopen();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Notlar_001").toInt(), 0);
    EXPECT_EQ(errors.count(), 0) << shownErrors();
}

// "Evet" for a note that cannot be written: the error is shown, the note
// stays as typed and the program with it, and it is saved once it can be.
TEST_P(ProgramExit, ANoteThatCannotBeSavedAtTheExitKeepsTheProgram)
{
    Tfrmana &m = startProgram();
    m.NOTLAR1->trigger();
    frm_notlar->btnYeni->click();
    typeInto(frm_notlar->ACIKLAMA, "Unutma");
    // The database refuses the note, as a trigger of the server would.
    if (GetParam() == Backend::SQLite) {
        exec("CREATE TRIGGER no_note BEFORE INSERT ON Notlar_001 BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    } else {
        exec("CREATE FUNCTION no_note() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'kilitli'; END $$ "
             "LANGUAGE plpgsql");
        exec("CREATE TRIGGER no_note BEFORE INSERT ON Notlar_001 FOR EACH ROW EXECUTE FUNCTION no_note()");
    }
    messages.answer(msg::Yes);
    {
        modal::ScopedHandler user(confirmingTheExit());
        EXPECT_FALSE(m.close());
    }
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(ending->count(), 0);
    EXPECT_TRUE(appdb::isOpen());
    ASSERT_TRUE(frm_notlar->isVisible());
    EXPECT_EQ(frm_notlar->ACIKLAMA->toPlainText(), "Unutma");

    exec(GetParam() == Backend::SQLite ? "DROP TRIGGER no_note" : "DROP TRIGGER no_note ON Notlar_001");
    messages.clear();
    frm_notlar->btnKaydet->click();
    EXPECT_EQ(errors.count(), 1) << shownErrors();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Notlar_001 WHERE ACIKLAMA = 'Unutma'").toInt(), 1);
    modal::ScopedHandler user(confirmingTheExit());
    EXPECT_TRUE(m.close());
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    EXPECT_EQ(ending->count(), 1);
}

// While a modal window runs, its caller waits under it: a close request of
// the main window (a timer, the session, a test) does not start the exit.
TEST_P(ProgramExit, NoExitStartsWhileAModalWindowRuns)
{
    const struct {
        const char *name;
        QAction *Tfrmana::*item;
    } windows[] = {
        {"bulk entry", &Tfrmana::TopluStokGirisi1},   {"bulk exit", &Tfrmana::TopluStokCikisi1},
        {"definitions", &Tfrmana::BRMLER1},           {"VAT rate", &Tfrmana::KDVORANI1},
        {"company header", &Tfrmana::FirmaBilgileri1}, {"carry-over dates", &Tfrmana::DevirTarihiniDuzelt1},
        {"general settings", &Tfrmana::AYARLAR1},
    };
    Tfrmana &m = startProgram();
    for (const auto &c : windows) {
        shown.clear();
        QString opened;
        bool closed = true;
        {
            const modal::Handler confirm = confirmingTheExit();
            modal::ScopedHandler user([&](QDialog *d) {
                if (!opened.isEmpty())
                    return confirm(d);
                opened = d->objectName();
                closed = m.close();
                return int(QDialog::Rejected);
            });
            (m.*c.item)->trigger();
        }
        EXPECT_FALSE(opened.isEmpty()) << c.name;
        EXPECT_FALSE(closed) << c.name;
        EXPECT_TRUE(shown.isEmpty()) << c.name << ": " << shown.join(", ").toStdString();
        EXPECT_TRUE(appdb::isOpen()) << c.name;
        EXPECT_EQ(ending->count(), 0) << c.name;
    }
    // Once they are closed, the exit is there again.
    modal::ScopedHandler user(confirmingTheExit());
    EXPECT_TRUE(m.close());
    EXPECT_EQ(shown, QStringList{"cikis_formu"});
    EXPECT_EQ(errors.count(), 0) << shownErrors();
}

INSTANTIATE_TEST_SUITE_P(Db, ProgramExit, DB_BACKENDS);

} // namespace
