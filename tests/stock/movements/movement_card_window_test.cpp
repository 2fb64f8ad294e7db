// The movement card as a user drives it: typing, lookups, saving, the
// critical-level questions, transfers, changes and deletes, on both databases.
#include "movement_window_fixture.h"
#include "support/looks.h"

#include "db/stock_lookups.h"
#include "platform/codepage.h"
#include "platform/modal.h"
#include "shell/widgets/fixed_edit.h"
#include "stock/cards/frm_hareketten_stok_tanimlama.h"
#include "stock/common/frm_samu_lis.h"
#include "stock/import/frm_ininex.h"
#include "shell/frm_anasayfa.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "stock/movements/frm_stok_hareketleri.h"
#include "stock/movements/movements_commands.h"
#include "stock/movements/frm_yeni_stok_hareketi.h"
#include "stock/movements/movement_list_model.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// Drives the real window against each database in DB_BACKENDS. The helpers find controls by object
// name, and the fixture's messages, errors, rows and scalar read back what the user saw and what
// was stored.
class MovementCardWindow : public MovementWindowTest
{
protected:
    // Opens a fresh window in NEW__ mode. In these tests 1 opens an entry window, 2 an exit window
    // and 0 one taking both. The caller owns the returned window.
    std::unique_ptr<Tyeni_stok_hareketi> openNew(int direction)
    {
        auto w = std::make_unique<Tyeni_stok_hareketi>();
        w->open(NEW__, 0, direction);
        return w;
    }
    // Opens a fresh window in EDIT__ mode on the movement whose GIZLI_NO is id.
    std::unique_ptr<Tyeni_stok_hareketi> openStored(std::int32_t id)
    {
        auto w = std::make_unique<Tyeni_stok_hareketi>();
        w->open(EDIT__, id);
        return w;
    }
    template <class T> static T *child(QWidget *w, const char *name)
    {
        // A missing control records a non-fatal failure naming it and yields null.
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        if (!c)
            ADD_FAILURE() << "no control " << name;
        return c;
    }
    static QLineEdit *line(QWidget *w, const char *name) { return child<QLineEdit>(w, name); }
    static FixedEdit *number(QWidget *w, const char *name) { return child<FixedEdit>(w, name); }
    static QComboBox *list(QWidget *w, const char *name) { return child<QComboBox>(w, name); }
    static void click(QWidget *w, const char *name) { child<QPushButton>(w, name)->click(); }

    // Types the stock code key by key and looks it up with F9.
    static void lookUp(QWidget *w, const QString &code)
    {
        QLineEdit *q1 = line(w, "Q1");
        // Clearing first stops an earlier code from staying in front of the typed one.
        q1->clear();
        QTest::keyClicks(q1, code);
        QTest::keyClick(q1, Qt::Key_F9);
    }
    // Types a number into a field and leaves it, as the totals expect.
    static void typeNumber(QWidget *w, const char *name, const QString &text)
    {
        FixedEdit *e = number(w, name);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        // The focus-out is sent straight to the field, so the totals are recomputed whether or not
        // the window holds the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &out);
    }

    QVariant column(const QString &company, std::int32_t id, const QString &name)
    {
        // Reads one column of one row straight from the company's table. The company and column
        // name are pasted into the SQL, so only test constants are passed.
        return scalar("SELECT " + name + " FROM stokhareketi_" + company + " WHERE GIZLI_NO = " + QString::number(id));
    }
};

