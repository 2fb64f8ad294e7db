/*
 * Scoped guards for long stock browser actions. BrowserBusy marks the card window busy, disables
 * its toolbar and pages, and can hide the grid; its destructor undoes these in reverse order.
 * ProgressWait and TextWait show and close the two shared wait windows, and do nothing while those
 * global windows are null.
 */
#include "stock/browser/browser_busy.h"

#include "stock/browser/frm_stok_karti.h"

#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/widgets/gauge.h"

#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>

void KeepWindowsDrawn()
{
    RunEventsDuringProgress();
}

// The focus widget is read in the initialiser list, before disabling the pages takes the focus
// away.
BrowserBusy::BrowserBusy(Tstok_karti *window, bool hideGrid)
    : m_w(window), m_hidGrid(hideGrid), m_focus(window->focusWidget())
{
    m_w->m_busy = true;
    m_w->ARACLAR->setEnabled(false);
    m_w->SAYFALAR->setEnabled(false);
    if (m_hidGrid)
        m_w->wwDBGrid1->hide();
}

BrowserBusy::~BrowserBusy()
{
    if (m_hidGrid)
        m_w->wwDBGrid1->show();
    m_w->SAYFALAR->setEnabled(true);
    m_w->ARACLAR->setEnabled(true);
    m_w->m_busy = false;
    // Restored only if the widget still exists, can take focus and has not already got it back.
    if (m_focus && m_focus->isEnabled() && m_focus->isVisible() && m_w->focusWidget() != m_focus)
        m_focus->setFocus();
}

ProgressWait::ProgressWait(const QString &text, int steps)
{
    // Started before the window is shown, so the first step() repaint waits a full 50 ms.
    m_sincePaint.start();
    if (Tislem_yapiliyordurlan *w = islem_yapiliyordurlan) {
        w->Bilgi->setText(text);
        w->ilerle->setProgress(0);
        w->ilerle->setMaxValue(steps);
        w->show();
        w->raise();
        w->repaint();
        KeepWindowsDrawn();
    }
}

ProgressWait::~ProgressWait()
{
    if (Tislem_yapiliyordurlan *w = islem_yapiliyordurlan)
        w->close();
}

void ProgressWait::step(int count)
{
    Tislem_yapiliyordurlan *w = islem_yapiliyordurlan;
    if (w)
        w->ilerle->AddProgress(count);
    // Drawing after every one of 100,000 rows would cost more than the rows.
    if (m_sincePaint.elapsed() >= 50) {
        if (w)
            w->ilerle->repaint();
        KeepWindowsDrawn();
        m_sincePaint.restart();
    }
}

TextWait::TextWait(const QString &text)
{
    if (Tislem_yapiliyordurlan2 *w = islem_yapiliyordurlan2)
        w->showNow(text);
}

TextWait::~TextWait()
{
    if (Tislem_yapiliyordurlan2 *w = islem_yapiliyordurlan2)
        w->close();
}
