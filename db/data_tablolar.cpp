/*
 * Builds every dataset of the stock windows as a child of one TDATA_TABLOLAR and registers the
 * first instance in DATA_TABLOLAR. Each dataset gets its kind, tag, SQL lines or table name,
 * column titles, hidden columns and display masks. The recipe list drives its component list
 * through its afterOpen and afterScroll signals. The balance message walks the companies the user
 * may enter in kblg order. It reuses two datasets for every company by rewriting their SQL with
 * that company's table names. A DbError from one company becomes a line of the message, while a
 * failure to read the companies goes to the failure report.
 */
#include "db/data_tablolar.h"

#include "platform/messages.h"
#include "platform/numberformat.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/login_checks.h"
#include "db/program_globals.h"
#include "db/sql_literals.h"

TDATA_TABLOLAR *DATA_TABLOLAR = nullptr;

namespace {

// One column setting for fields(): name is read as Latin-1 and title as UTF-8. Hidden defaults to
// false, so a listed column is made visible unless the entry says otherwise.
struct FieldDef {
    const char *name;
    const char *title; // null: the name shows
    bool hidden = false;
};

// The module is passed as the last constructor argument, and datasets() later collects the
// module's direct SqlDataSet children, so every dataset made here is listed there.
SqlDataSet *make(QObject *module, SqlDataSet::Kind kind, const char *name, int tag)
{
    return new SqlDataSet(kind, QString::fromLatin1(name), tag, module);
}

SqlDataSet *query(QObject *module, const char *name, int tag, const QStringList &sql)
{
    SqlDataSet *ds = make(module, SqlDataSet::Kind::Query, name, tag);
    ds->SQL = sql;
    return ds;
}

// Table datasets made through this helper always carry tag 2, the tag the header pairs with a base
// table name.
SqlDataSet *table(QObject *module, const char *name, const char *tableName)
{
    SqlDataSet *ds = make(module, SqlDataSet::Kind::Table, name, 2);
    ds->TableName = QString::fromLatin1(tableName);
    return ds;
}

// Every listed column has its visibility written, even when only a title is given; a null title
// leaves the field's title untouched.
void fields(SqlDataSet *ds, std::initializer_list<FieldDef> defs)
{
    for (const FieldDef &s : defs) {
        SqlDataSet::Field &f = ds->field(QString::fromLatin1(s.name));
        if (s.title)
            f.title = QString::fromUtf8(s.title);
        f.visible = !s.hidden;
    }
}

// Applies the same display mask to each named column, with one setDisplayFormat call per name.
void masks(SqlDataSet *ds, std::initializer_list<const char *> names, const QString &mask)
{
    for (const char *n : names)
        ds->setDisplayFormat(QString::fromLatin1(n), mask);
}

// The single mask shared by the price, amount and quantity columns of the movement lists.
const QString kThreeDecimals = QStringLiteral("#,###0.###");

} // namespace

// The entry is tested first, so any non-zero GIREN gives "G" even when CIKAN is non-zero too, and
// negative values count as non-zero. For example, (5, 0) gives "G", (0, 3) gives "Ç", (2, 3) gives
// "G" and (0, 0) gives "?".
QString MovementDirectionMark(double giren, double cikan)
{
    if (giren != 0)
        return QStringLiteral("G");
    if (cikan != 0)
        return QStringLiteral("Ç");
    return QStringLiteral("?");
}

