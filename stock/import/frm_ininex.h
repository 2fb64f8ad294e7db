#pragma once
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QProgressDialog;
class QPushButton;
class QTableView;
class SqlDataSet;

// "Stok Akarımı ve Fiyat Güncelleme": stock cards from a spreadsheet, read
// into the scratch table StokTMP, reviewed in the grid, then transferred.
// Made once and kept; the main window empties the list before each showing.
class Tininex : public QWidget
{
    Q_OBJECT
public:
    explicit Tininex(QWidget *parent = nullptr);
    ~Tininex() override;

    QLabel *Label1;
    QLineEdit *Edit2;
    QPushButton *Button2; // "..."
    QPushButton *Button6; // "Örnek Excel Dosyası"
    QProgressBar *ProgressBar1;
    QPushButton *Button1; // "Verileri Al"
    QGroupBox *GroupBox1;
    QTableView *wwDBGrid1;
    QPushButton *Button3; // "Aktif Satırı Sil"
    QPushButton *Button4; // "Aktif Satır Değişikliklerini Kaydet"
    QPushButton *Button5; // "Verileri Aktar"
    QCheckBox *CheckBox1;

    void chooseFile();
    void openSampleFile();
    void readSheet();
    void deleteCurrentRow();
    void saveCurrentRow();
    void transferRows();

    // Whether a reading or a transfer is under way.
    bool busy() const { return m_busy; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openList();
    void closeList();
    // Locks the window for a long action and unlocks it when it ends.
    void setBusy(bool busy, int maximum = 0);
    // Advances the bar and the progress dialog; false when cancelled.
    bool advance(int value, int maximum);

    SqlDataSet *m_list = nullptr;
    QPointer<QProgressDialog> m_progress;
    bool m_busy = false;
};

extern QPointer<Tininex> ininex;
