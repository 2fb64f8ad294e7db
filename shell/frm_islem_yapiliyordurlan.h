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