// Only the first instance becomes DATA_TABLOLAR; a later one still builds its own datasets but is
// not reachable through the global.
TDATA_TABLOLAR::TDATA_TABLOLAR(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DATA_TABLOLAR"));
    if (!DATA_TABLOLAR)
        DATA_TABLOLAR = this;
    using K = SqlDataSet::Kind;

    // No SQL is set for STOK_KONTROL here; as a tag 5 dataset, its text is written at run time.
    STOK_KONTROL = make(this, K::Query, "STOK_KONTROL", 5);
    TBIRIMLER = table(this, "TBIRIMLER", "birimtanimlari");
    fields(TBIRIMLER, {{"BIRIMADI", "BİRİM LİSTESİ"}});
    TSINIFLAR = table(this, "TSINIFLAR", "siniflar");
    fields(TSINIFLAR, {{"SINIF", "SINIF LİSTESİ"}});

    // The SQL is kept as separate lines, with an empty line between the SELECT and the ORDER BY;
    // "%userid" in the table name is replaced by the company code for a tag 3 dataset.
    KAYIT_SORGULA = query(this, "KAYIT_SORGULA", 3,
                          {QStringLiteral("SELECT * FROM AnaStokgirisi_%userid"), QString(),
                           QStringLiteral("Order By OTOSN ASC")});
    fields(KAYIT_SORGULA, {{"STOK_KODU", "Stok No"},     {"CINSI", "Cinsi"},          {"BIRIMI", "Birimi"},
                           {"SINIFI", "Sınıfı"},         {"GRUBU", "Grubu"},          {"RAFNO", "Raf No"},
                           {"GOZNO", "Göz No"},          {"ACIKLAMA1", "Açıklama - 1"}, {"ACIKLAMA2", "Açıklama - 2"},
                           {"ACIKLAMA3", "Açıklama - 3"}, {"OZELKOD1", "Özel Kod 1"}, {"OZELKOD2", "Özel Kod 2"},
                           {"FIYAT1", "Fiyat 1"},        {"FIYAT2", "Fiyat 2"},       {"FIYAT3", "Fiyat 3"},
                           {"FIYAT4", "Fiyat 4"},        {"YILB_MIK", nullptr, true}, {"KDV", nullptr, true},
                           {"YILB_TUT", nullptr, true},  {"KRITIK", nullptr, true},   {"OTOSN", nullptr, true},
                           {"KAYIT_TARIHI", nullptr, true}, {"RESADI", nullptr, true}});
    // Read as the grid shows it, whatever the number of cards.
    KAYIT_SORGULA->setWindowKey(QStringLiteral("OTOSN"));

    TGRUP = table(this, "TGRUP", "gruplar");
    fields(TGRUP, {{"GRUP_ADI", "GRUP ADI"}});

    HAREKET_SORGU = query(this, "HAREKET_SORGU", 5,
                          {QStringLiteral("SELECT * FROM stokhareketi_%userid"), QString(),
                           QStringLiteral("ORDER BY GIZLI_NO ASC;")});
    HAREKET_SORGU->addCalculatedField(
        QStringLiteral("STOKGG"),
        [](const QSqlRecord &r) {
            return QVariant(MovementDirectionMark(r.value(QStringLiteral("GIREN")).toDouble(),
                                                  r.value(QStringLiteral("CIKAN")).toDouble()));
        },
        QStringLiteral("G/Ç"));
    // Hidden columns stay in the result for code that reads them but are set not visible in the
    // grid.
    fields(HAREKET_SORGU,
           {{"STOK_KODU", "Stok No"},       {"CINSI", "Cinsi"},        {"TARIHI", "Hareket Tarihi"},
            {"ISLEMYAPILAN", "Sat./Müş.Kodu"}, {"ACIKLAMA1", "Açıklama"}, {"EVRAKNO", "Evrak No"},
            {"GIREN", "Giriş Miktarı"},     {"CIKAN", "Çıkış Miktarı"}, {"FIYAT", "Birim Fiyat"},
            {"TUTAR", "Tutar"},             {"ISKONTO", "İskonto %"},  {"KDV", "KDV %"},
            {"ISLEMCINSI", "İşlem Cinsi"},  {"OZELNO", "Özel No"},     {"GIZLI_NO", nullptr, true},
            {"ISK_TUT", "İskonto Tutarı"},  {"KDV_TUT", "KDV Tutarı"}, {"KOD1", "Kod-1"},
            {"KOD2", "Kod-2"},              {"NORMAL_DEGIL", nullptr, true}, {"BIRIMI", "Birimi"},
            {"KAYNAK", nullptr, true},      {"USATIS_SATIR_ID", nullptr, true}, {"MREC", nullptr, true},
            {"KBLG_KOD", nullptr, true}});
    masks(HAREKET_SORGU, {"FIYAT", "TUTAR"}, kThreeDecimals);

    TTARIHLER = table(this, "TTARIHLER", "devirtarih");
    TAYARLAR_T = table(this, "TAYARLAR_T", "kdvoran");

    // The picker's fields only: a list of every card is read often.
    SQLSTOKLIST = query(this, "SQLSTOKLIST", 3,
                        {QStringLiteral("SELECT OTOSN, STOK_KODU, CINSI, BIRIMI, SINIFI, GRUBU, FIYAT1, FIYAT2, FIYAT3, "
                                        "FIYAT4, KRITIK, KDV, ISKONTO, ACIKLAMA1, ACIKLAMA2, ACIKLAMA3, OZELKOD1, "
                                        "OZELKOD2 FROM AnaStokgirisi_%userid"),
                         QString(), QStringLiteral("Order By STOK_KODU ASC")});
    SQLSTOKLIST->setWindowKey(QStringLiteral("OTOSN"));
    // Narrowed at every key and picked from: counted only when scrolled to its end.
    SQLSTOKLIST->setCountWhenOpened(false);

    // Only movements with a zero GIREN are listed, that is, rows with no entry quantity.
    THIZLISTHAR = query(this, "THIZLISTHAR", 3,
                        {QStringLiteral("SELECT * FROM stokhareketi_%userid"), QStringLiteral("Where GIREN = 0")});
    fields(THIZLISTHAR,
           {{"STOK_KODU", "Stok Kodu"},    {"CINSI", "Cinsi"},          {"TARIHI", "Tarihi"},
            {"ISLEMYAPILAN", "Sat./Müş.Kodu"}, {"ACIKLAMA1", "Açıklama"},  {"EVRAKNO", "Evrak No"},
            {"GIREN", "Giren Miktar"},     {"CIKAN", "Çıkan Miktar"},   {"FIYAT", "Fiyat"},
            {"TUTAR", "Tutar"},            {"ISKONTO", "İskonto"},      {"ISLEMCINSI", "İşlem Cinsi"},
            {"OZELNO", "Özel No"},         {"GIZLI_NO", nullptr, true}, {"KAYNAK", nullptr, true},
            {"KOD1", nullptr, true},       {"KOD2", nullptr, true},     {"NORMAL_DEGIL", nullptr, true},
            {"BIRIMI", nullptr, true},     {"MREC", nullptr, true},     {"KBLG_KOD", nullptr, true}});
    // ISK_TUT and KDV_TUT get the mask though the field list above does not name them; they come
    // through SELECT *.
    masks(THIZLISTHAR, {"FIYAT", "TUTAR", "ISK_TUT", "KDV_TUT"}, kThreeDecimals);

    // The lines split SELECT, FROM, WHERE and ORDER BY; :SKN is the stock code whose movements are
    // listed, ordered by date.
    SQL_STOKHAR = query(this, "SQL_STOKHAR", 3,
                        {QStringLiteral("SELECT GIZLI_NO, STOK_KODU,CINSI,TARIHI, GIREN, CIKAN, FIYAT, TUTAR, "
                                        "ISLEMYAPILAN, ACIKLAMA1, MREC, USATIS_SATIR_ID, KBLG_KOD, OZELNO"),
                         QStringLiteral("FROM stokhareketi_%userid"), QStringLiteral("WHERE STOK_KODU = :SKN "),
                         QStringLiteral("ORDER BY TARIHI")});
    fields(SQL_STOKHAR, {{"STOK_KODU", "STOK KODU"},      {"CINSI", "CİNSİ"},         {"TARIHI", "TARİH"},
                         {"GIREN", "GİRİŞ"},              {"CIKAN", "ÇIKIŞ"},         {"FIYAT", "FİYAT"},
                         {"TUTAR", nullptr},              {"ISLEMYAPILAN", "İŞLEM YAPILAN"},
                         {"ACIKLAMA1", "AÇIKLAMA"},       {"MREC", nullptr, true},    {"USATIS_SATIR_ID", nullptr, true},
                         {"KBLG_KOD", nullptr, true},     {"GIZLI_NO", nullptr, true}, {"OZELNO", "ÖZEL NO"}});
    masks(SQL_STOKHAR, {"GIREN", "CIKAN", "FIYAT", "TUTAR"}, kThreeDecimals);
    // A card may carry a hundred thousand movements: read as the grid shows them.
    SQL_STOKHAR->setWindowKey(QStringLiteral("GIZLI_NO"));

    TADRES = table(this, "TADRES", "Adresler");

    // Returns one row whose RCNX is the number of non-null GRUP_ADI values. The gruplar table has
    // no "%userid", so it is the same for every company.
    SQLGK = query(this, "SQLGK", 5, {QStringLiteral("Select Count(GRUP_ADI) as RCNX FROM gruplar")});
    // The distinct ISLEMYAPILAN values of the company's movements, in ascending order.
    SQL_SAMUKO = query(this, "SQL_SAMUKO", 3,
                       {QStringLiteral("select distinct ISLEMYAPILAN from stokhareketi_%userid"),
                        QStringLiteral("order by ISLEMYAPILAN")});

    // The movements are summed per code first and the cards joined after:
    // the same rows as grouping every joined movement by the card columns,
    // at a fraction of the cost. Line 5 is the criterion, line 6 the order.
    KTIKLISTE = query(
        this, "KTIKLISTE", 3,
        {QStringLiteral("SELECT     anastokgirisi_%userid.STOK_KODU, anastokgirisi_%userid.CINSI, "
                        "anastokgirisi_%userid.KRITIK, hsum.GMIK, hsum.CMIK, hsum.KALAN, anastokgirisi_%userid.OTOSN"),
         QStringLiteral("FROM         anastokgirisi_%userid LEFT OUTER JOIN"),
         QStringLiteral("                      (SELECT STOK_KODU AS HKOD, SUM(GIREN) AS GMIK, SUM(CIKAN) AS CMIK, "
                        "SUM(GIREN) - SUM(CIKAN) AS KALAN FROM stokhareketi_%userid GROUP BY STOK_KODU) hsum"),
         QStringLiteral("                      ON anastokgirisi_%userid.STOK_KODU = hsum.HKOD"),
         QStringLiteral(" "),
         QStringLiteral("WHERE       (hsum.KALAN <= anastokgirisi_%userid.KRITIK)"),
         QStringLiteral("ORDER BY KALAN")});
    // KALAN is entries minus exits, so a card with KRITIK 10, entries 30 and exits 25 has KALAN 5
    // and is listed. A card with no movements gets NULL sums from the LEFT JOIN, and comparing
    // NULL is not true, so that card is left out.
    fields(KTIKLISTE, {{"STOK_KODU", "Stok No"},
                       {"CINSI", "Cinsi"},
                       {"KRITIK", "Kritik Miktar"},
                       {"GMIK", "Toplam Giriş Miktarı"},
                       {"CMIK", "Toplam Çıkış Miktarı"},
                       {"KALAN", "Mevcut Miktar"},
                       {"OTOSN", nullptr, true}});
    // The card's id breaks ties of the order, so the list reads by keys.
    KTIKLISTE->setWindowKey(QStringLiteral("OTOSN"));

    receteListesi = query(this, "receteListesi", 3,
                          {QStringLiteral("select * from Receteler_%userid"), QStringLiteral("Order By RECETE")});
    // The recipe list keeps REC_ID hidden; it is the key openRecipeLines reads to fill
    // stok2recete.
    fields(receteListesi, {{"REC_ID", nullptr, true}});
    // Component rows are joined to their cards through OTOSN = stok_id, so with the INNER JOIN
    // only lines whose card exists are listed; :ID is the recipe's REC_ID.
    stok2recete = query(
        this, "stok2recete", 3,
        {QStringLiteral("SELECT     anastokgirisi_%userid.STOK_KODU, anastokgirisi_%userid.CINSI, "
                        "anastokgirisi_%userid.GRUBU, recete2stok_%userid.miktar, recete2stok_%userid.recete_id, "
                        "recete2stok_%userid.rid"),
         QStringLiteral("FROM         anastokgirisi_%userid INNER JOIN"),
         QStringLiteral("                      recete2stok_%userid ON anastokgirisi_%userid.OTOSN = "
                        "recete2stok_%userid.stok_id"),
         QStringLiteral("Where recete2stok_%userid.recete_id = :ID")});
    fields(stok2recete, {{"STOK_KODU", "Stok No"},
                         {"CINSI", "Cinsi"},
                         {"GRUBU", "Grubu"},
                         {"miktar", "Miktarı"},
                         {"recete_id", nullptr, true},
                         {"rid", nullptr, true}});
    // The component list follows the recipe list.
    connect(receteListesi, &SqlDataSet::afterOpen, this, [this] {
        // Closed first, so an empty recipe list leaves the component list closed instead of
        // showing an earlier recipe's rows.
        stok2recete->close();
        if (receteListesi->rowCount() > 0)
            openRecipeLines();
    });
    connect(receteListesi, &SqlDataSet::afterScroll, this, [this] {
        // Every scroll reopens the component list for the new current recipe; if that row has no
        // valid REC_ID, the list stays closed.
        stok2recete->close();
        openRecipeLines();
    });

    // A tag 0 dataset: the kblg text is used as written, with no company code put in.
    lKblg = query(this, "lKblg", 0, {QStringLiteral("select KOD, AD from kblg")});

    // The text ends at "WHERE", so a condition line must be appended before it can run. The RIGHT
    // OUTER JOIN keeps every movement, with NULL SINIFI and GRUBU when its stock code has no card.
    HarketEx = query(
        this, "HarketEx", 3,
        {QStringLiteral(
             "SELECT     stokhareketi_%userid.STOK_KODU, stokhareketi_%userid.CINSI, anastokgirisi_%userid.SINIFI, "
             "anastokgirisi_%userid.GRUBU, stokhareketi_%userid.TARIHI, stokhareketi_%userid.ISLEMYAPILAN, "
             "stokhareketi_%userid.ACIKLAMA1, stokhareketi_%userid.EVRAKNO, stokhareketi_%userid.GIREN, "
             "stokhareketi_%userid.CIKAN, stokhareketi_%userid.FIYAT, stokhareketi_%userid.TUTAR, "
             "stokhareketi_%userid.ISKONTO, stokhareketi_%userid.KDV, stokhareketi_%userid.ISLEMCINSI, "
             "stokhareketi_%userid.OZELNO, stokhareketi_%userid.ISK_TUT, stokhareketi_%userid.KDV_TUT, "
             "stokhareketi_%userid.MREC, stokhareketi_%userid.KBLG_KOD, stokhareketi_%userid.BIRIMI"),
         QStringLiteral("FROM         anastokgirisi_%userid RIGHT OUTER JOIN"),
         QStringLiteral("                      stokhareketi_%userid ON anastokgirisi_%userid.STOK_KODU = "
                        "stokhareketi_%userid.STOK_KODU"),
         QStringLiteral("WHERE")});
    fields(HarketEx, {{"STOK_KODU", "Stok No"},      {"CINSI", "Cinsi"},          {"SINIFI", "Sınıfı"},
                      {"GRUBU", "Grubu"},            {"BIRIMI", "Birimi"},        {"TARIHI", "İşlem tarihi"},
                      {"ISLEMYAPILAN", "Sat./Müş.Kodu"}, {"ACIKLAMA1", "Açıklama"}, {"EVRAKNO", "Evrak No"},
                      {"GIREN", "Giriş Miktarı"},    {"CIKAN", "Çıkan Miktarı"},  {"FIYAT", "Birim Fiyat"},
                      {"TUTAR", "Tutar"},            {"ISKONTO", "İskonto %"},    {"KDV", "KDV %"},
                      {"ISLEMCINSI", "İşlem Cinsi"}, {"OZELNO", "Özel No"},       {"ISK_TUT", "İskonto Tutarı"},
                      {"KDV_TUT", "KDV Tutarı"},     {"MREC", nullptr, true},     {"KBLG_KOD", "Şirket No"}});

    // Only movements with an exit quantity, read as date and quantity pairs.
    StokHareketGrafik = query(this, "StokHareketGrafik", 3,
                              {QStringLiteral("SELECT     TARIHI, CIKAN"),
                               QStringLiteral("FROM         stokhareketi_%userid"), QStringLiteral("WHERE (CIKAN <> 0)")});

    // Every company row of kblg; bakiyeDurumuLines opens it, filters it and closes it.
    tsirketlers = query(this, "tsirketlers", 5, {QStringLiteral("select * from kblg")});
    // Starts with no SQL: companyBalance replaces its whole text for each company before opening
    // it.
    tsirketlerdevirmik = query(this, "tsirketlerdevirmik", 0, {});
    // The empty second line is the FROM slot that companyBalance fills with the company's movement
    // table; :SNO is the stock code.
    tsirketlerbakiye2 = query(this, "tsirketlerbakiye2", 5,
                              {QStringLiteral("SELECT SUM(GIREN) AS GIRENMIK, SUM(CIKAN) AS CIKANMIK"), QString(),
                               QStringLiteral("WHERE STOK_KODU = :SNO")});

    sql_bars = query(this, "sql_bars", 3,
                     {QStringLiteral("SELECT OTOSN, DUDODENO, aciklama FROM anastokgirisi_bar_%userid"),
                      QStringLiteral("WHERE OTOSN = :ID")});
    fields(sql_bars, {{"DUDODENO", "Vovada No"}, {"aciklama", "Açıklama"}, {"OTOSN", nullptr, true}});
}

