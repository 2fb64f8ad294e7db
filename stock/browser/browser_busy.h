#pragma once
// What a long action of the stock browser holds while it runs, released on
// every way out (errors included): the window's strip and pages disabled
// (and the grid hidden where asked), and a wait window.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

class Tstok_karti;

class BrowserBusy
{
public:
    BrowserBusy(Tstok_karti *window, bool hideGrid);
    ~BrowserBusy();
    BrowserBusy(const BrowserBusy &) = delete;
    BrowserBusy &operator=(const BrowserBusy &) = delete;

private:
    Tstok_karti *m_w;
    bool m_hidGrid;
    // Disabling the pages takes the keyboard focus away; it comes back.
    QPointer<QWidget> m_focus;
};

// The wait window with a progress bar over `steps` steps.
class ProgressWait
{
public:
    ProgressWait(const QString &text, int steps);
    ~ProgressWait();
    ProgressWait(const ProgressWait &) = delete;
    ProgressWait &operator=(const ProgressWait &) = delete;
    // One step done; lets the window system draw now and then (no user input
    // but moving the wait window).
    void step(int count = 1);

private:
    QElapsedTimer m_sincePaint;
};

// The wait window with a text only, drawn at once.
class TextWait
{
public:
    explicit TextWait(const QString &text);
    ~TextWait();
    TextWait(const TextWait &) = delete;
    TextWait &operator=(const TextWait &) = delete;
};

// Lets the window system draw, and the user move the progress window,
// without taking other input.
void KeepWindowsDrawn();
