/*
 * Shows a report's pages for checking on screen and prints them from there. PageView stacks the
 * pages top to bottom with a fixed gap, keeps the zoom as whole screen dots per inch of paper, and
 * works out every page's place from that value and the scroll bars. It keeps no page images: each
 * repaint asks Pages to paint the visible parts again. PreviewWindow puts a tool bar over the view
 * for paging, zoom, printing and closing, and prints through choosePrinter and sendJob. While a
 * job runs, its commands are disabled and closing is refused.
 */
#include "platform/print_preview.h"

#include "platform/modal.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace printing {

namespace {
// Viewport pixels between pages and around them, the same at every zoom.
constexpr int kGap = 16;
// The range that setZoom and fitZoom keep the zoom in.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 4;
// The zoom steps of the list; the two fits come before them.
constexpr int kZoomPercents[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
// Combo box indexes: the two fits come first, so a step's index is kFirstPercent plus its place in
// kZoomPercents.
constexpr int kFitWidth = 0;
constexpr int kFitPage = 1;
constexpr int kFirstPercent = 2;
} // namespace

// ---------------------------------------------------------------- PageView

PageView::PageView(const Pages &pages, QSizeF paperMm, double printerPpi, QWidget *parent)
    : QAbstractScrollArea(parent), m_pages(pages), m_paperMm(paperMm), m_printerPpi(printerPpi)
{
    setObjectName(QStringLiteral("PageView"));
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Dark);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
    // Zoom 1 to start: one screen dot per screen dot of paper.
    m_ppi = qRound(screenPpi());
    updateScrollBars();
}

double PageView::screenPpi() const
{
    // At least 1, so that zoom() and fitZoom never divide by zero.
    return std::max(1, viewport()->logicalDpiY());
}

void PageView::setZoom(double zoom)
{
    // Clamped, then rounded to whole dots per inch: zoom 1.25 at 96 screen ppi gives 120. A zoom
    // that rounds to the current ppi changes nothing and emits no signal.
    const int ppi = std::max(1, qRound(std::clamp(zoom, kMinZoom, kMaxZoom) * screenPpi()));
    if (ppi == m_ppi)
        return;
    // Keep the page at the middle of the view where it was.
    const int page = currentPage();
    // The view's middle as a fraction down the current page, taken before m_ppi changes. The
    // middle 300 px down a 1000 px page gives 0.3; at double zoom it lands 600 px down the 2000 px
    // page.
    const double within = page >= 0 ? double(viewport()->height() / 2 - pageRect(page).top()) / pageSize().height() : 0;
    m_ppi = ppi;
    updateScrollBars();
    if (page >= 0)
        verticalScrollBar()->setValue(kGap + page * (pageSize().height() + kGap) +
                                      qRound(within * pageSize().height()) - viewport()->height() / 2);
    viewport()->update();
    emit zoomChanged(zoom);
}

// The largest whole dots per inch at which `mm` fits in `pixels`, as a zoom.
double PageView::fitZoom(double mm, int pixels) const
{
    // Rounded down so that the page and both gaps fit. A4's 210 mm in 1000 px: 968 / 8.268 =
    // 117.08, so 117 ppi, which is zoom 1.219 at 96.
    const double ppi = std::floor((pixels - 2 * kGap) / (mm / 25.4));
    return std::clamp(ppi / screenPpi(), kMinZoom, kMaxZoom);
}

double PageView::fitWidthZoom() const
{
    return fitZoom(m_paperMm.width(), viewport()->width());
}

double PageView::fitPageZoom() const
{
    // The smaller of the two fits, so both the width and the height are inside the view.
    return std::min(fitWidthZoom(), fitZoom(m_paperMm.height(), viewport()->height()));
}

QSize PageView::pageSize() const
{
    // Paper millimetres at m_ppi, never 0 so that the page step stays positive: 210 mm at 96 ppi
    // gives 794 px.
    return {std::max(1, qRound(m_paperMm.width() / 25.4 * m_ppi)),
            std::max(1, qRound(m_paperMm.height() / 25.4 * m_ppi))};
}

