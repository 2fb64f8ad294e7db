/*
 * Formats numbers with masks of '0' and '#' placeholders, ',' for thousands grouping and '.' for
 * the decimal point, printing a comma as the decimal separator and dots between thousands; it also
 * parses typed numbers. Every value, fixed, double or whole, first becomes a Decimal of digit
 * strings, so rounding and grouping work on text and never on binary fractions. formatDecimal
 * splits a mask into up to three ';' sections (positive, negative, zero), parseSection reads one,
 * and render rounds and lays out the digits. Parsing normalizes the separators, then parseFixed
 * takes an exact digit path where it can and goes through double otherwise.
 */
#include "platform/numberformat.h"

#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <cmath>
#include <cstdlib>

namespace {

// A non-negative decimal number as digit strings; the sign rides along.
struct Decimal {
    bool negative = false;
    QString whole; // no leading zeros; empty means 0
    QString frac;  // as many digits as known
};

QString stripLeadingZeros(const QString &s)
{
    int i = 0;
    while (i < s.size() && s[i] == u'0')
        ++i;
    return s.mid(i);
}

Decimal fromFixedValue(Fixed v)
{
    Decimal d;
    d.negative = v < 0;
    // Magnitude as unsigned so the most negative value survives.
    unsigned long long m = d.negative ? 0ULL - static_cast<unsigned long long>(v)
                                      : static_cast<unsigned long long>(v);
    // Padding to five digits leaves four fraction digits and at least one whole one: 5 gives
    // "00005", whole "" (zero) and fraction "0005"; -1234567 gives whole "123", fraction "4567".
    QString s = QString::number(m).rightJustified(5, u'0');
    d.whole = stripLeadingZeros(s.left(s.size() - 4));
    d.frac = s.right(4);
    return d;
}

Decimal fromWholeValue(std::int64_t v)
{
    Decimal d;
    d.negative = v < 0;
    const unsigned long long m = d.negative ? 0ULL - static_cast<unsigned long long>(v)
                                            : static_cast<unsigned long long>(v);
    d.whole = stripLeadingZeros(QString::number(m));
    return d;
}

// Fifteen significant digits, as a decimal printout of the value would show them.
Decimal fromDoubleValue(double v)
{
    Decimal d;
    // The test against zero keeps -0.0 from counting as negative.
    d.negative = std::signbit(v) && v != 0.0;
    // Fourteen digits after the point make fifteen significant ones: 123.456 gives mantissa
    // "123456000000000" and exponent 2, so whole "123" and fraction "456000000000"; 0.00125 has
    // exponent -3, so two zeros go before the mantissa in the fraction.
    const QString e = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde+XX
    const int ePos = e.indexOf(u'e');
    const QString mant = e.left(ePos).remove(u'.');
    const int exp = e.mid(ePos + 1).toInt();
    if (exp >= 0) {
        QString digits = mant;
        // From exponent 15 on the mantissa runs short and is padded: 1e20 gives a whole of 1 and
        // twenty zeros with an empty fraction.
        if (digits.size() < exp + 1)
            digits = digits.leftJustified(exp + 1, u'0');
        d.whole = stripLeadingZeros(digits.left(exp + 1));
        d.frac = digits.mid(exp + 1);
    } else {
        d.frac = QString(-exp - 1, u'0') + mant;
    }
    return d;
}

bool isZero(const Decimal &d)
{
    if (!d.whole.isEmpty())
        return false;
    for (QChar c : d.frac)
        if (c != u'0')
            return false;
    return true;
}

// Rounds half away from zero to `decimals` fraction digits.
Decimal roundTo(Decimal d, int decimals)
{
    if (d.frac.size() <= decimals) {
        d.frac = d.frac.leftJustified(decimals, u'0');
        return d;
    }
    // Only the first dropped digit decides: 0.125 to two decimals sees '5' and gives 0.13.
    const bool up = d.frac[decimals] >= u'5';
    QString digits = d.whole + d.frac.left(decimals);
    if (up) {
        // A carry runs through nines: 99.96 to one decimal turns "999" into "1000", so whole "100"
        // and fraction "0"; with an empty whole, 0.96 to no decimals prepends the 1.
        int i = digits.size() - 1;
        while (i >= 0 && digits[i] == u'9') {
            digits[i] = u'0';
            --i;
        }
        if (i < 0)
            digits.prepend(u'1');
        else
            digits[i] = QChar(digits[i].unicode() + 1);
    }
    d.whole = stripLeadingZeros(digits.left(digits.size() - decimals));
    d.frac = digits.right(decimals);
    if (decimals == 0)
        d.frac.clear();
    return d;
}

QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A dot goes before each digit that has a multiple of three digits from it to the end:
        // "1234567" becomes "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += digits[i];
    }
    return out;
}

