/*
 * Tests exporting a data set to each format, for every backend in DB_BACKENDS. The fixture stores
 * three stock cards with awkward texts and opens a query over them that has titles, a hidden
 * column and a price mask. Each test writes one format into the fixture's folder and reads it
 * back, through a small CSV parser, Qt's document or XML readers, the database itself, the
 * spreadsheet reader or the PDF text tools. Later tests build the program's data modules to print
 * the full stock list, check that failed writes leave nothing behind, and drive the export dialog
 * through the modal handler with scripted message answers.
 */
#include "support/db_fixture.h"
#include "support/pdf_tools.h"

#include "shell/widgets/dataset_export.h"
#include "shell/widgets/export_dialog.h"

#include "db/data_tablolar.h"
#include "db/datalar.h"
#include "db/datamod_tmp.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/table_binding.h"
#include "platform/filedialogs.h"
#include "platform/modal.h"
#include "platform/spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextDocument>
#include <QTextTable>
#include <QXmlStreamReader>

using namespace dataexport;

namespace {

// The awkward texts every format must carry unchanged.
const QString kQuoted = "A;B \"tırnak\"";
// Real markup, so HTML must escape it rather than pass it through as tags.
const QString kMarkup = "<b>&amp; Ölçü</b>";
// The apostrophes must be doubled in SQL literals; the newline must survive inside a single CSV
// field.
const QString kApostrophe = "O'Neil's\nikinci satır";

// Each test gets three cards (OTOSN 1 to 3) and an open data set `ds` over them, with five visible
// columns.
class Export : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Stops before inserting when the base fixture skipped this backend or already failed,
        // since there is no usable database then.
        if (IsSkipped() || HasFatalFailure())
            return;
        TStokValueAllOf a;
        a.OTOSN = 1;
        a.STOK_KODU = "K1";
        a.CINSI = kQuoted;
        a.FIYAT1 = toFixed(12.5);
        a.KRITIK = toFixed(-3);
        // b and c copy a, so they inherit its KRITIK of -3; that is why K2 exports "-3" in every
        // format.
        TStokValueAllOf b = a;
        b.OTOSN = 2;
        b.STOK_KODU = "K2";
        b.CINSI = kMarkup;
        b.FIYAT1 = toFixed(1234567.125);
        TStokValueAllOf c = a;
        c.OTOSN = 3;
        c.STOK_KODU = "K3";
        c.CINSI = kApostrophe;
        // A zero price, expected as "0" in CSV and as the number 0 in SQL.
        c.FIYAT1 = 0;
        for (const auto &card : {a, b, c})
            insertCard(card);
        // The literal routines blank apostrophes; a bound value keeps them.
        QSqlQuery q(db().db());
        // Nulls KRITIK for card 3 in the same statement. Every format must then show an empty cell
        // for it: "" in CSV, XML and XLSX, and NULL in SQL.
        ASSERT_TRUE(q.prepare("UPDATE anastokgirisi_001 SET CINSI = ?, KRITIK = NULL WHERE OTOSN = 3"));
        q.addBindValue(kApostrophe);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();

