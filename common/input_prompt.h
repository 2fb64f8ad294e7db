#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The label program's one-line question: a prompt, an edit and the buttons
// "Tamam" and "İptal". A title that begins with "@" hides the typed text.
class InputPromptForm : public QDialog
{
    Q_OBJECT
public:
    InputPromptForm(const QString &title, const QString &prompt, const QString &value, QWidget *parent = nullptr);

    QLabel *prompt;
    QLineEdit *edit;
    QPushButton *okButton;
    QPushButton *cancelButton;
};

// True when the user confirmed with "Tamam"; then `value` holds the typed
// text, otherwise it is left as it was.
bool InputPromptDialog(const QString &title, const QString &prompt, QString &value);
