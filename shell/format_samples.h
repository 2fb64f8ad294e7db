#pragma once
#include <QStringList>

// The sample lines of the number-format window: the same four values shown
// with the display, edit and whole-number masks.
QStringList FormatSampleLines(const QString &displayMask, const QString &editMask, const QString &plainMask);
