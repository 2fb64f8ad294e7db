#include "shell/frm_iletisim_formu.h"

#include "platform/desktop.h"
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
    WebBrowser1->setOpenLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this,
            [](const QUrl &url) { desktop::openUrl(url.toString()); });
}

void Tiletisim_formu::showEvent(QShowEvent *event)
{
    const QString address = maker::kMailForm.toHtmlEscaped();
    WebBrowser1->setHtml(QStringLiteral("<h3>Norvel İletişim Formu</h3>"
                                        "<p>İletişim formu web tarayıcınızda açılıyor.</p>"
                                        "<p>Açılmazsa bu adresi kullanınız: <a href=\"%1\">%1</a></p>")
                             .arg(address));
    desktop::openUrl(maker::kMailForm);
    QDialog::showEvent(event);
}
