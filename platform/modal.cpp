/*
 * exec runs a dialog modally, or hands it to a test's handler when one is set; around either,
 * progress windows step aside and a nesting counter lets running() report a dialog is up.
 */
#include "platform/modal.h"

#include "platform/message_box.h"

#include <QDialog>

namespace modal {

namespace {
Handler &handler()
{
    static Handler h;
    return h;
}

// A count, so nested dialogs keep running() true until the outermost one returns.
int g_running = 0;

struct Running {
    Running() { ++g_running; }
    ~Running() { --g_running; }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
};
} // namespace

int exec(QDialog *dialog)
{
    const msg::AsideWhileAsking aside;
    const Running running;
    if (handler()) {
        // Let the dialog run its show-time set-up as it would on screen.
        dialog->setResult(QDialog::Rejected);
        dialog->show();
        const int r = handler()(dialog);
        dialog->hide();
        return r;
    }
    return dialog->exec();
}

bool running()
{
    return g_running > 0;
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace modal
