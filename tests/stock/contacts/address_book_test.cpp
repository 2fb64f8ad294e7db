/*
 * Drives the address book window Tfrm_adresler and its free helpers once for each database backend
 * in DB_BACKENDS, through the AddressBook fixture built on DataWindowTest. Rows go straight into
 * Adresler_001 through exec. The window is worked through its buttons, fields, menu actions and
 * keys, and results are read back with scalar, listed and the fixture's recorded messages and
 * errors. Answers to questions are queued with messages.answer before the action that asks. The
 * desktop, file-dialog, modal and printing recorders capture what would have been opened, chosen
 * or printed, so tests can check it without leaving the process.
 */
#include "stock/stock_window_fixture.h"

#include "platform/desktop.h"
#include "platform/filedialogs.h"
#include "shell/settings.h"
#include "platform/printing.h"
#include "platform/row_window.h"
#include "platform/windowed_list_model.h"
#include "db/sql_dataset.h"
#include "shell/frm_anasayfa.h"
#include "stock/contacts/address_book.h"
#include "stock/contacts/contacts_commands.h"
#include "stock/contacts/frm_adresler.h"
#include "support/pdf_tools.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Types text key by key as a keyboard does, Turkish letters too (QTest's
// own typing knows Latin-1 only).
void typeText(QWidget *w, const QString &text)
{
    // Each QChar is sent as its own press and release pair, so a line edit inserts it exactly as
    // if it were typed.
    for (const QChar ch : text) {
        // ASCII letters map to their Qt key code, which equals the uppercase character code: 'k'
        // (0x6B) becomes 0x4B, Qt::Key_K. Any character at or above 0x80, such as 'ş' (0x15F),
        // gets Qt::Key_unknown, and the event's text alone carries the letter into the widget.
        const int key = ch.unicode() < 0x80 ? ch.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        // sendEvent delivers at once, so the text is in the widget before the next character is
        // sent and before the caller's following check.
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// The fixture for the window tests, instantiated for each backend. Tests that open the book from
// the main menu leave the window in the global frm_adresler, which TearDown owns.
class AddressBook : public DataWindowTest
{
protected:
    void TearDown() override
    {
        // Deleted before the base TearDown runs, so a window opened through the menu does not
        // outlive its test; deleting a null pointer does nothing.
        delete frm_adresler;
        DataWindowTest::TearDown();
    }
    // Inserts one address with name, tax office, mail and web, plus a home phone made from the
    // name's length. For example, "Ali" gets "0212 3". Omitted arguments go in as '' rather than
    // NULL.
    void address(const QString &name, const QString &vd = {}, const QString &email = {}, const QString &www = {})
    {
        // The first arg call fills %1 to %4 from the four strings, and the second fills %5 with
        // the length, so the order of the two calls matters.
        exec(QString("INSERT INTO Adresler_001 (ADI_SOYADI, VD, EMAIL, WWW, EVTELEFONU) VALUES ('%1', '%2', '%3', "
                     "'%4', '0212 %5')")
                 .arg(name, vd, email, www)
                 .arg(name.size()));
    }
    // Collects the text of every column the grid does not hide, row by row, in grid order. In
    // these tests each row yields its name alone, so the result is compared with plain name lists
    // and its size is the row count.
    QStringList listed(Tfrm_adresler &w)
    {
        QStringList out;
        // rowCount is read again on each pass, so the result follows the grid model as it stands
        // when listed is called.
        for (int row = 0; row < w.grdAdresler->model()->rowCount(); ++row) {
            const QAbstractItemModel *m = w.grdAdresler->model();
            for (int c = 0; c < m->columnCount(); ++c)
                if (!w.grdAdresler->isColumnHidden(c))
                    out << m->index(row, c).data().toString();
        }
        return out;
    }
    // Counts stored rows in the database, independent of what the grid holds.
    int count() { return scalar("SELECT COUNT(*) FROM Adresler_001").toInt(); }
};

} // namespace

// MatchesSearch matches only at the start of the value and folds case the Turkish way. i pairs
// with İ and ı pairs with I, so "Irmak" does not match "ir". An empty search matches everything.
TEST(AddressBookRules, SearchMatchesTheStartInAnyTurkishCase)
{
    const struct {
        const char *value, *typed;
        bool matches;
    } cases[] = {
        {"Ahmet Yılmaz", "ah", true}, {"AHMET", "Ah", true},      {"Mehmet Ah", "ah", false},
        {"İsmail", "is", true},       {"ışık", "IŞ", true},       {"Işık", "ış", true},
        {"Irmak", "ir", false},       {"anything", "", true},     {"O'Neil", "o'n", true},
        {"kâzım", "KÂ", true},        {"KÂZIM", "kâ", true},      {"Kazım", "kâ", false},
        // The circumflexed letters are letters of their own: only their case folds.
        {"Kâmil", "KAM", false},      {"Kâmil", "kâm", true},
    };
    // Each case prints its value and search text on failure, so a broken case is named directly.
    for (const auto &c : cases)
        EXPECT_EQ(MatchesSearch(QString::fromUtf8(c.value), QString::fromUtf8(c.typed)), c.matches)
            << c.value << " / " << c.typed;
    // SearchPrefix and SearchColumnOf round-trip a column name. A prefix for a column that is not
    // searchable gives an empty column.
    EXPECT_EQ(SearchColumnOf(SearchPrefix("VNO")), "VNO");
    EXPECT_EQ(SearchColumnOf("[RESADI]="), "") << "not a search column";
}

TEST(AddressBookRules, MailAndWebLinksAreBuiltSafely)
{
    EXPECT_EQ(MailLink(" ali@ornek.example ")->toString(), "mailto:ali@ornek.example");
    // Each bad value must give a result that tests false, so the callers open nothing for it.
    for (const char *bad : {"", "ali@ornek.example?subject=x", "a@b.example&cc=c@d.example", "a@b.example\r\nBcc: x"})
        EXPECT_FALSE(MailLink(bad)) << bad;

    EXPECT_EQ(WebLink("www.ornek.example")->toString(), "http://www.ornek.example");
    EXPECT_EQ(WebLink("https://ornek.example/a")->toString(), "https://ornek.example/a");
    for (const char *bad : {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://ornek.example", "http://"})
        EXPECT_FALSE(WebLink(bad)) << bad;
}

// Searching narrows the grid to the rows whose chosen column starts with the typed text, and
// moving through the book stays inside that narrowed list.
TEST_P(AddressBook, SearchFiltersTheListByTheChosenColumn)
{
    address("Ahmet Yılmaz", "Kadıköy");
    address("ahu Demir", "Beşiktaş");
    address("Mehmet Ahi", "Kadıköy");
    address("İsmet Işık", "Üsküdar");
    Tfrm_adresler w;
    w.show();
    // The window starts out searching by name.
    EXPECT_EQ(w.SALAN, "[ADI_SOYADI]=");
    EXPECT_EQ(listed(w).size(), 4);

    // "ah" keeps the two names that start with it in either case. A name with "Ah" only later in
    // the text is left out.
    QTest::keyClicks(w.edtAra, "ah");
    EXPECT_EQ(listed(w), QStringList({"Ahmet Yılmaz", "ahu Demir"}));
    // A new search makes the first match current.
    EXPECT_EQ(w.fieldText("ADI_SOYADI"), "Ahmet Yılmaz") << "a new search starts at the first it finds";
    // btnSon goes to the last row of the filtered list, not of the whole book.
    w.btnSon->click();
    EXPECT_EQ(w.fieldText("ADI_SOYADI"), "ahu Demir");

    // Esc starts a new search; another column applies with the next change.
    QTest::keyClick(w.edtAra, Qt::Key_Escape);
    EXPECT_EQ(w.edtAra->text(), "");
    EXPECT_EQ(listed(w).size(), 4);
    // The tax-office column takes effect through SALAN; typing "kad" below then filters on that
    // column.
    w.SAlani->findChild<QAction *>("mnuVD")->trigger();
    EXPECT_EQ(w.SALAN, "[VD]=");
    QTest::keyClicks(w.edtAra, "kad");
    EXPECT_EQ(listed(w), QStringList({"Ahmet Yılmaz", "Mehmet Ahi"}));
    w.btnYeniSorgu->click();
    // setText goes past the key path, so the lowercase "ü" is matched against an uppercase initial
    // through the case folding alone.
    w.edtAra->setText("ü"); // as typed
    EXPECT_EQ(listed(w), QStringList({"İsmet Işık"}));

    // The circumflexed letters in either case, as the list reads them.
    address("kâzım Öz", "Fatih");
    w.SAlani->findChild<QAction *>("mnuADI_SOYADI")->trigger();
    w.edtAra->setText("KÂ");
    EXPECT_EQ(listed(w), QStringList({"kâzım Öz"}));
}

// Saving a new address needs a name. Without the change right, an edited stored address reverts
// instead of being saved.
TEST_P(AddressBook, SavingNeedsANameAndChangesNeedTheChangeRight)
{
    Tfrm_adresler w;
    w.show();
    w.btnYeni->click();
    ASSERT_TRUE(w.isNewAddress());
    w.setFieldText("VD", "Kadıköy");
    // With no name, the save shows exactly one message, stores nothing and leaves the new address
    // open with its typed tax office.
    w.btnKaydet->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "KAYDIN ADI-SOYADI BÖLÜMÜNÜ GİRERSENİZ DAHA İYİ OLUR.");
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(w.isNewAddress()) << "the row stays open";
    EXPECT_EQ(w.fieldText("VD"), "Kadıköy");

    // Leading and trailing spaces are trimmed from the name. The quote and the newline in the
    // address are stored as typed.
    w.setFieldText("ADI_SOYADI", "  Zeynep O'Brien  ");
    w.setFieldText("EVADRESI", "Moda Cd.\nNo: 5");
    w.btnKaydet->click();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(scalar("SELECT ADI_SOYADI FROM Adresler_001").toString(), "Zeynep O'Brien");
    EXPECT_EQ(scalar("SELECT EVADRESI FROM Adresler_001").toString(), "Moda Cd.\nNo: 5");
    EXPECT_FALSE(w.isNewAddress());
    EXPECT_EQ(listed(w), QStringList({"Zeynep O'Brien"}));
    // Every text column holds a text, the two without a field too: none is NULL.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Adresler_001 WHERE UNVANI = '' AND RESADI = '' AND FAKS = ''").toInt(), 1);

    // A second one comes last and stays current.
    w.btnYeni->click();
    w.setFieldText("ADI_SOYADI", "Ayşe");
    w.btnKaydet->click();
    EXPECT_EQ(w.fieldText("ADI_SOYADI"), "Ayşe");
    EXPECT_EQ(w.listRow(), 1);

    // Without the change right a changed address is put back.
    setRights(RightsForm::frm_adresler, true, true, true, false);
    w.setFieldText("VD", "Şişli");
    w.btnKaydet->click();
    // Both the database and the field show the old empty tax office, and no error is raised: the
    // revert is silent.
    EXPECT_EQ(scalar("SELECT VD FROM Adresler_001 WHERE ADI_SOYADI = 'Ayşe'").toString(), "");
    EXPECT_EQ(w.fieldText("VD"), "");
    EXPECT_EQ(errors.count(), 0);
}

// Every way of leaving an untouched new address drops it without storing and without asking. The
// closes column marks the ways that also close the window.
TEST_P(AddressBook, ANewAddressLeftUntypedIsDroppedWhicheverWayItIsLeft)
{
    Tfrmana main;
    createContactsWindows(main);
    const struct {
        const char *way;
        std::function<void(Tfrm_adresler &)> leave;
        bool closes;
    } ways[] = {
        {"İptal", [](Tfrm_adresler &w) { w.btnIptal->click(); }, false},
        {"F12", [](Tfrm_adresler &w) { QTest::keyClick(w.field("ADI_SOYADI"), Qt::Key_F12); }, true},
        {"Geri Dön", [](Tfrm_adresler &w) { w.btnGeriDon->click(); }, true},
        {"ilk kayıt", [](Tfrm_adresler &w) { w.btnIlk->click(); }, false},
        {"önceki kayıt", [](Tfrm_adresler &w) { w.btnOnceki->click(); }, false},
        {"son kayıt", [](Tfrm_adresler &w) { w.btnSon->click(); }, false},
        {"program exit", [&main](Tfrm_adresler &) { main.CloseOpenWindows(); }, true},
    };
    address("Ali");
    address("Veli");
    address("Zeki");
    for (const auto &c : ways) {
        // The menu action reuses the global window, so each pass works on the same Tfrm_adresler
        // that the previous pass closed.
        main.ADRESDEFTER1->trigger();
        Tfrm_adresler &w = *frm_adresler;
        w.btnYeni->click();
        ASSERT_TRUE(w.isNewAddress()) << c.way;
        // It is the list's last row, empty, until it is saved or dropped.
        EXPECT_EQ(w.grdAdresler->model()->rowCount(), 4) << c.way;
        EXPECT_EQ(w.grdAdresler->currentIndex().row(), 3) << c.way;
        EXPECT_EQ(listed(w).value(3), "") << c.way;
        c.leave(w);
        // After leaving, the row is no longer new, nothing was stored, and the three names are
        // listed again when the window stays open.
        EXPECT_FALSE(w.isNewAddress()) << c.way;
        EXPECT_EQ(w.isVisible(), !c.closes) << c.way;
        EXPECT_EQ(count(), 3) << c.way;
        EXPECT_EQ(messages.count(), 0) << c.way << messages.texts().join("|").toStdString();
        if (!c.closes) {
            EXPECT_EQ(listed(w), QStringList({"Ali", "Veli", "Zeki"})) << c.way;
            // The fields show a stored address again, not the blank new row.
            EXPECT_FALSE(w.fieldText("ADI_SOYADI").isEmpty()) << c.way;
        }
        // The window is closed so the next pass starts from the menu.
        w.close();
    }
    // The book still works afterwards.
    main.ADRESDEFTER1->trigger();
    frm_adresler->btnYeni->click();
    frm_adresler->setFieldText("ADI_SOYADI", "Yeni Kişi");
    frm_adresler->btnKaydet->click();
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(errors.count(), 0);
}

// "İptal" on a new address with typed text drops it: the grid lets go of
// the address's row while the address is still new, and its reaction (a
// current row that moves) stores nothing.
TEST_P(AddressBook, ANewAddressTypedThenCancelledIsNotStored)
{
    // A new address with a typed name is still dropped by Cancel, and the grid and fields end on a
    // stored row.
    address("Ali");
    address("Veli");
    address("Zeki");
    Tfrm_adresler w;
    w.show();
    // Making the window active lets QApplication::focusWidget return the field that btnYeni
    // focused, which typeText then targets.
    QApplication::setActiveWindow(&w);
    // The test starts from row 1. After the cancel, the current row is the last stored one (Zeki),
    // not the row current before the new address.
    w.grdAdresler->setCurrentIndex(w.grdAdresler->model()->index(1, 0));
    w.btnYeni->click();
    ASSERT_TRUE(w.isNewAddress());
    ASSERT_EQ(w.grdAdresler->currentIndex().row(), 3);
    // The text goes through real key events to whatever field has focus. The next assertion proves
    // that field is the name.
    typeText(QApplication::focusWidget(), "Yeni Kişi");
    ASSERT_EQ(w.fieldText("ADI_SOYADI"), "Yeni Kişi");
    w.btnIptal->click();
    EXPECT_FALSE(w.isNewAddress());
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(listed(w), QStringList({"Ali", "Veli", "Zeki"}));
    // The header count matching the row count shows the dropped row left the view as well as the
    // model.
    EXPECT_EQ(w.grdAdresler->verticalHeader()->count(), w.grdAdresler->model()->rowCount());
    EXPECT_EQ(w.fieldText("ADI_SOYADI"), "Zeki");
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    // Moving on afterwards stores nothing either.
    w.btnIlk->click();
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(errors.count(), 0);
}

// F12 over typed changes always asks once with Yes, No and Cancel. Yes stores, No drops and
// closes, and Cancel keeps the window and the typed text.
TEST_P(AddressBook, TypedChangesAreNeverDroppedWithoutAsking)
{
    address("Ali", "Kadıköy");
    address("Veli");
    const struct {
        const char *what;
        bool newAddress;
        msg::Button answer;
        bool closed;
        // For a stored address this is Ali's expected tax office. For a new one, an empty string
        // means no row named "Yeni Kişi" may exist.
        QString stored; // VD of Ali, or the name of the new address ("" none)
    } cases[] = {
        {"changed, saved", false, msg::Yes, true, "Şişli"},
        {"changed, dropped", false, msg::No, true, "Kadıköy"},
        {"changed, kept on screen", false, msg::Cancel, false, "Kadıköy"},
        {"new, saved", true, msg::Yes, true, "Yeni Kişi"},
        {"new, dropped", true, msg::No, true, ""},
        {"new, kept on screen", true, msg::Cancel, false, ""},
    };
    for (const auto &c : cases) {
        // An earlier case may have saved, so Ali's tax office is reset and any saved new address
        // is removed before each case.
        exec("UPDATE Adresler_001 SET VD = 'Kadıköy' WHERE ADI_SOYADI = 'Ali'");
        exec("DELETE FROM Adresler_001 WHERE ADI_SOYADI = 'Yeni Kişi'");
        messages.clear();
        Tfrm_adresler w;
        w.show();
        if (c.newAddress) {
            w.btnYeni->click();
            typeText(w.field("ADI_SOYADI"), "Yeni Kişi");
        } else {
            // Selecting all before typing makes the typed text replace the tax office instead of
            // adding to it.
            w.field("VD")->setFocus();
            qobject_cast<QLineEdit *>(w.field("VD"))->selectAll();
            typeText(w.field("VD"), "Şişli");
        }
        // The answer must be queued before F12, since the question is asked inside the key
        // handler.
        messages.answer(c.answer);
        QTest::keyClick(w.field("ADI_SOYADI"), Qt::Key_F12);
        ASSERT_EQ(messages.count(), 1) << c.what;
        EXPECT_EQ(messages.last().text, "\r\nDeğişiklikler kaydedilsin mi?") << c.what;
        EXPECT_EQ(messages.last().buttons, msg::Yes | msg::No | msg::Cancel) << c.what;
        EXPECT_EQ(w.isVisible(), !c.closed) << c.what;
        if (c.newAddress)
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM Adresler_001 WHERE ADI_SOYADI = 'Yeni Kişi'").toInt(),
                      c.stored.isEmpty() ? 0 : 1)
                << c.what;
        else
            EXPECT_EQ(scalar("SELECT VD FROM Adresler_001 WHERE ADI_SOYADI = 'Ali'").toString(), c.stored) << c.what;
        if (!c.closed) {
            // What was typed is still there.
            EXPECT_EQ(w.fieldText(c.newAddress ? "ADI_SOYADI" : "VD"), c.newAddress ? "Yeni Kişi" : "Şişli") << c.what;
            // Answering No then closes the window that Cancel kept, dropping the edit so the next
            // case starts clean.
            messages.answer(msg::No);
            w.close();
        }
    }
    // Leaving the program asks the same; an answer that keeps the book keeps the program.
    {
        // Closing open windows from the main window asks the same question. Cancel leaves the book
        // visible, so the program stays; a second round answered No closes it, making two
        // questions in all.
        Tfrmana main;
        createContactsWindows(main);
        main.ADRESDEFTER1->trigger();
        frm_adresler->setFieldText("VD", "Üsküdar");
        messages.clear();
        messages.answer(msg::Cancel);
        main.CloseOpenWindows();
        EXPECT_TRUE(frm_adresler->isVisible());
        messages.answer(msg::No);
        main.CloseOpenWindows();
        EXPECT_EQ(messages.count(), 2);
        delete frm_adresler;
    }
    // A new address saved without a name keeps the window open, with what was typed.
    Tfrm_adresler w;
    w.show();
    w.btnYeni->click();
    typeText(w.field("VD"), "Beşiktaş");
    messages.clear();
    messages.answer(msg::Yes);
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(messages.texts(), QStringList({"\r\nDeğişiklikler kaydedilsin mi?",
                                             "KAYDIN ADI-SOYADI BÖLÜMÜNÜ GİRERSENİZ DAHA İYİ OLUR."}));
    EXPECT_EQ(w.fieldText("VD"), "Beşiktaş");
    EXPECT_EQ(errors.count(), 0);
}

// Without the change right a stored address cannot be saved: closing over
// typed changes says so, rather than offer a save that would put it back.
TEST_P(AddressBook, ClosingWithoutTheChangeRightPromisesNoSave)
{
    address("Ali", "Kadıköy");
    setRights(RightsForm::frm_adresler, true, true, true, false);
    const QString cannot = "\r\nAdres kaydını değiştirme yetkiniz yok; değişiklikler kaydedilemez.\r\n\r\n"
                           "Değişiklikler iptal edilsin mi?";
    const struct {
        const char *what;
        bool newAddress;
        msg::Button answer;
        QString question;
        msg::Buttons buttons;
        bool closed;
        int addresses;
    } cases[] = {
        {"stored, dropped", false, msg::Yes, cannot, msg::Yes | msg::No, true, 1},
        {"stored, kept on screen", false, msg::No, cannot, msg::Yes | msg::No, false, 1},
        {"new, saved", true, msg::Yes, "\r\nDeğişiklikler kaydedilsin mi?", msg::Yes | msg::No | msg::Cancel, true, 2},
    };
    for (const auto &c : cases) {
        Tfrm_adresler w;
        w.show();
        // A stored address is edited in its tax office; a new one gets the typed text as its name.
        const char *column = c.newAddress ? "ADI_SOYADI" : "VD";
        if (c.newAddress)
            w.btnYeni->click();
        w.field(column)->setFocus();
        qobject_cast<QLineEdit *>(w.field(column))->selectAll();
        typeText(w.field(column), "Şişli");
        messages.clear();
        messages.answer(c.answer);
        QTest::keyClick(w.field(column), Qt::Key_F12);
        ASSERT_EQ(messages.count(), 1) << c.what;
        EXPECT_EQ(messages.last().text, c.question) << c.what;
        EXPECT_EQ(messages.last().buttons, c.buttons) << c.what;
        EXPECT_EQ(w.isVisible(), !c.closed) << c.what;
        // Ali's tax office stays unchanged in every case, since no path here may write a stored
        // address.
        EXPECT_EQ(scalar("SELECT VD FROM Adresler_001 WHERE ADI_SOYADI = 'Ali'").toString(), "Kadıköy") << c.what;
        // Only the new-address case adds a row, giving two addresses.
        EXPECT_EQ(count(), c.addresses) << c.what;
        if (!c.closed) {
            EXPECT_EQ(w.fieldText(column), "Şişli") << c.what;
            // Yes means drop here, so the second close succeeds and hides the window.
            messages.answer(msg::Yes);
            w.close();
            EXPECT_FALSE(w.isVisible()) << c.what;
        }
    }
    EXPECT_EQ(errors.count(), 0);
}

// An address another user deleted meanwhile is not saved as if it were:
// the user is told, what was typed stays, and nothing comes back.
TEST_P(AddressBook, AnAddressDeletedMeanwhileIsNotSavedAsIfItWere)
{
    // A save of a row deleted by someone else shows one message, inserts nothing, and leaves the
    // typed text and the modified state in place.
    address("Ali");
    address("Veli");
    Tfrm_adresler w;
    w.show();
    // The row is deleted after the window has loaded it, so Ali is still current on screen.
    exec("DELETE FROM Adresler_001 WHERE ADI_SOYADI = 'Ali'");
    w.setFieldText("VD", "Şişli");
    w.btnKaydet->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "\r\nBu adres artık kayıtlı değil; başka bir kullanıcı silmiş olabilir.");
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(w.fieldText("VD"), "Şişli");
    EXPECT_TRUE(w.isModified());
    // Its changes dropped, the book moves on.
    w.btnIptal->click();
    w.btnSon->click();
    EXPECT_EQ(w.fieldText("ADI_SOYADI"), "Veli");
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(errors.count(), 0);
}

