#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

// Starting outside programs and opening web addresses and files, replaceable
// in tests like the message service.
namespace desktop {

struct Action {
    enum Type { OpenUrl, OpenFile, StartProcess, OpenMail } type = OpenUrl;
    QString target; // address, file path or program path
    QStringList arguments;
    QString workingDir;
};

// Only http and https addresses are opened; anything else returns false.
bool openUrl(const QString &address);
bool openFile(const QString &path);
// A mailto address in the mail program; anything else returns false.
bool openMail(const QString &mailtoUrl);
// Starts without waiting; false when the program could not be started.
bool startProcess(const QString &program, const QStringList &arguments = {},
                  const QString &workingDir = {});

// The same, and when it fails the user is told what could not be opened
// (with the full path of a file, so it can be found by hand).
bool openUrlOrSay(const QString &address, QWidget *parent = nullptr);
bool openFileOrSay(const QString &path, QWidget *parent = nullptr);
bool startProcessOrSay(const QString &program, const QStringList &arguments = {}, const QString &workingDir = {},
                       QWidget *parent = nullptr);

using Handler = std::function<bool(const Action &)>;
void setHandler(Handler handler);

// Records every action and reports success (or the given result).
class Recorder
{
public:
    explicit Recorder(bool result = true);
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;
    const std::vector<Action> &actions() const { return m_actions; }

private:
    std::vector<Action> m_actions;
};

} // namespace desktop
