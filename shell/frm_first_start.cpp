/*
 * Decides whether the embedded SQLite database is missing and, if so, collects a company and a
 * first user and builds the database. CreateClick validates the fields and hands them to
 * CreateFirstDatabase. That function creates the schema, the company, the user and full rights on
 * every rights form in a side file, and renames the file to the target only when every step
 * succeeded. showCodeState rewrites the code hint on each keystroke. The dialog is accepted only
 * after a successful creation, so its result tells the caller whether the file now exists.
 */
#include "shell/frm_first_start.h"

#include "platform/messages.h"
#include "db/db_admin.h"
#include "db/sql_dialect.h"
#include "db/user_rights.h"
#include "platform/password_edit.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared by the live hint, the invalid-code message and the initial hint text, so all three state
// the same rule.
const QString kCodeRule = QStringLiteral("Şirket kodu 1-10 karakter olur; yalnız harf (A-Z, a-z), rakam ve _ "
                                         "içerebilir (Türkçe harf ve boşluk olmaz).");

} // namespace

bool FirstStartNeeded(const DbSettings &settings)
{
    // Other providers never need this dialog; for SQLite only the absence of the file counts, not
    // its contents.
    return settings.provider == DbSettings::Provider::SQLite && !QFileInfo::exists(settings.sqliteFile);
}

bool CreateFirstDatabase(const QString &file, const QString &companyCode, const QString &companyName,
                         const QString &userName, const QString &password, QString *message)
{
    // Built under a name of its own and moved into place at the end, so a
    // failed attempt never leaves a half-made database to be found later.
    const QString partial = file + QStringLiteral(".new");
    // Clears anything an earlier failed attempt may have left, including SQLite's -wal and -shm
    // companion files, so the new build starts from nothing.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(partial + suffix);
    bool ok = false;
    {
        QString error;
        auto c = DbConnection::open(DbSettings::sqlite(partial), QStringLiteral("first-start"), &error);
        if (!c) {
            *message = error;
            return false;
        }
        // Each step runs only while all earlier ones succeeded. For example, if AddUser fails, no
        // rights are granted and its message is returned. Code and name are trimmed here; the user
        // name and password are stored as typed.
        dbadmin::Outcome r = dbadmin::CreateDatabase(*c);
        if (r)
            r = dbadmin::AddCompany(*c, companyCode.trimmed(), companyName.trimmed());
        if (r)
            r = dbadmin::AddUser(*c, userName, password);
        for (const QString &form : RightsFormNames()) {
            if (!r)
                break;
            r = dbadmin::GrantRights(*c, userName, form, TFormRights{true, true, true, true});
        }
        ok = r.ok;
        if (!ok)
            *message = r.message;
    }
    // A target that appeared in the meantime is never overwritten; QFile::rename would also refuse
    // an existing target.
    if (ok && QFile::exists(file)) {
        ok = false;
        *message = file + QStringLiteral(" zaten var.");
    }
    if (ok && !QFile::rename(partial, file)) {
        ok = false;
        *message = file + QStringLiteral(" yazılamadı.");
    }
    // Runs on success and failure alike; after a successful rename, only leftover companion files
    // remain to be removed.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(partial + suffix);
    return ok;
}