        ds = std::make_unique<SqlDataSet>(SqlDataSet::Kind::Query, "LISTE", 3);
        ds->SQL = {"SELECT OTOSN, STOK_KODU, CINSI, FIYAT1, KRITIK, KAYIT_TARIHI FROM anastokgirisi_001",
                   "ORDER BY OTOSN"};
        ds->setFieldTitle("STOK_KODU", "Stok No");
        ds->setFieldTitle("CINSI", "Cinsi");
        ds->setFieldTitle("FIYAT1", "Fiyat 1");
        // Hiding OTOSN leaves five exported columns, and the title-less KRITIK and KAYIT_TARIHI
        // fall back to their field names.
        ds->setFieldVisible("OTOSN", false);
        // The mask shapes only displayed text. For example, 1234567.125 displays as "1.234.567,13"
        // in HTML and PDF, while CSV and XLSX carry "1234567,125" and XML "1234567.125".
        ds->setDisplayFormat("FIYAT1", "#,###0.##");
        ds->open();
    }
    void TearDown() override
    {
        // Drops the data set first, while the database it reads from is still open.
        ds.reset();
        DbTest::TearDown();
    }

    // folder() is joined without a separator, so it must already end with one.
    QString path(const QString &name) const { return folder() + name; }

    QString writeFile(Format f, const QString &name)
    {
        const Source s(*ds);
        QString error;
        const QString p = path(name);
        // The pair is the title and the table name. The PDF prints "Stok Listesi" and the SQL
        // script creates "liste_disari".
        EXPECT_TRUE(write(f, s, p, {"Stok Listesi", "liste_disari"}, &error)) << error.toStdString();
        return p;
    }

    std::unique_ptr<SqlDataSet> ds;
};

// A delimited-text reader: ";" between fields, quoted fields with doubled quotes.
QList<QStringList> readCsv(const QString &text)
{
    // Quoted mode lasts from an opening quote to a lone closing one. For example, "A;B ""tırnak"""
    // reads as A;B "tırnak", and a ';' or newline inside quotes stays in the field.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = any = true;
        } else if (ch == u';') {
            row << field;
            field.clear();
        } else if (ch == u'\r') {
        } else if (ch == u'\n') {
            // A row is only stored at a newline, so the file's last row must end with one to be
            // counted.
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += ch;
        }
    }
    return rows;
}

// Splits a script at the ";" that end statements (not those inside texts).
QStringList statements(const QString &script)
{
    // Each apostrophe toggles inText, so a doubled '' toggles twice and leaves the state
    // unchanged. For example, 'O''Neil''s' ends outside text.
    QStringList out;
    QString current;
    bool inText = false;
    for (const QChar ch : script) {
        if (ch == u'\'')
            inText = !inText;
        if (ch == u';' && !inText) {
            out << current.trimmed();
            current.clear();
        } else {
            current += ch;
        }
    }
    // Any text after the final ';' is discarded.
    return out;
}

QString readAll(const QString &p)
{
    QFile f(p);
    // EXPECT rather than ASSERT, so a missing file yields an empty string and the caller's checks
    // fail instead.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << p.toStdString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST_P(Export, SourceHasTheVisibleColumnsWithTheirKinds)
{
    const Source s(*ds);
    ASSERT_EQ(s.columns().size(), 5u);
    EXPECT_EQ(s.columns()[0].name, "STOK_KODU");
    EXPECT_EQ(s.columns()[0].title, "Stok No");
    EXPECT_EQ(s.columns()[2].kind, Kind::Number);
    EXPECT_EQ(s.columns()[4].kind, Kind::Date);
    // Index 4 is KAYIT_TARIHI and index 2 is FIYAT1, counted after the hidden OTOSN is left out.
    EXPECT_EQ(s.value(0, 4).toDate(), QDate(2026, 1, 2));
    // Row 2 is card 3, whose KRITIK the fixture set to NULL.
    EXPECT_FALSE(s.value(2, 3).isValid());
    EXPECT_EQ(s.display(1, 2), "1.234.567,13");
}

TEST_P(Export, CsvQuotesOnlyWhatNeedsIt)
{
    const QString p = writeFile(Format::Csv, "liste.csv");
    QFile raw(p);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")); // UTF-8 for spreadsheet programs
    const QString text = QString::fromUtf8(bytes.mid(3));
    // Four rows: the title row plus one per card.
    const QList<QStringList> rows = readCsv(text);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], QStringList({"Stok No", "Cinsi", "Fiyat 1", "KRITIK", "KAYIT_TARIHI"}));
    EXPECT_EQ(rows[1], QStringList({"K1", kQuoted, "12,5", "-3", "02.01.2026"}));
    EXPECT_EQ(rows[2], QStringList({"K2", kMarkup, "1234567,125", "-3", "02.01.2026"}));
    EXPECT_EQ(rows[3], QStringList({"K3", kApostrophe, "0", "", "02.01.2026"}));
    // Plain fields stay unquoted.
    EXPECT_TRUE(text.contains("\r\nK1;\"A;B \"\"tırnak\"\"\";12,5;-3;02.01.2026\r\n"));
}