TEST_P(MovementCardWindow, AnEntryTypedByCodeIsSavedChangedAndDeleted)
{
    // Direction 1 opens an entry window, as its caption shows.
    auto w = openNew(1);
    EXPECT_EQ(w->windowTitle(), "[Giriş] Yeni Stok Hareketi");
    EXPECT_EQ(list(w.get(), "Q16")->currentText(), "NORMAL");
    EXPECT_EQ(child<QDateEdit>(w.get(), "Q3")->date(), QDate::currentDate());

    // Typed letters are upper-cased the Turkish way.
    lookUp(w.get(), "kalem");
    EXPECT_EQ(line(w.get(), "Q1")->text(), "KALEM");
    EXPECT_EQ(line(w.get(), "Q2")->text(), "Kurşun kalem");
    // The lookup fills the price from the KALEM card, which is 2.
    EXPECT_EQ(number(w.get(), "Q9")->value(), toFixed(2));

    typeNumber(w.get(), "Q7", "3");
    typeNumber(w.get(), "Q9", "10");
    typeNumber(w.get(), "Q10", "10");
    typeNumber(w.get(), "Q12", "18");
    // The same numbers as the rules test: 3 at 10 less 10 discount is 27; Q11 holds the discount
    // of 3, Q13 the VAT of 4.86 and Q14 the total of 31.86.
    EXPECT_EQ(number(w.get(), "Q11")->value(), toFixed(3));
    EXPECT_EQ(number(w.get(), "Q13")->value(), toFixed(4.86));
    EXPECT_EQ(number(w.get(), "Q14")->value(), toFixed(31.86));
    // An entry window allows no exit quantity.
    typeNumber(w.get(), "Q8", "2");
    EXPECT_EQ(number(w.get(), "Q8")->value(), 0);
    EXPECT_EQ(number(w.get(), "Q7")->value(), toFixed(3));

    line(w.get(), "Q5")->setText("İlk giriş ğüşöç");
    list(w.get(), "Q4")->setEditText("Ayşe Öztürk");
    click(w.get(), "btnKaydet");
    // The collected message texts are printed if the row is missing, to show why the save stopped.
    ASSERT_EQ(rows("001"), 1) << messages.texts().join("|").toStdString();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    // After the insert the window switches to EDIT__, takes the stored caption and locks the stock
    // panel.
    EXPECT_EQ(w->RECSTATUS, EDIT__);
    EXPECT_EQ(w->windowTitle(), "Stok Hareket Kartı [ KALEM ]");
    EXPECT_FALSE(child<QFrame>(w.get(), "pnlStok")->isEnabled());
    const std::int32_t id = w->HCRD.GIZLI_NO;
    ASSERT_GT(id, 0);
    TStokHareketAllOf stored;
    // Reads the whole stored row back. KAYNAK "STOK" is the source this window writes; rows with
    // another source are locked further down.
    ASSERT_TRUE(GetStokHareketAllOf(id, stored));
    EXPECT_EQ(stored.GIREN, toFixed(3));
    EXPECT_EQ(stored.CIKAN, 0);
    EXPECT_EQ(stored.TUTAR, toFixed(31.86));
    EXPECT_EQ(stored.ACIKLAMA1, "İlk giriş ğüşöç");
    EXPECT_EQ(stored.ISLEMYAPILAN, "Ayşe Öztürk");
    EXPECT_EQ(stored.KAYNAK, "STOK");
    // HModif_ is true when the fields match the stored record, and turns false as soon as a field
    // is edited.
    EXPECT_TRUE(w->HModif_());

    // Cancelling a change restores the stored text; saving a change updates the row.
    line(w.get(), "Q5")->setText("Vazgeçilen");
    EXPECT_FALSE(w->HModif_());
    click(w.get(), "btnIptal");
    EXPECT_EQ(line(w.get(), "Q5")->text(), "İlk giriş ğüşöç");
    line(w.get(), "Q5")->setText("Düzeltildi");
    typeNumber(w.get(), "Q7", "4");
    click(w.get(), "btnKaydet");
    EXPECT_EQ(rows("001"), 1);
    EXPECT_EQ(column("001", id, "ACIKLAMA1").toString(), "Düzeltildi");
    EXPECT_EQ(column("001", id, "GIREN").toDouble(), 4);
    EXPECT_TRUE(w->HModif_());

    // The stock of a stored movement cannot change.
    messages.clear();
    // F1, the stock list key, is refused on a stored movement, because its stock may not change.
    QTest::keyClick(line(w.get(), "Q5"), Qt::Key_F1);
    EXPECT_EQ(messages.texts(), QStringList{"\r\nKayıtlı Stok hareketinin Stok Kod ve Adını değiştiremezsiniz."});

    messages.clear();
    // The queued answer replies to the delete confirmation: No keeps the row, and the later Yes
    // removes it, reports completion and hides the window.
    messages.answer(msg::No);
    click(w.get(), "btnSil");
    EXPECT_EQ(rows("001"), 1);
    messages.answer(msg::Yes);
    click(w.get(), "btnSil");
    EXPECT_EQ(rows("001"), 0);
    EXPECT_EQ(messages.last().text, "\r\nİşlem tamamlandı.");
    EXPECT_FALSE(w->isVisible());
    // No error was logged anywhere in the whole sequence.
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(MovementCardWindow, AnExitAsksAboutTheCriticalLevelBeforeItIsStored)
{
    // KALEM: critical level 10, opening balance 12.
    const struct {
        double balance, exit;
        std::vector<msg::Button> answers;
        int questions;
        bool stored;
    } cases[] = {
        {12, 1, {}, 0, true},                  // above the level after the exit
        {12, 2, {}, 0, true},                  // at the level after the exit
        {12, 3, {msg::No}, 1, false},          // below after the exit
        {12, 3, {msg::Yes}, 1, true},
        {8, 1, {msg::Yes, msg::No}, 2, false}, // below already and after
        {8, 1, {msg::Yes, msg::Yes}, 2, true},
    };
    for (const auto &c : cases) {
        // Each case starts from an empty movement table and its own opening balance for KALEM.
        exec("DELETE FROM stokhareketi_001");
        exec("UPDATE anastokgirisi_001 SET YILB_MIK = " + QString::number(c.balance) + " WHERE STOK_KODU = 'KALEM'");
        messages.clear();
        // The queued answers are consumed in order by the questions the save asks.
        for (msg::Button b : c.answers)
            messages.answer(b);
        auto w = openNew(2);
        EXPECT_EQ(w->windowTitle(), "[Çıkış] Yeni Stok Hareketi");
        lookUp(w.get(), "KALEM");
        typeNumber(w.get(), "Q8", QString::number(c.exit));
        click(w.get(), "btnKaydet");
        const QString where = QString("balance %1 exit %2").arg(c.balance).arg(c.exit);
        EXPECT_EQ(messages.count(), c.questions) << where.toStdString();
        for (const msg::Request &r : messages.requests())
            EXPECT_TRUE(r.text.contains("KRİTİK SEVİYENİN ALTINA")) << r.text.toStdString();
        EXPECT_EQ(rows("001"), c.stored ? 1 : 0) << where.toStdString();
        // A refused save leaves the window in NEW__ mode, ready to try again.
        EXPECT_EQ(w->RECSTATUS, c.stored ? EDIT__ : NEW__) << where.toStdString();
    }
    // An entry never asks.
    exec("DELETE FROM stokhareketi_001");
    messages.clear();
    auto w = openNew(1);
    lookUp(w.get(), "KALEM");
    typeNumber(w.get(), "Q7", "50");
    click(w.get(), "btnKaydet");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(rows("001"), 1);
}

TEST_P(MovementCardWindow, ATransferWritesTheMirroredRowAndDeletesItFirst)
{
    auto w = openNew(2);
    lookUp(w.get(), "KALEM");
    // The text after '#' names the target company; 002 differs from the window's own 001, so the
    // exit is mirrored there as an entry.
    list(w.get(), "Q4")->setEditText("İki#002");
    typeNumber(w.get(), "Q8", "2");
    click(w.get(), "btnKaydet");
    ASSERT_EQ(rows("001"), 1) << messages.texts().join("|").toStdString();
    ASSERT_EQ(rows("002"), 1);
    const std::int32_t id = w->HCRD.GIZLI_NO;
    // The master records that it has a mirror (MREC), the target company (KBLG_KOD) and the
    // mirror's row id. The mirror's USATIS_SATIR_ID points back to the master, and its
    // counterparty names the source company.
    EXPECT_TRUE(w->HCRD.MREC);
    EXPECT_EQ(w->HCRD.KBLG_KOD, "002");
    const std::int32_t childId = w->HCRD.USATIS_SATIR_ID;
    EXPECT_EQ(column("002", childId, "GIREN").toDouble(), 2);
    EXPECT_EQ(column("002", childId, "ISLEMYAPILAN").toString(), "Bir#001");
    EXPECT_EQ(column("002", childId, "USATIS_SATIR_ID").toInt(), id);

    // The change of a master reaches its child.
    typeNumber(w.get(), "Q8", "5");
    click(w.get(), "btnKaydet");
    EXPECT_EQ(column("002", childId, "GIREN").toDouble(), 5);

    // Deleting asks twice: the movement, then its mirrored row.
    messages.clear();
    // The first Yes confirms the movement and the No declines its mirror; declining the mirror
    // keeps both rows.
    messages.answer(msg::Yes);
    messages.answer(msg::No);
    click(w.get(), "btnSil");
    EXPECT_EQ(rows("001"), 1);
    EXPECT_EQ(rows("002"), 1);
    messages.answer(msg::Yes);
    messages.answer(msg::Yes);
    click(w.get(), "btnSil");
    EXPECT_EQ(rows("001"), 0);
    EXPECT_EQ(rows("002"), 0);

    // A transfer into the own company is refused and stores nothing.
    messages.clear();
    // Reassigning w destroys the previous window before the new one opens.
    w = openNew(2);
    lookUp(w.get(), "KALEM");
    list(w.get(), "Q4")->setEditText("Bir#001");
    typeNumber(w.get(), "Q8", "1");
    click(w.get(), "btnKaydet");
    EXPECT_EQ(rows("001"), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("\r\nAynı şirket içerisinde veri aktarımı yapılamaz !"))
        << messages.last().text.toStdString();
    EXPECT_EQ(w->RECSTATUS, NEW__);
}

TEST_P(MovementCardWindow, AnUnknownCodeOffersTheCompactCard)
{
    auto w = openNew(1);
    // A pasted lower-case code finds its card and never offers a second one.
    line(w.get(), "Q1")->setText(" silgi ");
    QTest::keyClick(line(w.get(), "Q1"), Qt::Key_F9);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(line(w.get(), "Q1")->text(), "SİLGİ");
    EXPECT_EQ(line(w.get(), "Q2")->text(), "Silgi");

    // No: nothing changes, no card.
    messages.answer(msg::No);
    lookUp(w.get(), "defter");
    EXPECT_EQ(messages.last().text, "\r\nGİRMİŞ OLDUĞUNUZ STOK NUMARASI BULUNAMADI.\r\n\r\nTANIMLAMAK İSTERMİSİNİZ.");
    EXPECT_EQ(line(w.get(), "Q2")->text(), "Silgi");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 2);

    // Yes: the compact card opens with the typed code and gives its card.
    FormRightsTable[RightsForm::yeni_stok_karti].Insx = true;
    exec("UPDATE RefTbl_001 SET LRID = 20 WHERE FNM = 'anastokgirisi'"); // past the fixture's cards
    QString shownCode;
    {
        // While in scope, the handler plays the user of the modal dialog: it reads the code it was
        // given, fills a name and a price of 7.5, saves with F5, closes the dialog if it is still
        // open, and returns the dialog's result as exec would.
        modal::ScopedHandler user([&](QDialog *d) {
            auto *card = static_cast<Thareketten_stok_tanimlama *>(d);
            shownCode = card->STOK_KODU->text();
            card->CINSI->setText("Çizgili defter");
            card->FIYAT1->setValue(toFixed(7.5));
            QTest::keyClick(d, Qt::Key_F5);
            if (d->isVisible())
                d->close();
            return d->result();
        });
        messages.answer(msg::Yes);
        lookUp(w.get(), "defter");
    }
    EXPECT_EQ(shownCode, "DEFTER");
    EXPECT_EQ(line(w.get(), "Q1")->text(), "DEFTER");
    EXPECT_EQ(line(w.get(), "Q2")->text(), "Çizgili defter") << messages.texts().join("|").toStdString();
    // After the card is saved, the movement takes the new card's code, name and price, and exactly
    // one DEFTER card exists.
    EXPECT_EQ(number(w.get(), "Q9")->value(), toFixed(7.5));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001 WHERE STOK_KODU = 'DEFTER'").toInt(), 1);

    // A barcode nobody has is passed on as the new card's code.
    {
        modal::ScopedHandler user([&](QDialog *d) {
            shownCode = static_cast<Thareketten_stok_tanimlama *>(d)->STOK_KODU->text();
            return 0;
        });
        messages.answer(msg::Yes);
        // F3 opens the barcode search panel. An unknown barcode, answered with Yes, opens the
        // compact card with the barcode as its code; returning 0 cancels it.
        QTest::keyClick(line(w.get(), "Q1"), Qt::Key_F3);
        auto *search = line(w.get(), "edtArama");
        ASSERT_TRUE(search->isVisible());
        EXPECT_EQ(child<QLabel>(w.get(), "lblArama")->text(), "Ürün Vovada Numarası :");
        QTest::keyClicks(search, "8690001");
        QTest::keyClick(search, Qt::Key_Return);
    }
    EXPECT_EQ(shownCode, "8690001");
    // After the cancelled card, the search panel closes and the fields are usable again.
    EXPECT_FALSE(child<QFrame>(w.get(), "pnlArama")->isVisible());
    EXPECT_TRUE(child<QFrame>(w.get(), "pnlAlanlar")->isEnabled());
    EXPECT_EQ(line(w.get(), "Q1")->text(), "DEFTER"); // a cancelled card changes nothing
}

