#pragma once
#include "platform/printing.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QPrinter>

class QAction;
class QComboBox;
class QLabel;
class QSpinBox;
class QToolBar;

namespace printing {

// The pages of a report one under the other, each painted when it comes
// into view and never kept: the view costs the same for ten pages or ten
// thousand.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // paperMm: the paper as it lies; printerPpi: the printer's resolution,
    // handed to the pages so that they look as printed.
    PageView(const Pages &pages, QSizeF paperMm, double printerPpi, QWidget *parent = nullptr);

    // 1 is the paper's real size on screen; kept to whole screen dots per
    // inch, so that the pages are painted at exactly the size shown.
    double zoom() const { return m_ppi / screenPpi(); }
    void setZoom(double zoom);
    double fitWidthZoom() const;
    double fitPageZoom() const;

    int pageCount() const { return m_pages.count; }
    // The page at the middle of the view, from 0.
    int currentPage() const;
    void showPage(int index);
    // Where page `index` stands in the viewport.
    QRect pageRect(int index) const;

signals:
    void currentPageChanged(int index);
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double screenPpi() const;
    double fitZoom(double mm, int pixels) const;
    QSize pageSize() const;
    void updateScrollBars();
    QImage render(int index, const QRect &page, const QRect &part) const;

    const Pages &m_pages;
    QSizeF m_paperMm;
    double m_printerPpi;
    int m_ppi = 96; // screen dots per inch of paper at the zoom
    int m_lastPage = -1;
};

// The preview window: pages through the report at any zoom and prints it.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    PreviewWindow(const Request &request, const Pages &pages, QWidget *parent = nullptr);

    PageView *view() const { return m_view; }
    QPrinter &printer() { return m_printer; }
    // The print dialog, then every page with a progress window that can
    // cancel; the window closes once the pages are printed.
    bool print();
    bool isPrinting() const { return m_printing; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    void zoomBy(int step);
    void chooseZoom(int item);
    void showZoom(double zoom);
    void showCurrentPage(int index);
    void setCommandsEnabled(bool on);

    Request m_request;
    const Pages &m_pages;
    QPrinter m_printer;
    PageView *m_view;
    QToolBar *m_toolBar = nullptr;
    QSpinBox *m_pageNumber = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoom = nullptr;
    bool m_printing = false;
};

} // namespace printing
