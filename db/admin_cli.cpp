/*
 * Runs the depora-admin command line. parse picks the database connection from the leading
 * options. RunAdminCommand then checks the command word and its argument count, reads any
 * passwords through AdminIo, opens the connection and passes the work to dbadmin. report prints
 * each dbadmin Outcome to out or err. Exit codes are 0 for success, 1 for a failed step and 2 for
 * a usage error, after which the usage text goes to err.
 */
#include "db/admin_cli.h"

#include "db/db_admin.h"
#include "db/db_connection.h"
#include "db/program_globals.h"
#include "db/user_rights.h"

#include <QFileInfo>

QString AdminUsage()
{
    return QStringLiteral(
        "Kullanım: depora-admin [bağlantı] KOMUT [bağımsız değişkenler]\n"
        "          depora-admin --help     bu açıklamayı gösterir\n"
        "\n"
        "Bağlantı (verilmezse program klasöründeki \"Stok_DB.sqlite\"):\n"
        "  --sqlite DOSYA          başka bir SQLite dosyası\n"
        "  --odbc VERİ_KAYNAĞI     bir ODBC veri kaynağı (PostgreSQL)\n"
        "  --user AD               ODBC için veri tabanı kullanıcısı\n"
        "  --ask-db-password       ODBC için veri tabanı parolasını sor\n"
        "\n"
        "Komutlar:\n"
        "  create-db                       veri tabanının ortak tablolarını oluşturur\n"
        "  add-company KOD AD              şirket ekler (tüm tabloları ve sayaçlarıyla)\n"
        "  add-user AD                     kullanıcı ekler; parola sorulur ya da\n"
        "                                  standart girdiden okunur\n"
        "  grant AD PENCERE HAKLAR         pencere hakları: E giriş, I ekleme, D silme,\n"
        "                                  U değiştirme (örnek EIDU; - hiçbiri);\n"
        "                                  PENCERE * ise tüm pencereler\n"
        "  allow-company AD KOD            kullanıcının KOD şirketine girmesine izin verir;\n"
        "                                  hiçbir yetkiyi geri almaz: bütün şirketlere\n"
        "                                  girebilen kullanıcıda (şirket listesi olmayan,\n"
        "                                  ilk kurulumdaki sahip gibi) değişiklik yapmaz,\n"
        "                                  şirket listesi olan kullanıcının listesine ekler\n"
        "  limit-company AD KOD            KOD şirketini kullanıcının şirket listesine ekler;\n"
        "                                  listesi yoksa liste başlar ve kullanıcı bundan\n"
        "                                  sonra yalnız listedeki şirketlere girebilir\n"
        "  forms                           hak verilen pencere adlarını listeler\n");
}

namespace {

struct Options {
    DbSettings settings;
    bool askDbPassword = false;
    bool help = false;
    QStringList command;
};

// Parses the connection options; false with a message on a bad option.
bool parse(const QStringList &args, Options *o, QString *error)
{
    // Without --sqlite or --odbc the settings stay on the program folder's SQLite file; a later
    // connection option replaces an earlier one.
    o->settings = DbSettings::sqliteInAppDir();
    QString user;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // On success, next moves i past the value, so the loop carries on after it.
        const auto next = [&](QString *value) {
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("%1 bir değer bekler.").arg(a);
                return false;
            }
            *value = args[++i];
            return true;
        };
        if (a == QLatin1String("--sqlite")) {
            QString file;
            if (!next(&file))
                return false;
            o->settings = DbSettings::sqlite(file);
        } else if (a == QLatin1String("--odbc")) {
            QString dsn;
            if (!next(&dsn))
                return false;
            o->settings = DbSettings::odbc(dsn);
        } else if (a == QLatin1String("--user")) {
            if (!next(&user))
                return false;
        } else if (a == QLatin1String("--ask-db-password")) {
            o->askDbPassword = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o->help = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("Bilinmeyen seçenek: %1").arg(a);
            return false;
        } else {
            // The first word that does not start with "--" (other than -h) begins the command, and
            // everything after it, options included, becomes its arguments. For example, "grant
            // ali * EIDU --sqlite x" gives grant five arguments, so its arity check fails.
            o->command = args.mid(i);
            break;
        }
    }
    // Set after the loop, so --user counts wherever it stands relative to --odbc or --sqlite.
    // Without --user the name is empty.
    o->settings.userName = user;
    return true;
}

bool parseRights(const QString &text, TFormRights *r)
{
    *r = {};
    // Because r is reset to defaults first, "-" grants nothing. Letters are upper-cased, so "eu"
    // sets Enterx and Updx. Any other letter rejects the whole text.
    if (text == QLatin1String("-"))
        return true;
    if (text.isEmpty())
        return false;
    for (const QChar ch : text.toUpper()) {
        switch (ch.unicode()) {
        case u'E': r->Enterx = true; break;
        case u'I': r->Insx = true; break;
        case u'D': r->Delx = true; break;
        case u'U': r->Updx = true; break;
        default: return false;
        }
    }
    return true;
}

