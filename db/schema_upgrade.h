#pragma once
// Brings the tables of one company of a database made by an older version
// up to date: class and group columns of the cards wide enough for several
// names, the user-to-company table, the two columns that mark
// inter-company transfers in the movements, the unique indexes of the
// stock codes and the user names, and the index of the folded card names
// that the stock picker searches, built again when the fold changed, and the
// indexes of the Turkish sort keys of the card codes and names and of the
// movements' codes and counterparties (step 6, PostgreSQL's collated indexes
// of the names and codes, is superseded by step 7). Seven numbered steps; the next
// step due is kept per company in the settings file (section UpDtSys). Each
// step looks before it changes anything and runs in one transaction, so a
// second run does no harm and a failed step is repeated next time.
#include <QString>
#include <QStringList>

class DbConnection;
class IniFile;

enum class UpgradeResult {
    Disabled, // the settings do not allow the upgrade (SQLConf/sql_ver_new)
    Done,     // every due step succeeded (or none was due)
    Failed,   // a step failed; reported through the failure path
    DuplicateCodes, // cards share a stock code: the unique index was not added
};

// The settings key of a company's step counter: 1 step 1 due, 2 step 2 due,
// 3 step 3 due, 4 step 4 due, 5 step 5 due, 6 step 6 due, 7 step 7 due, 8 up to
// date.
QString UpgradeCounterKey(const QString &companyCode);

enum class SearchIndexResult {
    Ready,       // made, found made, or none needed (SQLite)
    Unavailable, // the server refused what the index needs; nothing changed
    Failed,      // `error` says why
};

// The index of the folded card names that the stock picker's search uses
// (PostgreSQL: a trigram index, with the pg_trgm extension), made in the
// caller's transaction. Unless it is Ready, everything is left as it was and
// the caller's transaction stays usable: a server that will not add the
// extension (not installed, or not this user's right) gives Unavailable, and
// the search reads every name as before.
SearchIndexResult AddCardNameSearchIndex(DbConnection &connection, const QString &companyCode, QString *error);

// UpdateFieldOfTable: runs the due steps for the company on the connection
// and stores the counter of every step that succeeded. Steps 4 and 5 on a
// server that refuses the extension change nothing and stay due (the upgrade is
// Done), so a later run adds the index once an administrator has added the
// extension. With DuplicateCodes
// the codes held by more than one card go to `duplicateCodes`, and the step
// is due again.
UpgradeResult UpdateFieldOfTable(DbConnection &connection, const QString &companyCode, IniFile &settings,
                                 QStringList *duplicateCodes = nullptr);
