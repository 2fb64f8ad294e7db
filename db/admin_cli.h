#pragma once
// The command line of the set-up tool depora-admin.
#include <QString>
#include <QStringList>

#include <functional>

struct AdminIo {
    std::function<void(const QString &)> out; // a line for standard output
    std::function<void(const QString &)> err; // a line for standard error
    // Reads a secret: on a terminal without echo after the prompt, else one
    // line of standard input. False at end of input.
    std::function<bool(const QString &prompt, QString *secret)> readSecret;
    // Whether secrets come from a terminal (then a new password is asked twice).
    bool interactive = false;
};

// Runs one command (the arguments without the program name); returns the
// exit code: 0 done, 1 refused or failed, 2 wrong usage.
int RunAdminCommand(const QStringList &args, const AdminIo &io);

QString AdminUsage();