// decimals counts every fraction placeholder, requiredDecimals is the position of the last '0'
// after the point, and requiredWhole counts whole placeholders from the first '0' on.
struct Section {
    QString prefix, suffix;
    int requiredWhole = 0;
    int decimals = 0;
    int requiredDecimals = 0;
    bool thousands = false;
    bool hasPlaceholder = false;
};

Section parseSection(const QString &mask)
{
    Section s;
    bool afterPoint = false;
    bool seenZeroWhole = false;
    int wholeFromZero = 0;
    bool seenPlaceholder = false;
    QString pendingLiteral;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'"' || c == u'\'') {
            int end = mask.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the mask as text.
            if (end < 0)
                end = mask.size();
            pendingLiteral += mask.mid(i + 1, end - i - 1);
            i = end;
            continue;
        }
        // For "#,##0.0#": grouping on, requiredWhole 1 (only the last '0'), decimals 2,
        // requiredDecimals 1; "#0#" would give requiredWhole 2.
        if (c == u'0' || c == u'#') {
            if (!seenPlaceholder)
                s.prefix += pendingLiteral;
            else
                s.suffix += pendingLiteral; // literals between digits follow the number
            pendingLiteral.clear();
            seenPlaceholder = true;
            if (afterPoint) {
                ++s.decimals;
                if (c == u'0')
                    s.requiredDecimals = s.decimals;
            } else {
                if (c == u'0')
                    seenZeroWhole = true;
                if (seenZeroWhole)
                    ++wholeFromZero;
            }
            continue;
        }
        // A second '.' and any ',' after the point fall through to literal text.
        if (c == u'.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (c == u',' && !afterPoint) {
            s.thousands = true;
            continue;
        }
        pendingLiteral += c;
    }
    // Text after the last placeholder is the suffix; a mask without placeholders is all prefix.
    if (seenPlaceholder)
        s.suffix += pendingLiteral;
    else
        s.prefix += pendingLiteral;
    s.requiredWhole = wholeFromZero;
    s.hasPlaceholder = seenPlaceholder;
    return s;
}

QString render(const Section &s, Decimal d, bool withSign)
{
    // A section without placeholders prints its text whatever the value.
    if (!s.hasPlaceholder)
        return s.prefix;
    d = roundTo(d, s.decimals);
    QString whole = d.whole;
    if (whole.size() < s.requiredWhole)
        whole = whole.rightJustified(s.requiredWhole, u'0');
    if (s.thousands)
        whole = groupThousands(whole);
    QString frac = d.frac;
    // Zeros beyond the required places go: with "0.0#", 1.5 prints "1,5" and 1 prints "1,0".
    while (frac.size() > s.requiredDecimals && frac.endsWith(u'0'))
        frac.chop(1);
    // A mask without a required whole digit ("#,###.00") would show zero
    // and amounts below one as ",00" and ",50".
    if (whole.isEmpty() && !frac.isEmpty())
        whole = QStringLiteral("0");
    QString out = whole;
    if (!frac.isEmpty())
        out += u',' + frac;
    // The sign goes before the prefix and is dropped when the rounded value is zero: -0.004 with
    // "0.00" prints "0,00".
    const bool negative = withSign && d.negative && !isZero(d);
    return (negative ? QStringLiteral("-") : QString()) + s.prefix + out + s.suffix;
}

