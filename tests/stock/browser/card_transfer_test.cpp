/*
 * Tests copying a stock card into another company's tables: the helpers that join and split name
 * lists, TransferCard's three outcomes (copied, exists, refused), the target list and company
 * dialog limited by the user's permissions, and the multi-select dialog that joins checked names
 * under a length cap. The fixture adds company 003 and a user, then makes that user current, so
 * permission rows written in a test apply to TransferTargets and TransferCard. Every card the
 * fixture writes carries the same unit, class and group names, so tests can check which rows the
 * target company's name tables gain.
 */
#include "browser_fixture.h"

#include "stock/browser/card_transfer.h"
#include "stock/browser/frm_coklu_secim.h"
#include "stock/browser/frm_sirket_secimi.h"

#include "db/db_admin.h"
#include "db/program_globals.h"
#include "db/stock_lookups.h"
#include "platform/modal.h"

#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

// Joining puts " ; " between names and gives an empty string for none. Splitting cuts on ';',
// trims each piece and drops empty pieces, so " A ; B;;  ; C " yields exactly three names.
TEST(ChosenNames, JoinedAsTheCardStoresThem)
{
    EXPECT_EQ(JoinChosenNames({}), "");
    EXPECT_EQ(JoinChosenNames({"A"}), "A");
    EXPECT_EQ(JoinChosenNames({"A", "B C"}), "A ; B C");
    EXPECT_EQ(DefinitionNames(" A ; B;;  ; C "), QStringList({"A", "B", "C"}));
    EXPECT_EQ(DefinitionNames("ADET"), QStringList({"ADET"}));
}

namespace {

class Transfer : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Company 003 is the second target that the permission test lists and copies into.
        ASSERT_TRUE(dbadmin::AddCompany(db(), "003", "Üç").ok);
        ASSERT_TRUE(dbadmin::AddUser(db(), "deneme", "gizli", &user).ok);
        // The new user is made current so that LimitToCompany and AllowCompany rows for "deneme"
        // govern what the tests may list and write.
        ProgramGlobals::CurrentUserID = user;
    }

    // Inserts the card into the active company's table and returns it, so a test can compare the
    // copy field by field. SINIFI "A ; B" names two classes.
    TStokValueAllOf card(int id, const QString &code)
    {
        TStokValueAllOf c;
        c.OTOSN = id;
        c.STOK_KODU = code;
        c.CINSI = "Kalem " + code;
        c.BIRIMI = "ADET";
        c.SINIFI = "A ; B";
        c.GRUBU = "G1";
        c.FIYAT1 = toFixed(12.5);
        c.FIYAT4 = toFixed(3.25);
        c.KDV = toFixed(18);
        c.YILB_MIK = toFixed(4);
        c.RAFNO = "R1";
        insertCard(c);
        return c;
    }

    // Reads one column of the table named table_company. Sorting makes the comparison independent
    // of row order and collation.
    QStringList names(const QString &table, const QString &column, const QString &company)
    {
        QSqlQuery q(db().db());
        EXPECT_TRUE(q.exec("SELECT " + column + " FROM " + table + "_" + company));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        out.sort(); // by code point, whatever the server's collation
        return out;
    }

    std::int32_t user = 0;
    // The target used by most tests; its code selects the _002 tables.
    const TransferCompany two{"002", "İki"};
};

} // namespace

TEST_P(Transfer, CopiesTheCardAndTheNamesTheTargetLacks)
{
    const TStokValueAllOf source = card(7, "S1");
    // Class B already exists in the target, so only A should be added; after the copy the list is
    // exactly A and B, with no second B.
    exec("INSERT INTO siniflar_002 (SINIF) VALUES ('B')");
    EXPECT_EQ(TransferCard(source, two, {2026, 5, 6}), TransferStep::Copied);
    EXPECT_EQ(names("siniflar", "SINIF", "002"), QStringList({"A", "B"}));
    EXPECT_EQ(names("gruplar", "GRUP_ADI", "002"), QStringList({"G1"}));
    EXPECT_EQ(names("birimtanimlari", "BIRIMADI", "002"), QStringList({"ADET"}));

    // The copy has the target's own id and today's date; nothing else changes.
    const int id = scalar("SELECT OTOSN FROM anastokgirisi_002 WHERE STOK_KODU = 'S1'").toInt();
    EXPECT_GE(id, 1);
    // The read follows ActiveCompanyCode, so it is switched to 002 to fetch the copy and then set
    // back to 001 for the rest of the test.
    ProgramGlobals::ActiveCompanyCode = "002";
    TStokValueAllOf copy;
    ASSERT_TRUE(GetStokFieldsAllOf("OTOSN", {}, id, copy));
    ProgramGlobals::ActiveCompanyCode = "001";
    TStokValueAllOf expected = source;
    expected.OTOSN = id;
    EXPECT_EQ(copy, expected);
    // The date given to TransferCard becomes the copy's KAYIT_TARIHI.
    EXPECT_EQ(scalar("SELECT KAYIT_TARIHI FROM anastokgirisi_002").toDate(), QDate(2026, 5, 6));

    // Again: the card is there, nothing is added.
    EXPECT_EQ(TransferCard(source, two, {2026, 5, 6}), TransferStep::Exists);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_002").toInt(), 1);
    EXPECT_EQ(names("siniflar", "SINIF", "002").size(), 2);
    EXPECT_EQ(errors.count(), 0);
}

