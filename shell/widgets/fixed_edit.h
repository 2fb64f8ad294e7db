#pragma once
// The edit control of every money and quantity field: it holds the exact
// fixed-point value (ten-thousandths) and only shows it through a mask.
// Unlike QDoubleSpinBox it never rounds the value to the shown decimals:
// a loaded 1,2345 shown as "1,235" is still 1,2345 when it is read back,
// and focusing or leaving the field without typing changes nothing.
#include "platform/money.h"

#include <QLineEdit>

class FixedEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit FixedEdit(QWidget *parent = nullptr);

    Fixed value() const { return m_value; }
    // Sets the value and shows it; no valueChanged when it stays the same.
    void setValue(Fixed value);
    // Adds to the value (the + and − buttons of a quantity).
    void stepBy(Fixed delta);

    // The mask the value is shown with while the field is not being typed
    // in (formatMask); the default is ",0.###;-,0.###".
    void setDisplayMask(const QString &mask);
    const QString &displayMask() const { return m_mask; }

    // Whether the typed text is a number (an empty text counts as 0).
    bool hasAcceptableText() const { return m_textOk; }

signals:
    void valueChanged(Fixed value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void takeTypedText(const QString &text);
    void showValue();
    void markText(bool ok);

    Fixed m_value = 0;
    Fixed m_entryValue = 0; // the value when typing began
    QString m_mask;
    bool m_typing = false; // the field shows the editable form
    bool m_textOk = true;
};
