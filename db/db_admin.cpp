/*
 * Carries out the set-up steps of a stock database through a DbConnection: it creates the
 * database-wide tables and adds companies, users, window rights and company lists. Each public
 * step checks its input, then uses DatabaseExists to confirm the schema is there, then makes its
 * writes inside one DbTransaction. A step that returns before commit leaves nothing half written,
 * because the uncommitted scope rolls back when it ends. Failures come back as an Outcome with ok
 * false and a Turkish message, and dbError wraps the server's text. Users are found with FindUser,
 * which applies the same cleaning and Turkish upper case that AddUser stores.
 */
#include "db/db_admin.h"

#include "platform/codepage.h"
#include "db/db_schema.h"
#include "db/schema_upgrade.h"
#include "platform/turkish_text.h"
#include "common/md5/md5.h"
#include "db/user_rights.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace dbadmin {

namespace {

Outcome fail(const QString &message)
{
    return {false, message};
}

Outcome done(const QString &message)
{
    return {true, message};
}

// Runs statements in order; the first failure gives its error text.
bool runAll(DbConnection &c, const QStringList &statements, QString *error)
{
    QSqlQuery q(c.db());
    for (const QString &s : statements) {
        // Stops at the first failing statement and adds a newline and that statement to the error,
        // so the message shows which statement failed. The statements before it stay applied until
        // the caller's transaction rolls back.
        if (!q.exec(s)) {
            *error = q.lastError().text() + QStringLiteral("\n") + s;
            return false;
        }
    }
    return true;
}

// A single value of a statement with bound values; `ok` false on error.
QVariant scalar(DbConnection &c, const QString &statement, const QVariantList &values, bool *ok,
                QString *error = nullptr)
{
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    q.prepare(statement);
    for (const QVariant &v : values)
        q.addBindValue(v);
    *ok = q.exec();
    if (!*ok) {
        if (error)
            *error = q.lastError().text();
        return {};
    }
    // A statement that returns no row gives an invalid QVariant, and its toLongLong() is 0.
    // FindUser relies on this to answer 0 for an unknown name, and addToCompanyList tests
    // isValid() to detect a missing company.
    return q.next() ? q.value(0) : QVariant();
}

bool exec(DbConnection &c, const QString &statement, const QVariantList &values, QString *error)
{
    QSqlQuery q(c.db());
    q.prepare(statement);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (q.exec())
        return true;
    *error = q.lastError().text();
    return false;
}

QString dbError(const QString &error)
{
    return QStringLiteral("Veri tabanı hatası: ") + error;
}

QString noDatabase()
{
    return QStringLiteral("Veri tabanı kurulu değil. Önce veri tabanını oluşturun.");
}

} // namespace

bool PasswordFitsCodePage(const QString &password)
{
    return cp1254::canEncode(password);
}

QString PasswordOutsideCodePageText()
{
    return QStringLiteral("Parola bu programın kullandığı Windows-1254 (Türkçe) karakter kümesinde olmayan harfler "
                          "içeriyor; bunlar saklanamaz. Türkçe ve Latin harfleri, rakamlar ve işaretler kullanın.");
}

bool DatabaseExists(DbConnection &c)
{
    QSqlDatabase db = c.db();
    // The database counts as present only when every table of DatabaseTables() exists. If even one
    // is missing the answer is false, and each step that needs the schema refuses with
    // noDatabase().
    for (const TableDef &t : DatabaseTables())
        if (!c.dialect().tableExists(db, t.name))
            return false;
    return true;
}

Outcome CreateDatabase(DbConnection &c)
{
    DbTransaction tx(c);
    if (!tx.ok())
        return fail(dbError(tx.error()));
    QString error;
    // When runAll fails, its own error is shown. When only the commit fails, error is still empty,
    // so the transaction's error is used instead.
    if (!runAll(c, DatabaseSchemaStatements(c.dialect()), &error) || !tx.commit())
        return fail(dbError(error.isEmpty() ? tx.error() : error));
    return done(QStringLiteral("Veri tabanı hazır."));
}

