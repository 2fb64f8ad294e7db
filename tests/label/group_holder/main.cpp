// Another label program on a group, for the tests: "label_group_holder
// <group file>" opens the group as the program does, says "open", and keeps
// it open until its input ends. Each line "append <text>" adds a record and
// answers "ok" or "error <why>".
#include "label/label_group.h"

#include <QCoreApplication>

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
    while (std::getline(std::cin, line)) {
        const std::string command = "append ";
        if (line.rfind(command, 0) != 0)
            continue;
        const QString text = QString::fromLocal8Bit(line.substr(command.size()));
        if (group.append({text, text}) < 0)
            std::printf("error %s\n", group.lastError().toLocal8Bit().constData());
        else
            std::puts("ok");
        std::fflush(stdout);
    }
    return 0;
}