QRect PageView::pageRect(int index) const
{
    const QSize size = pageSize();
    const int contentWidth = size.width() + 2 * kGap;
    // Centred when the page and its gaps fit across the view; otherwise it follows the horizontal
    // scroll bar.
    const int x = contentWidth <= viewport()->width() ? (viewport()->width() - size.width()) / 2
                                                      : kGap - horizontalScrollBar()->value();
    // 64-bit, because index times the step can pass the int range on long reports. It is clamped
    // to half that range so that QRect arithmetic cannot overflow.
    const qint64 y = kGap + qint64(index) * (size.height() + kGap) - verticalScrollBar()->value();
    return {QPoint(x, static_cast<int>(std::clamp<qint64>(y, INT_MIN / 2, INT_MAX / 2))), size};
}

int PageView::currentPage() const
{
    if (m_pages.count <= 0)
        return -1;
    // The view's middle in content pixels, less the top gap; dividing by the step gives the page
    // whose slot holds it. At scroll 0 with a 600 px view and a 794 px page, 284 / 810 gives page
    // 0.
    const qint64 middle = verticalScrollBar()->value() + viewport()->height() / 2 - kGap;
    return static_cast<int>(std::clamp<qint64>(middle / (pageSize().height() + kGap), 0, m_pages.count - 1));
}

void PageView::showPage(int index)
{
    if (m_pages.count <= 0)
        return;
    index = std::clamp(index, 0, m_pages.count - 1);
    // Puts the gap above the page at the top of the view.
    verticalScrollBar()->setValue(index * (pageSize().height() + kGap));
    // At the end of the scroll range the page may not reach the middle.
    if (currentPage() != index)
        emit currentPageChanged(index);
}

void PageView::updateScrollBars()
{
    const QSize size = pageSize();
    // Top gap plus one page and gap for each page, in 64 bits, then clamped to the int range of
    // the scroll bar.
    const qint64 height = kGap + qint64(m_pages.count) * (size.height() + kGap);
    const int width = size.width() + 2 * kGap;
    verticalScrollBar()->setRange(0, static_cast<int>(std::clamp<qint64>(height - viewport()->height(), 0, INT_MAX)));
    verticalScrollBar()->setPageStep(viewport()->height());
    // Horizontal scrolling exists only when the page and its gaps are wider than the view.
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Both ranges and page steps depend on the viewport's size.
    updateScrollBars();
}

void PageView::scrollContentsBy(int dx, int dy)
{
    // Moves the pixels already drawn, so only the strip uncovered needs painting.
    viewport()->scroll(dx, dy);
    const int page = currentPage();
    // m_lastPage starts at -1, so the first scroll always reports its page; later scrolls report
    // only changes.
    if (page != m_lastPage) {
        m_lastPage = page;
        emit currentPageChanged(page);
    }
}

QImage PageView::render(int index, const QRect &page, const QRect &part) const
{
    const qreal dpr = viewport()->devicePixelRatioF();
    // In device pixels: a 100×50 part at ratio 2 is a 200×100 image.
    QImage image((QSizeF(part.size()) * dpr).toSize(), QImage::Format_RGB32);
    // The image's resolution is the zoom's, so the page paints itself at
    // the size shown.
    const int dpm = qRound(m_ppi * dpr / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter p(&image);
    // Moves the page's origin to where the page lies relative to the part being drawn.
    p.translate(QPointF(page.topLeft() - part.topLeft()) * dpr);
    // The printer's resolution, so that the page draws the way it prints.
    m_pages.paint(p, index, m_printerPpi);
    p.end();
    // drawImage then places the image at its logical size.
    image.setDevicePixelRatio(dpr);
    return image;
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const QRect area = event->rect();
    // The viewport paints opaquely, so the whole exposed area is filled before the pages.
    p.fillRect(area, palette().color(QPalette::Dark));
    if (m_pages.count <= 0)
        return;
    const int step = pageSize().height() + kGap;
    // The first page that can reach the exposed area, found from the scroll position; the loop
    // stops at the first page below it.
    const int first = std::clamp((verticalScrollBar()->value() + area.top() - kGap) / step, 0, m_pages.count - 1);
    for (int i = first; i < m_pages.count; ++i) {
        const QRect page = pageRect(i);
        if (page.top() > area.bottom())
            break;
        const QRect part = page & area;
        if (part.isEmpty())
            continue;
        p.drawImage(part.topLeft(), render(i, page, part));
        p.setPen(palette().color(QPalette::Shadow));
        p.setBrush(Qt::NoBrush);
        // A frame one pixel outside the page's top and left edges.
        p.drawRect(page.adjusted(-1, -1, 0, 0));
    }
}

// ---------------------------------------------------------------- PreviewWindow

PreviewWindow::PreviewWindow(const Request &request, const Pages &pages, QWidget *parent)
    : QDialog(parent), m_request(request), m_pages(pages), m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(request.title);
    m_printer.setDocName(request.title);
    m_printer.setPageLayout(request.layout);
    // Laid out for the default printer, as it would print the pages.
    fitToQueue(m_printer);
    // Taken after fitToQueue, which may have set the queue's own resolution on the printer.
    m_view = new PageView(pages, request.layout.fullRect(QPageLayout::Millimeter).size(), m_printer.logicalDpiX(),
                          this);
    buildToolBar();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view);
    connect(m_view, &PageView::currentPageChanged, this, &PreviewWindow::showCurrentPage);
    connect(m_view, &PageView::zoomChanged, this, &PreviewWindow::showZoom);
    // The spin box starts on the page at the view's middle.
    showCurrentPage(m_view->currentPage());
    // Maximised at 100 %, as the labels are checked at their real size.
    setWindowState(Qt::WindowMaximized);
    resize(1000, 700);
}

