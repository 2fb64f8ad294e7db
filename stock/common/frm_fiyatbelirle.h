#pragma once
#include <QDialog>
#include <QPointer>

class QGroupBox;
class QPushButton;
class QRadioButton;

// ".:: Fiyat Seçimi ::.": the user picks one of the four prices. The caller
// may check one of F1-F4 first; after showing it modally, when
// FiyatBelirleOK is true, the checked radio is the choice (it stays checked
// for the next showing).
class Tfiyatbelirle : public QDialog
{
    Q_OBJECT
public:
    explicit Tfiyatbelirle(QWidget *parent = nullptr);

    QGroupBox *GroupBox1; // its title names what is asked
    QRadioButton *F1, *F2, *F3, *F4;
    QPushButton *btnTamam, *btnVazgec;

    // The checked price, 0-3.
    int chosenPrice() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitToCaptions();
};

// True only after "T&amam".
extern bool FiyatBelirleOK;
extern QPointer<Tfiyatbelirle> fiyatbelirle;
// The shared instance, created when it does not exist yet.
Tfiyatbelirle *PriceLevelDialog();

// The price levels of the general settings (0-3, 4 none; 4 when the
// settings window does not exist).
int EntryPriceLevel();
int ExitPriceLevel();