TEST_P(MovementCardWindow, APickedCompanyIsCutInItsNameNeverInItsCode)
{
    auto w = openNew(2);
    bool lockedList = true;
    // The handler stands in for the company picker. It marks a choice and returns a name of 45 'Ş'
    // followed by "#002", 49 characters in all.
    modal::ScopedHandler user([&](QDialog *d) {
        auto *picker = static_cast<TSAMU_LIS *>(d);
        lockedList = picker->tb1;
        picker->drm = true;
        picker->svalue = QString(45, u'Ş') + "#002";
        return 1;
    });
    QTest::keyClick(line(w.get(), "Q5"), Qt::Key_F11);
    EXPECT_FALSE(lockedList); // an empty list takes free text
    const QString shown = list(w.get(), "Q4")->currentText();
    // The shown text is 36 'Ş' plus "#002", 40 characters: only the name is cut, and one message
    // reports the cut.
    EXPECT_EQ(shown, QString(36, u'Ş') + "#002");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains("kısaltıldı")) << messages.last().text.toStdString();

    lookUp(w.get(), "KALEM");
    typeNumber(w.get(), "Q8", "1");
    click(w.get(), "btnKaydet");
    ASSERT_EQ(rows("002"), 1) << messages.texts().join("|").toStdString();
    // The cut text still routes the transfer to 002 and is the stored counterparty of the 001 row.
    EXPECT_EQ(scalar("SELECT ISLEMYAPILAN FROM stokhareketi_001").toString(), shown);
}

