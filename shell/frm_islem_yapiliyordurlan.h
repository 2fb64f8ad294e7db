#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;
class Gauge;

// Wait window with a message and a progress gauge, for loops over a known
// number of rows. The caller sets Bilgi, ilerle's Progress and MaxValue,
// shows it, steps the gauge and lets events run, then closes it.
class Tislem_yapiliyordurlan : public QWidget
{
    Q_OBJECT
public:
    explicit Tislem_yapiliyordurlan(QWidget *parent = nullptr);

    QLabel *Bilgi;
    Gauge *ilerle;

protected:
    void showEvent(QShowEvent *event) override;
};

// Created at start-up, lives for the whole run.
extern QPointer<Tislem_yapiliyordurlan> islem_yapiliyordurlan;

// Puts a borderless window in the middle of the screen it is on.
void CenterOnScreen(QWidget *window);

// Lets events run while a long action holds the user interface thread: the
// windows are drawn and the progress window can be moved by its body, while
// every other click, key and close request is dropped until the action ends.
// A dialog that opens meanwhile takes its input as usual.
void RunEventsDuringProgress();
