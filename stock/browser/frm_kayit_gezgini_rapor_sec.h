#pragma once
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QDateEdit;
class QPushButton;

// Options of the browser's balance reports: a date range of the movements,
// whether rows at zero stay, and (for one report) the carry-over average.
// Created once; keeps its states between uses.
class Tkayit_gezgini_rapor_sec : public QDialog
{
    Q_OBJECT
public:
    explicit Tkayit_gezgini_rapor_sec(QWidget *parent = nullptr);

    QCheckBox *CheckBox1; // date range on
    QDateEdit *ba, *bi;
    QCheckBox *CheckBox2; // keep rows at zero (caption set by the caller)
    QCheckBox *CheckBox3; // carry-over average into the entry average
    QPushButton *Button1; // "Tamam"
    QPushButton *Button2; // "Vazgeç"

    // Sets the second check box's caption for the outgoing report or the others.
    void prepareFor(bool outgoing, bool carryAverageAllowed);

    void accept() override;
};

extern QPointer<Tkayit_gezgini_rapor_sec> kayit_gezgini_rapor_sec;