// Delete asks first, by button or F9, and only Yes removes the current address; without the delete
// right neither path asks or deletes.
TEST_P(AddressBook, DeletingAsksAndNeedsTheDeleteRight)
{
    address("Ali");
    address("Veli");
    Tfrm_adresler w;
    w.show();
    messages.answer(msg::No);
    w.btnSil->click();
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(messages.last().title, "DİKKAT");
    EXPECT_EQ(messages.last().text, "AKTİF KAYIT SİLİNECEK. ONAYLIYOR MUSUNUZ?");
    messages.answer(msg::Yes);
    // F9 with Yes queued deletes Ali, and the current address moves to Veli.
    QTest::keyClick(w.field("ADI_SOYADI"), Qt::Key_F9);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(w.fieldText("ADI_SOYADI"), "Veli");

    // The form is closed and shown again after setRights so the new rights apply to its buttons.
    w.close();
    setRights(RightsForm::frm_adresler, true, true, false, true);
    w.show();
    EXPECT_FALSE(w.btnSil->isEnabled());
    messages.clear();
    messages.answer(msg::Yes);
    QTest::keyClick(w.field("ADI_SOYADI"), Qt::Key_F9);
    // Calling deleteAddress directly must also respect the missing right: no question, no delete.
    w.deleteAddress();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(count(), 1);
}

