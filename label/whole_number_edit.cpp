/*
 * A spin box whose line edit holds the typed text while m_value keeps the last number set. value()
 * reads the text live and falls back on m_value. Finished editing writes the resolved number back
 * through takeText.
 */
#include "label/whole_number_edit.h"

#include <QLineEdit>

#include <limits>

namespace {

bool parseWhole(const QString &text, qint64 &out)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    // out is left alone on failure, so a caller's fallback survives; toLongLong also fails beyond
    // the 64-bit range.
    if (ok)
        out = v;
    return ok;
}

} // namespace

WholeNumberEdit::WholeNumberEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setValue(0);
    connect(this, &QAbstractSpinBox::editingFinished, this, &WholeNumberEdit::takeText);
}

qint64 WholeNumberEdit::value() const
{
    qint64 v = m_value;
    parseWhole(text(), v);
    return v;
}

void WholeNumberEdit::setValue(qint64 value)
{
    m_value = value;
    lineEdit()->setText(QString::number(value));
}

// A text left unfinished ("-", nothing) goes back to the last number.
void WholeNumberEdit::takeText()
{
    setValue(value());
}

void WholeNumberEdit::stepBy(int steps)
{
    const qint64 v = value();
    qint64 next = 0;
    // Saturates rather than wrapping: max − 1 stepped by 5 gives max.
    if (__builtin_add_overflow(v, static_cast<qint64>(steps), &next))
        next = steps > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    setValue(next);
    selectAll();
}

QAbstractSpinBox::StepEnabled WholeNumberEdit::stepEnabled() const
{
    const qint64 v = value();
    StepEnabled e = StepNone;
    if (v < std::numeric_limits<qint64>::max())
        e |= StepUpEnabled;
    if (v > std::numeric_limits<qint64>::min())
        e |= StepDownEnabled;
    return e;
}

QValidator::State WholeNumberEdit::validate(QString &input, int &) const
{
    const QString t = input.trimmed();
    if (t.isEmpty() || t == QLatin1String("-"))
        return QValidator::Intermediate;
    for (int i = 0; i < t.size(); ++i)
        if (!(t[i] >= u'0' && t[i] <= u'9') && !(i == 0 && t[i] == u'-'))
            return QValidator::Invalid;
    qint64 v = 0;
    return parseWhole(t, v) ? QValidator::Acceptable : QValidator::Invalid;
}

void WholeNumberEdit::fixup(QString &input) const
{
    qint64 v = 0;
    if (!parseWhole(input, v))
        input = QString::number(m_value);
}
