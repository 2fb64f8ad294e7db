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
} // namespace

int exec(QDialog *dialog)
{
    const msg::AsideWhileAsking aside;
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

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace modal