void PreviewWindow::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("previewTools"));
    // SP_CustomBase marks an action with no icon.
    auto add = [this](const char *name, const QString &text, QStyle::StandardPixmap icon, const QKeySequence &key,
                      auto slot) {
        // Navigation has the style's arrows; the rest are words.
        QAction *a = icon == QStyle::SP_CustomBase ? m_toolBar->addAction(text)
                                                   : m_toolBar->addAction(style()->standardIcon(icon), text);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("firstPage", QStringLiteral("İlk sayfa"), QStyle::SP_MediaSkipBackward, QKeySequence(Qt::CTRL | Qt::Key_Home),
        [this] { m_view->showPage(0); });
    add("previousPage", QStringLiteral("Önceki sayfa"), QStyle::SP_MediaSeekBackward, QKeySequence(Qt::CTRL | Qt::Key_Up),
        [this] { m_view->showPage(m_view->currentPage() - 1); });
    m_pageNumber = new QSpinBox(m_toolBar);
    m_pageNumber->setObjectName(QStringLiteral("pageNumber"));
    // Pages 1 to count; with no pages the box is disabled by setCommandsEnabled.
    m_pageNumber->setRange(std::min(1, m_pages.count), std::max(1, m_pages.count));
    // The value changes only on Enter or leaving the box, so typing "12" does not go to page 1
    // first.
    m_pageNumber->setKeyboardTracking(false);
    m_pageNumber->setToolTip(QStringLiteral("Sayfa"));
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int n) {
        // A value that is already the current page does not scroll the view again.
        if (n - 1 != m_view->currentPage())
            m_view->showPage(n - 1);
    });
    m_toolBar->addWidget(m_pageNumber);
    m_pageCount = new QLabel(QStringLiteral(" / %1 ").arg(m_pages.count), m_toolBar);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    m_toolBar->addWidget(m_pageCount);
    add("nextPage", QStringLiteral("Sonraki sayfa"), QStyle::SP_MediaSeekForward, QKeySequence(Qt::CTRL | Qt::Key_Down),
        [this] { m_view->showPage(m_view->currentPage() + 1); });
    add("lastPage", QStringLiteral("Son sayfa"), QStyle::SP_MediaSkipForward, QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { m_view->showPage(m_pages.count - 1); });
    m_toolBar->addSeparator();
    add("zoomOut", QStringLiteral("−"), QStyle::SP_CustomBase, QKeySequence::ZoomOut, [this] { zoomBy(-1); })
        ->setToolTip(QStringLiteral("Uzaklaştır"));
    m_zoom = new QComboBox(m_toolBar);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->addItems({QStringLiteral("Sayfa genişliği"), QStringLiteral("Tüm sayfa")});
    for (int percent : kZoomPercents)
        m_zoom->addItem(QStringLiteral("%%1").arg(percent));
    m_zoom->setCurrentIndex(kFirstPercent + 3); // %100
    connect(m_zoom, &QComboBox::activated, this, &PreviewWindow::chooseZoom);
    m_toolBar->addWidget(m_zoom);
    add("zoomIn", QStringLiteral("+"), QStyle::SP_CustomBase, QKeySequence::ZoomIn, [this] { zoomBy(1); })
        ->setToolTip(QStringLiteral("Yakınlaştır"));
    m_toolBar->addSeparator();
    add("print", QStringLiteral("Yazdır..."), QStyle::SP_CustomBase, QKeySequence::Print, [this] { print(); });
    add("close", QStringLiteral("Kapat"), QStyle::SP_CustomBase, QKeySequence(), [this] { reject(); });
    // With no pages, only "close" is enabled.
    setCommandsEnabled(true);
}