QString formatDecimal(const QString &mask, const Decimal &d, const std::function<QString()> &general)
{
    if (mask.isEmpty())
        return general();
    // Sections split on ";" outside quotes.
    QStringList sections;
    QString cur;
    QChar quote;
    // Quote tracking keeps a ';' inside quoted text from splitting the mask.
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    sections << cur;

    const Section pos = parseSection(sections[0]);
    // The zero test uses the positive section's decimals and comes before the negative one: with
    // "0.00;(0.00);-" both 0.004 and -0.001 print "-".
    if (sections.size() >= 3 && !sections[2].isEmpty() && isZero(roundTo(d, pos.decimals)))
        return render(parseSection(sections[2]), d, false);
    // The negative section gets the magnitude, so its own text shows the sign: "0;(0)" with -5
    // prints "(5)". An empty negative section falls back to the positive one with a minus.
    if (d.negative && sections.size() >= 2 && !sections[1].isEmpty()) {
        Decimal a = d;
        a.negative = false;
        return render(parseSection(sections[1]), a, false);
    }
    return render(pos, d, true);
}

QString generalFromDecimal(Decimal d, QChar sep)
{
    // Whole part of up to 15 digits: round the fraction to the digits left over.
    const int room = std::max(0, 15 - static_cast<int>(d.whole.size()));
    d = roundTo(d, std::min(room, static_cast<int>(d.frac.size())));
    QString frac = d.frac;
    while (frac.endsWith(u'0'))
        frac.chop(1);
    QString out = d.whole.isEmpty() ? QStringLiteral("0") : d.whole;
    if (!frac.isEmpty())
        out += sep + frac;
    if (d.negative && !isZero(d))
        out.prepend(u'-');
    return out;
}

} // namespace

bool isNumberMask(const QString &mask)
{
    int sections = 1;
    bool placeholderInFirst = false;
    QChar quote;
    // Valid only with a placeholder outside quotes in the first section, at most three sections
    // and quotes closed: "0 TL" fails on its letters while "0 \"TL\"" passes.
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            ++sections;
        } else if (c == u'#' || c == u'0') {
            placeholderInFirst = placeholderInFirst || sections == 1;
        } else if (c.isLetter() || c.isDigit()) {
            // Unquoted letters (or other digits) are a typing error, not text to show.
            return false;
        }
    }
    return quote.isNull() && sections <= 3 && placeholderInFirst;
}

QString formatMask(const QString &mask, Fixed value)
{
    // The general format is built only when the mask is empty.
    return formatDecimal(mask, fromFixedValue(value), [&] { return formatGeneralFixed(value); });
}

QString formatMask(const QString &mask, double value)
{
    return formatDecimal(mask, fromDoubleValue(value), [&] { return formatGeneral(value); });
}

QString formatMaskWhole(const QString &mask, std::int64_t value)
{
    const Decimal d = fromWholeValue(value);
    return formatDecimal(mask, d, [&] { return generalFromDecimal(d, u','); });
}

QString formatGeneral(double value, QChar sep)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Both zeros print "0", so -0.0 gets no sign.
    if (value == 0.0)
        return QStringLiteral("0");
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const int ePos = e.indexOf(u'e');
    const int exp = e.mid(ePos + 1).toInt();
    // Exponent form from 1e15 up and below 1e-5: 1.2345e23 gives "1,2345E23" with ',' as the
    // separator.
    if (exp >= 15 || exp < -5) {
        QString mant = e.left(ePos);
        while (mant.endsWith(u'0'))
            mant.chop(1);
        if (mant.endsWith(u'.'))
            mant.chop(1);
        mant.replace(u'.', sep);
        return (value < 0 ? QStringLiteral("-") : QString()) + mant + u'E' + QString::number(exp);
    }
    return generalFromDecimal(fromDoubleValue(value), sep);
}