// Mail and web buttons open links built by MailLink and WebLink. A value those helpers refuse
// opens nothing and shows a message.
TEST_P(AddressBook, MailAndWebOpenOnlySafeAddresses)
{
    address("Ali", "", "ali@ornek.example", "ornek.example");
    address("Veli", "", "veli@ornek.example?body=x", "javascript:alert(1)");
    Tfrm_adresler w;
    w.show();
    // The recorder keeps the desktop actions in the order they were asked, so indexes 0 and 1 are
    // mail then web.
    desktop::Recorder desk;
    w.btnMail->click();
    w.btnWeb->click();
    ASSERT_EQ(desk.actions().size(), 2u);
    EXPECT_EQ(desk.actions()[0].type, desktop::Action::OpenMail);
    EXPECT_EQ(desk.actions()[0].target, "mailto:ali@ornek.example");
    EXPECT_EQ(desk.actions()[1].type, desktop::Action::OpenUrl);
    EXPECT_EQ(desk.actions()[1].target, "http://ornek.example");
    EXPECT_EQ(messages.count(), 0);

    // Veli's mail has a query and his web value is a script link: both are refused, so no action
    // is added and two messages appear.
    w.btnSon->click();
    w.btnMail->click();
    w.btnWeb->click();
    EXPECT_EQ(desk.actions().size(), 2u);
    EXPECT_EQ(messages.count(), 2);
}

