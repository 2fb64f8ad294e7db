#pragma once
// Conditions on the movement table as the query wizards and the movement
// browser build them: a column from a fixed list, a comparison and a typed
// value. They become SQL only here, with every value bound as a parameter;
// no typed text ever becomes statement text.
#include "db/sql_literals.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <variant>
#include <vector>

class SqlDialect;

enum class FieldKind { Text, Number, Date };

struct MovementField {
    QString caption; // as the wizard lists it
    QString column;
    FieldKind kind;
};

// The 15 query fields of the movement table, in the wizard's order.
const std::vector<MovementField> &MovementQueryFields();
// A field of that list by its column (any letter case); null otherwise.
const MovementField *FindMovementField(const QString &column);

enum class Compare {
    None,
    Equal,
    NotEqual,
    Greater,
    GreaterOrEqual,
    Less,
    LessOrEqual,
    StartsWith,
    NotStartsWith,
    EndsWith,
    NotEndsWith,
    Contains,
    NotContains,
    Pattern, // the simple filter's text with "%" wildcards
};

// The entries of the comparison lists "OLCUT1" and "OLCUT2", by index.
const QStringList &ComparisonCaptions();
Compare ComparisonAt(int index);
// Comparisons that only make sense on text (LIKE and its kin).
bool IsTextComparison(Compare op);

using ConditionValue = std::variant<QString, Fixed, QDate>;

struct Condition {
    QString column; // a column of MovementQueryFields or the browser's own
    Compare op = Compare::Equal;
    ConditionValue value;
};

// One line of the condition list: one comparison, or two joined by AND or
// OR (kept in parentheses as the user built them).
struct ConditionLine {
    Condition first;
    std::optional<Condition> second;
    bool orJoin = false;
};

// All lines hold at once (AND).
using MovementFilter = std::vector<ConditionLine>;

// "Sorgu Ekle": the line from the field, the two comparisons and the two
// typed values. Without a line, `warning` holds the message to show.
struct LineResult {
    std::optional<ConditionLine> line;
    QString warning;
};
LineResult BuildConditionLine(const MovementField &field, Compare op1, const QString &value1, Compare op2,
                              const QString &value2, bool orJoin);

// The line as the condition list shows it: (stokhareketi_001.CINSI='ABC').
QString ConditionLineText(const ConditionLine &line, const QString &table);

// SQL with its values, bound in order at the "?" marks.
struct BoundSql {
    QString text;
    QVariantList values;
};

// The condition of a filter (without "WHERE"), columns qualified with
// `table`; empty text for an empty filter.
BoundSql FilterSql(const MovementFilter &filter, const QString &table, const SqlDialect &dialect);

// The simple filter "Stok Hareket Sorgu Formu" as values.
struct SimpleFilterInput {
    bool useDates = true;
    QDate start, end;
    // STOK_KODU, CINSI, BIRIMI, ISLEMYAPILAN, ACIKLAMA1, EVRAKNO, OZELNO, KBLG_KOD.
    QStringList texts;
    // "Şirket Türü": 0 "Hedef Şirket", 1 "Kaynak Şirket", anything else none.
    int companyKind = 2;
    struct Amount {
        bool on = false;
        Fixed value = 0;
        int op = 0; // "Büyük", "Büyük Eşit", "Küçük", "Küçük Eşit", "Eşit", "Eşit Değil"
    };
    Amount amounts[4]; // GIREN, CIKAN, FIYAT, TUTAR
};
// The text columns of the simple filter, in the order of `texts`.
const QStringList &SimpleFilterTextColumns();
// The conditions in the simple filter's order; empty when none is set.
MovementFilter SimpleFilterConditions(const SimpleFilterInput &input);

// The date range of the counterparty list and the simple filter.
ConditionLine DateRangeLine(const QDate &start, const QDate &end);
