#pragma once
#include <QPointer>
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

// Two-choice message window: the caller sets mesaj and the captions of
// sec1 and sec2, shows it modally, then reads ChoiceAccepted and the choice.
class Ttekli_mesaj : public QDialog
{
    Q_OBJECT
public:
    explicit Ttekli_mesaj(QWidget *parent = nullptr);

    QLabel *mesaj;
    QLabel *Image1;
    QRadioButton *sec1;
    QRadioButton *sec2;
    QPushButton *Button1;
    QPushButton *Button2;

    // Shows the window modally; returns ChoiceAccepted.
    bool ask();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// True only when the window was last closed with "Tamam".
extern bool ChoiceAccepted;
extern QPointer<Ttekli_mesaj> tekli_mesaj;
