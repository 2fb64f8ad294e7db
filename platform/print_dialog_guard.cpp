#include "platform/print_dialog_guard.h"

#include "platform/protected_files.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QVariant>

namespace printdialogguard {

namespace {

const char kGuarded[] = "outputFileGuarded";

// The output file typed into the dialog, when it prints to a file.
bool refusesTypedFile(QPrintDialog *dialog)
{
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
    if (!name || !name->isEnabled())
        return false;
    if (!protectedfiles::refuse(name->text(), dialog))
        return false;
    name->setFocus();
    name->selectAll();
    return true;
}

} // namespace

void guard(QPrintDialog *dialog)
{
    if (dialog->property(kGuarded).toBool())
        return;
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    if (!buttons)
        return;
    dialog->setProperty(kGuarded, true);
    // "Yazdır" (the button, or Enter) reaches Qt's checks only through here.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog] {
        if (refusesTypedFile(dialog))
            return;
        if (!QMetaObject::invokeMethod(dialog, "_q_checkFields"))
            dialog->accept();
    });
}

} // namespace printdialogguard
