#pragma once
#include "label/layout_file.h"

#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QSpinBox;

// A decimal edit of the printing page: up to six decimals, shown with the
// decimal comma and without trailing zeros; "," and "." both type the point.
class DecimalEdit : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit DecimalEdit(int decimals, QWidget *parent = nullptr);

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};

// A choice of the standard colours, each with its swatch.
class ColorBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ColorBox(QWidget *parent = nullptr);
    QColor color() const;
    void setColor(const QColor &c);
};

// The layout controls of the printing page. Their values are the layout in
// force: printing reads them whether they are saved or not.
class LayoutPanel : public QWidget
{
    Q_OBJECT
public:
    // Presses on the captions and frames go to dragFilter, which moves the
    // window as its caption bar would.
    explicit LayoutPanel(QWidget *parent, QObject *dragFilter = nullptr);

    LabelLayout values() const;
    void setValues(const LabelLayout &layout);

    QColor barColor() const { return ColorBox1->color(); }
    QColor textColor() const { return ColorBox2->color(); }
    QString paperName() const { return pgtp->currentText(); }
    QString moduleWidthText() const { return ComboBox1->currentText(); }

    QSpinBox *MarginTopx, *MarginBottomx, *MarginLeftx, *MarginRightx;
    QButtonGroup *orientationx;     // 0 "Dikey", 1 "Yatay"
    QButtonGroup *rColumnTraversal; // 0 "Yukarıdan Aşağıya", 1 "Soldan Sağa"
    QComboBox *pgtp;
    DecimalEdit *aralik_boslugux, *bilgilerxxx, *RzSpinEdit3, *RzSpinEdit4, *ColumnWidthx;
    DecimalEdit *RzSpinEdit1, *RzSpinEdit2, *RzSpinEdit5, *SpinEdit1;
    QCheckBox *PrintHumanReadablex, *aciklamax;
    QComboBox *ComboBox1;
    ColorBox *ColorBox1, *ColorBox2;
    // The pictures of the chosen traversal and orientation.
    QLabel *rx_0, *rx_1, *ry_0, *ry_1;

private:
    void showPictures();
};
