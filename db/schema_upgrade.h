#pragma once
// Brings the tables of one company of a database made by an older version
// up to date: class and group columns of the cards wide enough for several
// names, the user-to-company table, the two columns that mark
// inter-company transfers in the movements, and the unique indexes of the
// stock codes and the user names. Three numbered steps; the next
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
// 3 step 3 due, 4 up to date.
QString UpgradeCounterKey(const QString &companyCode);

// UpdateFieldOfTable: runs the due steps for the company on the connection
// and stores the counter of every step that succeeded. With DuplicateCodes
// the codes held by more than one card go to `duplicateCodes`, and the step
// is due again.
UpgradeResult UpdateFieldOfTable(DbConnection &connection, const QString &companyCode, IniFile &settings,
                                 QStringList *duplicateCodes = nullptr);
