#include "shell/frm_islem_yapiliyordurlan.h"

#include "shell/widgets/gauge.h"
#include "shell/widgets/window_drag.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

QPointer<Tislem_yapiliyordurlan> islem_yapiliyordurlan;

void CenterOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

Tislem_yapiliyordurlan::Tislem_yapiliyordurlan(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("islem_yapiliyordurlan"));
    setFixedSize(305, 74);
    // A light panel inside a darker two-pixel frame.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "Tislem_yapiliyordurlan { background: #7a8595; }"
        "QFrame#Panel1 { background: #eef1f5; }"
        "QFrame#GaugeFrame { background: #eef1f5; border: 1px solid #1e9a1e; }"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(2, 2, 301, 70);

    Bilgi = new QLabel(panel);
    Bilgi->setObjectName(QStringLiteral("Bilgi"));
    Bilgi->setGeometry(6, 4, 289, 40);
    Bilgi->setAlignment(Qt::AlignCenter);
    Bilgi->setWordWrap(true);
    Bilgi->setTextFormat(Qt::PlainText);

    auto *gaugeFrame = new QFrame(panel);
    gaugeFrame->setObjectName(QStringLiteral("GaugeFrame"));
    gaugeFrame->setGeometry(6, 48, 289, 16);
    ilerle = new Gauge(gaugeFrame);
    ilerle->setObjectName(QStringLiteral("ilerle"));
    ilerle->setGeometry(2, 2, 285, 12);
    ilerle->setForeColor(QColor(0x1e, 0xb4, 0x1e));

    EnableWindowDrag(this, {panel, Bilgi});
}

void Tislem_yapiliyordurlan::showEvent(QShowEvent *event)
{
    CenterOnScreen(this);
    QWidget::showEvent(event);
}
