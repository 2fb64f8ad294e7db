#pragma once
class Tfrmana;

// Creates the stock windows that live for the whole run and wires every
// built stock window's command into the main window.
void createStockWindows(Tfrmana &main);
