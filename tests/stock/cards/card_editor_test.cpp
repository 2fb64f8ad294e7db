// The stock card editor driven as a user drives it, on both databases.
#include "stock/stock_fixture.h"
#include "support/pdf_tools.h"

#include "db/stock_lookups.h"
#include "platform/filedialogs.h"
#include "platform/modal.h"
#include "platform/printing.h"
#include "shell/frm_anasayfa.h"
#include "shell/settings.h"
#include "shell/widgets/fixed_edit.h"
#include "stock/cards/card_links.h"
#include "stock/cards/cards_commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Types text key by key as a keyboard does, Turkish letters too (QTest's
// own typing knows Latin-1 only).
void typeText(QWidget *w, const QString &text)
{
    // Characters below 0x80 use their upper-case code as the key. Others use Qt::Key_unknown and
    // reach the widget only through the event's text, so a receiver must read the text to get
    // Turkish letters.
    for (const QChar ch : text) {
        const int key = ch.unicode() < 0x80 ? ch.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

class CardEditor : public StockWindowTest
{
protected:
    // Opens the editor through the global ::CardEditor(), not this fixture, and loads it in the
    // given mode. The id defaults to 0, which suits a new card.
    Tyeni_stok_karti *open(TRECTYPE mode, std::int32_t id = 0)
    {
        Tyeni_stok_karti *e = ::CardEditor();
        e->openCard(mode, id);
        return e;
    }
    static QLineEdit *edit(QWidget *e, const char *name) { return child<QLineEdit>(e, name); }
    static FixedEdit *number(QWidget *e, const char *name) { return child<FixedEdit>(e, name); }
    static QString text(QWidget *e, const char *name) { return child<QLabel>(e, name)->text(); }
    // Reads a card back by its stored code. The check is an EXPECT, so a missing card is reported
    // and an empty record returned.
    TStokValueAllOf stored(const QString &code)
    {
        TStokValueAllOf c;
        EXPECT_TRUE(GetStokFieldsAllOf("STOK_KODU", code, 0, c)) << code.toStdString();
        return c;
    }
    // Saves a 40 × 30 image under the test folder and returns its full path. That size lets the
    // fitting test tell a stretched picture from one shown at its own size.
    QString picture(const QString &name)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(folder() + name));
        return folder() + name;
    }
};

// Typed text is stored in its own form: " kalem-1 " becomes the code "KALEM-1", and the
// apostrophes of "Kırmızı 'kuru' kalem" become spaces, leaving two spaces on each side of "kuru".
// Number fields hold ten-thousandths, so 12345 is 1,2345, 180000 is 18 and 70000 is 7.
TEST_P(CardEditor, CreateChangeRenameAndDelete)
{
    Tyeni_stok_karti *e = open(NEW__);
    ASSERT_TRUE(e->isVisible());
    EXPECT_EQ(e->windowTitle(), "Yeni Stok Kartı");
    edit(e, "Q1")->setText(" kalem-1 ");
    edit(e, "Q2")->setText("Kırmızı 'kuru' kalem");
    child<QComboBox>(e, "Q4")->setEditText("ADET");
    number(e, "Q12")->setValue(12345); // 1,2345
    number(e, "Q19")->setValue(180000);
    number(e, "D1")->setValue(70000);
    click(e, "StokKaydet");
    ASSERT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    // The first save turns the new card into an edited one, and the title then shows the stored
    // code.
    EXPECT_EQ(e->RECSTATUS, EDIT__);
    EXPECT_EQ(e->windowTitle(), "Stok Kartı [ KALEM-1 ]");
    TStokValueAllOf c = stored("KALEM-1");
    EXPECT_EQ(c.CINSI, "Kırmızı  kuru  kalem");
    EXPECT_EQ(c.BIRIMI, "ADET");
    EXPECT_EQ(c.FIYAT1, 12345);
    EXPECT_EQ(c.KDV, 180000);
    EXPECT_EQ(c.YILB_MIK, 70000);
    EXPECT_EQ(edit(e, "Q2")->text(), c.CINSI) << "the stored form shows";
    // SModif_ is true here, with the fields just as saved, and turns false once the code and name
    // are typed over below.
    EXPECT_TRUE(e->SModif_());

    // Renaming carries the new code and name into the movements.
    insertMovement(1, "KALEM-1", QDate(2026, 1, 2), 5, 0, 2, 10);
    edit(e, "Q1")->setText("kalem-2");
    edit(e, "Q2")->setText("Mavi kalem");
    EXPECT_FALSE(e->SModif_());
    click(e, "StokKaydet");
    EXPECT_EQ(messages.count(), 0);
    // The existing movement now carries the upper-cased new code as well as the new name.
    EXPECT_EQ(scalar("SELECT STOK_KODU FROM stokhareketi_001").toString(), "KALEM-2");
    EXPECT_EQ(scalar("SELECT CINSI FROM stokhareketi_001").toString(), "Mavi kalem");

    // Deleting a card with a movement is refused.
    messages.answer(msg::Yes);
    // Yes answers the deletion question. The second message refuses because one linked record
    // exists, and the editor stays open.
    click(e, "StokSil");
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, "\r\nSilmeye çalıştığınız Stok Kartına bağlı  1 kayıt bulundu.\r\n\r\n"
                                    "Stok kartı silinemedi.");
    EXPECT_TRUE(e->isVisible());

    // With the movement gone, the same steps delete the card, close the editor and log a line
    // naming the code and name.
    exec("DELETE FROM stokhareketi_001");
    messages.clear();
    messages.answer(msg::Yes);
    click(e, "StokSil");
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, "\r\nİşlem tamamlandı.");
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 0);
    EXPECT_TRUE(logLines().contains("KALEM-2 Numaralı ve Mavi kalem isimli stok kartı silindi."))
        << logLines().join("\n").toStdString();
}

