#pragma once
#include <QAbstractSpinBox>

// A spin box of whole numbers over the full 64-bit range: serial numbers of
// 13 digits and more (8690000000000 onwards) are out of QSpinBox's reach.
class WholeNumberEdit : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit WholeNumberEdit(QWidget *parent = nullptr);

    // The number typed so far, or the last whole number when the text is
    // not one yet.
    qint64 value() const;
    void setValue(qint64 value);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    void takeText();

    qint64 m_value = 0;
};