TEST_P(Export, HtmlEscapesItsTexts)
{
    // The raw file must not contain the markup as written. Parsing it back must then give the
    // original text, which proves the escaping round-trips.
    const QString html = readAll(writeFile(Format::Html, "liste.html"));
    EXPECT_FALSE(html.contains("<b>&amp;"));
    QTextDocument doc;
    doc.setHtml(html);
    QTextTable *table = nullptr;
    for (QTextFrame *f : doc.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable *>(f)))
            break;
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 4);
    ASSERT_EQ(table->columns(), 5);
    // Selecting from the cell's first to its last cursor position gives the cell's whole plain
    // text.
    const auto cell = [&](int r, int c) {
        const QTextTableCell cl = table->cellAt(r, c);
        QTextCursor cur = cl.firstCursorPosition();
        cur.setPosition(cl.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cur.selectedText();
    };
    EXPECT_EQ(cell(0, 1), "Cinsi");
    EXPECT_EQ(cell(1, 1), kQuoted);
    EXPECT_EQ(cell(2, 1), kMarkup);
    EXPECT_EQ(cell(2, 2), "1.234.567,13");
    EXPECT_EQ(cell(3, 4), "02.01.2026");
}

TEST_P(Export, XmlCarriesValuesInMachineForm)
{
    const QString xml = readAll(writeFile(Format::Xml, "liste.xml"));
    QXmlStreamReader r(xml);
    QList<QMap<QString, QString>> rows;
    QStringList types;
    // FIELD elements give one type per column; each ROW's child elements map field names to
    // values.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"FIELD")
            types << r.attributes().value("type").toString();
        if (r.isStartElement() && r.name() == u"ROW") {
            QMap<QString, QString> row;
            // readElementText consumes each child through its end tag, so readNextStartElement
            // moves on to the next sibling and stops at ROW's end.
            while (r.readNextStartElement())
                row[r.name().toString()] = r.readElementText();
            rows << row;
        }
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    // Five types because OTOSN is hidden; the null KRITIK still counts as a number column.
    EXPECT_EQ(types, QStringList({"text", "text", "number", "number", "date"}));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]["CINSI"], kQuoted);
    EXPECT_EQ(rows[1]["CINSI"], kMarkup);
    // Numbers use '.' and dates use ISO form here, unlike the masked and localised text formats.
    EXPECT_EQ(rows[1]["FIYAT1"], "1234567.125");
    EXPECT_EQ(rows[2]["CINSI"], kApostrophe);
    EXPECT_EQ(rows[2]["KRITIK"], "");
    EXPECT_EQ(rows[2]["KAYIT_TARIHI"], "2026-01-02");
}

// The SQL file runs into an empty table of the same database kind.
TEST_P(Export, SqlRunsIntoAnEmptyDatabase)
{
    const QString script = readAll(writeFile(Format::Sql, "liste.sql"));
    EXPECT_TRUE(script.startsWith("CREATE TABLE liste_disari ("));
    // Single quotes are doubled inside the SQL literals.
    EXPECT_TRUE(script.contains("'O''Neil''s"));
    const QStringList list = statements(script);
    ASSERT_EQ(list.size(), 4);
    for (const QString &s : list) {
        QSqlQuery q(db().db());
        // Runs each statement into the test's own database, so every backend must accept the
        // script it produced.
        ASSERT_TRUE(q.exec(s)) << q.lastError().text().toStdString() << "\n" << s.toStdString();
    }
    QSqlQuery q(db().db());
    ASSERT_TRUE(q.exec("SELECT STOK_KODU, CINSI, FIYAT1, KRITIK, KAYIT_TARIHI FROM liste_disari ORDER BY STOK_KODU"));
    QStringList got;
    while (q.next())
        got << q.value(0).toString() + "|" + q.value(1).toString() + "|" + QString::number(q.value(2).toDouble(), 'g', 15) +
                   "|" + (q.value(3).isNull() ? "NULL" : q.value(3).toString()) + "|" +
                   q.value(4).toDate().toString(Qt::ISODate);
    EXPECT_EQ(got, QStringList({"K1|" + kQuoted + "|12.5|-3|2026-01-02", "K2|" + kMarkup + "|1234567.125|-3|2026-01-02",
                                "K3|" + kApostrophe + "|0|NULL|2026-01-02"}));
}