QString formatGeneralFixed(Fixed value, QChar sep)
{
    return generalFromDecimal(fromFixedValue(value), sep);
}

namespace {

// Brings a typed number to the form "-123.45"; empty on failure.
QString normalizeNumber(const QString &text)
{
    QString s = text.trimmed();
    // Spaces go anywhere, so "1 234,5" reads as 1234.5.
    s.remove(u' ');
    if (s.isEmpty())
        return {};
    const int lastComma = s.lastIndexOf(u',');
    const int lastDot = s.lastIndexOf(u'.');
    const int commas = s.count(u',');
    const int dots = s.count(u'.');
    // With both marks the last one is the decimal point: "1.234,56" and "1,234.56" both become
    // "1234.56"; two of the decimal mark fail.
    if (commas && dots) {
        const QChar dec = lastComma > lastDot ? u',' : u'.';
        const QChar grp = dec == u',' ? u'.' : u',';
        if (s.count(dec) > 1)
            return {};
        s.remove(grp);
        s.replace(dec, u'.');
    } else if (commas == 1) {
        s.replace(u',', u'.');
    } else if (commas > 1) {
        s.remove(u',');
    } else if (dots > 1) {
        s.remove(u'.');
    }
    return s;
}

} // namespace

double parseNumber(const QString &text, bool *ok)
{
    const QString s = normalizeNumber(text);
    bool good = false;
    double d = s.isEmpty() ? 0.0 : s.toDouble(&good);
    // Non-finite results count as failures.
    if (good && !std::isfinite(d))
        good = false;
    if (ok)
        *ok = good;
    return good ? d : 0.0;
}

Fixed parseFixed(const QString &text, bool *ok)
{
    const QString s = normalizeNumber(text);
    bool good = false;
    Fixed result = 0;
    // Exact path for plain decimals; anything else through double.
    static const QRegularExpression plain(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const auto m = plain.match(s);
    // Wholes from 9.2e14 on do not fit in ten-thousandths: they are refused,
    // as on the double path below.
    constexpr long long kMaxWhole = 920000000000000LL;
    // The exact path needs a digit on at least one side of the point and at most fifteen whole
    // digits; "1e3" goes through double, and "." fails there.
    if (m.hasMatch() && (!m.captured(2).isEmpty() || !m.captured(3).isEmpty()) && m.captured(2).size() <= 15) {
        Decimal d;
        d.negative = m.captured(1) == QLatin1String("-");
        d.whole = stripLeadingZeros(m.captured(2));
        // Below this limit whole × 10000 plus four digits stays under the int64 maximum.
        if (!d.whole.isEmpty() && d.whole.toLongLong() >= kMaxWhole) {
            if (ok)
                *ok = false;
            return 0;
        }
        QString frac = m.captured(3);
        // Half to even at the fourth decimal.
        QString keep = frac.left(4).leftJustified(4, u'0');
        QString rest = frac.mid(4);
        long long mag = (d.whole.isEmpty() ? 0LL : d.whole.toLongLong()) * kFixedScale + keep.toLongLong();
        if (!rest.isEmpty()) {
            const QChar first = rest[0];
            const bool beyondHalf = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
            // Ties go to even: "0.00015" rounds up to 2, "0.00025" stays at 2, and "0.000251" goes
            // to 3.
            if (first > u'5' || (first == u'5' && (beyondHalf || (mag % 2) != 0)))
                ++mag;
        }
        result = d.negative ? -mag : mag;
        good = true;
    } else {
        double v = parseNumber(text, &good);
        // The same 9.2e14 limit as the exact path.
        if (good && std::fabs(v) < 9.2e14)
            result = toFixed(v);
        else
            good = false;
    }
    if (ok)
        *ok = good;
    return good ? result : 0;
}
