/*
 * A borderless modal picture viewer. ShowPictureFile builds a Tpicture_prew on the stack and lets
 * loadPicture decode the file and size the label and window; only a readable picture is then shown
 * modally. An event filter on both the dialog and its label turns a double-click or a right-button
 * press into closing, and Esc or F12 close it from the keyboard.
 */
#include "stock/common/frm_picture_prew.h"

#include "platform/modal.h"
#include "platform/window_opening.h"
#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/widgets/window_drag.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

Tpicture_prew::Tpicture_prew(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("picture_prew"));
    setWindowTitle(QStringLiteral("Resim Gösterici"));
    setStyleSheet(QStringLiteral("Tpicture_prew { background: #808080; }"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->installEventFilter(this);
    installEventFilter(this);
    EnableWindowDrag(this, {this, Image1});
}

bool Tpicture_prew::loadPicture(const QString &file)
{
    QImageReader reader(file);
    // Applies the orientation stored in the file, so a photo taken sideways shows upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    QSize size = image.size();
    // A photo larger than the screen is shown whole.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Four pixels are kept back for the two-pixel border on each side. Example: with 1916×1036
        // of room, a 4000×3000 photo scales to 1381×1036.
        const QSize room = screen->availableGeometry().size() - QSize(4, 4);
        if (size.width() > room.width() || size.height() > room.height())
            size.scale(room, Qt::KeepAspectRatio);
    }
    // Scales only when the picture had to shrink; smaller pictures keep their own pixel size.
    Image1->setPixmap(QPixmap::fromImage(size == image.size() ? image
                                                               : image.scaled(size, Qt::KeepAspectRatio,
                                                                              Qt::SmoothTransformation)));
    // The two-pixel offset leaves the grey background showing as the border.
    Image1->setGeometry(2, 2, size.width(), size.height());
    setFixedSize(size + QSize(4, 4));
    return true;
}

void Tpicture_prew::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // Centred at each opening, because the window's size changes with the picture.
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

void Tpicture_prew::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F12) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Tpicture_prew::eventFilter(QObject *watched, QEvent *event)
{
    // Left presses are not handled here, so they still reach the drag handling.
    if (event->type() == QEvent::MouseButtonDblClick ||
        (event->type() == QEvent::MouseButtonPress &&
         static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowPictureFile(const QString &file, QWidget *parent)
{
    Tpicture_prew viewer(parent);
    // Returns before any window shows when the file cannot be decoded.
    if (!viewer.loadPicture(file))
        return false;
    modal::exec(&viewer);
    return true;
}