// The stored form decides duplicates: a pasted "A'B" is the card "A B".
TEST_P(CardEditor, DuplicatesAndMissingFields)
{
    insertCard(1, "A B", "Elma");
    // LRID holds the last id given, as the star test turns 9 into 10. Setting it to 1 keeps a new
    // card from being given the id that card "A B" already holds.
    exec("UPDATE RefTbl_001 SET LRID = 1 WHERE FNM = 'anastokgirisi'");
    Tyeni_stok_karti *e = open(NEW__);
    click(e, "StokKaydet");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "\r\nStok Kodu belirtilmemiş.");
    EXPECT_EQ(messages.last().title, "Dikkat");

    // The save goes field by field: the empty code is refused first, then the missing name. "a'b"
    // is stored as "A B", which card 1 already uses, so the code counts as a duplicate.
    edit(e, "Q1")->setText("a'b");
    click(e, "StokKaydet");
    EXPECT_EQ(messages.last().text, "\r\nStok Cinsi belirtilmemiş.");
    edit(e, "Q2")->setText("Elma");
    click(e, "StokKaydet");
    EXPECT_EQ(messages.last().text,
              "\r\nKayıt işlemi durduruldu..\r\n\r\nGirmeye çalıştırğınız \"Stok Kodu\" tanımlı.");

    // A duplicate name only asks; No writes nothing, Yes writes.
    edit(e, "Q1")->setText("C");
    messages.answer(msg::No);
    click(e, "StokKaydet");
    // The duplicate-name question offers Yes and No, and the No answer leaves the table at its one
    // row.
    EXPECT_EQ(messages.last().buttons, msg::Yes | msg::No);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 1);
    messages.answer(msg::Yes);
    click(e, "StokKaydet");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 2) << messages.texts().join("|").toStdString();
}

// A loaded card is never "changed" by being shown; an unchanged save writes
// nothing and says nothing.
TEST_P(CardEditor, ShowingACardChangesNothing)
{
    TStokValueAllOf c;
    c.OTOSN = 7;
    c.STOK_KODU = "K";
    c.CINSI = "Kalem";
    c.FIYAT1 = 12345;
    c.KRITIK = 1;
    c.YILB_TUT = 99999;
    insertCard(c);
    Tyeni_stok_karti *e = open(EDIT__, 7);
    EXPECT_EQ(e->RECSTATUS, EDIT__);
    // The stored 1,2345 is shown to three places as "1,235". Showing and focusing it must not mark
    // the card changed.
    EXPECT_EQ(number(e, "Q12")->text(), "1,235");
    EXPECT_TRUE(e->SModif_());
    number(e, "Q12")->setFocus();
    edit(e, "Q2")->setFocus();
    EXPECT_TRUE(e->SModif_());
    // The row changes under the editor. Because the editor is unchanged, the save writes nothing
    // and the other name stays.
    exec("UPDATE anastokgirisi_001 SET CINSI = 'Başkası' WHERE OTOSN = 7");
    click(e, "StokKaydet");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(scalar("SELECT CINSI FROM anastokgirisi_001").toString(), "Başkası");

    // Cancelling changes restores the record copy.
    number(e, "Q12")->setValue(5);
    click(e, "DegisiklikIptali");
    EXPECT_EQ(number(e, "Q12")->value(), 12345);
    // With nothing left to cancel, a second cancel only says so.
    click(e, "DegisiklikIptali");
    EXPECT_EQ(messages.last().text, "\r\nHerhangi bir değişiklik olmamış.");
}

