#pragma once
// The lists of the movement browser: which movements, in which order, and
// the statements that read them a block of rows at a time.
#include "stock/movements/movement_filter.h"

#include <QString>
#include <QVariant>

#include <vector>

class QWidget;

class SqlDialect;

struct MovementListRequest {
    enum class Kind {
        Last,   // the newest `count` movements, newest first
        All,    // every movement
        Filter, // the movements the filter lets through
    };
    Kind kind = Kind::Last;
    int count = 40;
    MovementFilter filter;
    // A column to sort by (ascending, then by id); empty: by id.
    QString orderColumn;
};

// "Girişte son 40 kayıt'ı yükle" set: the newest 40; else every movement.
MovementListRequest DefaultMovementList(bool lastFortyOnly);

struct MovementGridColumn {
    QString column;
    int widthChars;
    QString title;
};
// The browser's grid columns in order; the first, STOKGG, is calculated.
const std::vector<MovementGridColumn> &MovementGridColumns();
// The columns a list reads: the id, the stored grid columns, KBLG_KOD and
// MREC (every column a list may be sorted by).
const QStringList &MovementListColumns();
// Whether a list may be sorted by the column (not the calculated STOKGG).
bool IsSortableMovementColumn(const QString &column);

// The key of a row in the list's order: the order column's value and the id.
struct MovementKey {
    QVariant orderValue;
    qint32 id = 0;
    // Past the last row: "before" it reads the list from its end.
    bool end = false;
};

// A statement with its bound values.
struct MovementStatement {
    QString select;    // "SELECT ... FROM stokhareketi_001"
    QString condition; // "WHERE ..." or a blank
    QString order;     // "ORDER BY ..."
    QVariantList values;
    // The three lines joined with CR LF, as the error window shows them.
    QString text() const;
};

// The list's statement; with `after` only the rows after that row, with
// `before` only the rows before it, read backwards (nearest first).
MovementStatement MovementListStatement(const MovementListRequest &request, const QString &company,
                                        const SqlDialect &dialect, const MovementKey *after = nullptr,
                                        const MovementKey *before = nullptr);
// The SQL text to run: `limit` rows (0: all) after skipping `offset`.
QString MovementStatementSql(const MovementStatement &statement, const SqlDialect &dialect, qint64 offset,
                             int limit);

// The count of the list's rows (the last-N list counts at most N).
MovementStatement MovementCountStatement(const MovementListRequest &request, const QString &company,
                                         const SqlDialect &dialect);

// The listed rows as the lines of a dataset's statement, for the exports:
// `head` (the select and its joins), the list's condition, the list's order,
// the values named ":m0", ":m1", ... A last-N list keeps its N rows
// (sorted on the client: in that order).
struct MovementDataSetQuery {
    QStringList lines;
    QVariantMap params;
};
MovementDataSetQuery MovementListQuery(const MovementListRequest &request, const QString &company,
                                       const SqlDialect &dialect, const QStringList &head);

// The rows of the company's movements with the id: -1 when the count
// failed (reported through the failure hook), never read as "none".
int CountMovementsWithId(const QString &company, qint32 id);
// True when exactly one movement has the id; otherwise the user has been told
// why (none, several, or the failed count's error window).
bool OneMovementWithId(const QString &company, qint32 id, QWidget *parent);

struct MovementCounts {
    qint64 entries = 0;
    qint64 exits = 0;
};
// The company's entries (GIREN <> 0) and exits (CIKAN <> 0), rows marked
// NORMAL_DEGIL left out, counted by the database in one pass. Throws DbError.
MovementCounts CountEntriesAndExits(const QString &company);
