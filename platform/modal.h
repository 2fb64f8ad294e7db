#pragma once
#include <functional>

class QDialog;

// Runs a dialog modally. Tests install a handler that plays the user's part
// (fills fields, clicks buttons) and returns the dialog's result instead.
namespace modal {

int exec(QDialog *dialog);

using Handler = std::function<int(QDialog *)>;
void setHandler(Handler handler);

class ScopedHandler
{
public:
    explicit ScopedHandler(Handler h) { setHandler(std::move(h)); }
    ~ScopedHandler() { setHandler({}); }
    ScopedHandler(const ScopedHandler &) = delete;
    ScopedHandler &operator=(const ScopedHandler &) = delete;
};

} // namespace modal
