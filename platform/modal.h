#pragma once
#include "platform/scoped_handler.h"

#include <functional>

class QDialog;

// Runs a dialog modally. Tests install a handler that plays the user's part
// (fills fields, clicks buttons) and returns the dialog's result instead.
namespace modal {

int exec(QDialog *dialog);
// Whether a dialog is running modally now (its caller waits under it).
bool running();

using Handler = std::function<int(QDialog *)>;
void setHandler(Handler handler);

using ScopedHandler = ScopedInstall<Handler, &setHandler>;

} // namespace modal
