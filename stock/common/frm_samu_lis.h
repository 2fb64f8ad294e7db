#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;

// "Seçim yapınız [F1: Geçiş]": picks a counterparty text already used in the
// company's movements, or a company the user may enter (as AD + "#" + KOD).
// Each caller makes its own instance, sets tb1, shows it modally and reads
// drm and svalue.
class TSAMU_LIS : public QDialog
{
    Q_OBJECT
public:
    explicit TSAMU_LIS(QWidget *parent = nullptr);
    ~TSAMU_LIS() override;

    bool drm = false;   // the user picked a row
    QString svalue;     // the counterparty text, or AD + "#" + KOD
    bool tb1 = false;   // set by the caller: no picking from the counterparty page

    QTabWidget *hareket2saticisec;
    QLineEdit *Edit1, *Edit2; // search fields of the two pages
    QTableView *DBGrid1, *DBGrid2;
    QPushButton *btnSec, *btnVazgec;

    void pick();
    // The rows a page shows now.
    int visibleRows(int page) const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    QLineEdit *searchOf(int page) const;
    QTableView *gridOf(int page) const;
    QSortFilterProxyModel *filterOf(int page) const;
    void moveRow(int page, int delta);

    QSortFilterProxyModel *m_counterparties;
    QSortFilterProxyModel *m_companies;
};