// Each of the five report actions writes one PDF, and the checks read its page text. Report 3
// covers only the current address; a filtered list limits the list report to what the grid shows.
TEST_P(AddressBook, ReportsListTheAddressesTheListShows)
{
    address("Ahmet Yılmaz", "Kadıköy", "ahmet@ornek.example");
    address("Banu Er", "Şişli");
    Tfrm_adresler w;
    w.show();
    QTemporaryDir out;
    printing::PdfRecorder pdfs(out.path());
    pdfs.setResolution(150);
    QList<QAction *> items = w.mnuRaporla->actions();
    ASSERT_EQ(items.size(), 5);
    for (QAction *a : items)
        a->trigger();
    ASSERT_EQ(pdfs.count(), 5);
    // Joins the page texts of the i-th recorded PDF, so a check can look for a phrase anywhere in
    // that report.
    const auto text = [&](int i) { return pdf::pageTexts(pdfs.files()[i]).join("\n"); };
    EXPECT_TRUE(text(0).contains("ADRES DEFTERİ LİSTESİ"));
    EXPECT_TRUE(text(0).contains("CEP TELEFONU"));
    EXPECT_TRUE(text(0).contains("Banu Er"));
    EXPECT_TRUE(text(1).contains("ahmet@ornek.example"));
    EXPECT_TRUE(text(2).contains("Vergi Numarası"));
    EXPECT_TRUE(text(2).contains("Şişli"));
    EXPECT_TRUE(text(3).contains("Ahmet Yılmaz"));
    EXPECT_FALSE(text(3).contains("Banu Er")) << "the current address only";
    EXPECT_TRUE(text(4).contains("Banu Er"));
    EXPECT_TRUE(text(4).contains("Not & Açıklamalar"));

    // After filtering to "ban", the list report holds only the matching address.
    QTest::keyClicks(w.edtAra, "ban");
    w.mnuRaporla->actions()[0]->trigger();
    ASSERT_EQ(pdfs.count(), 6);
    EXPECT_TRUE(text(5).contains("Banu Er"));
    EXPECT_FALSE(text(5).contains("Ahmet"));
}

