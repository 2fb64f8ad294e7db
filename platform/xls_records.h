#pragma once
// The records of an .xls workbook stream (BIFF8, and BIFF5 of Excel 95),
// walked with every length checked before it is used. The walk takes the
// cells it can read itself (numbers, dates, booleans, errors and the last
// values of formulas) and prepares the copy of the stream that freexl reads
// for the texts: numbers set to zero, so that freexl computes no dates of its
// own, and the sheet's declared size set to the cells that exist.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace xls {

constexpr int kMaxRows = 65536; // the largest sheet of the format
constexpr int kMaxColumns = 256;

enum class Kind : quint8 { Number, Date, Text, Bool, Error };

struct OwnCell {
    quint32 position; // row * kMaxColumns + column, both from 0
    Kind kind;
    double number;    // the number, the day number, the boolean or the error code
    qint32 text = -1; // index into Records::texts
};

struct Records {
    bool biff8 = true;
    bool encrypted = false;
    bool base1904 = false;
    int worksheets = 0;
    // The extent of the first sheet's cells: one past the last row and column.
    int rows = 0;
    int columns = 0;
    std::vector<OwnCell> cells; // in sheet order
    QStringList texts;
};

// Checks `stream` and fills `out`; `stream` becomes the copy for freexl.
// False, with the reason in plain words, when the stream is damaged.
bool scanWorkbook(QByteArray &stream, Records &out, QString *error);

// The text of one of the cells the walk read.
QString cellText(const Records &records, const OwnCell &cell);

} // namespace xls