TEST_P(MovementCardWindow, AStoredMovementFollowsItsDirectionAndItsSource)
{
    // Movement 1 is an exit of 4 to "Müşteri A"; movement 2 is an entry of 6 from the "HIZLI"
    // source.
    insertMovement(movement(1, 0, 4, "Müşteri A"));
    TStokHareketAllOf other = movement(2, 6, 0);
    other.KAYNAK = "HIZLI";
    insertMovement(other);

    // Shown for a stored movement, the caption names its direction.
    EXPECT_EQ(openStored(1)->windowTitle(), "[Çıkış] Stok Hareket Kartı [ KALEM ]");
    // An entry window switched to a stored exit becomes an exit window.
    auto w = openNew(1);
    w->open(EDIT__, 1);
    // Tag follows the stored movement's direction: 2 for the exit here, and 1 for the entry below.
    EXPECT_EQ(w->Tag, 2);
    EXPECT_EQ(w->windowTitle(), "Stok Hareket Kartı [ KALEM ]");
    EXPECT_EQ(list(w.get(), "Q4")->currentText(), "Müşteri A");
    EXPECT_EQ(number(w.get(), "Q8")->value(), toFixed(4));
    EXPECT_TRUE(line(w.get(), "Q5")->isEnabled());

    // A movement of another module is shown locked.
    w->open(EDIT__, 2);
    EXPECT_EQ(w->Tag, 1);
    // Q18 shows the source module; the description is locked, and saving gives one refusal
    // message.
    EXPECT_EQ(child<QLabel>(w.get(), "Q18")->text(), "HIZLI");
    EXPECT_FALSE(line(w.get(), "Q5")->isEnabled());
    messages.clear();
    click(w.get(), "btnKaydet");
    EXPECT_EQ(messages.count(), 1);

    // The card's details open the compact card on its code; the help shows its block.
    QString detailCode;
    QChar mode;
    {
        modal::ScopedHandler user([&](QDialog *d) {
            auto *card = static_cast<Thareketten_stok_tanimlama *>(d);
            // F10 opens the compact card in mode 'G' on the movement's stock code; returning 0
            // closes it unchanged.
            mode = card->paramx;
            detailCode = card->ISLEM_GORECEK_STOK_KODU;
            return 0;
        });
        QTest::keyClick(w.get(), Qt::Key_F10);
    }
    EXPECT_EQ(mode, u'G');
    EXPECT_EQ(detailCode, "KALEM");
    QFile help(folder() + "helpmsg.txt");
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    // The help file is written in code page 1254 with one tagged block per window. The card shows
    // only the text inside its own <y4> block, without the tags, and ignores the <y3> text.
    help.write(cp1254::encode("<y3>\r\nBaşka\r\n</y3>\r\n<y4>\r\nF6 : Kaydet\r\nF7 : Sil\r\n</y4>\r\n"));
    help.close();
    messages.clear();
    click(w.get(), "btnYardim");
    EXPECT_EQ(messages.texts(), QStringList{"F6 : Kaydet\r\nF7 : Sil\r\n"});

    // A movement that is gone turns the window into a new one.
    messages.clear();
    // Id 99 does not exist, so the window reports it and falls back to NEW__ mode; F10 there only
    // says it is in new-record mode.
    w->open(EDIT__, 99);
    EXPECT_EQ(messages.texts(), QStringList{"\r\nStok hareket kaydı bulunamadı."});
    EXPECT_EQ(w->RECSTATUS, NEW__);
    messages.clear();
    QTest::keyClick(w.get(), Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"\r\nYeni kayıt modundasınız."});
}

