#pragma once
// The error window of the shared SQL routines.
#include <QDialog>
#include <QString>

#include "db/failure_hook.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class Terror_form : public QDialog
{
    Q_OBJECT
public:
    explicit Terror_form(QWidget *parent = nullptr);

    QLabel *MessageType; // the failing routine's tag
    QPlainTextEdit *ErrorMsg;
    QPushButton *btnTamam;

    // Sets the tag and the message (kept as written; shown with its line
    // breaks) and shows the window modally.
    void showError(const QString &tag, const QString &message);
    // The message as the routine wrote it.
    const QString &errorText() const { return m_text; }

private:
    QString m_text;
};

// The one instance, created on first use and reused for the run.
Terror_form *error_form();

// Routes the data layer's failures to a log record and this window, and its
// log lines to the application log (ReportSqlFailure, LogDataEvent).
void InstallSqlFailureReporting();
