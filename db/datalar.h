#pragma once
// TDATALAR: the shared datasets over the SQL database. Created at start-up,
// bound once after login (the Tag of each dataset says how), opened and
// closed around each use. The shared SQL routines and lookups run their own
// statements; ReccSQL, SQL_FREE, InsUpdSQL, GETSTOKINF, GETSHINF, SQL_GC,
// SQLRights, SPRef and USPRef stay here for windows that write statements
// of their own and for the binding.
#include "db/sql_dataset.h"

#include <QList>
#include <QObject>
#include <QSqlRecord>

class TDATALAR : public QObject
{
    Q_OBJECT
public:
    explicit TDATALAR(QObject *parent = nullptr);
    ~TDATALAR() override;

    // Tag 5: text written at run time.
    SqlDataSet *ReccSQL, *SQL_FREE, *InsUpdSQL, *GETSTOKINF, *GETSHINF, *SQL_GC, *SQLRights;
    SqlDataSet *SQL_SUZGECX; // distinct values of one column, result column GORUNENLER
    // Tag 3: "%userid" in the text becomes the company code.
    SqlDataSet *SQL_MIKTAR, *BAR2STOKNO, *TLISTNTLR;
    // Tag 0: used as written.
    SqlDataSet *SPRef, *USPRef, *SQLevrakno_gc, *SQLsmk_gc, *evrakno_gc, *smk_gc;
    // Tag 2: table name + "_" + company code.
    SqlDataSet *TNOTLAR, *tf_blg;

    // Every dataset, in the module's order.
    QList<SqlDataSet *> datasets() const;
};

// The module instance of the run (the first one created).
extern TDATALAR *DATALAR;

// The rules applied whenever a note is saved: an empty SN gets the next
// counter value of "Notlar", an empty TARIH today, an empty or negative UDAY
// and UMON 0, an empty UYEA or one below 1901 0. For a changed note only the
// fields being written are looked at.
void ApplyNoteSaveRules(QSqlRecord &note, bool newNote);
