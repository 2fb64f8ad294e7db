#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/widgets/gauge.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Counts pixels of the gauge's fill colour in a grab of the gauge.
int filledPixels(Gauge *g)
{
    const QImage img = g->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == QColor(0x1e, 0xb4, 0x1e))
                ++n;
    return n;
}

} // namespace

TEST(WaitWindows, ProgressGaugeFillsByStepsAndStaysEmptyWithoutMaximum)
{
    Tislem_yapiliyordurlan w;
    EXPECT_EQ(w.size(), QSize(305, 74));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);

    w.Bilgi->setText("Liste oluşturuluyor...");
    w.ilerle->setProgress(0);
    w.ilerle->setMaxValue(4);
    w.show();
    EXPECT_EQ(filledPixels(w.ilerle), 0);
    w.ilerle->AddProgress(1);
    w.ilerle->AddProgress(1);
    EXPECT_DOUBLE_EQ(w.ilerle->filledFraction(), 0.5);
    const int half = filledPixels(w.ilerle);
    EXPECT_GT(half, 0);
    w.ilerle->AddProgress(2);
    EXPECT_GT(filledPixels(w.ilerle), half);

    // A maximum of 0 shows an empty bar, whatever the progress.
    w.ilerle->setMaxValue(0);
    w.ilerle->setProgress(3);
    EXPECT_EQ(w.ilerle->filledFraction(), 0.0);
    EXPECT_EQ(filledPixels(w.ilerle), 0);
    w.close();
}

TEST(WaitWindows, TextWindowShowsItsTextAtOnceAndKeepsItAfterwards)
{
    Tislem_yapiliyordurlan2 w;
    EXPECT_EQ(w.size(), QSize(329, 44));
    w.showNow("İŞLEM YAPILIYOR... LÜTFEN BEKLEYİN...");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.lblcap->text(), "İŞLEM YAPILIYOR... LÜTFEN BEKLEYİN...");
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.lblcap->text(), "İŞLEM YAPILIYOR... LÜTFEN BEKLEYİN...");
}
