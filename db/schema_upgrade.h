#pragma once
// Brings the tables of one company of a database made by an older version
// up to date: class and group columns of the cards wide enough for several
// names, the user-to-company table, the two columns that mark
// inter-company transfers in the movements, the unique indexes of the
// stock codes and the user names, the index of the folded card names that
// the stock picker searches (built again when the fold changed), and the
// indexes of the Turkish sort keys of the card codes and names and of the
// movements' codes and counterparties (in place of the collated indexes of
// the card names and codes an earlier version made on PostgreSQL).
//
// Each step asks the database whether it lacks what the step brings and
// changes only what is missing, in one transaction of its own. Nothing is
// remembered outside the database, so another database with the same
// company code (a server, a file restored) is looked at afresh, a second
// run does no harm, and a step that cannot run now waits without holding
// up the steps after it.
#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;
class IniFile;

enum class UpgradeResult {
    Disabled, // the settings do not allow the upgrade (SQLConf/sql_ver_new)
    Done,     // the company lacks nothing
    Waiting,  // some steps could not run now: UpgradeReport::waiting says why
    Failed,   // a step failed; reported through the failure path
};

struct UpgradeReport {
    UpgradeResult result = UpgradeResult::Done;
    // A step that waits, in the user's words: what it brings and why not now.
    struct Waiting {
        QString what;
        QString why;
    };
    QList<Waiting> waiting;
    // The codes held by more than one card: the unique index waits for them.
    QStringList duplicateCodes;
};

enum class SearchIndexResult {
    Ready,       // made, found made, or none needed (SQLite)
    Unavailable, // the server refused what the index needs; nothing changed
    Failed,      // `error` says why
};

// The index of the folded card names that the stock picker's search uses
// (PostgreSQL: a trigram index, with the pg_trgm extension), made in the
// caller's transaction. Unless it is Ready, everything is left as it was and
// the caller's transaction stays usable: a server that will not add the
// extension (not installed, or not this user's right) gives Unavailable,
// with the server's answer in `error`, and the search reads every name as
// before.
SearchIndexResult AddCardNameSearchIndex(DbConnection &connection, const QString &companyCode, QString *error);

// UpdateFieldOfTable: runs every step the company's tables on the
// connection need. A step that waits (cards sharing a code, an extension
// the server refuses) changes nothing and is named in the report; the
// other steps run all the same. A failure stops the run.
UpgradeReport UpdateFieldOfTable(DbConnection &connection, const QString &companyCode, const IniFile &settings);