// Saving or opening a card another user deleted is a failure, not a success.
TEST_P(CardEditor, ACardAnotherUserDeleted)
{
    insertCard(5, "S", "Silgi");
    Tyeni_stok_karti *e = open(EDIT__, 5);
    exec("DELETE FROM anastokgirisi_001");
    edit(e, "Q2")->setText("Beyaz silgi");
    click(e, "StokKaydet");
    ASSERT_EQ(messages.count(), 1);
    // The update finds no row, so the save reports a failure instead of inserting the card again.
    EXPECT_EQ(messages.last().text, "\r\nKayıt Güncelleme işlemi gerçekleştirilemedi.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 0);
    EXPECT_FALSE(e->SModif_()) << "the typed change is kept to save again";

    // Going to the deleted id reports that it is not found, switches to a new card and empties the
    // fields.
    e->GooSRecord__(5);
    EXPECT_EQ(messages.last().text, "\r\nStok kaydı bulunamadı...");
    EXPECT_EQ(e->RECSTATUS, NEW__);
    EXPECT_EQ(edit(e, "Q1")->text(), "");
}

// The expected figures follow from the opening 10 units worth 50: quantity 10 + 5 − 3 = 12, amount
// 50 + 30 − 24 = 56, average 56 / 12 ≈ 4,67 to two places, and opening average 50 / 10 = 5.
TEST_P(CardEditor, SummaryPagesShowTheCardsFigures)
{
    TStokValueAllOf c;
    c.OTOSN = 3;
    c.STOK_KODU = "A";
    c.CINSI = "Elma";
    c.YILB_MIK = 100000;
    c.YILB_TUT = 500000;
    insertCard(c);
    insertMovement(1, "A", QDate(2026, 1, 2), 5, 0, 6, 30);
    insertMovement(2, "A", QDate(2026, 2, 3), 0, 3, 8, 24);
    Tyeni_stok_karti *e = open(EDIT__, 3);
    EXPECT_EQ(number(e, "D1")->value(), 100000);
    EXPECT_EQ(text(e, "lblMiktarBakiye"), "12");
    EXPECT_EQ(text(e, "lblTutarBakiye"), "56");
    EXPECT_EQ(text(e, "lblOrFiyatBakiye"), "4,67");
    EXPECT_EQ(text(e, "lblOrFiyatDevir"), "5");
    EXPECT_EQ(text(e, "lblIslemSGiris"), "1");
    EXPECT_EQ(text(e, "lblIslemSDevir"), "");
    EXPECT_EQ(text(e, "lblInDate"), "02.01.2026");
    EXPECT_EQ(text(e, "lblMaxOut"), "24");

    // A new card empties them.
    click(e, "YeniStok");
    EXPECT_EQ(text(e, "lblMiktarBakiye"), "");
    EXPECT_EQ(e->RECSTATUS, NEW__);
}

TEST_P(CardEditor, RightsDecideTheCommands)
{
    insertCard(1, "A", "Elma");
    // These rights let the form open but disable new, delete, save and the field panel. The F7 and
    // F6 keys then do nothing: no message and no new row.
    FormRightsTable[RightsForm::yeni_stok_karti] = {true, false, false, false};
    Tyeni_stok_karti *e = open(EDIT__, 1);
    EXPECT_FALSE(child<QPushButton>(e, "YeniStok")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(e, "StokSil")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(e, "StokKaydet")->isEnabled());
    EXPECT_FALSE(e->pnlFields->isEnabled());
    QTest::keyClick(e, Qt::Key_F7);
    QTest::keyClick(e, Qt::Key_F6);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_001").toInt(), 1);
    // The commands of other areas stay disabled until their windows exist.
    EXPECT_FALSE(child<QPushButton>(e, "HareketListesi")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(e, "HareketGrafik")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(e, "GenelBakiye")->isEnabled());

    // Looking at a card changes nothing, whatever the rights.
    FormRightsTable[RightsForm::yeni_stok_karti] = {true, true, true, true};
    // The edit window is hidden before the same card is opened again to look at.
    e->hide();
    e = open(LOOK__, 1);
    EXPECT_EQ(e->RECSTATUS, LOOK__);
    EXPECT_FALSE(e->pnlFields->isEnabled());
    EXPECT_FALSE(child<QPushButton>(e, "StokSil")->isEnabled());
}

// "Resmi Otomatik Sığdır" stretches the picture over its box; off, the
// picture shows at its own size. The choice is kept in the settings.
TEST_P(CardEditor, FittingStretchesThePictureOverItsBox)
{
    const QString chosen = picture("genis.jpg"); // 40 x 30
    filedlg::ScopedHandler files([&](const filedlg::Request &) { return chosen; });
    // Fitting starts switched on, so the added picture fills the label's contents. Switching it
    // off shows 40 × 30 and writes "0" back to the settings.
    Ayarlar().writeString("AYARLAR", "resimotosigdir", "1");
    Tyeni_stok_karti *e = open(NEW__);
    click(e, "btnResimEkle");
    auto *box = child<QLabel>(e, "STOK_RESMI");
    EXPECT_EQ(box->pixmap().size(), box->contentsRect().size());
    e->findChild<QAction *>("OtomatikSigdir")->trigger();
    EXPECT_EQ(box->pixmap().size(), QSize(40, 30));
    EXPECT_EQ(Ayarlar().readString("AYARLAR", "resimotosigdir"), "0");
}

TEST_P(CardEditor, PictureIsCopiedOnSaveAndRemovedWithTheCard)
{
    const QString chosen = picture("foto.jpg");
    // Every file dialog answers with the chosen picture, so adding a picture asks nothing.
    filedlg::ScopedHandler files([&](const filedlg::Request &) { return chosen; });
    Tyeni_stok_karti *e = open(NEW__);
    edit(e, "Q1")->setText("R");
    edit(e, "Q2")->setText("Resimli");
    click(e, "btnResimEkle");
    EXPECT_EQ(e->picturePath(), chosen);
    EXPECT_FALSE(child<QLabel>(e, "STOK_RESMI")->pixmap().isNull());
    click(e, "StokKaydet");
    // On save the picture is copied into resimler/001 under the card's id plus ".jpg". From then
    // on the card and the editor refer to that name alone, not to the chosen file.
    const TStokValueAllOf c = stored("R");
    const QString dir = folder() + "resimler/001/";
    EXPECT_EQ(c.RESADI, QString::number(c.OTOSN) + ".jpg");
    EXPECT_TRUE(QFile::exists(dir + c.RESADI));
    EXPECT_EQ(e->picturePath(), c.RESADI);

    // Choosing the stored file again keeps it as it is.
    const QString storedFile = dir + c.RESADI;
    filedlg::ScopedHandler again([&](const filedlg::Request &) { return storedFile; });
    click(e, "btnResimEkle");
    click(e, "StokKaydet");
    EXPECT_TRUE(QFile::exists(storedFile));
    EXPECT_EQ(stored("R").RESADI, c.RESADI);

    // A stored card's picture is cleared after a question and goes on save.
    e->GooSRecord__(c.OTOSN);
    messages.answer(msg::Yes);
    click(e, "btnResimTemizle");
    EXPECT_EQ(messages.last().text, "\r\nResim silinecek.\r\n\r\nişleme devam edilsin mi?");
    EXPECT_EQ(child<QLabel>(e, "STOK_RESMI")->text(), "Resim Yüklenmemiş");
    EXPECT_TRUE(QFile::exists(storedFile)) << "not before the save";
    click(e, "StokKaydet");
    EXPECT_FALSE(QFile::exists(storedFile));
    EXPECT_EQ(stored("R").RESADI, "");
}

TEST_P(CardEditor, AChosenPictureThatVanishedLeavesTheStoredOneAlone)
{
    insertCard(4, "P", "Resimli");
    const QString dir = folder() + "resimler/001/";
    QDir().mkpath(dir);
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir + "4.jpg"));
    exec("UPDATE anastokgirisi_001 SET RESADI = '4.jpg' WHERE OTOSN = 4");
    const QString chosen = picture("yeni.jpg");
    filedlg::ScopedHandler files([&](const filedlg::Request &) { return chosen; });
    Tyeni_stok_karti *e = open(EDIT__, 4);
    click(e, "btnResimEkle");
    // The chosen file is removed after it was picked but before the save. The save reports the
    // missing path, keeps 4.jpg stored and shown, and leaves the card unchanged.
    ASSERT_EQ(e->picturePath(), chosen);
    ASSERT_TRUE(QFile::remove(chosen));
    click(e, "StokKaydet");
    EXPECT_EQ(messages.texts(), QStringList{"\r\nResim Bulunmadı:\r\n" + chosen});
    EXPECT_TRUE(QFile::exists(dir + "4.jpg")) << "the stored picture stays";
    EXPECT_EQ(stored("P").RESADI, "4.jpg");
    EXPECT_EQ(e->picturePath(), "4.jpg");
    EXPECT_FALSE(child<QLabel>(e, "STOK_RESMI")->pixmap().isNull()) << "and is shown again";
    EXPECT_TRUE(e->SModif_());
}

