#pragma once
// How the codes, names and other texts of the stock windows are typed and
// stored. A code or name is normalised once, before the duplicate checks,
// and that one value is checked, written, carried into the movements and
// kept as the window's record copy: a pasted "A'B" is the stored "A B".
#include <QString>

class QWidget;

// The characters the code, name and text fields of the stock windows swallow.
inline const QString ForbiddenChars = QStringLiteral("!\"%'*^");

// Column sizes of the card table's texts.
namespace cardsize {
inline constexpr int kod = 22, cinsi = 80, birimi = 30, sinifi = 120, grubu = 120, aciklama = 40, resadi = 40,
                     ozelkod = 22, rafno = 20, gozno = 20;
}

// Apostrophes become blanks (as StrToSQL writes them), the other forbidden
// characters go, the blanks at both ends go, letters are upper-cased by the
// Turkish table; cut to the column. Every text here loses NUL and lone
// surrogates first (a paste, a file, an edit cut by its maximum length) and
// is cut without splitting a pair.
QString NormalizeStockCode(const QString &typed, int size = cardsize::kod);
// The same without the upper case.
QString NormalizeStockName(const QString &typed, int size = cardsize::cinsi);
// Any other text as it is stored: apostrophes become blanks, cut to the column.
QString StoredText(const QString &typed, int size);

// Key rules of the stock windows' edits (a line edit, or the edit of an
// editable combo box): a code field upper-cases each key by the Turkish
// table, both swallow the forbidden characters; Ctrl+C and Ctrl+V pass.
void InstallCodeKeys(QWidget *edit);
void InstallTextKeys(QWidget *edit);
