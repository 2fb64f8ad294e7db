// The data modules over the stock database: the note rules, calculated
// fields, the recipe detail, the balance across companies and the view model.
#include "support/db_fixture.h"

#include "db/db_admin.h"
#include "db/data_tablolar.h"
#include "db/datalar.h"
#include "db/sql_literals.h"
#include "db/program_globals.h"
#include "db/sql_routines.h"

#include <QItemSelectionModel>


namespace {

// The per-company binding as the main window applies it after login.
void bind(SqlDataSet *ds, const QString &code)
{
    // Table datasets tagged 2 get the company suffix ("Notlar" becomes "Notlar_001"); query
    // datasets tagged 3 have %userid replaced in every SQL line, ignoring case; all other datasets
    // are left as they are.
    if (ds->kind() == SqlDataSet::Kind::Table && ds->tag() == 2)
        ds->TableName += u'_' + code;
    else if (ds->kind() == SqlDataSet::Kind::Query && ds->tag() == 3)
        for (QString &line : ds->SQL)
            line.replace("%userid", code, Qt::CaseInsensitive);
}

class DataModules : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Returns before building the modules when the base set-up skipped the backend or failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        datalar = std::make_unique<TDATALAR>();
        tablolar = std::make_unique<TDATA_TABLOLAR>();
        for (SqlDataSet *ds : datalar->datasets())
            bind(ds, "001");
        for (SqlDataSet *ds : tablolar->datasets())
            bind(ds, "001");
    }
    void TearDown() override
    {
        // The modules are destroyed, in reverse order of creation, before the base tear-down runs.
        tablolar.reset();
        datalar.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<TDATALAR> datalar;
    std::unique_ptr<TDATA_TABLOLAR> tablolar;
};

