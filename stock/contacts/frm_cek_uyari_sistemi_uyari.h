#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;
class QTextBrowser;
class QToolButton;
class QUrl;

// "Uyarı Sistemi": a borderless strip that shows the reminder page. Its
// links run nothing but their own: "ileti1" lists today's due notes,
// "ileti2" those of the look-ahead day, http and https addresses go to the
// system browser, anything else is ignored.
class Tcek_uyari_sistemi_uyari : public QWidget
{
    Q_OBJECT
public:
    explicit Tcek_uyari_sistemi_uyari(QWidget *parent = nullptr);
    ~Tcek_uyari_sistemi_uyari() override;

    QLabel *kayitx;        // the title strip: "Bugün " and the date
    QToolButton *btnCikis; // "Çıkış - F12"
    QTextBrowser *alert_b; // its property "Hint" holds the page's path

    void followLink(const QUrl &link);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

extern QPointer<Tcek_uyari_sistemi_uyari> cek_uyari_sistemi_uyari;

// Builds "alerts.htm" from the template and shows the pop-up when a note is
// due today (when AY9 asks for it) or on the look-ahead day (SpinEdit5).
void BuildAlertPage();
