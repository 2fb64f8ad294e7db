#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class SqlDataSet;

// "KDV Oranı": the company's VAT rate, one row of kdvoran. Created for one
// use, shown modally, freed.
class Tkdv_orani_degis : public QDialog
{
    Q_OBJECT
public:
    explicit Tkdv_orani_degis(QWidget *parent = nullptr);
    ~Tkdv_orani_degis() override;

    QLabel *Label1;      // "Oranı Belirleyin"
    QLineEdit *KDV_ORANI;
    QPushButton *btnTamam;
    QPushButton *btnVazgec;

    // "Tamam": saves the rate (creating the row when the table is empty) and
    // closes; a rate that is not a number from 0 to 100 is refused.
    void saveRate();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    SqlDataSet *m_table = nullptr;
};
