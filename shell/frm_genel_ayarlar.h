#pragma once
#include <QPointer>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class SqlDataSet;
class QTabWidget;
class QTableView;

// General settings. Created once at start-up and never freed: the stock
// windows read its controls live for the whole run, saved or not.
class Tgenel_ayarlar : public QDialog
{
    Q_OBJECT
public:
    explicit Tgenel_ayarlar(QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabAyarlar;
    QWidget *TabFiyat;
    QWidget *TabListe;
    QPushButton *RzButton9; // "Ayarları Kaydet"
    QPushButton *RzButton1; // "Çıkış"

    QCheckBox *AY9;
    QSpinBox *SpinEdit5;
    QCheckBox *ZA1, *ZA2, *ZA3, *ZA4, *ZA5;
    QCheckBox *app_vers_check;
    QComboBox *FIY5, *FIY6, *ISAY, *KDAY;
    QCheckBox *AY0;
    QTableView *DBGrid1; // fixed document numbers
    QTableView *DBGrid2; // fixed counterparty codes

    // Fills the controls from the settings file (once per run, by the main window).
    void LoadFromSettings();
    // The two fixed lists; the window opens them when shown and posts and
    // closes them when it closes.
    void setFixedLists(SqlDataSet *evraknoGc, SqlDataSet *smkGc);
    // Whether the user may change the settings (save button and first two tabs).
    void setChangeAllowed(bool allowed) { m_changeAllowed = allowed; }

    void saveSettings();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void openLists();
    void closeLists();
    void addRow(QTableView *grid);
    void deleteRow(QTableView *grid);
    SqlDataSet *listOf(QTableView *grid) const;

    SqlDataSet *m_evrakno = nullptr;
    SqlDataSet *m_smk = nullptr;
    bool m_changeAllowed = false;
};

extern QPointer<Tgenel_ayarlar> genel_ayarlar;
