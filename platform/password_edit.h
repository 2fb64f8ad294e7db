#pragma once
class QLineEdit;

// A password box of either program: it shows "*" for every character typed,
// whatever mask character the desktop's style would draw.
void showTypedAsStars(QLineEdit *edit);
