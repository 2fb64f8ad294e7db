/*
 * Builds the shared TDATALAR datasets as children of the module, registers the first instance in
 * DATALAR, and holds the rules applied to a note before it is saved. TNOTLAR starts new notes with
 * DURUM 0 and runs ApplyNoteSaveRules before each post. TLISTNTLR lists the notes whose DURUM is
 * 0, with a UDMY column built from their day, month and year. The two lookup tables evrakno_gc and
 * smk_gc share one set-up.
 */
#include "db/datalar.h"

#include "db/sql_routines.h"

#include <QDate>

TDATALAR *DATALAR = nullptr;

namespace {

SqlDataSet *query(QObject *module, const char *name, int tag, const QStringList &sql = {})
{
    auto *ds = new SqlDataSet(SqlDataSet::Kind::Query, QString::fromLatin1(name), tag, module);
    ds->SQL = sql;
    return ds;
}

SqlDataSet *table(QObject *module, const char *name, int tag, const QString &tableName)
{
    auto *ds = new SqlDataSet(SqlDataSet::Kind::Table, QString::fromLatin1(name), tag, module);
    ds->TableName = tableName;
    return ds;
}

// Fills one field only when it exists, the caller found it empty, and either all is true or the
// field is already marked generated, meaning it is being written. The field is then marked
// generated so the new value is written. For example, on a changed note that does not write TARIH,
// all is false, so an empty TARIH stays empty.
void setIfEmpty(QSqlRecord &r, bool all, const QString &name, bool empty, const QVariant &value)
{
    if (r.indexOf(name) < 0 || !empty || !(all || r.isGenerated(name)))
        return;
    r.setValue(name, value);
    r.setGenerated(name, true);
}

} // namespace

void ApplyNoteSaveRules(QSqlRecord &note, bool newNote)
{
    const auto v = [&](const char *n) { return note.value(QString::fromLatin1(n)); };
    // SN is tested outside setIfEmpty, because the GetRecID argument would otherwise be evaluated,
    // and a counter value drawn, on every save.
    const QString sn = QStringLiteral("SN");
    // The counter is drawn only when the key is really missing.
    if (note.indexOf(sn) >= 0 && (newNote || note.isGenerated(sn)) && (v("SN").isNull() || v("SN").toInt() == 0))
        setIfEmpty(note, true, sn, true, GetRecID(QStringLiteral("Notlar")));
    // TARIH counts as empty when it is null or not a valid date, and then gets today's date.
    setIfEmpty(note, newNote, QStringLiteral("TARIH"), v("TARIH").isNull() || !v("TARIH").toDate().isValid(),
               QDate::currentDate());
    setIfEmpty(note, newNote, QStringLiteral("UDAY"), v("UDAY").isNull() || v("UDAY").toInt() < 0, 0);
    setIfEmpty(note, newNote, QStringLiteral("UMON"), v("UMON").isNull() || v("UMON").toInt() < 0, 0);
    // A UYEA below 1901 is reset to 0 like an empty one: 1850 becomes 0 and 1901 is kept. UDAY and
    // UMON are reset only when null or negative.
    setIfEmpty(note, newNote, QStringLiteral("UYEA"), v("UYEA").isNull() || v("UYEA").toInt() < 1901, 0);
}