Outcome AddCompany(DbConnection &c, const QString &code, const QString &name)
{
    if (!isValidCompanyCode(code))
        return fail(QStringLiteral("Geçersiz şirket kodu: \"%1\". Şirket kodu 1-10 karakter olur; yalnız harf "
                                   "(A-Z, a-z), rakam ve _ içerebilir.")
                        .arg(code));
    // The name is checked after cleaning and trimming, so a name of only spaces counts as empty
    // and the 30-character limit applies to the text that is stored.
    const QString ad = CleanText(name).trimmed();
    if (ad.isEmpty())
        return fail(QStringLiteral("Şirket adı boş olamaz."));
    if (ad.size() > 30)
        return fail(QStringLiteral("Şirket adı en çok 30 karakter olabilir."));
    if (!DatabaseExists(c))
        return fail(noDatabase());

    DbTransaction tx(c);
    if (!tx.ok())
        return fail(dbError(tx.error()));
    bool ok;
    QString error;
    // Table names ignore letter case, so "abc" and "ABC" would share tables.
    const QVariant n = scalar(c, QStringLiteral("SELECT COUNT(*) FROM kblg WHERE LOWER(KOD) = LOWER(?)"), {code}, &ok,
                              &error);
    if (!ok)
        return fail(dbError(error));
    if (n.toLongLong() > 0)
        return fail(QStringLiteral("Bu kodla bir şirket zaten var: %1").arg(code));

    // Any statement that fails here returns before commit, so tx rolls back the company's tables
    // made so far.
    if (!runAll(c, CompanySchemaStatements(c.dialect(), code), &error))
        return fail(dbError(error));
    // The name search index only speeds the picker up: a company the server
    // cannot give it (no extension, or it fails) is made without it, and the
    // schema upgrade adds it later or reports why not.
    AddCardNameSearchIndex(c, code, &error);
    // Clearing the error keeps an index failure from showing up in a later message.
    error.clear();
    const QString refTbl = CompanyTable(QStringLiteral("RefTbl"), code);
    // Each name in CountedTables() gets a RefTbl row with LRID 0. A name that already has a row is
    // left as it is, so no name gets two counter rows.
    for (const QString &counted : CountedTables()) {
        const QVariant has =
            scalar(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FNM = ?").arg(refTbl), {counted}, &ok, &error);
        if (!ok)
            return fail(dbError(error));
        if (has.toLongLong() == 0 &&
            !exec(c, QStringLiteral("INSERT INTO %1 (FNM, LRID) VALUES (?, 0)").arg(refTbl), {counted}, &error))
            return fail(dbError(error));
    }
    // The kblg row is written last in the same transaction, so a company appears in the list only
    // together with its tables and counters.
    if (!exec(c, QStringLiteral("INSERT INTO kblg (KOD, AD) VALUES (?, ?)"), {code, ad}, &error))
        return fail(dbError(error));
    if (!tx.commit())
        return fail(dbError(tx.error()));
    return done(QStringLiteral("Şirket eklendi: %1 (%2)").arg(code, ad));
}

std::int32_t FindUser(DbConnection &c, const QString &userName)
{
    bool ok;
    const QVariant id = scalar(c, QStringLiteral("SELECT UserID FROM Users WHERE UserName = ?"),
                               {TurkishUpperCase(CleanText(userName).trimmed())}, &ok);
    // A failed query and an unknown name both give 0, so callers treat id <= 0 as not found.
    return ok ? static_cast<std::int32_t>(id.toLongLong()) : 0;
}

Outcome AddUser(DbConnection &c, const QString &userName, const QString &password, std::int32_t *userId)
{
    const QString name = TurkishUpperCase(CleanText(userName).trimmed());
    if (name.isEmpty())
        return fail(QStringLiteral("Kullanıcı adı boş olamaz."));
    if (name.size() > 30)
        return fail(QStringLiteral("Kullanıcı adı en çok 30 karakter olabilir."));
    if (password.isEmpty())
        return fail(QStringLiteral("Parola boş olamaz."));
    if (!PasswordFitsCodePage(password))
        return fail(PasswordOutsideCodePageText());
    if (!DatabaseExists(c))
        return fail(noDatabase());

    const QString exists = QStringLiteral("Bu adla bir kullanıcı zaten var: %1").arg(name);
    DbTransaction tx(c);
    if (!tx.ok())
        return fail(dbError(tx.error()));
    if (FindUser(c, name) > 0)
        return fail(exists);
    QString error;
    // The login compares the MD5 of the password's ANSI bytes.
    if (!exec(c, QStringLiteral("INSERT INTO Users (UserName, UserPass, UserLock) VALUES (?, ?, 0)"),
              {name, MD5Hex(cp1254::encode(password))}, &error)) {
        // Another run that added the same name first wins: its row holds the
        // unique index, and this one is told the name exists.
        tx.rollback();
        // After the rollback this lookup sees the other run's committed row. That separates a
        // duplicate name from any other database error.
        if (FindUser(c, name) > 0)
            return fail(exists);
        return fail(dbError(error));
    }
    // The new UserID is read back by name. If it is not found, returning lets tx's destructor undo
    // the insert.
    const std::int32_t id = FindUser(c, name);
    if (id <= 0)
        return fail(QStringLiteral("Kullanıcı eklenemedi: %1").arg(name));
    if (!tx.commit())
        return fail(dbError(tx.error()));
    // userId is optional and is written only after the commit has succeeded.
    if (userId)
        *userId = id;
    return done(QStringLiteral("Kullanıcı eklendi: %1 (UserID %2)").arg(name).arg(id));
}

Outcome GrantRights(DbConnection &c, const QString &userName, const QString &formName, const TFormRights &rights)
{
    // The window name must match an entry of RightsFormNames() exactly, letter case included, and
    // the refusal message lists the valid names.
    if (!RightsFormNames().contains(formName))
        return fail(QStringLiteral("Bilinmeyen pencere adı: \"%1\". Geçerli adlar: %2")
                        .arg(formName, RightsFormNames().join(QStringLiteral(", "))));
    if (!DatabaseExists(c))
        return fail(noDatabase());
    const std::int32_t id = FindUser(c, userName);
    if (id <= 0)
        return fail(QStringLiteral("Kullanıcı bulunamadı: %1").arg(TurkishUpperCase(userName.trimmed())));

    DbTransaction tx(c);
    if (!tx.ok())
        return fail(dbError(tx.error()));
    QString error;
    const auto b = [](bool v) { return QVariant(v ? 1 : 0); };
    // Deleting and then inserting keeps one UserRights row per user and window. Granting again
    // replaces all four flags instead of adding a row, and each false flag is stored as 0.
    if (!exec(c, QStringLiteral("DELETE FROM UserRights WHERE User_ID = ? AND FormName = ?"), {id, formName},
              &error) ||
        !exec(c,
              QStringLiteral("INSERT INTO UserRights (User_ID, FormName, Enterx, Insx, Delx, Updx) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {id, formName, b(rights.Enterx), b(rights.Insx), b(rights.Delx), b(rights.Updx)}, &error))
        return fail(dbError(error));
    if (!tx.commit())
        return fail(dbError(tx.error()));
    return done(QStringLiteral("Yetkiler yazıldı: %1 / %2").arg(TurkishUpperCase(userName.trimmed()), formName));
}

namespace {

// Keep only adds to a list that already exists; Start may also write the first row.
enum class CompanyList { Keep, Start };

// Adds a company to the list of the companies a user may enter. A user
// without a list may enter every company: `start` says whether the first
// row is written, which limits the user to the list.
Outcome addToCompanyList(DbConnection &c, const QString &userName, const QString &companyCode, CompanyList start)
{
    if (!isValidCompanyCode(companyCode))
        return fail(QStringLiteral("Geçersiz şirket kodu: \"%1\".").arg(companyCode));
    if (!DatabaseExists(c))
        return fail(noDatabase());
    const std::int32_t id = FindUser(c, userName);
    const QString user = TurkishUpperCase(userName.trimmed());
    if (id <= 0)
        return fail(QStringLiteral("Kullanıcı bulunamadı: %1").arg(user));
    bool ok;
    QString error;
    const QVariant company =
        scalar(c, QStringLiteral("SELECT KOD FROM kblg WHERE KOD = ?"), {companyCode}, &ok, &error);
    if (!ok)
        return fail(dbError(error));
    // No row (invalid) and a NULL KOD both mean the company is missing. This match is exact,
    // unlike the letter-case-free check in AddCompany.
    if (!company.isValid() || company.isNull())
        return fail(QStringLiteral("Şirket bulunamadı: %1").arg(companyCode));

    DbTransaction tx(c);
    if (!tx.ok())
        return fail(dbError(tx.error()));
    const QVariant rows =
        scalar(c, QStringLiteral("SELECT COUNT(*) FROM users2kblg WHERE UserID = ?"), {id}, &ok, &error);
    if (!ok)
        return fail(dbError(error));
    // Keep with no rows reports success without writing, so a user who may enter every company is
    // not narrowed. The uncommitted tx rolls back on return, which changes nothing. For example,
    // LimitToCompany for such a user with A01 goes on and writes A01 as the only entry.
    if (rows.toLongLong() == 0 && start == CompanyList::Keep)
        return done(QStringLiteral("%1 zaten bütün şirketlere girebiliyor; değişiklik yapılmadı.").arg(user));
    const QVariant has = scalar(c, QStringLiteral("SELECT COUNT(*) FROM users2kblg WHERE UserID = ? AND KOD = ?"),
                                {id, companyCode}, &ok, &error);
    if (!ok)
        return fail(dbError(error));
    // If the pair already has a row it is not inserted again, so repeating the call only repeats
    // the message.
    if (has.toLongLong() == 0 &&
        !exec(c, QStringLiteral("INSERT INTO users2kblg (KOD, UserID) VALUES (?, ?)"), {companyCode, id}, &error))
        return fail(dbError(error));
    // The list is read inside the transaction, so it includes the row just inserted. For example,
    // a user listed for B02 who is allowed A01 gets "A01, B02", ordered by KOD.
    QStringList listed;
    {
        QSqlQuery q(c.db());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT KOD FROM users2kblg WHERE UserID = ? ORDER BY KOD"));
        q.addBindValue(id);
        if (!q.exec())
            return fail(dbError(q.lastError().text()));
        while (q.next())
            listed << q.value(0).toString();
    }
    if (!tx.commit())
        return fail(dbError(tx.error()));
    return done(QStringLiteral("Şirket yetkisi verildi: %1 / %2. %1 yalnız şu şirketlere girebilir: %3")
                    .arg(user, companyCode, listed.join(QStringLiteral(", "))));
}

} // namespace

Outcome AllowCompany(DbConnection &c, const QString &userName, const QString &companyCode)
{
    return addToCompanyList(c, userName, companyCode, CompanyList::Keep);
}

// Differs from AllowCompany only for a user with no list: that user gets a list holding just this
// company.
Outcome LimitToCompany(DbConnection &c, const QString &userName, const QString &companyCode)
{
    return addToCompanyList(c, userName, companyCode, CompanyList::Start);
}

} // namespace dbadmin
