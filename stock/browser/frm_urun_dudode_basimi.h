#pragma once
#include "stock/browser/label_export.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

// Options of the label export, created for each export with its defaults.
class Turun_dudode_basimi : public QDialog
{
    Q_OBJECT
public:
    explicit Turun_dudode_basimi(QWidget *parent = nullptr);

    QDateEdit *ba, *bi;
    QCheckBox *CheckBox1; // count only movements in the date range
    QCheckBox *CheckBox3; // add the year-start quantity
    QCheckBox *CheckBox2; // a zero or negative count gives one label
    QCheckBox *CheckBox5; // one label per listed card
    QComboBox *ComboBox1; // price beside the name
    QCheckBox *CheckBox4; // currency symbol after each price
    QComboBox *ComboBox2; // stock code or barcode numbers
    QPushButton *Button1; // "Tamam"
    QPushButton *Button2; // "Vazgeç"

    bool DURUM = false;
    QString currencyText;

    // The choices as the export reads them.
    LabelExportOptions options() const;

    void accept() override;

private:
    void listOnlyToggled(bool on);
};
