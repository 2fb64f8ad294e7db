/*
 * Runs, once per database backend, tests of the stock definition windows: the name lists (units,
 * classes, groups), the VAT rate dialog, the carry-over dates, the company header and the menu
 * actions that open them. Each modal dialog is played by a `modal::Handler` script, which must be
 * installed with a `ScopedHandler` before the call that opens the dialog. Each expected
 * message-box reply is queued with `messages.answer` before the call that asks. What a window
 * stored is read back with raw SQL, not through its model. The warnings and errors the fixture
 * collects are counted after each step, so tests clear them first.
 */
#include "stock/stock_window_fixture.h"

#include "common/frm_input_form.h"
#include "db/program_globals.h"
#include "shell/frm_anasayfa.h"
#include "shell/widgets/date_box.h"
#include "stock/lists/definition_lists.h"
#include "stock/lists/frm_birimler_formu.h"
#include "stock/lists/frm_devir_tarihislemleri.h"
#include "stock/lists/frm_f_blg.h"
#include "stock/lists/frm_kdv_orani_degis.h"
#include "stock/lists/lists_commands.h"

#include <QAction>
#include <QLabel>
#include <QSqlQuery>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using namespace ProgramGlobals;

namespace {

// Adds, on top of the data fixture, a scripted answer for the one-line input dialog and a raw read
// of a list's table.
class DefinitionWindows : public DataWindowTest
{
protected:
    // Answers the one-line question with `typed`, or cancels it when null.
    modal::Handler answer(const char *typed, QString *caption = nullptr, QString *prompt = nullptr)
    {
        // `ASSERT_NE` inside the lambda only returns from the lambda, so a dialog of another type
        // is reported as a failure rather than dereferenced.
        return playing([=](QDialog *d) {
            auto *form = qobject_cast<Tinput_form *>(d);
            ASSERT_NE(form, nullptr);
            // Caption and prompt are read before any button is clicked, while the form is still
            // showing the question.
            if (caption)
                *caption = form->windowTitle();
            if (prompt)
                *prompt = form->lbl_info->text();
            // A null `typed` stands for the user pressing cancel; it is used to prove that a
            // cancelled question stores nothing.
            if (!typed) {
                form->btn_cancel->click();
                return;
            }
            // The literals are UTF-8 and carry Turkish letters, so they must be decoded with
            // `fromUtf8`, not Latin-1.
            form->txt_msg->setText(QString::fromUtf8(typed));
            form->btn_ok->click();
        });
    }
    QStringList names(const DefinitionList &list)
    {
        QStringList out;
        // The rows come from the company table (`<table>_001`) itself, so the check sees what was
        // stored, not what the grid's model shows.
        QSqlQuery q(db().db());
        EXPECT_TRUE(q.exec("SELECT " + list.column + " FROM " + list.table + "_001"));
        while (q.next())
            out << q.value(0).toString();
        out.sort(); // by code point: the databases' collations differ
        return out;
    }
};

} // namespace

