#pragma once
#include <QWidget>

class QTextBrowser;

// "Dikkat !": the maker's information about the free edition. The page is
// on the web, so the window offers it as a link that opens in the system's
// browser.
class Tucretsiz_bilgi : public QWidget
{
    Q_OBJECT
public:
    explicit Tucretsiz_bilgi(QWidget *parent = nullptr);

    QTextBrowser *WebBrowser1;

protected:
    void showEvent(QShowEvent *event) override;
};