TDATA_TABLOLAR::~TDATA_TABLOLAR()
{
    // Cleared only when this instance is the registered one, so destroying a later instance leaves
    // the first reachable.
    if (DATA_TABLOLAR == this)
        DATA_TABLOLAR = nullptr;
}

QList<SqlDataSet *> TDATA_TABLOLAR::datasets() const
{
    // Only direct children are taken, so SqlDataSets owned by other objects below the module are
    // not included.
    return findChildren<SqlDataSet *>(QString(), Qt::FindDirectChildrenOnly);
}

void TDATA_TABLOLAR::openRecipeLines()
{
    // Reads REC_ID of the current row; an invalid QVariant returns at once and leaves stok2recete
    // closed, as both callers closed it just before.
    const QVariant id = receteListesi->value(QStringLiteral("REC_ID"));
    if (!id.isValid())
        return;
    stok2recete->setParam(QStringLiteral("ID"), id.toInt());
    stok2recete->open();
}

QStringList TDATA_TABLOLAR::bakiyeDurumuLines(const QString &stkno, const QString &stokcinsix)
{
    bool accessOk = false;
    // The allowed list is read first, and when it cannot be read nothing is listed rather than
    // every company.
    const QStringList allowed = CompaniesUserMayEnter(ProgramGlobals::CurrentUserID, &accessOk);
    if (!accessOk)
        throw DbError(QStringLiteral("Kullanıcının girebildiği şirketler okunamadı."),
                      QStringLiteral("users2kblg"));
    tsirketlers->open();
    QList<std::pair<QString, QString>> companies; // KOD, AD in the order of kblg
    // Walks every kblg row and keeps only codes in the allowed list, so the message follows the
    // order of kblg, not the order of the allowed list.
    for (int row = 0; row < tsirketlers->rowCount(); ++row) {
        const QString kod = tsirketlers->value(row, QStringLiteral("KOD")).toString();
        if (allowed.contains(kod))
            companies.append({kod, tsirketlers->value(row, QStringLiteral("AD")).toString()});
    }
    tsirketlers->close();
    // Empty when no kblg company is allowed, including an empty kblg; the caller shows a warning
    // in that case.
    if (companies.isEmpty())
        return {};
    QStringList lines{QStringLiteral("== ŞİRKETLER İÇİN BAKİYE DURUMU ========="),
                      QStringLiteral("================================"), QStringLiteral("Stok Cinsi : ") + stokcinsix,
                      QStringLiteral("================================")};
    // Each company adds one line: its AD, a tab, ": " and the balance formatted by
    // formatGeneralFixed. A company whose balance throws gets the DbError's message in place of
    // the balance.
    for (const auto &[kod, ad] : companies) {
        // A company whose tables fail gets a line of its own; the others
        // are still listed.
        try {
            lines << ad + QStringLiteral("\t: ") + formatGeneralFixed(companyBalance(kod, stkno));
        } catch (const DbError &e) {
            lines << ad + QStringLiteral("\t: bakiye okunamadı (") + e.message() + u')';
        }
    }
    // The two per-company datasets stay open after each balance and are closed once here, after
    // the last company.
    tsirketlerbakiye2->close();
    tsirketlerdevirmik->close();
    return lines;
}

