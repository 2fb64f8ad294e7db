/*
 * Builds the reminder page and shows it in a small frameless pop-up that stays on top.
 * BuildAlertPage reads the template, counts the notes due today and on the look-ahead day, and
 * writes the page atomically to AlertPagePath. It then puts that path in the browser's "Hint"
 * property and shows the single pop-up held in cek_uyari_sistemi_uyari, which is created on first
 * need. On its opening show the pop-up lays out its strip, button and browser and loads the page
 * from that property. Links in the page go through followLink, which opens the due-notes window or
 * the system browser.
 */
#include "stock/contacts/frm_cek_uyari_sistemi_uyari.h"

#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/window_opening.h"
#include "shell/frm_genel_ayarlar.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/window_drag.h"
#include "stock/contacts/alert_page.h"
#include "stock/contacts/frm_listelenen_iletiler.h"
#include "stock/contacts/notes_rules.h"

#include <QCheckBox>
#include <QDate>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

// The one pop-up instance; QPointer turns null when the window is destroyed, and the destructor
// also clears it.
QPointer<Tcek_uyari_sistemi_uyari> cek_uyari_sistemi_uyari;

namespace {

// Pixel height of the title strip and of the square close button, and the top offset of the
// browser below them.
constexpr int kStripHeight = 24;

int daysAhead()
{
    // Look-ahead days from the general settings window; 0 when that window does not exist, which
    // makes the look-ahead date today and turns off the look-ahead count.
    return genel_ayarlar ? genel_ayarlar->SpinEdit5->value() : 0;
}

} // namespace

Tcek_uyari_sistemi_uyari::Tcek_uyari_sistemi_uyari(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("cek_uyari_sistemi_uyari"));
    setWindowTitle(QStringLiteral("Uyarı Sistemi"));
    resize(380, 96);
    setStyleSheet(QStringLiteral("#cek_uyari_sistemi_uyari { border: 1px solid #8C8460; }"));
    kayitx = ui::make<QLabel>(this, "kayitx");
    kayitx->setAutoFillBackground(true);
    kayitx->setStyleSheet(QStringLiteral("background-color: #5A5A7A; color: white; font-weight: bold; padding-left: 6px;"));
    btnCikis = ui::make<QToolButton>(this, "btnCikis");
    btnCikis->setToolTip(QStringLiteral("Çıkış - F12"));
    btnCikis->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    btnCikis->setAutoRaise(true);
    alert_b = ui::make<QTextBrowser>(this, "alert_b");
    // No link is followed by the browser itself.
    alert_b->setOpenLinks(false);
    alert_b->setOpenExternalLinks(false);
    alert_b->setFrameShape(QFrame::NoFrame);
    alert_b->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(alert_b, &QTextBrowser::anchorClicked, this, &Tcek_uyari_sistemi_uyari::followLink);
    connect(btnCikis, &QToolButton::clicked, this, &QWidget::close);
    EnableWindowDrag(this, {this, kayitx});
}

Tcek_uyari_sistemi_uyari::~Tcek_uyari_sistemi_uyari()
{
    if (cek_uyari_sistemi_uyari == this)
        cek_uyari_sistemi_uyari = nullptr;
}

void Tcek_uyari_sistemi_uyari::showEvent(QShowEvent *event)
{
    // Layout and page loading run only when showing::isOpening reports the opening show; any other
    // show goes straight to the base handler.
    if (!showing::isOpening(this, event)) {
        QWidget::showEvent(event);
        return;
    }
    const int w = width();
    // For example, a width of 380 gives a 356-wide title strip, a 24×24 close button at x 356, and
    // a browser 378 wide at y 24; a height of 96 leaves the browser 71 tall.
    kayitx->setGeometry(0, 0, w - kStripHeight, kStripHeight);
    btnCikis->setGeometry(w - kStripHeight, 0, kStripHeight, kStripHeight);
    alert_b->setGeometry(1, kStripHeight, w - 2, height() - kStripHeight - 1);
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    kayitx->setText(QStringLiteral("Bugün ") + turkish.toString(QDate::currentDate(), QStringLiteral("dd MMMM yyyy dddd")));
    const QString page = alert_b->property("Hint").toString();
    // Clearing first means an empty "Hint" leaves the browser blank instead of keeping the
    // previous page.
    alert_b->clear();
    if (!page.isEmpty()) {
        alert_b->setSource(QUrl::fromLocalFile(page));
        alert_b->reload(); // the page is rewritten on every run
    }
    QWidget::showEvent(event);
}

