#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;
class Gauge;

// The splash window shown while the main window, the data modules and the
// long-lived windows are created. Its bar has one step per creator.
class Tfrm_acilis : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrm_acilis(QWidget *parent = nullptr);

    QLabel *imgx;
    Gauge *ProgressBar1;
    QString rpth; // folder of the skin pictures

    // Advances the bar by one step.
    void ConvertBitmapToGrayscale1();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

// Exists only while start-up creates the windows.
extern QPointer<Tfrm_acilis> frm_acilis;

// Called once by each creator that the splash counts; does nothing when the
// splash is not showing.
void SplashProgressStep();
