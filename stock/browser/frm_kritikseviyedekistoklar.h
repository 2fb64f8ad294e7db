#pragma once
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class SqlDataSet;

// The cards at or below their critical level (or all cards) with their
// movement totals, sorted by the user's choice. Double click charts the
// card's exits; "Export" hands the list to the export dialog.
class Tkritikseviyedekistoklar : public QWidget
{
    Q_OBJECT
public:
    explicit Tkritikseviyedekistoklar(QWidget *parent = nullptr);

    QComboBox *ComboBox1; // sort field
    QComboBox *ComboBox2; // direction
    QComboBox *ComboBox3; // criterion
    QPushButton *Button1; // "Export"
    QTableView *DBGrid1;
    QLabel *StatusBar1;

    void reopen();
    void exportList();
    void showChart();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    SqlDataSet *list() const;
    void sortChanged();
    void criterionChanged();

    bool m_columnsLaidOut = false;
};

extern QPointer<Tkritikseviyedekistoklar> kritikseviyedekistoklar;