// Sends the outcome message to out or err and turns ok into exit code 0 or 1.
int report(const dbadmin::Outcome &o, const AdminIo &io)
{
    (o.ok ? io.out : io.err)(o.message);
    return o.ok ? 0 : 1;
}

int usage(const AdminIo &io, const QString &message = {})
{
    if (!message.isEmpty())
        io.err(message);
    io.err(AdminUsage());
    return 2;
}

bool readNewPassword(const AdminIo &io, QString *password)
{
    if (!io.readSecret(QStringLiteral("Parola: "), password))
        return false;
    // Non-interactive input is read once; only an interactive user has to type the password twice,
    // and both entries must match.
    if (!io.interactive)
        return true;
    QString again;
    if (!io.readSecret(QStringLiteral("Parola (tekrar): "), &again))
        return false;
    if (again != *password) {
        io.err(QStringLiteral("Parolalar aynı değil."));
        return false;
    }
    return true;
}

} // namespace

int RunAdminCommand(const QStringList &args, const AdminIo &io)
{
    Options o;
    QString error;
    if (!parse(args, &o, &error))
        return usage(io, error);
    // Asked for, the usage is the answer, not an error.
    if (o.help) {
        io.out(AdminUsage());
        return 0;
    }
    if (o.command.isEmpty())
        return usage(io);
    const QString cmd = o.command.first();
    const QStringList rest = o.command.mid(1);

    const auto arity = [&](int n) { return rest.size() == n; };
    // forms lists the rights form names without opening any database.
    if (cmd == QLatin1String("forms")) {
        if (!arity(0))
            return usage(io);
        for (const QString &f : RightsFormNames())
            io.out(f);
        return 0;
    }
    // Each command needs exactly its own argument count. A known word with too many or too few
    // arguments gets the same usage error as an unknown word.
    const bool known = (cmd == QLatin1String("create-db") && arity(0)) ||
                       (cmd == QLatin1String("add-company") && arity(2)) ||
                       (cmd == QLatin1String("add-user") && arity(1)) ||
                       (cmd == QLatin1String("grant") && arity(3)) ||
                       (cmd == QLatin1String("allow-company") && arity(2)) ||
                       (cmd == QLatin1String("limit-company") && arity(2));
    if (!known)
        return usage(io, QStringLiteral("Bilinmeyen komut ya da eksik/fazla bağımsız değişken: %1").arg(cmd));

    TFormRights rights;
    // Rights are checked before any password prompt or connection, so a typo fails early.
    if (cmd == QLatin1String("grant") && !parseRights(rest[2], &rights))
        return usage(io, QStringLiteral("Geçersiz haklar: \"%1\" (E, I, D, U harfleri ya da -)").arg(rest[2]));

    // The database password is asked for only with --ask-db-password, and it goes straight into
    // the settings used to connect.
    if (o.askDbPassword && !io.readSecret(QStringLiteral("Veri tabanı parolası: "), &o.settings.password)) {
        io.err(QStringLiteral("Parola okunamadı."));
        return 1;
    }
    // Only the set-up command may make a new SQLite file.
    if (o.settings.provider == DbSettings::Provider::SQLite && cmd != QLatin1String("create-db") &&
        !QFileInfo::exists(o.settings.sqliteFile)) {
        io.err(QStringLiteral("Veri tabanı dosyası yok: %1. Önce create-db komutunu çalıştırın.")
                   .arg(o.settings.sqliteFile));
        return 1;
    }
    auto conn = DbConnection::open(o.settings, QStringLiteral("depora-admin"), &error);
    if (!conn) {
        io.err(QStringLiteral("Veri tabanına bağlanılamadı: ") + error);
        return 1;
    }

    if (cmd == QLatin1String("create-db"))
        return report(dbadmin::CreateDatabase(*conn), io);
    if (cmd == QLatin1String("add-company"))
        return report(dbadmin::AddCompany(*conn, rest[0], rest[1]), io);
    if (cmd == QLatin1String("add-user")) {
        // Check the name before asking for a password.
        if (rest[0].trimmed().isEmpty())
            return report(dbadmin::AddUser(*conn, rest[0], QStringLiteral("x")), io);
        QString password;
        if (!readNewPassword(io, &password)) {
            io.err(QStringLiteral("Parola okunamadı."));
            return 1;
        }
        return report(dbadmin::AddUser(*conn, rest[0], password), io);
    }
    if (cmd == QLatin1String("grant")) {
        // With "*", the rights go to every name that RightsFormNames returns, with one Outcome
        // line each. The first failure stops the loop and returns its code 1, and the forms before
        // it stay granted.
        const QStringList forms = rest[1] == QLatin1String("*") ? RightsFormNames() : QStringList{rest[1]};
        for (const QString &f : forms)
            if (const int rc = report(dbadmin::GrantRights(*conn, rest[0], f, rights), io))
                return rc;
        return 0;
    }
    if (cmd == QLatin1String("limit-company"))
        return report(dbadmin::LimitToCompany(*conn, rest[0], rest[1]), io);
    // Only allow-company can reach this line, because the known check admitted no other command.
    return report(dbadmin::AllowCompany(*conn, rest[0], rest[1]), io);
}