// A name with an apostrophe or longer than its list column is checked in
// the form it is written, so a second card adds it no second time.
TEST_P(Transfer, NamesAreWrittenOnce)
{
    // Both cards carry the same long and apostrophe names. The class is stored cut to 10
    // characters ("ÇOKUZUNSIN") and the group to 15 ("ÇOK UZUN GRUP A"). The second transfer must
    // still find them, so each appears only once.
    TStokValueAllOf a = card(1, "S1"), b = card(2, "S2");
    for (TStokValueAllOf *c : {&a, &b}) {
        c->SINIFI = "O'NE ; ÇOKUZUNSINIFADI";
        c->GRUBU = "ÇOK UZUN GRUP ADI OLUR";
        c->CINSI = "D'Alba";
        EXPECT_EQ(TransferCard(*c, two, QDate::currentDate()), TransferStep::Copied);
    }
    EXPECT_EQ(names("siniflar", "SINIF", "002"), QStringList({"O'NE", "ÇOKUZUNSIN"}));
    EXPECT_EQ(names("gruplar", "GRUP_ADI", "002"), QStringList({"ÇOK UZUN GRUP A"}));
    EXPECT_EQ(scalar("SELECT CINSI FROM anastokgirisi_002 WHERE STOK_KODU = 'S2'").toString(), "D'Alba");
    EXPECT_EQ(errors.count(), 0);
}

// Only companies the user may enter are offered and written.
TEST_P(Transfer, CompaniesTheUserMayNotEnterAreRefused)
{
    const TStokValueAllOf source = card(1, "S1");
    // Without rows the user may enter every company.
    QStringList offered;
    // With no permission rows the targets are 002 and 003, each shown as name#code.
    for (const TransferCompany &c : TransferTargets())
        offered << c.item();
    EXPECT_EQ(offered, QStringList({"İki#002", "Üç#003"}));

    // Limiting the user to 001 and then allowing 003 leaves 003 as the only target. A transfer to
    // 002 is refused and writes nothing, while one to 003 goes through.
    ASSERT_TRUE(dbadmin::LimitToCompany(db(), "deneme", "001").ok);
    ASSERT_TRUE(dbadmin::AllowCompany(db(), "deneme", "003").ok);
    offered.clear();
    for (const TransferCompany &c : TransferTargets())
        offered << c.KOD;
    EXPECT_EQ(offered, QStringList({"003"}));
    EXPECT_EQ(TransferCard(source, two, QDate::currentDate()), TransferStep::Refused);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM anastokgirisi_002").toInt(), 0);
    EXPECT_EQ(TransferCard(source, {"003", "Üç"}, QDate::currentDate()), TransferStep::Copied);

    // The dialog lists the same, each item carrying its code.
    Tsirket_secimi dialog;
    // The handler drives the dialog when modal::exec runs it: it checks the single listed company,
    // presses Button1 and hands back the dialog's result.
    modal::ScopedHandler h([](QDialog *d) {
        auto *list = d->findChild<QListWidget *>("Lst1x");
        EXPECT_EQ(list->count(), 1);
        list->item(0)->setCheckState(Qt::Checked);
        d->findChild<QPushButton *>("Button1")->click();
        return d->result();
    });
    EXPECT_EQ(modal::exec(&dialog), QDialog::Accepted);
    ASSERT_EQ(dialog.checkedCompanies().size(), 1);
    EXPECT_EQ(dialog.checkedCompanies()[0].KOD, "003");
    EXPECT_EQ(dialog.Lst1x->item(0)->text(), "Üç#003");
}

// Three names of 1, 55 and 56 characters joined with two 3-character separators make 118, within
// the 120 limit. Adding "ZZ" gives 118 + 3 + 2 = 123, which is over.
TEST_P(Transfer, MultiSelectJoinsAndLimitsTheNames)
{
    Tcoklu_secim d;
    const QString longName = QString("X").repeated(55);
    for (const QString &n : {QString("A"), longName, longName + "Y"}) {
        auto *item = new QListWidgetItem(n, d.secim2);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    modal::ScopedHandler h([&](QDialog *) {
        // "Tümünü seç" inverts: twice gives back the marks.
        d.SpeedButton3->click();
        d.SpeedButton3->click();
        EXPECT_EQ(d.secim2->item(0)->checkState(), Qt::Unchecked);
        d.SpeedButton3->click();
        d.MBtn1->click(); // 1 + 3 + 55 + 3 + 56 = 118: accepted
        return d.result();
    });
    EXPECT_EQ(modal::exec(&d), QDialog::Accepted);
    EXPECT_TRUE(d.fdrm);
    EXPECT_EQ(d.secilenler, "A ; " + longName + " ; " + longName + "Y");

    d.secim2->addItem("ZZ");
    d.secim2->item(3)->setFlags(d.secim2->item(3)->flags() | Qt::ItemIsUserCheckable);
    d.secim2->item(3)->setCheckState(Qt::Checked);
    modal::ScopedHandler h2([&](QDialog *) {
        d.MBtn1->click(); // 123 characters: refused, the dialog stays
        EXPECT_FALSE(d.fdrm);
        d.MBtn2->click();
        return d.result();
    });
    EXPECT_EQ(modal::exec(&d), QDialog::Rejected);
    // When the cap is exceeded, this message is the one shown and the selection is not accepted.
    EXPECT_EQ(messages.last().text, "\r\nSeçilen türler fazla. maksimum 120 karakterlik tür seçebilirsiniz.");
}

// Each test runs once for each database backend in DB_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Db, Transfer, DB_BACKENDS);
