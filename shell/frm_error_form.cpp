/*
 * Builds the plain-text error window for the SQL routines and wires the data layer's failure and
 * log callbacks to it and to the application log. A failure is written to the log first and then
 * shown modally through the single instance from error_form(), with the statement after the error
 * text.
 */
#include "shell/frm_error_form.h"

#include "platform/messages.h"
#include "platform/modal.h"
#include "db/failure_hook.h"
#include "shell/applog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

Terror_form::Terror_form(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("error_form"));
    setWindowTitle(QStringLiteral("Hata Oluştu"));
    resize(460, 260);

    auto *typeCaption = new QLabel(QStringLiteral("Hata Tipi :"), this);
    MessageType = new QLabel(this);
    MessageType->setObjectName(QStringLiteral("MessageType"));
    MessageType->setTextFormat(Qt::PlainText);
    QFont bold = MessageType->font();
    bold.setBold(true);
    MessageType->setFont(bold);

    auto *msgCaption = new QLabel(QStringLiteral("Hata Mesajı :"), this);
    ErrorMsg = new QPlainTextEdit(this);
    ErrorMsg->setObjectName(QStringLiteral("ErrorMsg"));
    ErrorMsg->setReadOnly(true);
    ErrorMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    grid->addWidget(typeCaption, 0, 0);
    grid->addWidget(MessageType, 0, 1);
    grid->addWidget(msgCaption, 1, 0, Qt::AlignTop);
    grid->addWidget(ErrorMsg, 1, 1);
    grid->addWidget(btnTamam, 2, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
}

void Terror_form::showError(const QString &tag, const QString &message)
{
    // The raw message is kept for errorText(); the edit shows its msg::displayText form.
    m_text = message;
    MessageType->setText(tag);
    ErrorMsg->setPlainText(msg::displayText(message));
    modal::exec(this);
}

Terror_form *error_form()
{
    // Function-local and guarded: if the window is deleted the pointer becomes null, and a new
    // parentless window is made on the next call.
    static QPointer<Terror_form> form;
    if (!form)
        form = new Terror_form;
    return form;
}

void InstallSqlFailureReporting()
{
    dbreport::setFailureHandler([](const QString &tag, const QString &error, const QString &statement) {
        // The log line reads tag>error, two spaces, then the statement. The window gets the same
        // parts, with the statement on a line of its own.
        WriteAppLog(tag + u'>' + error + QStringLiteral("  ") + statement);
        error_form()->showError(tag, error + QStringLiteral("\r\r\n") + statement);
    });
    dbreport::setLogHandler([](const QString &line) { WriteAppLog(line); });
}
