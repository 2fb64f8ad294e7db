#pragma once
// TDATAMOD_TMP: the local scratch tables of the stock program, one SQLite
// file per user in TmpDbDir with a table per scratch file ("HizliHarket.db"
// is table HizliHarket), recreated on demand from the compiled-in script.
#include "db/sql_dataset.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>

inline constexpr const char *kScratchFileName = "scratch.sqlite";
inline constexpr const char *kScratchConnection = "TMPDB";

class TDATAMOD_TMP : public QObject
{
    Q_OBJECT
public:
    explicit TDATAMOD_TMP(QObject *parent = nullptr);
    ~TDATAMOD_TMP() override;

    SqlDataSet *SQL_TMP;    // scratch statements
    SqlDataSet *TBAKIYE_;   // bakiyerporu
    SqlDataSet *thzhareket; // HizliHarket; its changes reopen sql_hes
    SqlDataSet *sql_hes;    // running totals of HizliHarket
    SqlDataSet *TSTOKTMP;   // StokTMP

    QList<SqlDataSet *> datasets() const;

    // The scratch database of TmpDbDir, opened (or reopened when TmpDbDir
    // changed) on demand; invalid when it cannot be opened.
    static QSqlDatabase scratchDatabase();
    static void closeScratchDatabase();
};

extern TDATAMOD_TMP *DATAMOD_TMP;

// Recreates the scratch table of an index (4 HizliHarket, 9 bakiyerporu,
// 12 StokTMP); true when it was created anew. Writes "sql.sql" to the
// program folder when missing, but runs only the compiled-in script. A
// table that cannot be dropped shows "Dosya silinemedi." and keeps its rows.
bool CreateTempTable(int index);

// The statement of a block of the scratch script (empty without one).
QString ScratchScriptBlock(const QString &tag);
// The compiled-in scratch script as written to "sql.sql".
QString ScratchScript();

// Empties a scratch table ("HizliHarket" or "HizliHarket.db") when it exists.
void DELETE_ALL_OF_TMP_TABLE(const QString &name);
