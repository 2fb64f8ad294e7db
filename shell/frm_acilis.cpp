/*
 * The start-up splash: a fixed 554×175 frameless white window with a picture and a gauge of six
 * steps. SplashProgressStep advances the gauge one step only while frm_acilis exists. The picture
 * is loaded from rpth on the opening show, so rpth must be set before show().
 */
#include "shell/frm_acilis.h"

#include "platform/files.h"
#include "platform/window_opening.h"
#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/widgets/gauge.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>

// A QPointer turns null when the splash is deleted, so later steps do nothing.
QPointer<Tfrm_acilis> frm_acilis;

void SplashProgressStep()
{
    if (frm_acilis)
        frm_acilis->ConvertBitmapToGrayscale1();
}

Tfrm_acilis::Tfrm_acilis(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm_acilis"));
    setFixedSize(554, 175);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    imgx = new QLabel(this);
    imgx->setObjectName(QStringLiteral("imgx"));
    imgx->setGeometry(0, 0, 554, 175);
    imgx->setScaledContents(true);

    ProgressBar1 = new Gauge(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(416, 155, 130, 12);
    // Six steps for the start-up stages.
    ProgressBar1->setMaxValue(6);
    ProgressBar1->setForeColor(QColor(0x3a, 0x6d, 0xa5));
    ProgressBar1->setFramed(true);
}

void Tfrm_acilis::ConvertBitmapToGrayscale1()
{
    // Repaints at once because the event loop may not run between steps.
    ProgressBar1->AddProgress(1);
    ProgressBar1->repaint();
}

void Tfrm_acilis::showEvent(QShowEvent *event)
{
    // Only when showing::isOpening reports an opening show are the picture loaded and the window
    // centred; other shows go straight to QWidget.
    if (!showing::isOpening(this, event)) {
        QWidget::showEvent(event);
        return;
    }
    // Without the picture the splash stays white with its bar.
    QPixmap picture;
    // The file name is looked up without regard to case.
    if (!rpth.isEmpty() && picture.load(findFileNoCase(rpth, QStringLiteral("screen1.BMP"))))
        imgx->setPixmap(picture);
    CenterOnScreen(this);
    QWidget::showEvent(event);
}

void Tfrm_acilis::closeEvent(QCloseEvent *event)
{
    // Frees the picture when the splash closes.
    imgx->clear();
    QWidget::closeEvent(event);
}