TEST_P(DataModules, NoteSaveRulesFillKeyDateAndReminderColumns)
{
    SqlDataSet *notes = datalar->TNOTLAR;
    notes->open();
    const int row = notes->append();
    ASSERT_GE(row, 0);
    notes->setValue(row, "ACIKLAMA", "Sayım");
    // On post, the key SN is filled with 1, TARIH with today and DURUM with 0, while the
    // out-of-range year 1900 and day -3 are stored as 0.
    notes->setValue(row, "UYEA", 1900);
    notes->setValue(row, "UDAY", -3);
    notes->post();
    ASSERT_EQ(notes->rowCount(), 1);
    EXPECT_EQ(notes->value(0, "SN").toInt(), 1);
    EXPECT_EQ(notes->value(0, "TARIH").toDate(), QDate::currentDate());
    EXPECT_EQ(notes->value(0, "DURUM").toInt(), 0);
    EXPECT_EQ(notes->value(0, "UDAY").toInt(), 0);
    EXPECT_EQ(notes->value(0, "UMON").toInt(), 0);
    EXPECT_EQ(notes->value(0, "UYEA").toInt(), 0);

    // Editing keeps a valid reminder year and the key.
    notes->setValue(0, "UYEA", 2026);
    notes->setValue(0, "UDAY", 15);
    notes->post();
    EXPECT_EQ(scalar("SELECT UYEA FROM Notlar_001 WHERE SN = 1").toInt(), 2026);
    EXPECT_EQ(scalar("SELECT UDAY FROM Notlar_001 WHERE SN = 1").toInt(), 15);
    // The record id for Notlar reads 1 after the first note took SN 1.
    EXPECT_EQ(GetRecordIDValue("Notlar"), 1);
    notes->deleteRow(0);
    EXPECT_EQ(notes->rowCount(), 0);
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(DataModules, AnAppendedRowIsCancelledOnceWhateverAViewDoesMeanwhile)
{
    for (const char *name : {"Ali", "Veli", "Zeki"})
        exec(QString("INSERT INTO Adresler_001 (ADI_SOYADI) VALUES ('%1')").arg(name));
    SqlDataSet *book = tablolar->TADRES;
    book->SortColumn = "SN";
    book->open();
    ASSERT_EQ(book->rowCount(), 3);
    // A view whose current row is the new one, and that cancels again when
    // its current row moves: as a window does that drops an empty new row.
    QItemSelectionModel selection(book->model());
    int moved = 0;
    bool armed = false;
    // While armed, every move of the current row calls cancel() again from inside the first
    // cancel(); the checks below require that the appended row is still removed only once.
    QObject::connect(&selection, &QItemSelectionModel::currentRowChanged, [&] {
        if (!armed)
            return;
        ++moved;
        book->cancel();
    });
    // Runs once with an untouched new row and once with typed text, since both must cancel the
    // same way.
    for (bool typed : {false, true}) {
        const int row = book->append();
        ASSERT_EQ(row, 3);
        if (typed)
            book->setValue(row, "ADI_SOYADI", "Yazılan");
        // The new row is made current so that removing it moves the current row and fires the
        // signal.
        selection.setCurrentIndex(book->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
        moved = 0;
        armed = true;
        book->cancel();
        armed = false;
        EXPECT_GE(moved, 1) << typed;
        EXPECT_EQ(book->rowCount(), 3) << typed;
        EXPECT_EQ(book->value(2, "ADI_SOYADI").toString(), "Zeki") << typed;
        // After the removal the current row falls back to the last remaining row, index 2.
        EXPECT_EQ(book->currentRow(), 2) << typed;
    }
    // The book still writes.
    const int row = book->append();
    book->setValue(row, "ADI_SOYADI", "Yeni");
    book->post();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Adresler_001").toInt(), 4);
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(DataModules, DueNotesShowTheReminderDayAsText)
{
    exec("INSERT INTO Notlar_001 (SN, TARIH, ACIKLAMA, DURUM, UDAY, UMON, UYEA) VALUES (1, '2026-01-01', 'a', 0, 15, 0, 0)");
    // This note has DURUM 1, so the WHERE clause keeps it out and only the first row is listed.
    exec("INSERT INTO Notlar_001 (SN, TARIH, ACIKLAMA, DURUM, UDAY, UMON, UYEA) VALUES (2, '2026-01-01', 'b', 1, 3, 4, 2026)");
    SqlDataSet *due = datalar->TLISTNTLR;
    // The stored SQL lines are joined with "\r\n", and the table name has already been bound to
    // company 001.
    EXPECT_EQ(due->sqlText(), "select * from Notlar_001\r\nWhere DURUM = 0");
    due->open();
    ASSERT_EQ(due->rowCount(), 1);
    // UDMY joins UDAY, UMON and UYEA with '-', so 15, 0 and 0 give "15-0-0".
    EXPECT_EQ(due->value(0, "UDMY").toString(), "15-0-0");
    // The calculated column comes after the table's columns in the view.
    const int last = due->model()->columnCount() - 1;
    EXPECT_EQ(due->model()->headerData(last, Qt::Horizontal).toString(), "UDMY");
    EXPECT_EQ(due->model()->index(0, last).data().toString(), "15-0-0");
    // Dates show as dd.mm.yyyy.
    const int tarih = due->columns().indexOf("TARIH");
    EXPECT_EQ(due->model()->index(0, tarih).data().toString(), "01.01.2026");
}

TEST_P(DataModules, MovementDirectionMarkAndTitlesInTheMovementQuery)
{
    // The mark is "G" when the first amount is positive, "Ç" when only the second is, and "?" when
    // neither is; (1, 1) gives "G", so the first amount wins.
    EXPECT_EQ(MovementDirectionMark(5, 0), "G");
    EXPECT_EQ(MovementDirectionMark(0, 2), "Ç");
    EXPECT_EQ(MovementDirectionMark(0, 0), "?");
    EXPECT_EQ(MovementDirectionMark(1, 1), "G");
    insertMovement(1, "A", QDate(2026, 1, 2), 5, 0, 1.23456, 6.1728);
    insertMovement(2, "A", QDate(2026, 1, 3), 0, 2, 1, 2);
    SqlDataSet *q = tablolar->HAREKET_SORGU;
    // Every line's %userid is replaced with 001 here before the query opens.
    for (QString &line : q->SQL)
        line.replace("%userid", "001");
    q->open();
    ASSERT_EQ(q->rowCount(), 2);
    EXPECT_EQ(q->value(0, "STOKGG").toString(), "G");
    EXPECT_EQ(q->value(1, "STOKGG").toString(), "Ç");
    const QAbstractItemModel *m = q->model();
    const int fiyat = q->columns().indexOf("FIYAT");
    EXPECT_EQ(m->headerData(fiyat, Qt::Horizontal).toString(), "Birim Fiyat");
    // 1.23456 is shown rounded to three decimals with a comma: "1,235".
    EXPECT_EQ(m->index(0, fiyat).data().toString(), "1,235");
    EXPECT_EQ(m->headerData(m->columnCount() - 1, Qt::Horizontal).toString(), "G/Ç");
}

TEST_P(DataModules, RecipeComponentsFollowTheRecipeList)
{
    exec("INSERT INTO Receteler_001 (RECETE) VALUES ('Kek')");
    exec("INSERT INTO Receteler_001 (RECETE) VALUES ('Ayran')");
    insertCard(1, "UN", "Un");
    insertCard(2, "SUT", "Süt");
    const int kek = scalar("SELECT REC_ID FROM Receteler_001 WHERE RECETE = 'Kek'").toInt();
    const int ayran = scalar("SELECT REC_ID FROM Receteler_001 WHERE RECETE = 'Ayran'").toInt();
    // Adds one recete2stok row of recipe id, card id and quantity, the quantity passed as a
    // fixed-point currency value.
    const auto component = [](int recipe, int card, double quantity) {
        return InsertSQL({IntValue(recipe), IntValue(card), CurrValue(toFixed(quantity))}, "recete2stok",
                         " (recete_id,stok_id,miktar) ");
    };
    ASSERT_TRUE(component(kek, 1, 0.5));
    ASSERT_TRUE(component(kek, 2, 0.25));
    ASSERT_TRUE(component(ayran, 2, 1));

    // The list opens on its first row, Ayran, whose detail has one component; moving to row 1,
    // Kek, reloads the detail with its two components.
    tablolar->receteListesi->open(); // ordered by name: Ayran, Kek
    ASSERT_TRUE(tablolar->stok2recete->isOpen());
    EXPECT_EQ(tablolar->stok2recete->rowCount(), 1);
    tablolar->receteListesi->setCurrentRow(1);
    EXPECT_EQ(tablolar->stok2recete->rowCount(), 2);
    EXPECT_EQ(tablolar->stok2recete->value(0, "STOK_KODU").toString().isEmpty(), false);
}

TEST_P(DataModules, AnEmptyRecipeListLeavesTheComponentsClosed)
{
    tablolar->receteListesi->open();
    // With no recipe in the list there is no current row, and the detail is never opened.
    EXPECT_FALSE(tablolar->stok2recete->isOpen());
}

TEST_P(DataModules, BalanceInEveryCompany)
{
    // The fixture's companies 001 "Bir" and 002 "İki" get a third company, 003 "Üç".
    ASSERT_TRUE(dbadmin::AddCompany(db(), "003", "Üç").ok);
    // The card code "A'1" is stored as "A 1", because StrToSQL turns the apostrophe into a blank;
    // the movements therefore use "A 1". Bir's 12 is the card's 12 plus 5 in and minus 5 out, and
    // 003 has only its 2.5 in, shown as "2,5".
    insertCard(1, "A'1", "Elma", 0, 0, 12);
    insertMovement(1, "A 1", QDate(2026, 1, 2), 5, 0, 0, 0);
    insertMovement(2, "A 1", QDate(2026, 1, 3), 0, 5, 0, 0);
    insertMovement(1, "A 1", QDate(2026, 1, 3), 2.5, 0, 0, 0, "003");
    tablolar->msggenel_bakiye_durumu("A 1", "Elma");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, "Bakiye Durumu");
    EXPECT_EQ(messages.last().icon, msg::Icon::Information);
    EXPECT_EQ(messages.last().text, "== ŞİRKETLER İÇİN BAKİYE DURUMU =========\r\n"
                                    "================================\r\n"
                                    "Stok Cinsi : Elma\r\n"
                                    "================================\r\n"
                                    "Bir\t: 12\r\n"
                                    "İki\t: 0\r\n"
                                    "Üç\t: 2,5\r\n\r\n");
}

TEST_P(DataModules, BalanceOfMovementsThatCancelOutIsZero)
{
    insertCard(1, "B", "Armut");
    insertMovement(1, "B", QDate(2026, 1, 2), 0.3, 0, 0, 0);
    insertMovement(2, "B", QDate(2026, 1, 3), 0, 0.1, 0, 0);
    // In binary floating point 0.3 - 0.1 - 0.2 is not exactly zero, yet the balance must print as
    // a plain 0.
    insertMovement(3, "B", QDate(2026, 1, 4), 0, 0.2, 0, 0);
    tablolar->msggenel_bakiye_durumu("B", "Armut");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains("Bir\t: 0\r\n")) << messages.last().text.toStdString();
}

// A company whose tables fail gets an error line; the others are listed.
TEST_P(DataModules, BalanceWithoutCompaniesAndWithACompanyWithoutTables)
{
    insertCard(1, "A", "Elma", 0, 0, 3);
    exec("INSERT INTO kblg (KOD, AD) VALUES ('009', 'Tablosuz')");
    // '009' has no tables, so its line carries the read error; '0;1' is refused as a company code
    // before any query runs.
    exec("INSERT INTO kblg (KOD, AD) VALUES ('0;1', 'Bozuk')");
    tablolar->msggenel_bakiye_durumu("A", "Elma");
    ASSERT_EQ(messages.count(), 1);
    const QStringList lines = messages.last().text.split("\r\n");
    // Four header lines, four company lines and two empty strings left by splitting the closing
    // "\r\n\r\n" make 10.
    ASSERT_EQ(lines.size(), 10) << messages.last().text.toStdString();
    EXPECT_EQ(lines[4], "Bir\t: 3");
    EXPECT_EQ(lines[5], "İki\t: 0");
    EXPECT_TRUE(lines[6].startsWith("Tablosuz\t: bakiye okunamadı (")) << lines[6].toStdString();
    EXPECT_EQ(lines[7], "Bozuk\t: bakiye okunamadı (Geçersiz şirket kodu)");
    messages.clear();
    exec("DELETE FROM kblg");
    tablolar->msggenel_bakiye_durumu("A", "Elma");
    ASSERT_EQ(messages.count(), 1);
    // With no company at all, only a notice is shown, under the title "Dikkat".
    EXPECT_EQ(messages.last().text, "\r\nTanımlı şirket yok !");
    EXPECT_EQ(messages.last().title, "Dikkat");
}

// Only the companies the user may enter; every company without a users2kblg row.
TEST_P(DataModules, BalanceListsTheCompaniesTheUserMayEnter)
{
    ASSERT_TRUE(dbadmin::AddCompany(db(), "003", "Üç").ok);
    std::int32_t id = 0;
    ASSERT_TRUE(dbadmin::AddUser(db(), "ayşe", "gizli", &id).ok);
    ProgramGlobals::CurrentUserID = id;
    // A user without users2kblg rows sees all three companies: four header lines plus three
    // company lines make 7.
    EXPECT_EQ(tablolar->bakiyeDurumuLines("A", "Elma").size(), 7);
    ASSERT_TRUE(dbadmin::LimitToCompany(db(), "ayşe", "003").ok);
    ASSERT_TRUE(dbadmin::AllowCompany(db(), "ayşe", "001").ok);
    const QStringList lines = tablolar->bakiyeDurumuLines("A", "Elma");
    // After limiting to 003 and allowing 001, only those two companies are listed, in code order.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[4], "Bir\t: 0");
    EXPECT_EQ(lines[5], "Üç\t: 0");
}

TEST_P(DataModules, FixedListsShowTheirDirectionAsACheckBox)
{
    SqlDataSet *list = datalar->evrakno_gc;
    list->open();
    const int row = list->append();
    list->setValue(row, "valx", "İRS-1");
    list->post();
    const int giris = list->columns().indexOf("giris");
    QAbstractItemModel *m = list->model();
    // giris shows as an unchecked check box. It is not editable as a number and refuses an
    // EditRole value, but it takes a CheckStateRole change, which is stored as 1.
    EXPECT_EQ(m->index(0, giris).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(m->flags(m->index(0, giris)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m->flags(m->index(0, giris)) & Qt::ItemIsEditable) << "no number editor opens";
    EXPECT_FALSE(m->setData(m->index(0, giris), 5, Qt::EditRole)) << "a typed number is not taken";
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable) << "the text column stays editable";
    ASSERT_TRUE(m->setData(m->index(0, giris), Qt::Checked, Qt::CheckStateRole));
    list->post();
    EXPECT_EQ(scalar("SELECT giris FROM evrakno_gc WHERE valx = 'İRS-1'").toInt(), 1);
    // The post also fills rid with a positive value.
    EXPECT_GT(scalar("SELECT rid FROM evrakno_gc WHERE valx = 'İRS-1'").toInt(), 0);
}

// A query's rows: every row read at once and the statement released, or
// the first rows and the rest as a view asks for them, in order.
TEST_P(DataModules, QueryRowsAreReadWholeOrAsTheViewScrolls)
{
    exec("CREATE TABLE sira (n INTEGER, ad VARCHAR(20))");
    QStringList tuples;
    for (int n = 0; n < 600; ++n)
        tuples << QStringLiteral("(%1, 'ş%1')").arg(n);
    exec("INSERT INTO sira (n, ad) VALUES " + tuples.join(u','));

    // Tag 0, so bind() would leave this dataset alone. With fetch-all off, opening reads only the
    // first 256 rows.
    SqlDataSet ds(SqlDataSet::Kind::Query, "SIRA", 0);
    ds.SQL = {"SELECT n, ad FROM sira", "ORDER BY n"};
    ds.setFetchAll(false);
    ds.open();
    QAbstractItemModel *m = ds.model();
    EXPECT_EQ(ds.rowCount(), 256);
    ASSERT_TRUE(m->canFetchMore({}));
    int announced = 0;
    QObject::connect(m, &QAbstractItemModel::rowsInserted, m,
                     [&](const QModelIndex &, int first, int last) { announced += last - first + 1; });
    // Each fetchMore adds a further batch; the rowsInserted counts add up to 600 - 256 = 344, so
    // every batch is announced to views.
    while (m->canFetchMore({}))
        m->fetchMore({});
    EXPECT_EQ(ds.rowCount(), 600);
    EXPECT_EQ(announced, 600 - 256);
    // Rows on both sides of each 256-row batch edge must keep their order and their values.
    for (int row : {0, 255, 256, 511, 599}) {
        EXPECT_EQ(ds.value(row, "N").toInt(), row);
        EXPECT_EQ(m->index(row, 1).data().toString(), QStringLiteral("ş%1").arg(row));
    }
    ds.close();

    // Reopened with fetch-all on, all 600 rows are read at once and nothing is left to fetch.
    ds.setFetchAll(true);
    ds.open();
    EXPECT_EQ(ds.rowCount(), 600);
    EXPECT_FALSE(m->canFetchMore({}));
    EXPECT_EQ(ds.value(599, 1).toString(), "ş599");
    EXPECT_EQ(ds.record(42).value("ad").toString(), "ş42");
    EXPECT_EQ(ds.columns().count(), 2);
    // A row past the end gives a null value and does not fail.
    EXPECT_TRUE(ds.value(600, 0).isNull()) << "past the last row";
    // Nothing of the read is left running: the table can go while the rows stay.
    exec("DROP TABLE sira");
    EXPECT_EQ(ds.value(7, "ad").toString(), "ş7");
}

TEST_P(DataModules, EveryStoredTextRunsOnceBound)
{
    // Texts their users complete or rewrite before opening.
    const QStringList skip{"HarketEx", "tsirketlerbakiye2", "SPRef", "USPRef", "SQL_MIKTAR", "HAREKET_SORGU", "SQLGK"};
    // Every dataset gets the same parameter values whether or not its text uses them; only tables,
    // and queries that have text, are opened.
    for (TDATALAR *m : {datalar.get()})
        for (SqlDataSet *ds : m->datasets())
            if (!skip.contains(ds->objectName()) && (ds->kind() == SqlDataSet::Kind::Table || !ds->SQL.isEmpty())) {
                SCOPED_TRACE(ds->objectName().toStdString());
                ds->setParam("BARX", "1");
                ds->setParam("GTx", 1);
                EXPECT_NO_THROW(ds->open());
                ds->close();
            }
    for (SqlDataSet *ds : tablolar->datasets())
        if (!skip.contains(ds->objectName()) && (ds->kind() == SqlDataSet::Kind::Table || !ds->SQL.isEmpty())) {
            SCOPED_TRACE(ds->objectName().toStdString());
            ds->setParam("SKN", "A");
            ds->setParam("ID", 1);
            EXPECT_NO_THROW(ds->open());
            ds->close();
        }
    // The third line of SQL_MIKTAR and the fourth line of HarketEx are given a WHERE clause by
    // hand before opening, as their users rewrite them.
    datalar->SQL_MIKTAR->SQL[2] = "WHERE STOK_KODU = 'A'";
    EXPECT_NO_THROW(datalar->SQL_MIKTAR->open());
    tablolar->HarketEx->SQL[3] = "WHERE stokhareketi_001.GIREN > 0";
    EXPECT_NO_THROW(tablolar->HarketEx->open());
}

INSTANTIATE_TEST_SUITE_P(Db, DataModules, DB_BACKENDS);

} // namespace