FirstStartDialog::FirstStartDialog(const QString &databaseFile, QWidget *parent)
    : QDialog(parent), m_file(databaseFile)
{
    setObjectName(QStringLiteral("FirstStartDialog"));
    setWindowTitle(QStringLiteral("Depora - İlk Kurulum"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto *intro = new QLabel(QStringLiteral("Veri tabanı bulunamadı. Yeni bir veri tabanı oluşturulacak.\n"
                                            "İlk şirketi ve bu şirkete tüm yetkilerle girecek ilk kullanıcıyı "
                                            "tanımlayınız."),
                             this);
    intro->setWordWrap(true);

    // Makes a named edit with a length cap; password edits also get showTypedAsStars.
    const auto edit = [this](const char *name, int maxLength, bool password = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        if (password)
            showTypedAsStars(e);
        return e;
    };
    // The cap of 10 matches the upper bound stated in kCodeRule.
    edtCompanyCode = edit("edtCompanyCode", 10);
    edtCompanyCode->setPlaceholderText(QStringLiteral("örnek: 001"));
    edtCompanyName = edit("edtCompanyName", 30);
    edtUserName = edit("edtUserName", 30);
    edtPassword = edit("edtPassword", 30, true);
    edtPassword2 = edit("edtPassword2", 30, true);

    lblCodeHint = new QLabel(kCodeRule, this);
    lblCodeHint->setObjectName(QStringLiteral("lblCodeHint"));
    lblCodeHint->setWordWrap(true);
    lblCodeHint->setTextFormat(Qt::PlainText);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Şirket Kodu :"), edtCompanyCode);
    form->addRow(QString(), lblCodeHint);
    form->addRow(QStringLiteral("Şirket Adı :"), edtCompanyName);
    form->addRow(QStringLiteral("Kullanıcı Adı :"), edtUserName);
    form->addRow(QStringLiteral("Parola :"), edtPassword);
    form->addRow(QStringLiteral("Parola (tekrar) :"), edtPassword2);

    btnCreate = new QPushButton(QStringLiteral("Oluştur"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCreate->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedWidth(440);

    // The code is checked as it is typed, not only after the password.
    connect(edtCompanyCode, &QLineEdit::textChanged, this, &FirstStartDialog::showCodeState);
    connect(btnCreate, &QPushButton::clicked, this, &FirstStartDialog::CreateClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FirstStartDialog::CreateClick()
{
    QStringList missing;
    // These three fields count as empty when they hold only spaces. The password is not trimmed,
    // so a password made of spaces passes this step.
    if (edtCompanyCode->text().trimmed().isEmpty())
        missing << QStringLiteral("Şirket Kodu");
    if (edtCompanyName->text().trimmed().isEmpty())
        missing << QStringLiteral("Şirket Adı");
    if (edtUserName->text().trimmed().isEmpty())
        missing << QStringLiteral("Kullanıcı Adı");
    if (edtPassword->text().isEmpty())
        missing << QStringLiteral("Parola");
    // All empty fields are listed in one message; for example, a blank code and a blank password
    // give two lines.
    if (!missing.isEmpty()) {
        msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nŞu alanlar boş bırakılamaz:\r\n\r\n") + missing.join(QStringLiteral("\r\n")),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }
    const QString code = edtCompanyCode->text().trimmed();
    if (!isValidCompanyCode(code)) {
        msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nGeçersiz şirket kodu: \"") + code + QStringLiteral("\"\r\n\r\n") + kCodeRule,
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        edtCompanyCode->setFocus();
        return;
    }
    // Checked before the match test, so a mismatch message never hides a password that cannot be
    // stored.
    if (!dbadmin::PasswordFitsCodePage(edtPassword->text())) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\n") + dbadmin::PasswordOutsideCodePageText(),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        edtPassword->setFocus();
        return;
    }
    // Only the repeat field is cleared, so the first password is kept.
    if (edtPassword->text() != edtPassword2->text()) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nParolalar birbirini tutmuyor."), msg::Icon::Warning,
                 msg::Ok, msg::Ok, this);
        edtPassword2->clear();
        edtPassword2->setFocus();
        return;
    }
    QString message;
    // The raw texts are passed here; CreateFirstDatabase trims the code and name itself.
    if (!CreateFirstDatabase(m_file, edtCompanyCode->text(), edtCompanyName->text(), edtUserName->text(),
                             edtPassword->text(), &message)) {
        msg::box(QStringLiteral("Hata Oluştu"), QStringLiteral("\r\nVeri tabanı oluşturulamadı.\r\n\r\n") + message,
                 msg::Icon::Error, msg::Ok, msg::Ok, this);
        return;
    }
    accept();
}

void FirstStartDialog::showCodeState()
{
    const QString code = edtCompanyCode->text().trimmed();
    // An empty code is not marked, so the hint stays neutral until something is typed. A trimmed
    // invalid code turns the hint red and quotes the code.
    const bool bad = !code.isEmpty() && !isValidCompanyCode(code);
    lblCodeHint->setText(bad ? QStringLiteral("Geçersiz şirket kodu: \"") + code + QStringLiteral("\". ") + kCodeRule
                             : kCodeRule);
    QPalette pal = lblCodeHint->palette();
    // Restores the dialog's own text colour once the code becomes valid again.
    pal.setColor(QPalette::WindowText, bad ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    lblCodeHint->setPalette(pal);
}
