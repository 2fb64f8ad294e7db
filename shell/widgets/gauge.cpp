/*
 * Draws a text-free bar filled to Progress/MaxValue. The setters clamp negative values to 0 and
 * trigger a repaint. filledFraction gives the share that paintEvent fills from the left.
 */
#include "shell/widgets/gauge.h"

#include <QPainter>

#include <algorithm>

Gauge::Gauge(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(6);
}

void Gauge::setProgress(int value)
{
    m_progress = std::max(0, value);
    update();
}

void Gauge::setMaxValue(int value)
{
    m_max = std::max(0, value);
    update();
}

void Gauge::setForeColor(const QColor &c)
{
    m_fore = c;
    update();
}

void Gauge::setFramed(bool framed)
{
    m_framed = framed;
    update();
}

double Gauge::filledFraction() const
{
    if (m_max <= 0)
        return 0.0;
    // Clamped, so progress above the maximum shows a full bar; for example 30 of 120 gives 0.25,
    // which is 50 px of a 200 px bar.
    return std::clamp(static_cast<double>(m_progress) / m_max, 0.0, 1.0);
}

void Gauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int w = static_cast<int>(width() * filledFraction());
    if (w > 0)
        p.fillRect(QRect(0, 0, w, height()), m_fore);
    if (m_framed) {
        p.setPen(QColor(0xb0, 0xb0, 0xb0));
        // Shrunk by one pixel so the right and bottom edges stay inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
