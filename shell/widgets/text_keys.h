#pragma once
#include <QString>

class QWidget;

namespace ui {

enum class KeyCase { AsTyped, TurkishUpper };

// Filters the keys typed into an edit (a line edit, or an editable combo box
// and its line edit): with TurkishUpper each typed character is upper-cased
// by the Turkish table, then characters in `swallowed` are dropped. Keys
// with Ctrl, Alt or Meta (Ctrl+C, Ctrl+V) pass unchanged; pasted text is
// not filtered here. Installing twice on one edit changes nothing; a combo
// box that gets a new line edit is installed again.
void installTextKeys(QWidget *edit, KeyCase keyCase, const QString &swallowed);

} // namespace ui