// The menu action creates the window once and shows the same instance on later triggers;
// CloseOpenWindows returns true and hides it.
TEST_P(AddressBook, OpenedFromTheMenuAndClosedOnExit)
{
    Tfrmana main;
    createContactsWindows(main);
    EXPECT_TRUE(main.ADRESDEFTER1->isEnabled());
    main.ADRESDEFTER1->trigger();
    ASSERT_NE(frm_adresler, nullptr);
    EXPECT_TRUE(frm_adresler->isVisible());
    Tfrm_adresler *first = frm_adresler;
    main.ADRESDEFTER1->trigger();
    EXPECT_EQ(frm_adresler, first) << "created once";
    EXPECT_TRUE(main.CloseOpenWindows());
    EXPECT_FALSE(frm_adresler->isVisible());
}

// A chosen picture is copied into the pictures folder under a generated name that is stored in
// RESADI and shown. Removing it asks, then deletes both the file and the name.
TEST_P(AddressBook, PicturesAreCopiedUnderTheirNameShownAndRemoved)
{
    address("Ali");
    QImage photo(40, 50, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(folder() + "foto.png"));
    Tfrm_adresler w;
    w.show();
    const QString dir = folder() + "resimler/adresdef/";
    // Showing the book creates the picture folder if it does not exist.
    EXPECT_TRUE(QFileInfo(dir).isDir()) << "the default folder is made when the book shows";
    EXPECT_EQ(w.imgResim->text(), "Resim Yüklenmemiş");

    QString chosen = folder() + "foto.png", caption;
    // Every file dialog during the handler's life returns the chosen path and records the caption
    // it was asked with.
    filedlg::ScopedHandler files([&](const filedlg::Request &r) {
        caption = r.caption;
        return chosen;
    });
    w.btnResimEkle->click();
    EXPECT_EQ(caption, "En uyun Ebat : Genişlik : 117 mm    Yükseklik : 135 mm     (117x135)");
    const QString name = scalar("SELECT RESADI FROM Adresler_001").toString();
    // The stored name follows the generated pattern, not the source file's name.
    EXPECT_TRUE(QRegularExpression("^1\\d\\d \\d\\d \\d\\d \\d\\d \\d{2,3} \\.png$").match(name).hasMatch()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dir + name).isFile());
    EXPECT_EQ(w.shownPicture(), name);
    EXPECT_FALSE(w.imgResim->pixmap().isNull());
    EXPECT_TRUE(QFileInfo(folder() + "foto.png").isFile()) << "copied, not moved";

    // What is not a picture is refused; the stored one stays.
    QFile text(folder() + "not.png");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("düz metin");
    text.close();
    chosen = folder() + "not.png";
    w.addPicture();
    EXPECT_TRUE(messages.last().text.startsWith("\r\nResim okunamadı:"));
    EXPECT_EQ(scalar("SELECT RESADI FROM Adresler_001").toString(), name);

    // The full-size viewer.
    QStringList viewers;
    {
        // Each modal dialog is recorded by object name and rejected at once, so the viewer call
        // returns.
        modal::ScopedHandler h([&](QDialog *d) {
            viewers << d->objectName();
            return int(QDialog::Rejected);
        });
        w.showPictureFullSize();
    }
    EXPECT_EQ(viewers, QStringList({"picture_prew"}));

    // Removing asks; the file goes with the name.
    messages.answer(msg::No);
    w.btnResimTemizle->click();
    EXPECT_TRUE(QFileInfo(dir + name).isFile());
    EXPECT_EQ(messages.last().text, "\r\nAKTİF KAYDIN RESMİ SİLİNECEK.\r\n\r\nDEVAM EDİLSİN Mİ?");
    messages.answer(msg::Yes);
    w.btnResimTemizle->click();
    EXPECT_FALSE(QFileInfo::exists(dir + name));
    EXPECT_EQ(scalar("SELECT RESADI FROM Adresler_001").toString(), "");
    EXPECT_EQ(w.imgResim->text(), "Resim Yüklenmemiş");
    // With no picture left, remove and full-size view each show their own message instead of
    // acting.
    w.btnResimTemizle->click();
    EXPECT_EQ(messages.last().text, "\r\nAktif Kaydın Resmi Yok...");
    w.showPictureFullSize();
    EXPECT_EQ(messages.last().text, "\r\nAktif Kişinin Resmi Yok...");

    // A new address gets a picture only once it is saved.
    w.btnYeni->click();
    w.addPicture();
    EXPECT_EQ(messages.last().text, "\r\nAktif kayda resim yüklemek için önce kaydı kaydedin...");
    w.removePicture();
    EXPECT_EQ(messages.last().text, "\r\nŞuan yeni kayıt modundasınız...");
    EXPECT_EQ(errors.count(), 0);
}

