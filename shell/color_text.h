#pragma once
#include <QColor>
#include <QString>

// Colours as the settings file keeps them: a colour name ("clWhite") or
// "$" and eight hexadecimal digits in the order 00BBGGRR ("$00B3B5BD").
QColor ColorFromText(const QString &text, const QColor &fallback);
QString ColorToText(const QColor &color);