TEST_P(MovementCardWindow, TheWindowChecksItsOwnRights)
{
    insertMovement(movement(1, 3, 0));
    // Lists which of seven typeable fields are enabled, so a rights case compares with a single
    // expectation.
    const auto typeable = [](QWidget *w) {
        QStringList open;
        for (const char *name : {"Q1", "Q3", "Q4", "Q5", "Q7", "Q9", "Q17"})
            if (child<QWidget>(w, name)->isEnabled())
                open << name;
        return open;
    };
    // Without the insert right nothing new is typed or saved.
    FormRightsTable[RightsForm::yeni_stok_hareketi].Insx = false;
    auto w = openNew(1);
    EXPECT_FALSE(child<QPushButton>(w.get(), "btnKaydet")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w.get(), "btnYeni")->isEnabled());
    EXPECT_EQ(typeable(w.get()), QStringList());
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_FALSE(child<QFrame>(w.get(), "pnlArama")->isVisible());
    // Calling the save directly, past the disabled button, still stores nothing; the one
    // pre-inserted row remains.
    w->saveMovement();
    EXPECT_EQ(rows("001"), 1);

    // Without the update and delete rights a stored movement is read-only.
    FormRightsTable[RightsForm::yeni_stok_hareketi] = TFormRights{true, true, false, false};
    w = openStored(1);
    EXPECT_FALSE(child<QPushButton>(w.get(), "btnKaydet")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w.get(), "btnSil")->isEnabled());
    EXPECT_EQ(typeable(w.get()), QStringList());
    // F7, the delete key, leaves the row in place when the delete right is missing.
    QTest::keyClick(w.get(), Qt::Key_F7);
    EXPECT_EQ(rows("001"), 1);
    // A new movement with the insert right opens the fields; the stored one shown again locks them.
    click(w.get(), "btnYeni");
    EXPECT_EQ(typeable(w.get()), QStringList({"Q1", "Q3", "Q4", "Q5", "Q7", "Q9", "Q17"}));
    w->open(EDIT__, 1);
    EXPECT_EQ(typeable(w.get()), QStringList());

    // With the update right a stored movement opens with everything but its stock.
    FormRightsTable[RightsForm::yeni_stok_hareketi] = TFormRights{true, true, true, true};
    w = openStored(1);
    // A stored movement opened with every right unlocks every field except the stock code Q1.
    EXPECT_EQ(typeable(w.get()), QStringList({"Q3", "Q4", "Q5", "Q7", "Q9", "Q17"}));
}

TEST_P(MovementCardWindow, SavingWorksWithTheSearchPanelOpen)
{
    auto w = openNew(1);
    lookUp(w.get(), "KALEM");
    typeNumber(w.get(), "Q7", "3");
    // F2 opens the search panel; F6 typed into its field still saves, closes the panel and unlocks
    // the fields.
    QTest::keyClick(line(w.get(), "Q5"), Qt::Key_F2);
    ASSERT_TRUE(child<QFrame>(w.get(), "pnlArama")->isVisible());
    QTest::keyClick(line(w.get(), "edtArama"), Qt::Key_F6);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    EXPECT_EQ(rows("001"), 1);
    EXPECT_EQ(w->RECSTATUS, EDIT__);
    EXPECT_FALSE(child<QFrame>(w.get(), "pnlArama")->isVisible());
    EXPECT_TRUE(line(w.get(), "Q5")->isEnabled());

    // A movement of another module is still refused.
    TStokHareketAllOf other = movement(7, 2, 0);
    other.KAYNAK = "HIZLI";
    insertMovement(other);
    w->open(EDIT__, 7);
    click(w.get(), "btnKaydet");
    // The refusal names the quick stock entry and exit modules as the place to change such rows.
    EXPECT_EQ(messages.texts(), QStringList{"\r\nStok Hareket, Hızlı Stok Giriş/Çıkış Modüllerinden giriş yapılan\r\nStok "
                                            "hareketlerini değiştirebilirsiniz."});
}

TEST_P(MovementCardWindow, AnUnreadableBarcodeTableIsNoUnknownBarcode)
{
    auto w = openNew(1);
    // Without the barcode table the lookup fails rather than finding nothing, so exactly one error
    // tagged GetBar2StokNo is logged, nothing is offered and Q1 stays empty.
    exec("DROP TABLE anastokgirisi_bar_001");
    QTest::keyClick(line(w.get(), "Q1"), Qt::Key_F3);
    auto *search = line(w.get(), "edtArama");
    QTest::keyClicks(search, "8690001");
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.shown()[0].tag, "GetBar2StokNo");
    EXPECT_EQ(messages.count(), 0) << "no offer to define a card: " << messages.texts().join("|").toStdString();
    EXPECT_EQ(line(w.get(), "Q1")->text(), "");
}

TEST_P(MovementCardWindow, ALockedCounterpartyListShowsTheRecordsOwnValue)
{
    // Two fixed counterparties form the list items.
    exec("INSERT INTO smk_gc (valx, giris) VALUES ('Sabit A', 0)");
    exec("INSERT INTO smk_gc (valx, giris) VALUES ('Sabit B', 0)");
    insertMovement(movement(1, 0, 4, "Müşteri A"));
    insertMovement(movement(2, 0, 1));
    insertMovement(movement(3, 0, 2, "Sabit B"));
    auto w = openStored(1);
    QComboBox *q4 = list(w.get(), "Q4");
    ASSERT_FALSE(q4->isEditable()) << "locked to its items";
    EXPECT_EQ(q4->currentText(), "Müşteri A");
    const struct {
        std::int32_t id;
        const char *shown;
        int items;
    } cases[] = {{2, "", 2}, {3, "Sabit B", 2}, {1, "Müşteri A", 3}, {3, "Sabit B", 2}};
    for (const auto &c : cases) {
        w->open(EDIT__, c.id);
        EXPECT_EQ(q4->currentText(), c.shown) << c.id;
        EXPECT_EQ(q4->count(), c.items) << c.id << ": the list offers no earlier record's value";
        EXPECT_TRUE(w->HModif_()) << c.id;
    }
    click(w.get(), "btnYeni");
    EXPECT_EQ(q4->currentText(), "");
    EXPECT_EQ(q4->count(), 2);
}

