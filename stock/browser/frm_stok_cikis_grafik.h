#pragma once
#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class SqlDataSet;

class QChartView;
class QLineSeries;

// The exits of the company's movements over a date range as a line chart,
// for one stock or all, optionally of one counterparty. Callers set
// sStokNo and the items of cmbStok, then show it modally.
class Tstok_cikis_grafik : public QDialog
{
    Q_OBJECT
public:
    explicit Tstok_cikis_grafik(QWidget *parent = nullptr);

    QDateEdit *basl, *bits;
    QLineEdit *gislemturu;      // counterparty filter; empty = all
    QToolButton *SpeedButton1;  // counterparty picker
    QComboBox *cmbStok;         // "(Tüm Stoklar)" and the caller's stock
    QString sStokNo;
    QPushButton *Button1;       // "Grafik Hazırla"
    QPushButton *Button2;       // "Grafik Yazdır"
    QChartView *kGrafik;
    QLineSeries *series;

    // Queries the exits and redraws the chart.
    void buildChart();
    void printChart();
    // The picker of counterparties, when one is wired in: the picked text
    // (may be empty), nothing when the user picked nothing.
    std::function<std::optional<QString>()> pickCounterparty;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickCounterpartyClicked();
    SqlDataSet *query() const;
    bool m_showing = false;
};

extern QPointer<Tstok_cikis_grafik> stok_cikis_grafik;

// Opens the chart for one stock (code and name) or, with an empty code, for all.
void ShowOutgoingChart(const QString &stockCode, const QString &stockName, QWidget *parent = nullptr);