// Stored picture names are used only as plain file names inside the folder. A name whose file is
// gone can still be cleared, and a name with a folder part is neither shown nor deleted.
TEST_P(AddressBook, StoredPictureNamesStayInsideTheFolder)
{
    address("Ali");
    address("Veli");
    exec("UPDATE Adresler_001 SET RESADI = 'gone.jpg' WHERE ADI_SOYADI = 'Ali'");
    exec("UPDATE Adresler_001 SET RESADI = '../Ayarlar.ini' WHERE ADI_SOYADI = 'Veli'");
    Tfrm_adresler w;
    w.show();
    // A picture whose file has gone: its name is still emptied.
    messages.answer(msg::Yes);
    w.removePicture();
    EXPECT_EQ(scalar("SELECT RESADI FROM Adresler_001 WHERE ADI_SOYADI = 'Ali'").toString(), "");
    w.showPictureFullSize();
    EXPECT_EQ(messages.last().text, "\r\nAktif Kişinin Resmi Yok...");

    // A name with a folder part is never followed.
    Ayarlar().writeString("AYARLAR", "x", "1"); // the file the bad name points at
    // Veli's stored name has a folder part: nothing is shown, and removing leaves the settings
    // file in place.
    w.btnSon->click();
    EXPECT_EQ(w.shownPicture(), "");
    messages.answer(msg::Yes);
    w.removePicture();
    EXPECT_TRUE(QFileInfo(folder() + "Ayarlar.ini").isFile());
}