// Every definition list is put through the same steps, each in a fresh window on its own page.
TEST_P(DefinitionWindows, NamesAreAddedOnceTrimmedAndNeverCut)
{
    for (const DefinitionList &list : ::DefinitionLists()) {
        SCOPED_TRACE(list.pageName.toStdString());
        Tbirimler_formu w;
        // `showPage` returns false for an unknown page name; the `ASSERT` then stops the test
        // instead of adding into the wrong list.
        ASSERT_TRUE(w.showPage(list.pageName));
        w.show();
        EXPECT_EQ(w.SAFALAR->currentWidget()->objectName(), list.pageName);
        // Cleared after the window opens, so the count below covers only this list's warnings.
        messages.clear();

        QString caption, prompt;
        {
            // Blanks on both sides, read back as "Koli", show that the name is trimmed before it
            // is stored.
            modal::ScopedHandler h(answer("  Koli  ", &caption, &prompt));
            w.addName(list.page);
        }
        EXPECT_EQ(caption, list.inputCaption);
        EXPECT_EQ(prompt, list.prompt);
        EXPECT_EQ(names(list), QStringList({"Koli"}));
        EXPECT_EQ(w.page(list.page).grid->currentIndex().data().toString(), "Koli") << "the new name is selected";

        // The same name again, blanks only, a cancelled question: nothing added.
        for (const char *typed : {"Koli", "   ", static_cast<const char *>(nullptr)}) {
            modal::ScopedHandler h(answer(typed));
            w.addName(list.page);
        }
        // Of the three tries only the duplicate gets a warning; blanks and cancel add nothing and
        // say nothing, so the count is exactly 1.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().title, "Dikkat");
        EXPECT_EQ(messages.last().text, list.existsMessage);

        // A name longer than the column is refused with a word, never cut;
        // one that just fits is stored whole.
        messages.clear();
        // `Ç` is two bytes in UTF-8, so with a size of 20 the fitting name is 20 characters but 40
        // bytes. Storing it whole shows the limit is counted in characters; the extra `X` makes 21
        // and must be refused.
        const QString longName = QString("Ç").repeated(list.size) + "X";
        {
            // `answer` captures the `char *` by value and reads it only when the dialog opens, so
            // the bytes must live in a named local for the whole call.
            const QByteArray typed = longName.toUtf8();
            modal::ScopedHandler h(answer(typed.constData()));
            w.addName(list.page);
        }
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().title, "Dikkat");
        EXPECT_EQ(messages.last().text, list.tooLongMessage);
        // The padded name is `size + 4` characters; it is accepted only because trimming happens
        // before the length check.
        const QString fits = "  " + longName.left(list.size) + "  ";
        {
            const QByteArray typed = fits.toUtf8();
            modal::ScopedHandler h(answer(typed.constData()));
            w.addName(list.page);
        }
        // Still one message: the name that fits raises no second warning.
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(names(list), QStringList({"Koli", longName.left(list.size)}));
        EXPECT_EQ(errors.count(), 0);
    }
}

// The lists show in the Turkish alphabet, whatever order the database keeps,
// and the row a command acts on is the one the grid shows.
TEST_P(DefinitionWindows, ListsShowInTurkishOrder)
{
    // Inserted in no order and with C/Ç, I/İ, S/Ş, U/Ü pairs. By code point, Ç, İ, Ş and Ü would
    // all sort after Z.
    for (const char *unit : {"ŞİŞE", "ZARF", "İPLİK", "SET", "ÇUVAL", "IZGARA", "CM", "ÜNİTE", "UZUN"})
        exec(QStringLiteral("INSERT INTO birimtanimlari_001 (BIRIMADI) VALUES ('%1')").arg(QString::fromUtf8(unit)));
    Tbirimler_formu w;
    ASSERT_TRUE(w.showPage("BIRIM"));
    w.show();
    const auto shown = [&] {
        QStringList out;
        QAbstractItemModel *m = w.page(DefinitionPage::Birim).grid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    };
    // Turkish order puts each plain letter just before its marked pair: C, Ç, I, İ, S, Ş, U, Ü.
    EXPECT_EQ(shown(), QStringList({"CM", "ÇUVAL", "IZGARA", "İPLİK", "SET", "ŞİŞE", "UZUN", "ÜNİTE", "ZARF"}));
    {
        modal::ScopedHandler h(answer("ÇAY"));
        w.addName(DefinitionPage::Birim);
    }
    // The new name lands between CM and ÇUVAL rather than at the end, so the list is re-sorted
    // after the insert.
    EXPECT_EQ(shown().mid(0, 3), QStringList({"CM", "ÇAY", "ÇUVAL"}));
    EXPECT_EQ(w.page(DefinitionPage::Birim).grid->currentIndex().data().toString(), "ÇAY");

    // "Sil" deletes the row the grid shows selected.
    QTableView *grid = w.page(DefinitionPage::Birim).grid;
    // The row index is taken from the sorted view, so deleting ŞİŞE proves the command maps the
    // shown row to its database row.
    grid->selectRow(int(shown().indexOf("ŞİŞE")));
    messages.answer(msg::Yes);
    w.deleteName(DefinitionPage::Birim);
    EXPECT_FALSE(shown().contains("ŞİŞE"));
    // Nine units plus ÇAY made ten; one deleted leaves nine.
    EXPECT_EQ(shown().size(), 9);
}

