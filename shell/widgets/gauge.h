#pragma once
#include <QColor>
#include <QWidget>

// A plain progress gauge without text: Progress out of MaxValue. Unlike
// QProgressBar, a maximum of 0 shows an empty bar, not a busy animation.
class Gauge : public QWidget
{
    Q_OBJECT
public:
    explicit Gauge(QWidget *parent = nullptr);

    int Progress() const { return m_progress; }
    int MaxValue() const { return m_max; }
    void setProgress(int value);
    void setMaxValue(int value);
    void AddProgress(int step) { setProgress(m_progress + step); }
    void setForeColor(const QColor &c);
    // A thin frame around the bar, for a bar on a background of its own colour.
    void setFramed(bool framed);

    // The share of the bar that is filled, 0 to 1.
    double filledFraction() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_progress = 0;
    int m_max = 100;
    QColor m_fore = QColor(0, 160, 0);
    bool m_framed = false;
};
