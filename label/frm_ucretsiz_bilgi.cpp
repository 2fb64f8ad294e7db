/*
 * Shows a top-level window that holds only a text browser with one link to
 * maker::kInformationPage. The page is built at each opening show, and the window is then centred
 * on its screen. Link clicks are not followed inside the browser; they go to desktop::openUrlOrSay
 * with this window as parent.
 */
#include "label/frm_ucretsiz_bilgi.h"

#include "common/maker_links.h"
#include "platform/desktop.h"
#include "platform/window_opening.h"

#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

Tucretsiz_bilgi::Tucretsiz_bilgi(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ucretsiz_bilgi"));
    setWindowTitle(QStringLiteral("Dikkat !"));
    resize(513, 415);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // With this off, the browser does not load the link itself but only emits anchorClicked, which
    // the connection below handles.
    WebBrowser1->setOpenLinks(false);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(WebBrowser1);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { desktop::openUrlOrSay(url.toString(), this); });
}

void Tucretsiz_bilgi::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QWidget::showEvent(event);
        return;
    }
    // Filled anew at every showing, as the page may have changed.
    WebBrowser1->setHtml(QStringLiteral("<p style='margin:16px'>Vovada hakkında güncel bilgiler "
                                        "üreticinin sayfasındadır:</p><p style='margin:16px'>"
                                        "<a href='%1'>%1</a></p>")
                             .arg(maker::kInformationPage.toHtmlEscaped()));
    // The window is centred on the usable area of the screen it is on. Without a screen, its
    // position stays as it was.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    QWidget::showEvent(event);
}