TEST_P(Export, XlsxReadsBackThroughOurReader)
{
    const QString p = writeFile(Format::Xlsx, "liste.xlsx");
    spreadsheet::Workbook wb;
    QString error;
    ASSERT_TRUE(spreadsheet::readWorkbook(p, wb, &error)) << error.toStdString();
    // Cells are addressed from 1, so row 1 is the titles and row 2 is card K1.
    const spreadsheet::UsedRange &r = wb.firstSheet;
    ASSERT_EQ(r.rowCount(), 4);
    ASSERT_EQ(r.columnCount(), 5);
    EXPECT_EQ(r.cell(1, 1), "Stok No");
    EXPECT_EQ(r.cell(2, 2), kQuoted);
    EXPECT_EQ(r.cell(3, 2), kMarkup);
    EXPECT_EQ(r.cell(4, 2), kApostrophe);
    EXPECT_EQ(r.cell(3, 3), "1234567,125");
    EXPECT_EQ(r.cell(4, 4), "");
    EXPECT_EQ(r.cell(2, 5), "02.01.2026");
    // The written file must be readable by other users.
    EXPECT_EQ(QFile::permissions(p) & QFileDevice::ReadOther, QFileDevice::ReadOther);
}

TEST_P(Export, PdfPrintsTheListWithItsTitle)
{
    const QString p = writeFile(Format::Pdf, "liste.pdf");
    const QStringList pages = pdf::pageTexts(p);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Stok Listesi"));
    EXPECT_TRUE(pages[0].contains("1.234.567,13"));
    // The footer gives the record count and the page number.
    EXPECT_TRUE(pages[0].contains("Kayıt Sayısı : 3"));
    EXPECT_TRUE(pages[0].contains("Sayfa No : 1"));
}

// The stock list as the browser exports it: every column of the cards, the
// prices under the shipped display mask. Columns take the width of their
// contents and titles, and unmasked numbers print in the program's form.
TEST_P(Export, PdfOfTheWholeStockListShowsEveryNumberAndTitle)
{
    // Saved so that the global mask can be put back after this test changes it.
    const QString savedFormat = ProgramGlobals::GDisplayFormat;
    ProgramGlobals::GDisplayFormat = "#,###.00";
    auto modules = std::make_unique<QObject>();
    // The modules are parented to one object, so modules.reset() deletes them all.
    new TDATALAR(modules.get());
    new TDATA_TABLOLAR(modules.get());
    new TDATAMOD_TMP(modules.get());
    PrepareDataModules();
    exec("UPDATE anastokgirisi_001 SET FIYAT2 = 150, FIYAT3 = 1500.75, FIYAT4 = 123456.5, ISKONTO = 2.5, KDV = 18, "
         "BIRIMI = 'ADET', SINIFI = 'CAM ÜRÜNLERİ', ACIKLAMA1 = 'Açıklama' WHERE OTOSN = 1");
    exec("UPDATE anastokgirisi_001 SET FIYAT1 = 0 WHERE OTOSN = 2");
    SqlDataSet *list = DATA_TABLOLAR->KAYIT_SORGULA;
    list->open();
    QString error;
    const QString p = path("stoklar.pdf");
    ASSERT_TRUE(write(Format::Pdf, Source(*list), p, {"Stok Listesi", {}}, &error)) << error.toStdString();
    list->close();
    modules.reset();
    TDATAMOD_TMP::closeScratchDatabase();
    ProgramGlobals::GDisplayFormat = savedFormat;

    const QString text = pdf::pageTexts(p).join("\n");
    // Masked prices use "#,###.00", so 150 prints as "150,00" and 123456.5 as "123.456,50".
    // ISKONTO, which has no mask, prints 2.5 in the program's form, "2,5".
    for (const char *whole : {"150,00", "1.500,75", "123.456,50", "12,50", "0,00", "2,5", "ISKONTO", "Özel Kod 2",
                              "Fiyat 4", "Açıklama - 3", "CAM ÜRÜNLERİ"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(whole))) << whole << "\n" << text.toStdString();
    // A digit followed by an ellipsis would mean a number was cut to fit its column.
    EXPECT_FALSE(text.contains(QRegularExpression("[0-9]…"))) << text.toStdString();
    EXPECT_FALSE(text.contains("2.5")) << text.toStdString();
}