TEST_P(CardEditor, EnterGoesFromFieldToFieldNeverToAButton)
{
    int dialogs = 0;
    // Each multi-select request only counts, so opening that dialog needs no person. The guard
    // resets the shared hook even when a check fails, so later tests see it empty.
    cardEditorLinks().multiSelect = [&](bool, QString *) {
        ++dialogs;
        return true;
    };
    const auto restore = qScopeGuard([] { cardEditorLinks().multiSelect = {}; });
    Tyeni_stok_karti *e = open(NEW__);
    QApplication::setActiveWindow(e);
    const auto focusName = [] {
        QWidget *f = QApplication::focusWidget();
        // An editable combo box gives focus to its inner line edit, so the combo's own name is
        // recorded in its place.
        if (f && qobject_cast<QComboBox *>(f->parentWidget()))
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    };
    e->Q1->setFocus();
    QStringList order;
    // Twenty-four Enters must never land on a button, and the first ten fields must be reached in
    // their set order.
    for (int i = 0; i < 24; ++i) {
        order << focusName();
        EXPECT_EQ(qobject_cast<QAbstractButton *>(QApplication::focusWidget()), nullptr) << order.join(" ").toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_TRUE(order.join(" ").startsWith("Q1 Q2 Q4 Q7 Q8 Q5 Q6 Q9 Q10 Q11")) << order.join(" ").toStdString();

    // What is typed after Enter lands in the next field; a space is a space.
    e->Q5->setFocus();
    typeText(QApplication::focusWidget(), "KIRTASİYE");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    typeText(QApplication::focusWidget(), "OFİS ÜRÜN");
    EXPECT_EQ(e->Q5->currentText(), "KIRTASİYE");
    EXPECT_EQ(e->Q6->currentText(), "OFİS ÜRÜN");
    // Neither Enter in Q5 nor typing in Q6 opened the multi-select. Only the button and F1 below
    // do, two openings in all.
    EXPECT_EQ(dialogs, 0);
    // The multi-select still opens by its button and by F1.
    e->btnSinif->click();
    QTest::keyClick(e->Q6->lineEdit(), Qt::Key_F1);
    EXPECT_EQ(dialogs, 2);
}

TEST_P(CardEditor, TheMovementListAsksBeforeTypedChangesGo)
{
    insertCard(5, "L", "Liste");
    int shown = 0;
    // The movement list only counts its openings, and the guard restores the shared hook
    // afterwards.
    cardEditorLinks().movementList = [&](const QString &, const QString &) { ++shown; };
    const auto restore = qScopeGuard([] { cardEditorLinks().movementList = {}; });
    Tyeni_stok_karti *e = open(EDIT__, 5);
    ASSERT_TRUE(child<QPushButton>(e, "HareketListesi")->isEnabled());
    // Nothing typed: the list opens without a question and the card is read again.
    click(e, "HareketListesi");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(messages.count(), 0);

    edit(e, "Q9")->setText("Yazılan açıklama");
    // A No answer keeps the typed text and opens no list. Yes discards the typing, opens the list
    // and reads the card again, so the editor is unchanged afterwards.
    messages.answer(msg::No);
    click(e, "HareketListesi");
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "\r\nAktif Stok Kartında değişiklikler yapılmış. Değişiklikler iptal edilecek."
                                    "\r\n\r\nişleme devam edilsin mi?");
    EXPECT_EQ(edit(e, "Q9")->text(), "Yazılan açıklama");

    messages.answer(msg::Yes);
    click(e, "HareketListesi");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(edit(e, "Q9")->text(), "");
    EXPECT_TRUE(e->SModif_());
}

