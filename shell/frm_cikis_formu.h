#pragma once
#include <QPointer>
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The exit window: confirms the end of the program and offers the automatic
// backup and its folder. Created at start-up and reused.
class Tcikis_formu : public QDialog
{
    Q_OBJECT
public:
    explicit Tcikis_formu(QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *btnEvet;
    QPushButton *btnHayir;
    QCheckBox *CheckBox1;
    QToolButton *SpeedButton1; // shows or hides the folder row
    QLabel *Label2;
    QLineEdit *Edit12;
    QToolButton *SpeedButton3; // folder chooser

    static constexpr int kShortHeight = 142;
    static constexpr int kTallHeight = 198;

    void toggleBackupFolder();
    void chooseBackupFolder();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    int m_toggleTag = 1; // 1: folder row hidden, 2: shown
};

extern QPointer<Tcikis_formu> cikis_formu;