void PreviewWindow::chooseZoom(int item)
{
    // A fit is worked out once, for the viewport's size at the moment it is chosen.
    if (item == kFitWidth)
        m_view->setZoom(m_view->fitWidthZoom());
    else if (item == kFitPage)
        m_view->setZoom(m_view->fitPageZoom());
    else
        m_view->setZoom(kZoomPercents[item - kFirstPercent] / 100.0);
}

void PreviewWindow::zoomBy(int step)
{
    // Up goes to the first step above the current percent, down to the last step below it: from
    // 110 %, up gives 125 and down gives 100. Beyond 400 or below 25, nothing changes.
    const int percent = qRound(m_view->zoom() * 100);
    const int count = int(std::size(kZoomPercents));
    // The next step of the list beyond the zoom, either way.
    int next = step > 0 ? 0 : count - 1;
    if (step > 0)
        while (next < count && kZoomPercents[next] <= percent)
            ++next;
    else
        while (next >= 0 && kZoomPercents[next] >= percent)
            --next;
    if (next >= 0 && next < count) {
        m_zoom->setCurrentIndex(kFirstPercent + next);
        m_view->setZoom(kZoomPercents[next] / 100.0);
    }
}

void PreviewWindow::showZoom(double zoom)
{
    // An item is selected only when the zoom matches a step exactly; otherwise the combo box keeps
    // its item.
    const int percent = qRound(zoom * 100);
    const int *at = std::find(std::begin(kZoomPercents), std::end(kZoomPercents), percent);
    if (at != std::end(kZoomPercents))
        m_zoom->setCurrentIndex(kFirstPercent + int(at - std::begin(kZoomPercents)));
}

void PreviewWindow::showCurrentPage(int index)
{
    // Blocked, otherwise the new value would call showPage and scroll the view back.
    const QSignalBlocker quiet(m_pageNumber);
    m_pageNumber->setValue(index + 1);
}

void PreviewWindow::setCommandsEnabled(bool on)
{
    const bool pages = m_pages.count > 0;
    for (QAction *a : m_toolBar->actions())
        a->setEnabled(on && (pages || a->objectName() == QLatin1String("close")));
    m_pageNumber->setEnabled(on && pages);
    m_zoom->setEnabled(on && pages);
}

bool PreviewWindow::print()
{
    // The progress dialog runs events while pages print, so a second print could start during the
    // first.
    if (m_printing || m_pages.count <= 0)
        return false;
    if (!choosePrinter(m_printer, m_request, this))
        return false;

    m_printing = true;
    setCommandsEnabled(false);
    QProgressDialog progress(QStringLiteral("Sayfalar yazdırılıyor..."), QStringLiteral("İptal"), 0, m_pages.count,
                             this);
    progress.setObjectName(QStringLiteral("printProgress"));
    progress.setWindowTitle(m_request.title);
    progress.setWindowModality(Qt::WindowModal);
    // Shows only after 300 ms; without auto reset, wasCanceled still answers once the value
    // reaches the page count.
    progress.setMinimumDuration(300);
    progress.setAutoReset(false);
    // A cancelled job is abandoned whole, and the user told so.
    const bool sent = sendJob(
        m_printer,
        [&](QPrinter &printer) {
            return printPages(printer, m_pages, [&](int done) {
                progress.setValue(done);
                // Returning false stops printPages; sendJob then asks the same dialog whether the
                // user stopped.
                return !progress.wasCanceled();
            });
        },
        this, [&progress] { return progress.wasCanceled(); });
    progress.close();
    m_printing = false;
    setCommandsEnabled(true);
    // The window closes only once the job is sent.
    if (sent)
        accept();
    return sent;
}

void PreviewWindow::reject()
{
    // The pages going to the printer finish or are cancelled first.
    if (!m_printing)
        QDialog::reject();
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    // Same rule as reject: the window stays open while pages are printing.
    if (m_printing)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace printing