// Without the change right, the picture buttons and menu entry are disabled and addPicture does
// not open the file dialog. The fit option reads "1" as on and any other stored value as off.
TEST_P(AddressBook, PictureChangesNeedTheChangeRightAndTheFitIsKept)
{
    address("Ali");
    setRights(RightsForm::frm_adresler, true, true, true, false);
    Tfrm_adresler w;
    w.show();
    EXPECT_FALSE(w.btnResimEkle->isEnabled());
    EXPECT_FALSE(w.btnResimTemizle->isEnabled());
    EXPECT_FALSE(w.mnuResim->findChild<QAction *>("ResimYukle1")->isEnabled());
    int asked = 0;
    filedlg::ScopedHandler files([&](const filedlg::Request &) {
        ++asked;
        return QString();
    });
    // The handler counts calls, so asked staying 0 proves the dialog never opened.
    w.addPicture();
    EXPECT_EQ(asked, 0);

    // "1" fits, anything else does not; the choice is written back.
    QAction *fit = w.mnuResim->findChild<QAction *>("ResmiOtomatikSigdir1");
    EXPECT_FALSE(fit->isChecked());
    // Each toggle writes the new state at once: "1" then "0".
    w.toggleFit();
    EXPECT_EQ(Ayarlar().readString("AYARLAR", "resimotosigdir"), "1");
    w.toggleFit();
    EXPECT_EQ(Ayarlar().readString("AYARLAR", "resimotosigdir"), "0");
    // Writing "2" and showing the window again leaves the option unchecked, since only "1" counts
    // as on; the close and show make the window read the setting again.
    Ayarlar().writeString("AYARLAR", "resimotosigdir", "2");
    w.close();
    w.show();
    EXPECT_FALSE(fit->isChecked());
    Ayarlar().writeString("AYARLAR", "resimotosigdir", "1");
    w.close();
    w.show();
    EXPECT_TRUE(fit->isChecked());
}

