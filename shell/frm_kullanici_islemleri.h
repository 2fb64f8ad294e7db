#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

// Other-settings window: backup and maintenance reminders and the two backup
// folders. The login window fills it from the settings file and shows the
// page "DigerAyarlar"; "SON" saves and shows the result page "SONN".
class Tkullanici_islemleri : public QDialog
{
    Q_OBJECT
public:
    explicit Tkullanici_islemleri(QWidget *parent = nullptr);

    QStackedWidget *Notebook1;
    QWidget *DigerAyarlar;
    QWidget *SONN;
    QCheckBox *BA;
    QSpinBox *BAK;
    QCheckBox *YE;
    QSpinBox *YED;
    QLineEdit *Edit12; // automatic backup folder
    QLineEdit *Edit13; // default backup folder
    QToolButton *btnOtoYedekDizin;
    QToolButton *btnVarsayilanDizin;
    QPushButton *btnIptal;
    QPushButton *btnSon;
    QLabel *sonuc;
    QPushButton *btnCikis;

    // Fills the controls from section AYARLAR and the backup folders.
    void LoadFromSettings();
    void ShowPage(QWidget *page);

private:
    void chooseFolder(QLineEdit *edit, const QString &prompt);
    void saveBackupSettings();
};

// A chosen folder is stored with exactly one trailing "/".
QString WithTrailingSlash(const QString &folder);
