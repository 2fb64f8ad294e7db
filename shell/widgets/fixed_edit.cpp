#include "shell/widgets/fixed_edit.h"

#include "platform/numberformat.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

namespace {
const QString kDefaultMask = QStringLiteral(",0.###;-,0.###");
}

FixedEdit::FixedEdit(QWidget *parent) : QLineEdit(parent), m_mask(kDefaultMask)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Digits, one sign and either separator; the parser decides the rest.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\s*-?[0-9.,]*\\s*$")), this));
    connect(this, &QLineEdit::textEdited, this, &FixedEdit::takeTypedText);
    showValue();
}

void FixedEdit::setValue(Fixed value)
{
    const bool changed = value != m_value;
    m_value = value;
    markText(true);
    showValue();
    if (changed)
        emit valueChanged(m_value);
}

void FixedEdit::stepBy(Fixed delta)
{
    setValue(m_value + delta);
}

void FixedEdit::setDisplayMask(const QString &mask)
{
    m_mask = mask;
    showValue();
}

void FixedEdit::takeTypedText(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        markText(true);
        if (m_value != 0) {
            m_value = 0;
            emit valueChanged(m_value);
        }
        return;
    }
    bool ok = false;
    const Fixed v = parseFixed(text, &ok);
    markText(ok);
    // Half-typed text ("-", "1,2,") keeps the last number until it parses.
    if (ok && v != m_value) {
        m_value = v;
        emit valueChanged(m_value);
    }
}

void FixedEdit::showValue()
{
    // The editable form is exact (every decimal held), the shown form masked.
    setText(m_typing ? formatGeneralFixed(m_value) : formatMask(m_mask, m_value));
}

void FixedEdit::markText(bool ok)
{
    if (ok == m_textOk)
        return;
    m_textOk = ok;
    QPalette p = palette();
    p.setColor(QPalette::Text, ok ? QPalette().color(QPalette::Text) : QColor(Qt::red));
    setPalette(p);
}

void FixedEdit::focusInEvent(QFocusEvent *event)
{
    if (!isReadOnly() && !m_typing) {
        m_typing = true;
        m_entryValue = m_value;
        showValue();
    }
    QLineEdit::focusInEvent(event);
    if (m_typing && event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void FixedEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (the edit's own menu) takes the focus for a moment only.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    m_typing = false;
    // Text that is not a number when the field is left gives way to the
    // value the field had before the typing.
    if (!m_textOk && m_value != m_entryValue) {
        m_value = m_entryValue;
        emit valueChanged(m_value);
    }
    markText(true);
    showValue();
}
