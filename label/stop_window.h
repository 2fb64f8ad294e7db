#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The window of a run that can be stopped: what runs, how far it is, and
// "İptal". It is not modal, so the main window still gets the window
// manager's close request (Qt drops it for a window that a modal one
// blocks), which stops the run as "İptal" does. It has no timer of its own:
// the run shows it, so it never comes up over a question the run asks, and
// it steps aside while one is asked.
class StopWindow : public QDialog
{
    Q_OBJECT
public:
    StopWindow(const QString &text, int maximum, QWidget *parent);

    QString labelText() const;
    void setValue(int value);
    QPushButton *cancelButton = nullptr;

signals:
    void canceled();

public slots:
    // Escape and the window's own close box stop the run too; the window
    // stays until the run has ended.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
};