void Tcek_uyari_sistemi_uyari::keyPressEvent(QKeyEvent *event)
{
    // Only a bare F12 closes the window; F12 with any modifier goes to the base handler.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Tcek_uyari_sistemi_uyari::followLink(const QUrl &link)
{
    const QString address = link.toString();
    const QDate today = QDate::currentDate();
    // The tags are matched as substrings anywhere in the address and before the scheme check, so
    // an address holding both goes to today's notes.
    if (address.contains(QLatin1String("ileti1")))
        iletileri_goster_(today);
    else if (address.contains(QLatin1String("ileti2")))
        iletileri_goster_(today.addDays(daysAhead()));
    else if (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https"))
        desktop::openUrl(address);
    // Any other address (files, scripts, programs) is not followed.
}

// Both failures end with a message box and no pop-up, and the busy window is closed before the
// write-failure message appears.
void BuildAlertPage()
{
    const std::optional<AlertTemplate> tmpl = ReadAlertTemplate();
    if (!tmpl) {
        msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nDosya bulunamadı...\"") + QString::fromLatin1(kAlertTemplateName) + u'"',
                 msg::Icon::Error, msg::Ok, msg::Ok);
        return;
    }
    if (islem_yapiliyordurlan2)
        islem_yapiliyordurlan2->showNow(QStringLiteral("UYARI SİSTEMİ UYGULANIYOR..."));
    const QDate today = QDate::currentDate();
    const int ahead = daysAhead();
    const bool reportToday = genel_ayarlar && genel_ayarlar->AY9->isChecked();
    // Today's count runs only when AY9 is checked, and the look-ahead count only for a positive
    // day count, so with 0 days the two dates are the same and are not counted twice.
    const int dueToday = reportToday ? CountDueNotes(today) : 0;
    const int dueAhead = ahead > 0 ? CountDueNotes(today.addDays(ahead)) : 0;
    const AlertPage page = ComposeAlertPage(*tmpl, dueToday, dueAhead, today.addDays(ahead));
    QString error;
    const bool written = writeFileAtomic(AlertPagePath(), EncodeAlertPage(page.html), &error);
    if (islem_yapiliyordurlan2)
        islem_yapiliyordurlan2->close();
    if (!written) {
        msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nDosya yazılamadı...\"") + QString::fromLatin1(kAlertPageName) +
                     QStringLiteral("\"\r\n") + error,
                 msg::Icon::Error, msg::Ok, msg::Ok);
        return;
    }
    // A page height of zero or less leaves the pop-up unshown, though the page file has still been
    // written.
    if (page.height <= 0)
        return;
    if (!cek_uyari_sistemi_uyari)
        cek_uyari_sistemi_uyari = new Tcek_uyari_sistemi_uyari;
    Tcek_uyari_sistemi_uyari *popup = cek_uyari_sistemi_uyari;
    // This has to happen before show(), because showEvent reads the page path from this property.
    popup->alert_b->setProperty("Hint", AlertPagePath());
    // The width is kept and the height becomes the page height plus 30, for example 200 → 230.
    // This is set before showing because showEvent lays out using the current height.
    popup->resize(popup->width(), page.height + 30);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The pop-up is placed 16 px inside the right edge of the available area and 90 px below
        // its top; for example, a right edge of 1919 and a width of 380 give x = 1523.
        popup->move(area.right() - popup->width() - 16, area.top() + 90);
    }
    if (popup->isVisible())
        popup->hide(); // shown again below, which reads the new page
    popup->show();
    popup->raise();
}
