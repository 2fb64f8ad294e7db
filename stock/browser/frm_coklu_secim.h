#pragma once
#include <QDialog>
#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

// Multi-select of class or group names: the caller fills the list, sets the
// caption and the heading and shows it; `secilenler` holds the checked
// names joined by " ; " when `fdrm` is true.
class Tcoklu_secim : public QDialog
{
    Q_OBJECT
public:
    explicit Tcoklu_secim(QWidget *parent = nullptr);

    QListWidget *secim2;
    QLabel *Label8;
    QToolButton *SpeedButton3; // inverts every check mark
    QPushButton *MBtn1;        // "Tamam [F1]"
    QPushButton *MBtn2;        // "Vazgeç"

    bool fdrm = false;
    QString secilenler;

    void acceptChoice();
    void invertChecks();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

extern QPointer<Tcoklu_secim> coklu_secim;

// Fills the multi-select with the company's classes (or groups) and shows
// it; true with the chosen names when it was accepted. A list that cannot be
// read is reported and gives false.
bool ChooseNames(bool groups, QString *chosen);
