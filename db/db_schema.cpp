/*
 * Builds the schema's table definitions once, as two static lists: the database-wide tables and
 * the per-company tables. It turns each definition into CREATE TABLE and CREATE INDEX text for a
 * given SqlDialect. A company table's real name is its base name, an underscore and the company
 * code, and its index names carry the same code. The lookups scan both lists case-insensitively,
 * database tables first. The Turkish-order helpers choose, per table and column, between an index
 * holding the dialect's Turkish sort key and the dialect's plain Turkish ordering.
 */
#include "db/db_schema.h"

#include "platform/turkish_text.h"

namespace {

// Each helper fills ColumnDef positionally as name, type, size, notNull, default; only text
// carries a length, and only text and integer can be declared NOT NULL here.
ColumnDef text(const char *name, int size, bool notNull = false)
{
    return {QString::fromLatin1(name), ColumnType::Text, size, notNull, {}};
}
ColumnDef integer(const char *name, bool notNull = false)
{
    return {QString::fromLatin1(name), ColumnType::Integer, 0, notNull, {}};
}
ColumnDef real(const char *name)
{
    return {QString::fromLatin1(name), ColumnType::Float, 0, false, {}};
}
// The only helper column with a default: the literal 0 goes into CREATE TABLE, so a row inserted
// without this column stores false.
ColumnDef boolean(const char *name)
{
    return {QString::fromLatin1(name), ColumnType::Bool, 0, false, QStringLiteral("0")};
}
ColumnDef date(const char *name)
{
    return {QString::fromLatin1(name), ColumnType::Date, 0, false, {}};
}
ColumnDef identity(const char *name)
{
    return {QString::fromLatin1(name), ColumnType::Identity, 0, false, {}};
}

// Entries are positional TableDef aggregates: name, columns, primary-key columns, indexes. An
// IndexDef is name, columns, then the unique, turkishKey and nullsFirst flags, so {name, {col},
// true} is a unique index. The column order here is the order CREATE TABLE writes.
QList<TableDef> makeDatabaseTables()
{
    return {
        {QStringLiteral("kblg"), {text("KOD", 10, true), text("AD", 30)}, {QStringLiteral("KOD")}, {}},
        {QStringLiteral("Users"),
         {identity("UserID"), text("UserName", 30), text("UserPass", 32),
          {QStringLiteral("UserLock"), ColumnType::Integer, 0, false, QStringLiteral("0")}},
         {},
         // One user per name, whoever adds it and when: the writers store the
         // name as the login folds it (Turkish upper case), so a plain index
         // that any SQLite tool reads keeps it unique.
         {{QString::fromLatin1(kUserNameIndex), {QStringLiteral("UserName")}, true}}},
        {QStringLiteral("users2kblg"),
         {identity("rid"), text("KOD", 10, true), integer("UserID", true)},
         {},
         {{QStringLiteral("ix_users2kblg_user"), {QStringLiteral("UserID")}}}},
        {QStringLiteral("UserRights"),
         {integer("User_ID", true), text("FormName", 40, true), boolean("Enterx"), boolean("Insx"), boolean("Delx"),
          boolean("Updx")},
         {QStringLiteral("User_ID"), QStringLiteral("FormName")},
         {}},
        {QStringLiteral("evrakno_gc"), {text("valx", 15), boolean("giris"), identity("rid")}, {}, {}},
        {QStringLiteral("smk_gc"), {text("valx", 40), boolean("giris"), identity("rid")}, {}, {}},
    };
}

// Base names only; CompanySchemaStatements adds the company suffix. For example, the trailing
// false, true of kCardCodeKeyIndex make it a non-unique index whose first column is stored as the
// Turkish key.
QList<TableDef> makeCompanyTables()
{
    return {
        {QStringLiteral("RefTbl"), {text("FNM", 20, true), integer("LRID")}, {QStringLiteral("FNM")}, {}},
        {QStringLiteral("anastokgirisi"),
         {integer("OTOSN", true), text("STOK_KODU", 22), text("CINSI", 80), text("BIRIMI", 30), text("SINIFI", 120),
          text("GRUBU", 120), text("ACIKLAMA1", 40), text("ACIKLAMA2", 40), text("ACIKLAMA3", 40), real("FIYAT1"),
          real("FIYAT2"), real("FIYAT3"), real("FIYAT4"), real("KRITIK"), real("KDV"), real("ISKONTO"),
          text("RESADI", 40), text("OZELKOD1", 22), text("OZELKOD2", 22), real("YILB_MIK"), real("YILB_TUT"),
          text("RAFNO", 20), text("GOZNO", 20), date(kCardCreationDateColumn)},
         {QStringLiteral("OTOSN")},
         // The card editor counts codes and names before every save; a code
         // names one card of the company, also when two users save at once.
         {{QString::fromLatin1(kStockCodeIndex), {QStringLiteral("STOK_KODU")}, true},
          {QStringLiteral("ix_cinsi"), {QStringLiteral("CINSI")}},
          // The lists sorted by code or name read these in the Turkish order.
          {QString::fromLatin1(kCardCodeKeyIndex), {QStringLiteral("STOK_KODU"), QStringLiteral("OTOSN")}, false, true},
          {QString::fromLatin1(kCardNameKeyIndex), {QStringLiteral("CINSI"), QStringLiteral("OTOSN")}, false, true}}},
        // A barcode number names one card of the company.
        {QStringLiteral("anastokgirisi_bar"),
         {integer("OTOSN"), text("DUDODENO", 30), text("aciklama", 40)},
         {},
         {{QStringLiteral("ix_dudode"), {QStringLiteral("DUDODENO")}, true},
          {QStringLiteral("ix_kart"), {QStringLiteral("OTOSN")}}}},
        // Balances are always summed from movements: the first index covers
        // the sums and the profit report's (stock code first, then every
        // column they read).
        {QStringLiteral("stokhareketi"),
         {integer("GIZLI_NO", true), text("STOK_KODU", 22), text("CINSI", 80), date("TARIHI"), text("ISLEMYAPILAN", 40),
          text("ACIKLAMA1", 40), text("EVRAKNO", 15), real("GIREN"), real("CIKAN"), real("FIYAT"), real("TUTAR"),
          real("ISKONTO"), real("KDV"), text("ISLEMCINSI", 10), text("OZELNO", 6), real("ISK_TUT"), real("KDV_TUT"),
          text("KAYNAK", 20), text("KOD1", 20), integer("KOD2"), boolean("NORMAL_DEGIL"), text("BIRIMI", 30),
          integer("USATIS_SATIR_ID"), boolean("MREC"), text("KBLG_KOD", 10)},
         {QStringLiteral("GIZLI_NO")},
         {{QStringLiteral("ix_kod"),
           {QStringLiteral("STOK_KODU"), QStringLiteral("TARIHI"), QStringLiteral("GIREN"), QStringLiteral("CIKAN"),
            QStringLiteral("TUTAR"), QStringLiteral("FIYAT")}},
          {QStringLiteral("ix_tarih"), {QStringLiteral("TARIHI")}},
          // The counterparty picker lists the distinct counterparties.
          {QStringLiteral("ix_islem"), {QStringLiteral("ISLEMYAPILAN")}},
          // The movement browser sorted by code or counterparty reads these;
          // it puts NULLs first on every database.
          {QStringLiteral("ix_kod_trk"), {QStringLiteral("STOK_KODU"), QStringLiteral("GIZLI_NO")}, false, true, true},
          {QStringLiteral("ix_islem_trk"), {QStringLiteral("ISLEMYAPILAN"), QStringLiteral("GIZLI_NO")}, false, true,
           true}}},
        {QStringLiteral("Notlar"),
         {integer("SN", true), date("TARIH"), text("ACIKLAMA", 240), boolean("DURUM"), integer("UDAY"),
          integer("UMON"), integer("UYEA")},
         {QStringLiteral("SN")},
         {}},
        {QStringLiteral("firmablg"),
         {text("YETKILI_ADI_SOYADI", 40), text("UNVANI", 40), text("FIRMA_ADI", 150), text("FIRMA_TEL1", 20),
          text("FIRMA_TEL2", 20), text("FIRMA_TEL3", 20), text("FAX1", 20), text("FAX2", 20),
          text("FIRMAADRESI", 100), text("FIRMAADRESI2", 100)},
         {},
         {}},
        {QStringLiteral("Adresler"),
         {identity("SN"), text("ADI_SOYADI", 40), text("UNVANI", 30), text("VD", 35), text("VNO", 35),
          text("EVADRESI", 150), text("ISADRESI", 150), text("EVTELEFONU", 15), text("ISTELEFONU", 15),
          text("CEPTELEFONU", 15), text("EMAIL", 25), text("ACIKLAMALAR", 240), text("RESADI", 40), text("WWW", 35),
          text("FAKS", 15)},
         {},
         {}},
        {QStringLiteral("birimtanimlari"), {text("BIRIMADI", 10)}, {}, {}},
        {QStringLiteral("siniflar"), {text("SINIF", 10)}, {}, {}},
        {QStringLiteral("gruplar"), {text("GRUP_ADI", 15)}, {}, {}},
        {QStringLiteral("kdvoran"), {real("KDV_ORANI")}, {}, {}},
        {QStringLiteral("devirtarih"), {date("HAREKET_DEVRI"), date("YILLIK_DEVIR")}, {}, {}},
        {QStringLiteral("Receteler"), {identity("REC_ID"), text("RECETE", 50)}, {}, {}},
        {QStringLiteral("recete2stok"),
         {identity("rid"), integer("recete_id"), integer("stok_id"), real("miktar")},
         {},
         {{QStringLiteral("ix_recete"), {QStringLiteral("recete_id")}}}},
    };
}

// An empty suffix keeps the base name, as for the database-wide tables; otherwise anastokgirisi
// with suffix 001 becomes anastokgirisi_001.
QString tableName(const TableDef &t, const QString &suffix)
{
    return suffix.isEmpty() ? t.name : t.name + u'_' + suffix;
}

} // namespace