// Columns that stay empty give their room to those that hold text: a
// list of long names and few filled columns prints the names whole.
TEST_P(Export, PdfGivesTheRoomOfEmptyColumnsToTheNames)
{
    auto modules = std::make_unique<QObject>();
    new TDATALAR(modules.get());
    new TDATA_TABLOLAR(modules.get());
    new TDATAMOD_TMP(modules.get());
    PrepareDataModules();
    const QStringList names = {"çay siyah 1000 gr özel harman teneke kutulu paket",
                               "Şeker küp 750 gr İRİ KRİSTAL ambalajlı koli içi 24 adet",
                               "Ölçü kabı ÇİFT ÇIKIŞLI ĞÜŞ plastik"};
    for (int i = 0; i < names.size(); ++i) {
        QSqlQuery q(db().db());
        ASSERT_TRUE(q.prepare("UPDATE anastokgirisi_001 SET CINSI = ?, BIRIMI = 'ADET', FIYAT2 = 1500.75 "
                              "WHERE OTOSN = ?"));
        q.addBindValue(names[i]);
        // Binds OTOSN 1 to 3, giving one name per card.
        q.addBindValue(i + 1);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    SqlDataSet *list = DATA_TABLOLAR->KAYIT_SORGULA;
    list->open();
    QString error;
    const QString p = path("isimler.pdf");
    ASSERT_TRUE(write(Format::Pdf, Source(*list), p, {"Stok Listesi", {}}, &error)) << error.toStdString();
    list->close();
    modules.reset();
    TDATAMOD_TMP::closeScratchDatabase();
    // Setting KEEP_PDF copies the PDF out for inspection.
    if (qEnvironmentVariableIsSet("KEEP_PDF"))
        QFile::copy(p, qEnvironmentVariable("KEEP_PDF"));

    const QString text = pdf::pageTexts(p).join("\n");
    EXPECT_FALSE(text.contains(u'…')) << text.toStdString();
    for (const QString &name : names)
        EXPECT_TRUE(text.contains(name)) << name.toStdString() << "\n" << text.toStdString();
    // Every title is still there, whole, if on two lines.
    const QString words = QString(text).simplified();
    for (const char *title : {"Stok No", "Birimi", "Sınıfı", "Grubu", "Raf No", "Göz No", "Açıklama - 1", "Açıklama - 3",
                              "Özel Kod 1", "Özel Kod 2", "ISKONTO", "Fiyat 1", "Fiyat 4"})
        for (const QString &word : QString::fromUtf8(title).split(u' '))
            EXPECT_TRUE(words.contains(word)) << title << "\n" << text.toStdString();
}

// A write that fails leaves neither a half file nor a temporary one, and
// an old file under the name stays as it was.
TEST_P(Export, AFailedWriteLeavesNoFileBehind)
{
    const Source s(*ds);
    // kFormats covers every format, and each must fail the same two ways.
    for (Format f : kFormats) {
        QDir(folder()).mkpath("hedef.dir");
        QString error;
        // The target path names a directory, so the write cannot create a file there.
        EXPECT_FALSE(write(f, s, path("hedef.dir"), {}, &error)) << extension(f).toStdString();
        EXPECT_TRUE(error.startsWith("Dosya yazılamadı")) << error.toStdString();
        // The directory must still be empty afterwards, with no partial or temporary file left in
        // it.
        EXPECT_TRUE(QDir(path("hedef.dir")).isEmpty());
        // The parent folder "yok" does not exist.
        EXPECT_FALSE(write(f, s, path("yok/liste.") + extension(f), {}, &error));
    }
    // Hidden is included so that dot-named temporaries such as ".export…" would be found.
    const QStringList left = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        EXPECT_FALSE(name.startsWith(".export")) << name.toStdString();
}

// The dialog as a user fills it: the format's extension is added, an
// existing file is replaced only after a yes, a bad table name is refused.
TEST_P(Export, DialogAsksBeforeReplacingAndChecksTheTableName)
{
    QFile old(path("eski.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();

    // The handler fills the dialog and presses OK. If the dialog refused the input and stayed
    // open, it presses Cancel so that the exec returns.
    const auto fill = [&](Format f, const QString &file, const QString &table) {
        return [=](QDialog *d) {
            auto *dlg = qobject_cast<TExportDialog *>(d);
            EXPECT_EQ(dlg->objectName(), "EXPORTX");
            dlg->setFormat(f);
            dlg->findChild<QLineEdit *>("edtFile")->setText(file);
            dlg->findChild<QLineEdit *>("edtTable")->setText(table);
            dlg->findChild<QPushButton *>("btnOk")->click();
            if (dlg->result() != QDialog::Accepted)
                dlg->findChild<QPushButton *>("btnCancel")->click();
            return dlg->result();
        };
    };
    {
        // The name has no extension, so ".csv" is added and it hits the old file; answering No
        // must keep the old contents.
        modal::ScopedHandler h(fill(Format::Csv, path("eski"), ""));
        messages.answer(msg::No);
        EXPECT_FALSE(ExportDataSet(*ds, "Liste", "t"));
        EXPECT_TRUE(messages.last().text.contains("Üzerine yazılsın mı?"));
        EXPECT_EQ(readAll(path("eski.csv")), "eski");
    }
    {
        modal::ScopedHandler h(fill(Format::Csv, path("eski.csv"), ""));
        messages.clear();
        messages.answer(msg::Yes);
        EXPECT_TRUE(ExportDataSet(*ds, "Liste", "t"));
        EXPECT_TRUE(readAll(path("eski.csv")).contains("Stok No"));
        EXPECT_TRUE(messages.last().text.startsWith("\r\nDışa aktarma tamamlandı."));
    }
    {
        // A table name with ';' and a space is refused before any file is written.
        modal::ScopedHandler h(fill(Format::Sql, path("a.sql"), "1; DROP"));
        messages.clear();
        EXPECT_FALSE(ExportDataSet(*ds, "Liste", "t"));
        ASSERT_GE(messages.count(), 1);
        EXPECT_TRUE(messages.requests()[0].text.contains("Tablo adı"));
        EXPECT_FALSE(QFile::exists(path("a.sql")));
    }
    {
        // An empty file name is refused with the message asking for one.
        modal::ScopedHandler h(fill(Format::Xml, "", ""));
        messages.clear();
        EXPECT_FALSE(ExportDataSet(*ds, "Liste", "t"));
        EXPECT_EQ(messages.requests()[0].text, "\r\nDışa aktarılacak dosyanın adını giriniz.");
    }
}

// Runs every Export test once per backend in DB_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Db, Export, DB_BACKENDS);
