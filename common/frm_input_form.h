#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The one-line input dialog: the caller sets the caption, the question and
// a preset answer, shows it modally, then reads InputAccepted and txt_msg.
class Tinput_form : public QDialog
{
    Q_OBJECT
public:
    explicit Tinput_form(QWidget *parent = nullptr);

    QLabel *lbl_info;
    QLineEdit *txt_msg;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;

    // Shows the dialog modally (through the platform's modal service).
    bool ask();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btn_okClick();
    void btn_cancelClick();
};

// True only when the dialog was last closed with its OK button.
extern bool InputAccepted;