TEST_P(CardEditor, PrintoutShowsWhatTheEditorShows)
{
    TStokValueAllOf c;
    c.OTOSN = 3;
    c.STOK_KODU = "YAZ-1";
    c.CINSI = "Yazdırılan kart";
    c.FIYAT1 = 100000;
    insertCard(c);
    QTemporaryDir out;
    // Prints land as PDF files in the temporary folder at 300 dots per inch, so the page text can
    // be read back.
    printing::PdfRecorder pdfs(out.path());
    pdfs.setResolution(300);
    Tyeni_stok_karti *e = open(EDIT__, 3);
    // 77000 is 7,7. Its appearing in the print shows that the print reads the editor's fields, not
    // the stored card.
    number(e, "Q13")->setValue(77000); // typed, not saved
    click(e, "KartiYazdir");
    ASSERT_EQ(pdfs.count(), 1);
    EXPECT_EQ(messages.count(), 0) << "no stored picture: no question";
    const QString page = pdf::pageTexts(pdfs.lastFile()).join("\n");
    for (const char *expected : {"DETAYLI", "YAZ-1", "Yazdırılan kart", "7,7", "BAKİYE", "Son Alış Tarihi"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n" << page.toStdString();
}

TEST_P(CardEditor, StarInTheCodeGivesTheNextId)
{
    exec("UPDATE RefTbl_001 SET LRID = 9 WHERE FNM = 'anastokgirisi'");
    Tyeni_stok_karti *e = open(NEW__);
    QLineEdit *code = edit(e, "Q1");
    code->setFocus();
    // "*" is replaced by LRID + 1 = 10. Later typing is upper-cased and "!" is dropped, which
    // leaves "10AB".
    QTest::keyClicks(code, "*");
    EXPECT_EQ(code->text(), "10");
    QTest::keyClicks(code, "ab!");
    EXPECT_EQ(code->text(), "10AB");
}

// "Yeni Stok Kartı" of the main window opens the editor once, by the rights.
TEST_P(CardEditor, MainWindowCommand)
{
    Tfrmana main;
    // createCardsWindows sets up the global card windows the main window's command opens.
    createCardsWindows(main);
    ASSERT_NE(hareketten_stok_tanimlama, nullptr);
    TFormRightsTable rights;
    rights[RightsForm::yeni_stok_karti] = {true, false, false, false};
    // Without the second right the command is disabled. With it, the first trigger opens a new
    // card.
    main.ApplyRights(rights);
    EXPECT_FALSE(main.YENSTOKGR1->isEnabled());
    rights[RightsForm::yeni_stok_karti] = {true, true, false, false};
    main.ApplyRights(rights);
    ASSERT_TRUE(main.YENSTOKGR1->isEnabled());
    main.YENSTOKGR1->trigger();
    ASSERT_NE(yeni_stok_karti, nullptr);
    EXPECT_TRUE(yeni_stok_karti->isVisible());
    EXPECT_EQ(yeni_stok_karti->RECSTATUS, NEW__);
    // A second trigger while the editor is open opens no other editor and only warns.
    main.YENSTOKGR1->trigger();
    EXPECT_EQ(messages.last().text, "\r\nSTOK FORMU AÇIK.");
    // the platform's standard warning box
    EXPECT_EQ(messages.last().title, "Dikkat");
    EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    EXPECT_EQ(messages.last().buttons, msg::Ok);
}

INSTANTIATE_TEST_SUITE_P(Db, CardEditor, DB_BACKENDS);

} // namespace