TEST_P(DefinitionWindows, DeletingANameAsksAndLeavesTheCardsThatUseIt)
{
    // Card 1 uses the group "Meyve", so the delete below is of a name that is in use.
    insertCard(1, "A1", "Elma");
    exec("UPDATE anastokgirisi_001 SET GRUBU = 'Meyve' WHERE OTOSN = 1");
    exec("INSERT INTO gruplar_001 (GRUP_ADI) VALUES ('Meyve')");
    exec("INSERT INTO gruplar_001 (GRUP_ADI) VALUES ('Sebze')");
    const DefinitionList &groups = DefinitionListOf(DefinitionPage::Grup);
    Tbirimler_formu w;
    w.showPage("GRUP");
    w.show();
    QTableView *grid = w.page(DefinitionPage::Grup).grid;
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // Row 0 is "Meyve", which sorts before "Sebze".
    grid->selectRow(0);

    messages.answer(msg::No);
    w.deleteName(DefinitionPage::Grup);
    EXPECT_EQ(names(groups), QStringList({"Meyve", "Sebze"}));
    EXPECT_EQ(messages.last().text, groups.deleteQuestion);
    // The question defaults to No, so a stray Enter keeps the name.
    EXPECT_EQ(messages.last().defaultButton, msg::No);

    messages.answer(msg::Yes);
    w.deleteName(DefinitionPage::Grup);
    EXPECT_EQ(names(groups), QStringList({"Sebze"}));
    // The card keeps its group text; deleting a name does not touch the cards that use it.
    EXPECT_EQ(scalar("SELECT GRUBU FROM anastokgirisi_001 WHERE OTOSN = 1").toString(), "Meyve");

    // An empty list asks nothing.
    messages.clear();
    // One Yes is queued: it deletes "Sebze". The second `deleteName` finds the list empty and asks
    // nothing, which leaves the count at 1.
    messages.answer(msg::Yes);
    w.deleteName(DefinitionPage::Grup);
    w.deleteName(DefinitionPage::Grup);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(names(groups).isEmpty());
}