// Case-insensitive, and the first match wins; the pointer points into this TableDef's column list,
// and nullptr means no such column.
const ColumnDef *TableDef::column(const QString &n) const
{
    for (const ColumnDef &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const QList<TableDef> &DatabaseTables()
{
    // Built on the first call and kept for the program's life, so pointers into it from FindTable,
    // column and schemaTableOf never dangle; C++ runs this initialization once, even with
    // concurrent callers.
    static const QList<TableDef> tables = makeDatabaseTables();
    return tables;
}

const QList<TableDef> &CompanyTables()
{
    static const QList<TableDef> tables = makeCompanyTables();
    return tables;
}

// Matches a base name only; a suffixed name such as anastokgirisi_001 finds nothing here, unlike
// schemaTableOf below.
const TableDef *FindTable(const QString &baseName)
{
    for (const auto *list : {&DatabaseTables(), &CompanyTables()})
        for (const TableDef &t : *list)
            if (t.name.compare(baseName, Qt::CaseInsensitive) == 0)
                return &t;
    return nullptr;
}

bool IsDateColumn(const QString &column)
{
    // Computed once from both lists. A name counts as a date if any table declares it Date,
    // whatever other tables do, and names differing only in case are kept once.
    static const QStringList dates = [] {
        QStringList out;
        for (const auto *list : {&DatabaseTables(), &CompanyTables()})
            for (const TableDef &t : *list)
                for (const ColumnDef &c : t.columns)
                    if (c.type == ColumnType::Date && !out.contains(c.name, Qt::CaseInsensitive))
                        out << c.name;
        return out;
    }();
    return dates.contains(column, Qt::CaseInsensitive);
}

bool IsTextColumn(const QString &column)
{
    // A name that some table declares as another type is dropped, even where other tables hold it
    // as text. OTOSN, an integer wherever it appears, is never a text; STOK_KODU, text in both
    // tables, is.
    static const QStringList texts = [] {
        QStringList text, other;
        for (const auto *list : {&DatabaseTables(), &CompanyTables()})
            for (const TableDef &t : *list)
                for (const ColumnDef &c : t.columns)
                    (c.type == ColumnType::Text ? text : other) << c.name;
        QStringList out;
        for (const QString &name : text)
            if (!other.contains(name, Qt::CaseInsensitive) && !out.contains(name, Qt::CaseInsensitive))
                out << name;
        return out;
    }();
    return texts.contains(column, Qt::CaseInsensitive);
}

namespace {

// The table of the schema that `table` names, by its base name or as a
// company's table; the longest base name wins ("anastokgirisi_bar_001").
const TableDef *schemaTableOf(const QString &table)
{
    const TableDef *found = nullptr;
    for (const auto *list : {&DatabaseTables(), &CompanyTables()})
        for (const TableDef &t : *list) {
            // A match is either the base name itself, or the base name, an underscore and a
            // non-empty rest that isValidCompanyCode accepts. The size check guarantees a
            // character at the underscore's position before at() reads it.
            const bool named = table.compare(t.name, Qt::CaseInsensitive) == 0 ||
                               (table.size() > t.name.size() + 1 && table.startsWith(t.name, Qt::CaseInsensitive) &&
                                table.at(t.name.size()) == u'_' && isValidCompanyCode(table.mid(t.name.size() + 1)));
            // Both anastokgirisi and anastokgirisi_bar can match one name, so a longer base name
            // replaces an earlier match; on equal length the first one found stays.
            if (named && (!found || t.name.size() > found->name.size()))
                found = &t;
        }
    return found;
}

} // namespace

bool HasTurkishKeyIndex(const QString &table, const QString &column)
{
    const TableDef *t = schemaTableOf(table);
    if (!t)
        return false;
    // Only an index's first column counts, since that is the column CreateIndexStatements replaces
    // with the key; value(0) yields an empty string for an index without columns instead of
    // reading past the end.
    for (const IndexDef &ix : t->indexes)
        if (ix.turkishKey && ix.columns.value(0).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TextOrder TurkishTextOrder(const SqlDialect &dialect, const QString &table, const QString &column, const QString &expr)
{
    // With a key index, the list orders by turkishKey(expr), the form the index stores, and always
    // compares keys; otherwise the dialect decides both the term and whether it compares keys.
    if (HasTurkishKeyIndex(table, column))
        return {dialect.turkishKey(expr), true};
    return {dialect.turkishOrder(expr), dialect.turkishOrderComparesKeys()};
}

QVariant TextOrder::value(const QVariant &text) const
{
    // A null, or any text when the term compares raw text, passes through unchanged; otherwise the
    // bound value becomes the TurkishSortKey of its text, so it compares like the key term.
    if (!comparesKeys || text.isNull())
        return text;
    return TurkishSortKey(text.toString());
}

const QStringList &CountedTables()
{
    // Lower-case names, so notlar stands for the Notlar table; a table name has to be lower-cased
    // before it can match here.
    static const QStringList names{QStringLiteral("anastokgirisi"), QStringLiteral("stokhareketi"),
                                   QStringLiteral("notlar")};
    return names;
}

QString CreateTableStatement(const SqlDialect &dialect, const TableDef &table, const QString &suffix)
{
    QStringList parts;
    for (const ColumnDef &c : table.columns) {
        // Each column is its name, the dialect's spelling of its type and size, then NOT NULL and
        // DEFAULT when set; the default literal is inserted exactly as written.
        QString col = c.name + u' ' + dialect.columnType(c.type, c.size);
        if (c.notNull)
            col += QStringLiteral(" NOT NULL");
        if (!c.defaultValue.isEmpty())
            col += QStringLiteral(" DEFAULT ") + c.defaultValue;
        parts << col;
    }
    // A table without key columns gets no PRIMARY KEY clause; kblg, for instance, yields prefix +
    // kblg (KOD …, AD …, PRIMARY KEY (KOD)).
    if (!table.primaryKey.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(table.primaryKey.join(QStringLiteral(", ")));
    return dialect.createTableIfMissing() + tableName(table, suffix) + QStringLiteral(" (") +
           parts.join(QStringLiteral(", ")) + u')';
}

QString IndexName(const IndexDef &index, const QString &table, const QString &suffix)
{
    if (suffix.isEmpty())
        return index.name;
    // The first three characters (ix_ or ux_) are replaced, so ux_stokkodu on anastokgirisi with
    // suffix 001 becomes ix_anastokgirisi_001_stokkodu; a suffixed unique index's name also starts
    // with ix_.
    return QStringLiteral("ix_%1_%2_%3").arg(table, suffix, index.name.mid(3));
}

QStringList CreateIndexStatements(const SqlDialect &dialect, const TableDef &table, const QString &suffix)
{
    QStringList out;
    const QString name = tableName(table, suffix);
    for (const IndexDef &ix : table.indexes) {
        // A unique index always uses the standard CREATE UNIQUE INDEX IF NOT EXISTS text; other
        // indexes take the dialect's create-if-missing prefix.
        const QString create = ix.unique ? QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ")
                                         : dialect.createIndexIfMissing();
        QStringList columns = ix.columns;
        // The key expression replaces the first column before NULLS FIRST is appended, so the
        // suffix follows the expression; it is added only where the dialect does not already sort
        // NULLs first.
        if (ix.turkishKey)
            columns[0] = dialect.turkishKey(columns[0]);
        if (ix.nullsFirst && !dialect.nullsSortFirst())
            columns[0] += QStringLiteral(" NULLS FIRST");
        // The index name is built from the base table name plus the suffix, while ON uses the
        // suffixed table name.
        out << create + IndexName(ix, table.name, suffix) + QStringLiteral(" ON ") + name + QStringLiteral(" (") +
                   columns.join(QStringLiteral(", ")) + u')';
    }
    return out;
}

QStringList DatabaseSchemaStatements(const SqlDialect &dialect)
{
    QStringList out;
    for (const TableDef &t : DatabaseTables()) {
        // Each table's CREATE comes before its indexes, so running the list in order has every
        // table in place when its indexes are made.
        out << CreateTableStatement(dialect, t);
        out << CreateIndexStatements(dialect, t);
    }
    return out;
}

QStringList CompanySchemaStatements(const SqlDialect &dialect, const QString &companyCode)
{
    QStringList out;
    for (const TableDef &t : CompanyTables()) {
        out << CreateTableStatement(dialect, t, companyCode);
        out << CreateIndexStatements(dialect, t, companyCode);
    }
    return out;
}