Fixed TDATA_TABLOLAR::companyBalance(const QString &kod, const QString &stkno)
{
    // The code is pasted into table names below, so a code that isValidCompanyCode rejects is
    // refused before any SQL is built; the DbError becomes that company's error line.
    if (!isValidCompanyCode(kod))
        throw DbError(QStringLiteral("Geçersiz şirket kodu"), kod);
    // Closed before its FROM line is replaced, so the next open runs against the new company's
    // table.
    tsirketlerbakiye2->close();
    tsirketlerbakiye2->SQL[1] = QStringLiteral("FROM stokhareketi_") + kod;
    tsirketlerbakiye2->setParam(QStringLiteral("SNO"), stkno);
    tsirketlerbakiye2->open();
    tsirketlerdevirmik->close();
    // The whole text is replaced, because the card table name also carries the company code.
    tsirketlerdevirmik->SQL = {QStringLiteral("SELECT CINSI, YILB_MIK FROM anastokgirisi_") + kod,
                               QStringLiteral("WHERE STOK_KODU = :SNO")};
    tsirketlerdevirmik->setParam(QStringLiteral("SNO"), stkno);
    // Balance = GIRENMIK − CIKANMIK + YILB_MIK, so 10.5, 4 and 2 give 8.5. Only row 0 is read, so
    // if two cards share the stock code only the first one's YILB_MIK counts.
    tsirketlerdevirmik->open();
    // Missing sums and a missing card count as 0. Summed in fixed point:
    // float sums that cancel leave a remainder such as -5.55E-17.
    return toFixed(tsirketlerbakiye2->value(0, QStringLiteral("GIRENMIK")).toDouble()) -
           toFixed(tsirketlerbakiye2->value(0, QStringLiteral("CIKANMIK")).toDouble()) +
           toFixed(tsirketlerdevirmik->value(0, QStringLiteral("YILB_MIK")).toDouble());
}

void TDATA_TABLOLAR::msggenel_bakiye_durumu(const QString &stkno, const QString &stokcinsix)
{
    QStringList lines;
    // Only a DbError that escapes bakiyeDurumuLines lands here, such as a failure to read the
    // allowed companies; errors of single companies are already lines.
    try {
        lines = bakiyeDurumuLines(stkno, stokcinsix);
    } catch (const DbError &e) {
        // tsirketlers may have been opened before the throw, so it is closed here; the report gets
        // the error's message and statement, and no message box follows.
        tsirketlers->close();
        ReportSqlFailure(QStringLiteral("msggenel_bakiye_durumu"), e.message(), e.statement());
        return;
    }
    if (lines.isEmpty()) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nTanımlı şirket yok !"), msg::Icon::Warning);
        return;
    }
    // The lines are joined with CR LF, and two more CR LF follow the last one.
    msg::box(QStringLiteral("Bakiye Durumu"), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n"),
             msg::Icon::Information);
}
