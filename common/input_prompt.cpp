/*
 * Builds a fixed-size question dialog from a title, a prompt and a preset answer, and
 * InputPromptDialog runs it modally. The preset is selected, so typing replaces it. A title that
 * begins with "@" makes the edit show the typed text as stars. The answer is copied back to the
 * caller only when the dialog is accepted.
 */
#include "common/input_prompt.h"

#include "platform/modal.h"
#include "platform/password_edit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

InputPromptForm::InputPromptForm(const QString &title, const QString &promptText, const QString &value,
                                 QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InputPromptForm"));
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(354, 116);

    prompt = new QLabel(promptText, this);
    prompt->setObjectName(QStringLiteral("prompt"));
    prompt->setGeometry(8, 8, 266, 76);
    prompt->setWordWrap(true);
    prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    prompt->setTextFormat(Qt::PlainText);

    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edit"));
    edit->setGeometry(8, 88, 339, 21);
    edit->setMaxLength(255);
    edit->setText(value);
    edit->selectAll();
    if (!title.isEmpty() && title.at(0) == u'@')
        showTypedAsStars(edit);

    okButton = new QPushButton(QStringLiteral("Tamam"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(280, 8, 67, 25);
    okButton->setDefault(true);

    cancelButton = new QPushButton(QStringLiteral("İptal"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(280, 39, 67, 25);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    edit->setFocus();
}

bool InputPromptDialog(const QString &title, const QString &prompt, QString &value)
{
    // Owned by the application and kept above the active window.
    InputPromptForm form(title, prompt, value, QApplication::activeWindow());
    // Centres the dialog on the form's screen. With an available area of 1920x1040 at the origin,
    // the centre is (959,519); the centre of the 354x116 form's rect is (176,57), so the form
    // moves to (783,462). When there is no screen, the form is not moved.
    if (QScreen *s = form.screen())
        form.move(s->availableGeometry().center() - form.rect().center());
    if (modal::exec(&form) != QDialog::Accepted)
        return false;
    value = form.edit->text();
    return true;
}
