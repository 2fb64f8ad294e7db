#pragma once
#include <QPointer>
#include <QDialog>

class QTextBrowser;

// The contact window: each showing leads to the maker's mail-form page.
// Web pages open in the system browser; the window shows where it went.
class Tiletisim_formu : public QDialog
{
    Q_OBJECT
public:
    explicit Tiletisim_formu(QWidget *parent = nullptr);

    QTextBrowser *WebBrowser1;

protected:
    void showEvent(QShowEvent *event) override;
};

// The one created at start-up, shown non-modally by the main window.
extern QPointer<Tiletisim_formu> iletisim_formu;
