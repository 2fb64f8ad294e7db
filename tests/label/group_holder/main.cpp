// Another label program on a group, for the tests: "label_group_holder
// <group file>" opens the group as the program does, says "open", and keeps
// it open until its input ends. Each line "append <text>" adds a record,
// "lock" holds the file for writing alone as a long write of its own would
// (no other program reads it meanwhile) and "unlock" lets it go; each answers
// "ok" or "error <why>".
#include "label/label_group.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    LabelGroup group;
    if (!group.open(QString::fromLocal8Bit(argv[1]))) {
        std::printf("error %s\n", group.lastError().toLocal8Bit().constData());
        return 1;
    }
    std::puts("open");
    std::fflush(stdout);
    std::string line;
    const auto answer = [](bool ok, const QString &why) {
        if (ok)
            std::puts("ok");
        else
            std::printf("error %s\n", why.toLocal8Bit().constData());
        std::fflush(stdout);
    };
    while (std::getline(std::cin, line)) {
        if (line == "lock" || line == "unlock") {
            QSqlQuery q(QSqlDatabase::database(group.connectionName(), false));
            const bool ok = q.exec(line == "lock" ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("COMMIT"));
            answer(ok, q.lastError().text());
            continue;
        }
        const std::string command = "append ";
        if (line.rfind(command, 0) != 0)
            continue;
        const QString text = QString::fromLocal8Bit(line.substr(command.size()));
        answer(group.append({text, text}) >= 0, group.lastError());
    }
    return 0;
}
