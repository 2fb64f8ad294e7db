#pragma once
class Tfrmana;

// Creates this area's long-lived windows and wires its commands into the
// main window.
void createListsWindows(Tfrmana &main);
