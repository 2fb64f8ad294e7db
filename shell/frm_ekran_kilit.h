#pragma once
#include <QPointer>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The screen lock: stays up until the login password is typed again, with
// three tries per showing on every way out (button, Enter, close box).
// While it shows, no other window of the program takes input.
class Tekran_kilit : public QDialog
{
    Q_OBJECT
public:
    explicit Tekran_kilit(QWidget *parent = nullptr);

    QLineEdit *S;
    QPushButton *RzButton1;   // "Tamam"
    QPushButton *SpeedButton2; // "Sonlandır"

    int tries() const { return m_tries; }

    void unlock();
    void terminateProgram();

signals:
    void unlocked();
    // The user chose to end the program from the lock.
    void terminateRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool tryUnlock();
    void markWrong();

    int m_tries = 0;
    bool m_leaving = false;
};

extern QPointer<Tekran_kilit> ekran_kilit;
