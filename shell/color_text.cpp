/*
 * Converts colours to and from the text the settings file keeps. Text is one of 20 names (case
 * ignored), "$" with hexadecimal digits, or a decimal number, all read as 00BBGGRR. ColorToText
 * gives a name when the RGB matches one, otherwise "$" and eight upper-case hex digits.
 */
#include "shell/color_text.h"

#include <array>

namespace {

struct NamedColor {
    const char *name;
    QRgb rgb;
};

// Values here are 0xRRGGBB like QRgb, not the text's BBGGRR order.
const std::array<NamedColor, 20> kNamed = {{
    {"clBlack", 0x000000},  {"clMaroon", 0x800000}, {"clGreen", 0x008000},   {"clOlive", 0x808000},
    {"clNavy", 0x000080},   {"clPurple", 0x800080}, {"clTeal", 0x008080},    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0xFF0000},    {"clLime", 0x00FF00},    {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},   {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0}, {"clCream", 0xFFFBF0}, {"clMedGray", 0xA0A0A4},
}};

} // namespace

QColor ColorFromText(const QString &text, const QColor &fallback)
{
    const QString t = text.trimmed();
    for (const NamedColor &c : kNamed)
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return QColor::fromRgb(c.rgb);
    bool ok = false;
    uint value = 0;
    // Without "$" the text is read as decimal.
    if (t.startsWith(u'$'))
        value = t.mid(1).toUInt(&ok, 16);
    else
        value = t.toUInt(&ok, 10);
    // The high byte marks system colours and palette entries; those are not ours.
    if (!ok || (value >> 24) != 0)
        return fallback;
    // Low byte is red: "$00B3B5BD" gives red 0xBD, green 0xB5, blue 0xB3.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString ColorToText(const QColor &color)
{
    // Alpha is dropped before matching names.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    for (const NamedColor &c : kNamed)
        if (c.rgb == rgb)
            return QString::fromLatin1(c.name);
    // Red 0x12, green 0x34, blue 0x56 gives 0x563412, written as "$00563412".
    const uint value = uint(color.blue()) << 16 | uint(color.green()) << 8 | uint(color.red());
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}
