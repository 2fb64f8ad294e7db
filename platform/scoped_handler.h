#pragma once
#include <utility>

// Installs a test handler for the lifetime of a scope and removes it after,
// so a failing test never leaves its handler to the next one.
template <typename Handler, void (*Install)(Handler)>
class ScopedInstall
{
public:
    explicit ScopedInstall(Handler h) { Install(std::move(h)); }
    ~ScopedInstall() { Install({}); }
    ScopedInstall(const ScopedInstall &) = delete;
    ScopedInstall &operator=(const ScopedInstall &) = delete;
};
