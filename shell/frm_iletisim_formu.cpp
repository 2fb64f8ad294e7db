/*
 * Builds the contact window as a fixed-size dialog that holds one text browser. On each opening
 * show it tries to open the mail-form address in the system browser, then writes into the window
 * whether that worked, with the address given as a link. Links clicked inside the window never
 * load in place; they go to the desktop opener, which reports a failure over this window.
 */
#include "shell/frm_iletisim_formu.h"

#include "platform/desktop.h"
#include "platform/window_opening.h"
#include "common/maker_links.h"

#include <QTextBrowser>
#include <QVBoxLayout>

QPointer<Tiletisim_formu> iletisim_formu;

Tiletisim_formu::Tiletisim_formu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("iletisim_formu"));
    setWindowTitle(QStringLiteral("Norvel İletişim"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(581, 575);

    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // With link opening off, a click only emits anchorClicked, and the connection below sends the
    // address to the system browser instead of loading it into the text browser.
    WebBrowser1->setOpenLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { desktop::openUrlOrSay(url.toString(), this); });
}

void Tiletisim_formu::showEvent(QShowEvent *event)
{
    // Only an opening show rebuilds the text and asks the system browser again; any other show
    // goes straight to the base handler and leaves the text as it was.
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // The address is escaped for HTML before it fills both %1 places, so a character such as & in
    // it shows as text and keeps the href valid.
    const QString address = maker::kMailForm.toHtmlEscaped();
    // The window itself says so when no browser takes the address.
    const QString state = desktop::openUrl(maker::kMailForm)
                              ? QStringLiteral("<p>İletişim formu web tarayıcınızda açılıyor.</p>"
                                               "<p>Açılmazsa bu adresi kullanınız: <a href=\"%1\">%1</a></p>")
                              : QStringLiteral("<p>İletişim formu web tarayıcısında açılamadı.</p>"
                                               "<p>Bu adresi tarayıcınıza kendiniz yazabilirsiniz: "
                                               "<a href=\"%1\">%1</a></p>");
    // The result of openUrl picks the wording, so the window tells the user whether to wait for
    // the browser or to type the address themselves.
    WebBrowser1->setHtml(QStringLiteral("<h3>Norvel İletişim Formu</h3>") + state.arg(address));
    QDialog::showEvent(event);
}