// The counterparty and the document number take no ! " % ' * ^ typed where
// the keyboard sends them: to the combo box that has the focus.
TEST_P(MovementCardWindow, TheDropDownTextsTakeNoForbiddenCharactersAndShowCapitalsWhole)
{
    auto w = openNew(1);
    // The window is shown and activated so that the focus lands on the combo box and keystrokes go
    // through the focus widget, as the keyboard sends them.
    w->show();
    QApplication::setActiveWindow(w.get());
    for (const char *name : {"Q4", "Q6"}) {
        QComboBox *box = list(w.get(), name);
        ASSERT_TRUE(box->isEditable()) << name;
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box) << name;
        QTest::keyClicks(QApplication::focusWidget(), "A!B\"C%D'E*F^G");
        // The split literal is "ABCDEFG": every forbidden character is dropped and the rest keep
        // their order.
        EXPECT_EQ(box->currentText(), "A" "BCDEFG") << name;
    }
    // Their drop-down rows show dotted capitals whole.
    for (const char *name : {"Q4", "Q6", "Q16"}) {
        QComboBox *box = list(w.get(), name);
        // Capitals with dots and breves are the tallest glyphs, so they test whether the rows are
        // high enough.
        box->addItems({"İSTANBUL ŞUBE", "ÇAĞLAYAN ĞÜ"});
        ExpectRowsFitFont(box->view(), name);
    }
}

TEST_P(MovementCardWindow, TheCardTheQuickExitAndTheImportOpenCentred)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The windows are only constructed, not opened, so centring has to happen at construction; a
    // Manhattan offset of up to 4 pixels from the screen centre is allowed for rounding.
    const std::unique_ptr<QWidget> windows[] = {std::make_unique<Tyeni_stok_hareketi>(),
                                                std::make_unique<Thizli_stok_cik>(), std::make_unique<Tininex>()};
    for (const auto &w : windows) {
        const QPoint off = w->geometry().center() - screen.center();
        EXPECT_LE(off.manhattanLength(), 4) << w->objectName().toStdString();
    }
    // "Çıkış" stands after "Hareket KAYDET" and before "Stok Detay Bilgi" in the strip.
    auto card = openNew(1);
    // The buttons stand in a vertical strip, so their order is checked by their y positions.
    const int save = child<QPushButton>(card.get(), "btnKaydet")->y();
    const int exit = child<QPushButton>(card.get(), "btnCikis")->y();
    const int details = child<QPushButton>(card.get(), "btnDetay")->y();
    EXPECT_LT(save, exit);
    EXPECT_LT(exit, details);
}

TEST_P(MovementCardWindow, ClosingOverChangesAsks)
{
    auto w = openNew(1);
    lookUp(w.get(), "KALEM");
    // After the lookup the window has changes, so closing asks. No keeps the window open, and Yes
    // followed by F12 closes it.
    messages.answer(msg::No);
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(messages.last().text,
              "Stok Hareket kartında değişiklikler olmuş. Değişiklikler iptal edilecek. İşleme devam edilsin mi?");
    messages.answer(msg::Yes);
    QTest::keyClick(w.get(), Qt::Key_F12);
    EXPECT_FALSE(w->isVisible());
}

