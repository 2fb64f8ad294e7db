#pragma once
#include <QDate>
#include <QDialog>
#include <QPointer>

class QDateEdit;
class QPushButton;

// "Tarih Aralığı Belirleyin": asks for a start and an end date. The caller
// shows it modally (ask()) and reads DURUM, ba and bi. Kept for the whole
// run; every showing starts from today.
class Ttarih_secimi_3 : public QDialog
{
    Q_OBJECT
public:
    explicit Ttarih_secimi_3(QWidget *parent = nullptr);

    QDateEdit *ba; // "Başlangıç Tarihi"
    QDateEdit *bi; // "Bitiş Tarihi"
    QPushButton *Button1; // "Tamam"
    QPushButton *Button2; // "Vazgeç"
    // True only when the dialog was closed with "Tamam".
    bool DURUM = false;

    // Shows the dialog modally; returns DURUM.
    bool ask();
    QDate startDate() const;
    QDate endDate() const;

    void confirm();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The one instance of the run, created on first use.
Ttarih_secimi_3 *tarih_secimi_3();