TDATALAR::TDATALAR(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DATALAR"));
    if (!DATALAR)
        DATALAR = this;

    tf_blg = table(this, "tf_blg", 2, QStringLiteral("firmablg"));
    TNOTLAR = table(this, "TNOTLAR", 2, QStringLiteral("Notlar"));
    // New notes start with DURUM 0, the value TLISTNTLR selects, so a saved new note appears in
    // that list.
    TNOTLAR->onNewRecord = [](QSqlRecord &r) {
        r.setValue(QStringLiteral("DURUM"), 0);
        r.setGenerated(QStringLiteral("DURUM"), true);
    };
    TNOTLAR->onBeforePost = ApplyNoteSaveRules;

    // Booleans are 0/1 columns on every database, so the due list asks for 0.
    TLISTNTLR = query(this, "TLISTNTLR", 3,
                      {QStringLiteral("select * from Notlar_%userid"), QStringLiteral("Where DURUM = 0")});
    // Joins the integer fields as "day-month-year" with no padding, so 7, 11 and 0 give "7-11-0";
    // a null field shows as 0.
    TLISTNTLR->addCalculatedField(QStringLiteral("UDMY"), [](const QSqlRecord &r) {
        const auto n = [&](const char *f) { return QString::number(r.value(QString::fromLatin1(f)).toInt()); };
        return QVariant(n("UDAY") + u'-' + n("UMON") + u'-' + n("UYEA"));
    });
    SQL_MIKTAR = query(this, "SQL_MIKTAR", 3,
                       {QStringLiteral("SELECT SUM(GIREN) AS GIREN_MIK, SUM(CIKAN) AS CIKAN_MIK"),
                        QStringLiteral("FROM stokhareketi_%userid"), QString()});
    BAR2STOKNO = query(
        this, "BAR2STOKNO", 3,
        {QStringLiteral("SELECT anastokgirisi_%userid.STOK_KODU"),
         QStringLiteral("FROM anastokgirisi_%userid INNER JOIN anastokgirisi_bar_%userid ON "
                        "anastokgirisi_%userid.OTOSN = anastokgirisi_bar_%userid.OTOSN"),
         QStringLiteral("WHERE anastokgirisi_bar_%userid.DUDODENO = :BARX")});

    // These are created with no SQL; their text is written at run time.
    SQL_FREE = query(this, "SQL_FREE", 5);
    InsUpdSQL = query(this, "InsUpdSQL", 5);
    ReccSQL = query(this, "ReccSQL", 5);
    GETSTOKINF = query(this, "GETSTOKINF", 5);
    SQL_GC = query(this, "SQL_GC", 5);
    GETSHINF = query(this, "GETSHINF", 5);
    SQLRights = query(this, "SQLRights", 5);
    SQL_SUZGECX = query(this, "SQL_SUZGECX", 5);

    // GetRecID writes these for the company it is given.
    SPRef = query(this, "SPRef", 0, {QStringLiteral("Select LRID From RefTbl_"), QStringLiteral("Where FNM = :FNX")});
    USPRef = query(this, "USPRef", 0,
                   {QStringLiteral("UPDATE RefTbl_"), QStringLiteral(" LRID = LRID + 1"),
                    QStringLiteral("Where FNM = :FNX")});
    SQLevrakno_gc = query(this, "SQLevrakno_gc", 0,
                          {QStringLiteral("Select valx From evrakno_gc"), QStringLiteral("Where giris = :GTx")});
    SQLsmk_gc =
        query(this, "SQLsmk_gc", 0, {QStringLiteral("Select valx From smk_gc"), QStringLiteral("Where giris = :GTx")});
    // Both lookup tables get the same set-up: giris is a boolean column, rid is hidden, and a new
    // row starts with giris 0 marked for writing.
    for (SqlDataSet *list : {evrakno_gc = table(this, "evrakno_gc", 0, QStringLiteral("evrakno_gc")),
                             smk_gc = table(this, "smk_gc", 0, QStringLiteral("smk_gc"))}) {
        list->setBooleanField(QStringLiteral("giris"));
        list->setFieldVisible(QStringLiteral("rid"), false);
        list->onNewRecord = [](QSqlRecord &r) {
            r.setValue(QStringLiteral("giris"), 0);
            r.setGenerated(QStringLiteral("giris"), true);
        };
    }
}

TDATALAR::~TDATALAR()
{
    if (DATALAR == this)
        DATALAR = nullptr;
}

QList<SqlDataSet *> TDATALAR::datasets() const
{
    return findChildren<SqlDataSet *>(QString(), Qt::FindDirectChildrenOnly);
}