// Older and imported movements may have no date. The card shows none,
// so showing it changes nothing: closing asks nothing, and a save of
// another field keeps the movement without a date until one is typed.
TEST_P(MovementCardWindow, AStoredMovementWithoutADateStaysWithoutOne)
{
    insertMovement(movement(1, 5, 0));
    // The row is made dateless directly in SQL, as older or imported rows can be.
    exec("UPDATE stokhareketi_001 SET TARIHI = NULL WHERE GIZLI_NO = 1");
    auto w = openStored(1);
    QApplication::setActiveWindow(w.get());
    QDateEdit *date = child<QDateEdit>(w.get(), "Q3");
    // The empty date box counts as matching the stored record, so closing asks nothing.
    EXPECT_TRUE(w->HModif_());
    EXPECT_EQ(date->text().trimmed(), "");
    messages.clear();
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();

    w->open(EDIT__, 1);
    QApplication::setActiveWindow(w.get());
    // Erasing keys leave the empty box empty.
    date->setFocus();
    // Backspace in the empty box changes nothing, and the record still counts as unmodified.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_TRUE(w->HModif_());
    line(w.get(), "Q5")->setText("Düzeltildi");
    click(w.get(), "btnKaydet");
    // Saving another field writes back no date; TARIHI stays NULL.
    EXPECT_TRUE(column("001", 1, "TARIHI").isNull());
    EXPECT_EQ(column("001", 1, "ACIKLAMA1").toString(), "Düzeltildi");
    EXPECT_TRUE(w->HModif_());

    // A date typed into the empty box is a change, stored on saving; once
    // dated, the box cannot be emptied again.
    date->setFocus();
    // Typing a digit fills in a whole date, which counts as a change; the explicit date is then
    // saved.
    QTest::keyClicks(QApplication::focusWidget(), "1");
    EXPECT_NE(date->text().trimmed(), "");
    EXPECT_FALSE(w->HModif_());
    date->setDate(QDate(2026, 5, 4));
    click(w.get(), "btnKaydet");
    EXPECT_EQ(column("001", 1, "TARIHI").toDate(), QDate(2026, 5, 4));
    date->setFocus();
    date->selectAll();
    // Deleting the selected text does not empty a dated box; the date and its dd.MM.yyyy text
    // remain.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(date->date(), QDate(2026, 5, 4));
    EXPECT_EQ(date->text(), "04.05.2026");
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

TEST_P(MovementCardWindow, TheBrowserOpensItsCurrentRowInTheCard)
{
    insertMovement(movement(1, 0, 4, "Müşteri A"));
    insertMovement(movement(2, 6, 0, "Satıcı B"));
    Tstok_hareketleri browser;
    browser.show();
    MovementListModel *rowsOf = browser.list();
    ASSERT_EQ(rowsOf->rowCount(), 2);
    // The row order is not assumed, so the expected counterparty is chosen from whichever id comes
    // first.
    const std::int32_t first = *rowsOf->movementId(0), second = *rowsOf->movementId(1);

    child<QToolButton>(&browser, "KaydiGoster")->click();
    // yeni_stok_hareketi is the shared card the browser opens; it must be visible on the current
    // row in EDIT__ mode.
    ASSERT_TRUE(yeni_stok_hareketi && yeni_stok_hareketi->isVisible());
    Tyeni_stok_hareketi *card = yeni_stok_hareketi;
    EXPECT_EQ(card->RECSTATUS, EDIT__);
    EXPECT_EQ(card->HCRD.GIZLI_NO, first);
    EXPECT_EQ(list(card, "Q4")->currentText(), first == 1 ? "Müşteri A" : "Satıcı B");
    EXPECT_TRUE(child<QToolButton>(&browser, "KaydiGoster")->isEnabled());

    // The same row again is refused; the next row is followed by the open card.
    child<QToolButton>(&browser, "KaydiGoster")->click();
    // Asking again for the row already shown is refused with a message; moving to the next row
    // makes the open card follow.
    EXPECT_EQ(messages.texts(), QStringList{"\r\nGeçiş yapmaya çalıştığınız Stok hareketi şuan zaten aktif."});
    child<QToolButton>(&browser, "Sonraki")->click();
    EXPECT_EQ(card->HCRD.GIZLI_NO, second);
    // On the last row "next" and "last" go nowhere: nothing to follow, nothing to tell.
    messages.clear();
    // On the last row "next" and "last" neither move the card nor produce a message.
    child<QToolButton>(&browser, "Sonraki")->click();
    child<QToolButton>(&browser, "Son")->click();
    EXPECT_EQ(card->HCRD.GIZLI_NO, second);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();

    // A card with unsaved changes stays where it is.
    messages.clear();
    line(card, "Q5")->setText("Değişti");
    // With an unsaved description, neither the first-row button nor Return in the grid moves the
    // card; the two attempts leave one refusal message, and the grid stays usable.
    child<QToolButton>(&browser, "Ilk")->click();
    EXPECT_EQ(card->HCRD.GIZLI_NO, second);
    QTest::keyClick(child<QTableView>(&browser, "DBGrid1"), Qt::Key_Return);
    EXPECT_EQ(card->HCRD.GIZLI_NO, second);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("\r\nStok Hareket kaydına geçişi yapılamadı."));
    EXPECT_TRUE(child<QTableView>(&browser, "DBGrid1")->isEnabled());

    // An empty list has nothing to open.
    exec("DELETE FROM stokhareketi_001");
    // After the table is emptied, a new query leaves the list empty, so showing a record only
    // reports that there is none.
    child<QToolButton>(&browser, "YeniSorgu")->click();
    messages.clear();
    child<QToolButton>(&browser, "KaydiGoster")->click();
    EXPECT_EQ(messages.texts(), QStringList{"\r\nKAYIT YOK..."});
}

TEST_P(MovementCardWindow, AFailedCountStopsTheBrowsersShowWithTheError)
{
    insertMovement(movement(1, 0, 4, "Müşteri A"));
    Tstok_hareketleri browser;
    browser.show();
    ASSERT_EQ(browser.list()->rowCount(), 1);
    // The row is listed, but the table cannot be counted any more.
    exec("ALTER TABLE stokhareketi_001 RENAME TO stokhareketi_old");
    errors.clear();
    messages.clear();
    child<QToolButton>(&browser, "KaydiGoster")->click();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.shown()[0].tag, "RCRD_CNT");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    EXPECT_FALSE(yeni_stok_hareketi && yeni_stok_hareketi->isVisible());
    EXPECT_TRUE(child<QToolButton>(&browser, "KaydiGoster")->isEnabled());
    EXPECT_TRUE(child<QTableView>(&browser, "DBGrid1")->isEnabled());
    exec("ALTER TABLE stokhareketi_old RENAME TO stokhareketi_001");
    browser.close();
}

TEST_P(MovementCardWindow, TheMainWindowOpensTheCardOnceAndTheQuickExit)
{
    Tfrmana main;
    // Registers the movement windows' commands on the main window; each of the three actions must
    // then be present.
    createMovementsWindows(main);
    for (QAction *item : {main.YENSTOKHAREKET1, main.YeniStokHareketik1, main.Hzlk1})
        ASSERT_TRUE(main.hasCommand(item)) << item->objectName().toStdString();

    // This action opens the card as an exit window.
    main.YeniStokHareketik1->trigger();
    ASSERT_TRUE(yeni_stok_hareketi && yeni_stok_hareketi->isVisible());
    Tyeni_stok_hareketi *card = yeni_stok_hareketi;
    EXPECT_EQ(card->Tag, 2);
    EXPECT_EQ(card->windowTitle(), "[Çıkış] Yeni Stok Hareketi");
    // A second request leaves the open card as it is.
    main.YENSTOKHAREKET1->trigger();
    // While the card is open, a second request only reports it and keeps its direction.
    EXPECT_EQ(messages.texts(), QStringList{"\r\nSTOK HAREKET FORMU AÇIK."});
    EXPECT_EQ(card->Tag, 2);
    card->close();
    main.YENSTOKHAREKET1->trigger();
    // After closing, the same card object is reused and switched to an entry window.
    EXPECT_EQ(yeni_stok_hareketi.data(), card) << "created once";
    EXPECT_EQ(card->Tag, 1);
    EXPECT_EQ(card->windowTitle(), "[Giriş] Yeni Stok Hareketi");

    main.Hzlk1->trigger();
    ASSERT_TRUE(hizli_stok_cik && hizli_stok_cik->isVisible());
}

