/*
 * Builds the window of a stoppable run: a plain-text label, a progress bar from 0 to the maximum,
 * and an "İptal" button. Every way of closing it becomes the single canceled signal: the button,
 * Escape through reject(), and the close box through closeEvent(). The window itself stays open,
 * and the run that showed it is the one that ends it.
 */
#include "label/stop_window.h"

#include "platform/message_box.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

StopWindow::StopWindow(const QString &text, int maximum, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("stopDialog"));
    // Its own close box stops the run (see reject()), so the window manager
    // is asked for one; the other buttons of a frame mean nothing here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::NonModal);
    // Without a parent, the title stays empty.
    if (parent)
        setWindowTitle(parent->windowTitle());
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("stopText"));
    // Plain text, so a file name or message that holds markup characters shows exactly as written.
    m_text->setTextFormat(Qt::PlainText);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, maximum);
    m_bar->setValue(0);
    cancelButton = new QPushButton(QStringLiteral("İptal"), this);
    cancelButton->setObjectName(QStringLiteral("stopCancel"));
    connect(cancelButton, &QPushButton::clicked, this, &StopWindow::canceled);
    auto *box = new QVBoxLayout(this);
    box->addWidget(m_text);
    box->addWidget(m_bar);
    box->addWidget(cancelButton, 0, Qt::AlignHCenter);
    setMinimumWidth(300);
    msg::stepAsideWhileAsking(this);
}

QString StopWindow::labelText() const
{
    return m_text->text();
}

void StopWindow::setValue(int value)
{
    m_bar->setValue(value);
}

void StopWindow::reject()
{
    emit canceled();
}

void StopWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window up; only the canceled signal goes out.
    event->ignore();
    emit canceled();
}
