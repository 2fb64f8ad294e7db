/*
 * Builds the message-only wait window: a frameless, always-on-top tool window whose one wrapped
 * label fills it inside a two-pixel border. showNow sets the text, shows, raises and paints the
 * window at once, then runs pending events that are not user input a single time. Each opening
 * show centres it on its screen.
 */
#include "shell/frm_islem_yapiliyordurlan2.h"

#include "shell/frm_islem_yapiliyordurlan.h"

#include "platform/message_box.h"
#include "platform/window_opening.h"

#include <QCoreApplication>
#include <QLabel>

QPointer<Tislem_yapiliyordurlan2> islem_yapiliyordurlan2;

Tislem_yapiliyordurlan2::Tislem_yapiliyordurlan2(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("islem_yapiliyordurlan2"));
    setFixedSize(329, 44);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("Tislem_yapiliyordurlan2 { background: #7a8595; }"
                                 "QLabel#lblcap { background: #eef1f5; }"));

    lblcap = new QLabel(this);
    lblcap->setObjectName(QStringLiteral("lblcap"));
    lblcap->setGeometry(2, 2, 325, 40);
    lblcap->setAlignment(Qt::AlignCenter);
    lblcap->setWordWrap(true);
    lblcap->setTextFormat(Qt::PlainText);
    // The window steps aside while a message box asks something, the same as the other wait
    // windows.
    msg::stepAsideWhileAsking(this);
}

void Tislem_yapiliyordurlan2::showNow(const QString &text)
{
    lblcap->setText(text);
    show();
    raise();
    // repaint draws immediately instead of queuing an update, because the caller's work that
    // follows may not return to the event loop for a while.
    repaint();
    // Let the window system map and draw the window, but take no user input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tislem_yapiliyordurlan2::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QWidget::showEvent(event);
        return;
    }
    CenterOnScreen(this);
    QWidget::showEvent(event);
}
