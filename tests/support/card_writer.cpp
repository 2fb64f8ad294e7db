// Saves new stock cards from a process of its own, as another user of the
// same database would:
//   card_writer sqlite FILE COMPANY PREFIX COUNT
//   card_writer odbc DATASOURCE COMPANY PREFIX COUNT   (user from DEPORA_PG_USER)
// Writes the codes PREFIX0 .. PREFIX(COUNT-1) through the card save and
// prints "saved N duplicate M failed K"; exit code 0 when nothing failed.
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "stock/cards/card_store.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fputs("usage: card_writer sqlite|odbc WHERE COMPANY PREFIX COUNT\n", stderr);
        return 2;
    }
    const DbSettings settings = args[1] == QLatin1String("sqlite")
                                    ? DbSettings::sqlite(args[2])
                                    : DbSettings::odbc(args[2], qEnvironmentVariable("DEPORA_PG_USER"));
    QString error;
    if (!appdb::open(settings, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    ProgramGlobals::ActiveCompanyCode = args[3];
    int saved = 0, duplicate = 0, failed = 0;
    dbreport::setFailureHandler([](const QString &tag, const QString &why, const QString &statement) {
        std::fprintf(stderr, "%s> %s  %s\n", qPrintable(tag), qPrintable(why), qPrintable(statement));
    });
    const int count = args[5].toInt();
    for (int i = 0; i < count; ++i) {
        TStokValueAllOf card;
        card.STOK_KODU = args[4] + QString::number(i);
        card.CINSI = QStringLiteral("Kart ") + card.STOK_KODU;
        switch (SaveCard(NormalizedCard(card), {}, {}, QString()).outcome) {
        case CardSaveResult::Saved: ++saved; break;
        case CardSaveResult::DuplicateCode: ++duplicate; break;
        default: ++failed; break;
        }
    }
    std::printf("saved %d duplicate %d failed %d\n", saved, duplicate, failed);
    appdb::close();
    return failed == 0 ? 0 : 1;
}
