/*
 * Builds the sample lines of the number-format window. For each of three masks it adds a heading,
 * then four fixed values formatted with formatMask, fifteen lines in all.
 */
#include "shell/format_samples.h"

#include "platform/numberformat.h"

namespace {

void addSamples(QStringList &lines, const QString &heading, const QString &mask)
{
    struct Sample {
        const char *label;
        double value;
    };
    // Labels show three decimals, so the mask's handling of trailing zeros and rounding can be
    // compared.
    static const Sample samples[] = {
        {"123456.100 >> ", 123456.1},
        {"123456.123 >> ", 123456.123},
        {"123456.020 >> ", 123456.02},
        {"123456.000 >> ", 123456.0},
    };
    lines << heading;
    for (const Sample &s : samples)
        lines << QString::fromLatin1(s.label) + formatMask(mask, s.value);
}

} // namespace

QStringList FormatSampleLines(const QString &displayMask, const QString &editMask, const QString &plainMask)
{
    QStringList lines;
    addSamples(lines, QStringLiteral("Görüntü Formatı için:"), displayMask);
    addSamples(lines, QStringLiteral("Düzenleme Formatı için:"), editMask);
    addSamples(lines, QStringLiteral("Düz Format için:"), plainMask);
    return lines;
}
