#pragma once
// The records of an .xls workbook stream (BIFF8, and BIFF5 of Excel 95),
// walked with every length checked before it is used. The walk reads the
// cells it can itself (numbers, dates, booleans, errors and the last values
// of formulas) and prepares the copy of the stream that freexl reads for the
// texts alone: the text cells of the first sheet packed together from A1 on,
// every other cell record turned into one that freexl passes over, and each
// sheet's declared size set to what it then holds. freexl makes room for
// the declared size and computes dates itself; neither costs it anything in
// the copy.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace xls {

constexpr int kMaxRows = 65536; // the largest sheet of the format
constexpr int kMaxColumns = 256;

enum class Kind : quint8 { Number, Date, Text, Bool, Error, FreexlText };

struct OwnCell {
    quint32 position; // row * kMaxColumns + column, both from 0
    Kind kind;
    double number;    // the number, the day number, the boolean or the error code
    qint32 text = -1; // index into Records::texts; for FreexlText, the cell's place in the copy
};

struct Records {
    bool biff8 = true;
    bool encrypted = false;
    bool base1904 = false;
    int worksheets = 0;
    // The cells of the first sheet that hold a value, in sheet order; a cell
    // that its sheet holds twice appears once, with its later value.
    std::vector<OwnCell> cells;
    QStringList texts;
};

// Checks `stream` and fills `out`; `stream` becomes the copy for freexl.
// False, with the reason in plain words, when the stream is damaged.
bool scanWorkbook(QByteArray &stream, Records &out, QString *error);

// The text of one of the cells the walk read itself.
QString cellText(const Records &records, const OwnCell &cell);
// Where freexl finds a FreexlText cell in the copy.
inline int packedRow(const OwnCell &cell) { return cell.text / kMaxColumns; }
inline int packedColumn(const OwnCell &cell) { return cell.text % kMaxColumns; }

} // namespace xls