// The detailed reports ask whether to print the picture only when there is one to print. Asking
// for all addresses asks, and the answer is kept in KR.
TEST_P(AddressBook, DetailedReportsAskWhetherToPrintThePicture)
{
    address("Ali");
    address("Veli");
    const QString dir = folder() + "resimler/adresdef/";
    QDir().mkpath(dir);
    QImage photo(40, 50, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    // The picture is placed in the folder under the name stored for Ali, so the current-address
    // report finds it.
    ASSERT_TRUE(photo.save(dir + "1.png"));
    exec("UPDATE Adresler_001 SET RESADI = '1.png' WHERE ADI_SOYADI = 'Ali'");
    Tfrm_adresler w;
    w.show();
    QTemporaryDir out;
    printing::PdfRecorder pdfs(out.path());
    pdfs.setResolution(100);
    messages.answer(msg::Yes);
    w.printReport(AddressReport::DetailCurrent);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "\r\nKİŞİ RESMİNİN RAPORDA GÖSTERİLMESİNİ İSTER MİSİNİZ?");
    w.btnSon->click();
    // Veli has no picture, so no second question appears.
    w.printReport(AddressReport::DetailCurrent);
    EXPECT_EQ(messages.count(), 1) << "Veli has no picture: nothing to ask";
    messages.answer(msg::No);
    // With No queued, the all-addresses report asks once more and leaves KR false; three PDFs are
    // written in all.
    w.printReport(AddressReport::DetailAll);
    EXPECT_EQ(messages.count(), 2);
    EXPECT_FALSE(w.KR);
    EXPECT_EQ(pdfs.count(), 3);
}

// A book of more addresses than a screen opens on its first screen alone;
// the rest is read as the list reaches it, and the search runs on the
// database with what is typed taken literally.
TEST_P(AddressBook, ALongBookOpensOnItsFirstScreen)
{
    // 600 rows alternate tax offices: odd numbers get "100%" and even numbers "1000", giving 300
    // of each.
    constexpr int kAddresses = 600;
    for (int i = 1; i <= kAddresses; ++i)
        exec(QString("INSERT INTO Adresler_001 (ADI_SOYADI, VD) VALUES ('Kişi %1', '%2')")
                 .arg(i)
                 .arg(i % 2 ? "100%" : "1000"));
    Tfrm_adresler w;
    w.show();
    // Only one block of rows is read at first, both in the grid and in the windowed rows held.
    EXPECT_EQ(w.grdAdresler->model()->rowCount(), RowWindow::kBlock);
    EXPECT_EQ(w.addressList()->windowedRows()->heldRows(), RowWindow::kBlock);
    EXPECT_EQ(w.fieldText("ADI_SOYADI"), "Kişi 1");

    // The last address, past what was read; changed there, it stays there.
    w.btnSon->click();
    EXPECT_EQ(w.fieldText("ADI_SOYADI"), "Kişi 600");
    EXPECT_EQ(w.listRow(), kAddresses - 1);
    // The saved change lands on the right row, and the current row stays at index 599 after the
    // save.
    w.setFieldText("VNO", "42");
    w.btnKaydet->click();
    EXPECT_EQ(scalar("SELECT VNO FROM Adresler_001 WHERE ADI_SOYADI = 'Kişi 600'").toString(), "42");
    EXPECT_EQ(w.listRow(), kAddresses - 1);
    EXPECT_EQ(w.grdAdresler->currentIndex().row(), kAddresses - 1);
    w.btnOnceki->click();
    EXPECT_EQ(w.fieldText("ADI_SOYADI"), "Kişi 599");

    // A new address is the list's last row, and stays there once saved.
    w.btnYeni->click();
    EXPECT_EQ(w.grdAdresler->model()->rowCount(), kAddresses + 1);
    EXPECT_EQ(w.grdAdresler->currentIndex().row(), kAddresses);
    w.setFieldText("ADI_SOYADI", "Son Kişi");
    w.btnSon->click();
    EXPECT_TRUE(w.isNewAddress()) << "the last row is the new address itself";
    w.btnKaydet->click();
    EXPECT_FALSE(w.isNewAddress());
    // Once saved it stays at index 600, so the count is unchanged and no row moves.
    EXPECT_EQ(w.grdAdresler->model()->rowCount(), kAddresses + 1);
    EXPECT_EQ(w.listRow(), kAddresses);
    EXPECT_EQ(w.grdAdresler->model()->index(kAddresses, 1).data().toString(), "Son Kişi");

    // "%" and "_" typed are plain characters.
    w.SAlani->findChild<QAction *>("mnuVD")->trigger();
    const struct {
        const char *typed;
        int found;
    } searches[] = {{"100%", kAddresses / 2}, {"1_0", 0}, {"10", kAddresses}, {"", kAddresses + 1}};
    for (const auto &c : searches) {
        w.edtAra->setText(c.typed);
        // The count fetch must report success before the grid's row count is checked.
        ASSERT_TRUE(w.addressList()->fetchCount()) << c.typed;
        EXPECT_EQ(w.grdAdresler->model()->rowCount(), c.found) << c.typed;
    }
    EXPECT_EQ(errors.count(), 0);
}

// Runs each TEST_P of the fixture once per backend in DB_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Db, AddressBook, DB_BACKENDS);