TEST_P(DefinitionWindows, RightsOfTheDefinitionsDecideYeniAndSil)
{
    // With these rights, the test expects Yeni and Sil to be off on every page.
    setRights(RightsForm::tanimlar, true, false, false, true);
    Tbirimler_formu w;
    w.showPage("BIRIM");
    w.show();
    for (const DefinitionList &list : ::DefinitionLists()) {
        EXPECT_FALSE(w.page(list.page).yeni->isEnabled());
        EXPECT_FALSE(w.page(list.page).sil->isEnabled());
    }
    int asked = 0;
    // Any dialog that opens is counted and rejected, so nothing could be added even if F2 got
    // through.
    modal::ScopedHandler h([&](QDialog *) {
        ++asked;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(asked, 0) << "F2 runs Yeni only while it is enabled";
}

TEST_P(DefinitionWindows, AFailedCountAddsNothing)
{
    // Without the table, the count that precedes an insert fails.
    exec("DROP TABLE siniflar_001");
    Tbirimler_formu w;
    w.showPage("SINIF");
    w.show();
    // Cleared after the window opens, so only the add's own failure is counted.
    errors.clear();
    modal::ScopedHandler h(answer("Yeni"));
    w.addName(DefinitionPage::Sinif);
    ASSERT_EQ(errors.count(), 1);
    // The failure is reported as an error tagged SQLFILTER, and no warning box follows it.
    EXPECT_EQ(errors.shown()[0].tag, "SQLFILTER");
    EXPECT_EQ(messages.count(), 0);
}

TEST_P(DefinitionWindows, VatRateIsSavedWithTheChangeRightAndOnlyAsANumber)
{
    const auto rate = [&] {
        const QVariant v = scalar("SELECT COUNT(*) FROM kdvoran_001").toInt() ? scalar("SELECT KDV_ORANI FROM kdvoran_001")
                                                                            : QVariant();
        return v;
    };
    // Each run opens a new dialog modally. The script types only when `typed` is non-null, then
    // presses Tamam or Vazgeç, and the run returns the dialog's result.
    const auto run = [&](const char *typed, bool pressOk) {
        Tkdv_orani_degis w;
        modal::ScopedHandler h(playing([&](QDialog *) {
            if (typed)
                w.KDV_ORANI->setText(QString::fromUtf8(typed));
            (pressOk ? w.btnTamam : w.btnVazgec)->click();
        }));
        return modal::exec(&w);
    };
    // The table starts empty: saving creates its one row.
    EXPECT_EQ(run("18", true), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(rate().toDouble(), 18.0);
    // A comma is taken as the decimal separator: "8,5" is stored as 8.5, and the second save
    // updates the one row instead of adding a second.
    EXPECT_EQ(run("8,5", true), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(rate().toDouble(), 8.5);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kdvoran_001").toInt(), 1);
    EXPECT_EQ(run("1", false), QDialog::Rejected) << "Vazgeç";
    EXPECT_DOUBLE_EQ(rate().toDouble(), 8.5);

    // A non-number, an empty text, a value below 0 and one above 100 each get the same message,
    // and the dialog stays open.
    for (const char *bad : {"abc", "", "-1", "101"}) {
        messages.clear();
        EXPECT_EQ(run(bad, true), QDialog::Rejected) << bad;
        ASSERT_EQ(messages.count(), 1) << bad;
        EXPECT_EQ(messages.last().text, "\r\nKDV oranı 0 ile 100 arasında bir sayı olmalıdır.");
    }
    EXPECT_DOUBLE_EQ(rate().toDouble(), 8.5);

    // The window shows the saved rate; without the change right "Tamam" is off.
    setRights(RightsForm::tanimlar, true, true, true, false);
    Tkdv_orani_degis w;
    w.show();
    EXPECT_EQ(w.KDV_ORANI->text(), "8,5");
    EXPECT_FALSE(w.btnTamam->isEnabled());
    EXPECT_TRUE(w.btnVazgec->isEnabled());
}

TEST_P(DefinitionWindows, CarryOverDatesDefaultTo2003AndAreSavedOnlyWhenChanged)
{
    // Reads a column of the table's single row as a date.
    const auto stored = [&](const char *column) {
        return scalar(QString("SELECT %1 FROM devirtarih_001").arg(column)).toDate();
    };
    {
        Tdevir_tarihislemleri w;
        w.show();
        EXPECT_TRUE(w.HAREKET_DEVRI->isEmpty());
        w.btnKaydet->click();
        // With no change, Kaydet neither saves nor closes.
        EXPECT_TRUE(w.isVisible()) << "without a change Kaydet does nothing";
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM devirtarih_001").toInt(), 0);

        w.HAREKET_DEVRI->setValue(QDate(2026, 3, 31));
        w.btnKaydet->click();
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(stored("HAREKET_DEVRI"), QDate(2026, 3, 31));
    // YILLIK_DEVIR was never edited, yet it is saved as 01.01.2003, the value an empty date is
    // stored as.
    EXPECT_EQ(stored("YILLIK_DEVIR"), QDate(2003, 1, 1)) << "the hidden date, empty before";

    // Closing with a change asks; No keeps the table as it was, Yes saves.
    for (msg::Button reply : {msg::No, msg::Yes}) {
        Tdevir_tarihislemleri w;
        w.show();
        EXPECT_EQ(w.HAREKET_DEVRI->value(), QDate(2026, 3, 31));
        w.HAREKET_DEVRI->setValue({}); // emptied: saved as 01.01.2003
        messages.clear();
        messages.answer(reply);
        w.close();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, "\r\nBİLGİLER DEĞİŞMİŞ.\r\n\r\nKAYDEDİLSİN Mİ?");
        EXPECT_EQ(stored("HAREKET_DEVRI"), reply == msg::Yes ? QDate(2003, 1, 1) : QDate(2026, 3, 31));
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM devirtarih_001").toInt(), 1);

    // Without the change right nothing can be saved, and closing asks nothing.
    setRights(RightsForm::tanimlar, true, true, true, false);
    Tdevir_tarihislemleri w;
    w.show();
    EXPECT_FALSE(w.btnKaydet->isEnabled());
    w.HAREKET_DEVRI->setValue(QDate(2030, 1, 1));
    messages.clear();
    w.close();
    EXPECT_EQ(messages.count(), 0);
    // The date typed without the right is not saved; the 01.01.2003 from the Yes pass stays.
    EXPECT_EQ(stored("HAREKET_DEVRI"), QDate(2003, 1, 1));
}

TEST_P(DefinitionWindows, CompanyHeaderUnsavedEditsNeverReachTheProgram)
{
    Tfrmana main;
    // The header window is reached only through the main window's `FirmaBilgileri1` action.
    createListsWindows(main);
    const auto edit = [](QDialog *d, const char *column, const QString &text) {
        d->findChild<QLineEdit *>(column)->setText(text);
    };
    // Saved: the table and the program's header texts take it.
    {
        // Edits are saved, the name is edited again, and the window is left with Çıkış. Only what
        // Kaydet saved may reach the table and the program's header texts.
        modal::ScopedHandler h(playing([&](QDialog *d) {
            edit(d, "FIRMA_ADI", "Şişli Ölçü Ltd.");
            edit(d, "FIRMAADRESI", "Halaskargazi Cd. 1");
            edit(d, "FIRMA_TEL1", "0212 000 00 00");
            d->findChild<QPushButton *>("btnKaydet")->click();
            edit(d, "FIRMA_ADI", "Başka ad"); // not saved
            d->findChild<QPushButton *>("btnCikis")->click();
        }));
        main.FirmaBilgileri1->trigger();
    }
    EXPECT_EQ(scalar("SELECT FIRMA_ADI FROM firmablg_001").toString(), "Şişli Ölçü Ltd.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM firmablg_001").toInt(), 1);
    // The header texts are program-wide globals and are cleared at the end so that later tests
    // start without them.
    EXPECT_EQ(HeaderFirmaAdi, "Şişli Ölçü Ltd.");
    EXPECT_EQ(HeaderFirmaAdresi, "Halaskargazi Cd. 1");
    EXPECT_EQ(HeaderFirmaTel1, "0212 000 00 00");

    // VAZGEÇ brings the saved texts back; a user without the change right
    // cannot save.
    setRights(RightsForm::tanimlar, true, true, true, false);
    {
        modal::ScopedHandler h(playing([&](QDialog *d) {
            auto *w = qobject_cast<Tf_blg *>(d);
            EXPECT_EQ(w->edit("FIRMA_ADI")->text(), "Şişli Ölçü Ltd.");
            EXPECT_FALSE(w->btnKaydet->isEnabled());
            EXPECT_TRUE(w->edit("FIRMA_ADI")->isReadOnly());
            w->edit("UNVANI")->setText("x");
            w->btnVazgec->click();
            // VAZGEÇ has already restored the empty UNVANI. The direct `saveHeader` call, made
            // past the disabled button, must still leave the table's UNVANI empty.
            EXPECT_EQ(w->edit("UNVANI")->text(), "");
            w->saveHeader();
            d->close();
        }));
        main.FirmaBilgileri1->trigger();
    }
    EXPECT_EQ(scalar("SELECT UNVANI FROM firmablg_001").toString(), "");
    HeaderFirmaAdi.clear();
    HeaderFirmaAdresi.clear();
    HeaderFirmaTel1.clear();
}

// U+FFFE and U+FFFF, which SQLite reads back as U+FFFD: stored as they will
// be read, a group so named can be deleted and the header saves again.
TEST_P(DefinitionWindows, NonCharactersAreStoredAsTheyAreReadBack)
{
    // SQLite reads U+FFFF and U+FFFE back as U+FFFD, so `kept` is the text the test expects to
    // find stored.
    const QString typed = QString("x") + QChar(0xFFFF) + "y" + QChar(0xFFFE);
    const QString kept = QString("x") + QChar(0xFFFD) + "y" + QChar(0xFFFD);
    const DefinitionList &groups = DefinitionListOf(DefinitionPage::Grup);
    {
        Tbirimler_formu w;
        ASSERT_TRUE(w.showPage("GRUP"));
        w.show();
        {
            // Kept in a named local, since `answer` reads the pointer only when the dialog opens.
            const QByteArray utf8 = typed.toUtf8();
            modal::ScopedHandler h(answer(utf8.constData()));
            w.addName(DefinitionPage::Grup);
        }
        // The name is stored in its read-back form, so the delete below, which works from the
        // shown row, matches the stored row.
        EXPECT_EQ(names(groups), QStringList({kept}));
        messages.answer(msg::Yes);
        w.deleteName(DefinitionPage::Grup);
        EXPECT_TRUE(names(groups).isEmpty()) << "the group was deleted";
    }

    Tfrmana main;
    createListsWindows(main);
    const auto saveHeader = [&](const QString &name) {
        modal::ScopedHandler h(playing([&](QDialog *d) {
            d->findChild<QLineEdit *>("FIRMA_ADI")->setText(name);
            d->findChild<QPushButton *>("btnKaydet")->click();
            d->findChild<QPushButton *>("btnCikis")->click();
        }));
        main.FirmaBilgileri1->trigger();
    };
    saveHeader(typed);
    EXPECT_EQ(scalar("SELECT FIRMA_ADI FROM firmablg_001").toString(), kept);
    saveHeader("Şişli Ölçü Ltd.");
    // The row written with noncharacters must not block the next save; the table still holds one
    // row.
    EXPECT_EQ(scalar("SELECT FIRMA_ADI FROM firmablg_001").toString(), "Şişli Ölçü Ltd.") << "the second save was lost";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM firmablg_001").toInt(), 1);
    EXPECT_EQ(HeaderFirmaAdi, "Şişli Ölçü Ltd.");
    EXPECT_EQ(errors.count(), 0);
    HeaderFirmaAdi.clear();
    HeaderFirmaAdresi.clear();
    HeaderFirmaTel1.clear();
}

TEST_P(DefinitionWindows, MenuCommandsOpenTheirWindows)
{
    Tfrmana main;
    createListsWindows(main);
    for (QAction *a : {main.BRMLER1, main.SINIFLAR1, main.GRUPLAR1, main.KDVORANI1, main.FirmaBilgileri1,
                       main.DevirTarihiniDuzelt1})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // The carry-over sub-menu holds its three items; only the one with a window works.
    EXPECT_TRUE(main.DevirIslemleri1->menuAction()->isVisible());
    QStringList items;
    for (QAction *a : main.DevirIslemleri1->actions())
        items << (a->isSeparator() ? "-" : a->text() + (a->isEnabled() ? "" : " (kapalı)"));
    EXPECT_EQ(items, QStringList({"Devir İşlemleri (Stok Hareketleri İçin) (kapalı)", "Devir Bilgi Sıfırla (Stok) (kapalı)",
                                  "-", "Devir Tarihini Düzelt"}));
    for (QAction *a : main.DevirIslemleri1->actions())
        EXPECT_TRUE(a->isVisible()) << a->text().toStdString();

    QStringList shown;
    // Each dialog is recorded by object name, with the current page added for the list window, and
    // then rejected so the next action can run.
    modal::ScopedHandler h([&](QDialog *d) {
        QString name = d->objectName();
        if (auto *w = qobject_cast<Tbirimler_formu *>(d))
            name += ":" + w->SAFALAR->currentWidget()->objectName();
        shown << name;
        return int(QDialog::Rejected);
    });
    // Triggered in an order different from the menu's, so each recorded page proves that action
    // opened its own page.
    for (QAction *a : {main.SINIFLAR1, main.BRMLER1, main.GRUPLAR1, main.KDVORANI1, main.DevirTarihiniDuzelt1})
        a->trigger();
    EXPECT_EQ(shown, QStringList({"birimler_formu:SINIF", "birimler_formu:BIRIM", "birimler_formu:GRUP",
                                  "kdv_orani_degis", "devir_tarihislemleri"}));
}

// Every test above runs once for each backend in `DB_BACKENDS`.
INSTANTIATE_TEST_SUITE_P(Db, DefinitionWindows, DB_BACKENDS);
