#pragma once
// The question of the address book and notes when they close over typed
// changes.
#include <QString>

#include <functional>

class QWidget;

// "Evet" runs `save` (the window closes when it succeeds), "Hayır" drops the
// changes, "İptal" keeps the window. A user who may not save is told so in
// `noRight` and asked only whether the changes go. True when the window may
// close.
bool MayCloseOverChanges(QWidget *owner, bool maySave, const QString &noRight, const std::function<bool()> &save);
