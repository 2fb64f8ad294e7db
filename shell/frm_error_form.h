#pragma once
// The error window of the shared SQL routines, and the failure path they
// all take: a log record, this window shown modally, a default result.
#include <QDialog>
#include <QString>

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

// The common failure path: log record tag + ">" + error + two blanks +
// statement, then the error window with the tag and error + CR CR LF +
// statement.
void ReportSqlFailure(const QString &tag, const QString &error, const QString &statement);