TEST_P(MovementCardWindow, PriceAndRatesFollowTheDirection)
{
    genel_ayarlar = new Tgenel_ayarlar;
    // genel_ayarlar points at settings owned by this test and destroyed when the test ends.
    const std::unique_ptr<Tgenel_ayarlar> settings(genel_ayarlar.data());
    // Against the rules test: KDAY 1 gives VAT only for exits and ISAY 2 gives the discount only
    // for entries. An entry therefore takes price 2, no VAT and a discount of 10; an exit takes
    // price 3, VAT of 18 and no discount; a window for both directions takes price 1 and neither
    // rate.
    settings->FIY5->setCurrentIndex(1); // entries: price 2
    settings->FIY6->setCurrentIndex(2); // exits: price 3
    settings->KDAY->setCurrentIndex(1); // the card's VAT in exits
    settings->ISAY->setCurrentIndex(2); // the card's discount in entries
    TStokValueAllOf c;
    c.OTOSN = 3;
    c.STOK_KODU = "DEFTER";
    c.CINSI = "Defter";
    c.FIYAT1 = toFixed(1);
    c.FIYAT2 = toFixed(2);
    c.FIYAT3 = toFixed(3);
    c.FIYAT4 = toFixed(4);
    c.KDV = toFixed(18);
    c.ISKONTO = toFixed(10);
    insertCard(c);
    insertMovement(movement(1, 0, 4));

    const struct {
        int direction;
        double price, vat, discount;
    } cases[] = {{1, 2, 0, 10}, {2, 3, 18, 0}, {0, 1, 0, 0}};
    for (const auto &k : cases) {
        auto w = openNew(k.direction);
        lookUp(w.get(), "DEFTER");
        EXPECT_EQ(number(w.get(), "Q9")->value(), toFixed(k.price)) << k.direction;
        EXPECT_EQ(number(w.get(), "Q12")->value(), toFixed(k.vat)) << k.direction;
        EXPECT_EQ(number(w.get(), "Q10")->value(), toFixed(k.discount)) << k.direction;
        // Ctrl+4 in the price takes price 4 whatever the level.
        QTest::keyClick(number(w.get(), "Q9"), Qt::Key_4, Qt::ControlModifier);
        EXPECT_EQ(number(w.get(), "Q9")->value(), toFixed(4)) << k.direction;
    }

    // An entry window that loaded an exit gives its next new movement the exit price.
    auto w = openNew(1);
    // Loading the stored exit turns the window into an exit window, so its next new movement takes
    // the exit price of 3.
    w->open(EDIT__, 1);
    click(w.get(), "btnYeni");
    EXPECT_EQ(w->windowTitle(), "[Çıkış] Yeni Stok Hareketi");
    lookUp(w.get(), "DEFTER");
    EXPECT_EQ(number(w.get(), "Q9")->value(), toFixed(3));
}

// Runs every test of the fixture once for each database in DB_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Db, MovementCardWindow, DB_BACKENDS);

} // namespace

// "LÜTFEN BEKLEYİN" stays on top of every window: while the critical-level
// question is up it steps aside, so the quantities asked about can be read.
TEST_P(MovementCardWindow, TheWaitWindowStepsAsideForTheCriticalQuestion)
{
    Tislem_yapiliyordurlan2 wait;
    // The wait window is registered through the shared pointer, and the exit of 1 from 8 triggers
    // the two critical-level questions.
    islem_yapiliyordurlan2 = &wait;
    exec("UPDATE anastokgirisi_001 SET YILB_MIK = 8 WHERE STOK_KODU = 'KALEM'");
    auto w = openNew(2);
    lookUp(w.get(), "KALEM");
    typeNumber(w.get(), "Q8", "1");
    std::vector<bool> waitShowing;
    // The responder records whether the wait window is visible at each question and answers Yes,
    // so the row is stored.
    msg::setResponder([&](const msg::Request &) {
        waitShowing.push_back(wait.isVisible());
        return msg::Yes;
    });
    click(w.get(), "btnKaydet");
    // The responder and the shared pointer are reset before the local wait window is destroyed, so
    // later code cannot reach it.
    msg::setResponder({});
    islem_yapiliyordurlan2 = nullptr;
    EXPECT_EQ(waitShowing, (std::vector<bool>{false, false}));
    EXPECT_EQ(rows("001"), 1);
    EXPECT_FALSE(wait.isVisible());
}

// The help that set-up installs beside the program lists the card's keys.
TEST_P(MovementCardWindow, TheInstalledHelpListsTheKeys)
{
    // Copies the help file shipped in the source tree into the program folder.
    ASSERT_TRUE(QFile::copy(DEPORA_SOURCE_DIR "/stock/resources/helpmsg.txt", folder() + "helpmsg.txt"));
    auto w = openNew(1);
    click(w.get(), "btnYardim");
    ASSERT_EQ(messages.count(), 1);
    const QString help = messages.last().text;
    for (const char *line : {"F1  : Stok Listesi", "F5  : YENİ Hareket", "F6  : Hareket KAYDET", "F7  : Hareket SİL",
                             "F8  : Değişiklik İptali", "F10 : Stok Detay Bilgi", "F12 : Çıkış"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(line))) << line << "\n" << help.toStdString();
    // Only the block's text is shown; its tags are not.
    EXPECT_FALSE(help.contains("<y4>"));
}
