#pragma once
#include <initializer_list>

class QWidget;

// Lets the user move `window` by pressing the mouse on any of `handles`
// (its background, a label), the way a caption bar moves a window.
void EnableWindowDrag(QWidget *window, std::initializer_list<QWidget *> handles);
