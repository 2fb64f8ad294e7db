#pragma once
#include "shell/single_instance.h"

#include <functional>

class Tfrmana;

// The start-up of the stock program up to the message loop: one running
// copy, folders and settings, the first-start dialog when there is no
// database, the login, then the splash while the main window, the data
// modules and the long-lived windows are created.
class DeporaStartup
{
public:
    explicit DeporaStartup(const QString &lockPath = DefaultInstanceLockPath());
    // Ends the run in order: the windows, the data modules they show, then
    // the program's connection.
    ~DeporaStartup();
    DeporaStartup(const DeporaStartup &) = delete;
    DeporaStartup &operator=(const DeporaStartup &) = delete;

    // Creates the stock part's long-lived windows and wires their commands
    // into the main window; run while the splash shows.
    using StockWindows = std::function<void(Tfrmana &)>;

    // False when the program is to end now, with exit code 0 (second copy,
    // no database made, login closed). True: the main window exists.
    bool run(const StockWindows &createStockWindows = {});

private:
    SingleInstance m_instance;
};

// What follows a successful login: the splash while the main window, the
// data modules and the long-lived windows are made.
void CreateProgramWindows(const DeporaStartup::StockWindows &createStockWindows = {});

// Frees every window, then the data modules, then closes the connection.
void ShutdownStockProgram();

// Folders, number formats and backup folders (before the login).
void PrepareFoldersAndSettings();
