#pragma once
// Rows of lists and grids tall enough for their font's tallest letters:
// Turkish dotted and accented capitals (İ, Ü, Ş, Ğ, Ç, Ö) reach above the
// font's ascent, so a row of the font's own height clips their tops into the
// row above.
class QAbstractItemView;
class QFont;

// The row height that shows every letter of `font` whole, centred.
int RowHeightFor(const QFont &font);

// Gives the view's rows that height: a grid through its row header, a list
// through its items' size.
void FitRowsToFont(QAbstractItemView *view);
