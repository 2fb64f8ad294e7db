#pragma once
#include "db/db_connection.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The first start without a database: asks for the first company and the
// first user, then creates the embedded database with that company and that
// user holding every right. Nothing is left behind when a step fails.
class FirstStartDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FirstStartDialog(const QString &databaseFile, QWidget *parent = nullptr);

    QLineEdit *edtCompanyCode;
    QLabel *lblCodeHint; // what a valid code is; says at once when the typed one is not
    QLineEdit *edtCompanyName;
    QLineEdit *edtUserName;
    QLineEdit *edtPassword;
    QLineEdit *edtPassword2;
    QPushButton *btnCreate;
    QPushButton *btnCancel;

    void CreateClick();

private:
    void showCodeState();
    QString m_file;
};

// Whether the embedded database of the settings is missing, so that the
// first-start dialog is due.
bool FirstStartNeeded(const DbSettings &settings);

// Creates the database file with one company and one user with all rights;
// the file appears only when everything succeeded. `message` tells why not.
bool CreateFirstDatabase(const QString &file, const QString &companyCode, const QString &companyName,
                         const QString &userName, const QString &password, QString *message);
