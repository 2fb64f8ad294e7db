#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;

// Wait window with a message only, for actions without a count. The caller
// sets lblcap, shows it and repaints at once, works, then closes it.
class Tislem_yapiliyordurlan2 : public QWidget
{
    Q_OBJECT
public:
    explicit Tislem_yapiliyordurlan2(QWidget *parent = nullptr);

    QLabel *lblcap;

    // Sets the text, shows the window and paints it before the caller's work
    // starts (the caller does not let events run in between).
    void showNow(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
};

// Created at start-up, lives for the whole run.
extern QPointer<Tislem_yapiliyordurlan2> islem_yapiliyordurlan2;
