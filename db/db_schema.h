#pragma once
// The stock database: the tables that exist once for the database and the
// tables that exist once per company (base name + "_" + company code), in
// the column order that positional inserts and reads rely on.
#include "db/sql_dialect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct ColumnDef {
    QString name;
    ColumnType type;
    int size = 0; // text length
    bool notNull = false;
    QString defaultValue; // SQL literal, or empty
};

struct IndexDef {
    QString name; // gets the table's suffix, so names stay unique per database
    QStringList columns;
    bool unique = false;
    // The first column is a text held by its Turkish sort key
    // (SqlDialect::turkishKey): the index serves the lists sorted by it.
    bool turkishKey = false;
    // The first column with its NULLs before every value on every database,
    // for a list that sorts them so (SQLite always does).
    bool nullsFirst = false;
};

// The unique indexes the program relies on: one card per stock code of a
// company (named per company like every index there), one user per name.
inline constexpr const char *kStockCodeIndex = "ux_stokkodu";
inline constexpr const char *kUserNameIndex = "ux_users_uname";
// The index of the cards' folded names that the stock picker's search
// uses, where the database has one (SqlDialect::createSearchIndex).
inline constexpr const char *kCardNameSearchIndex = "ix_cinsi_ara";
// The card names and codes by their Turkish sort keys, ties by the card's id.
inline constexpr const char *kCardNameKeyIndex = "ix_cinsi_trk";
inline constexpr const char *kCardCodeKeyIndex = "ix_stokkodu_trk";
// Their forerunners on PostgreSQL, in ICU's collation; dropped by the upgrade.
inline constexpr const char *kCardNameCollatedIndex = "ix_cinsi_tr";
inline constexpr const char *kCardCodeCollatedIndex = "ix_stokkodu_tr";
// The name an index of a table gets (with the company suffix for a company table).
QString IndexName(const IndexDef &index, const QString &table, const QString &suffix = {});

struct TableDef {
    QString name; // base name for per-company tables
    QList<ColumnDef> columns;
    QStringList primaryKey; // besides an Identity column, which is its own key
    QList<IndexDef> indexes;

    const ColumnDef *column(const QString &name) const;
};

// kblg, Users, users2kblg, UserRights, evrakno_gc, smk_gc.
const QList<TableDef> &DatabaseTables();
// RefTbl, anastokgirisi, anastokgirisi_bar, stokhareketi, Notlar, ...
const QList<TableDef> &CompanyTables();
const TableDef *FindTable(const QString &baseName);

// Whether a column of that name is a date in some table of the schema.
bool IsDateColumn(const QString &column);
// Whether the schema has a column of that name and every one is a text: a
// list sorted by it is sorted in the Turkish order (SqlDialect::turkishOrder).
bool IsTextColumn(const QString &column);

// How a list sorts and compares a text column of a table (its base name, or
// a company's table) in the Turkish order: by the sort key an index of the
// table holds (SqlDialect::turkishKey), or, where none does, as the dialect
// sorts any text (SqlDialect::turkishOrder). `term` is the column's
// expression `expr` in that order; `value` gives what a bound text compares
// as there.
struct TextOrder {
    QString term;
    bool comparesKeys = false;
    QVariant value(const QVariant &text) const;
};
TextOrder TurkishTextOrder(const SqlDialect &dialect, const QString &table, const QString &column,
                           const QString &expr);
// Whether an index of the table holds the column's Turkish sort key.
bool HasTurkishKeyIndex(const QString &table, const QString &column);

// The tables whose ids come from the counter table, in lower case.
const QStringList &CountedTables();

// The name of the card table's last column, the date the card was inserted.
inline constexpr const char *kCardCreationDateColumn = "KAYIT_TARIHI";

// CREATE TABLE (if missing) for a table, its name + "_" + suffix when a
// suffix is given.
QString CreateTableStatement(const SqlDialect &dialect, const TableDef &table, const QString &suffix = {});
QStringList CreateIndexStatements(const SqlDialect &dialect, const TableDef &table, const QString &suffix = {});

// Everything the database-wide tables need.
QStringList DatabaseSchemaStatements(const SqlDialect &dialect);
// Every table and index of one company (the code must be valid).
QStringList CompanySchemaStatements(const SqlDialect &dialect, const QString &companyCode);
