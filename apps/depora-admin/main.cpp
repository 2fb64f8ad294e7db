// depora-admin: sets up what the stock program reads but never creates.
#include "platform/appdirs.h"
#include "db/admin_cli.h"
#include "db/program_globals.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Writes the text in the local 8-bit encoding, adds a newline only when the text lacks one, and
// flushes each line so it appears at once even when the stream is buffered.
void writeLine(FILE *f, const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), f);
    if (!line.endsWith(u'\n'))
        std::fputc('\n', f);
    std::fflush(f);
}

// One line of standard input; on a terminal the echo is off while it is typed.
bool readSecret(const QString &prompt, QString *secret)
{
    // The prompt and the echo change happen only on a terminal; piped input is read without a
    // prompt and with the terminal settings left alone.
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        std::fputs(prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    const bool ok = static_cast<bool>(std::getline(std::cin, line));
    if (tty) {
        // The saved settings come back before the result is checked, so echo is on again even when
        // the read failed.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputc('\n', stderr);
    }
    // A line that ended in CRLF keeps no trailing carriage return in the secret.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    *secret = QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size()));
    // False on end of input or a read error; the secret is still set, to whatever was read
    // (possibly empty).
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Set before any command runs.
    ProgramGlobals::AppDir = appdirs::appDir();

    AdminIo io;
    io.out = [](const QString &l) { writeLine(stdout, l); };
    io.err = [](const QString &l) { writeLine(stderr, l); };
    io.readSecret = readSecret;
    // True only when standard input is a terminal.
    io.interactive = isatty(STDIN_FILENO);
    // The arguments without the program name.
    return RunAdminCommand(app.arguments().mid(1), io);
}
