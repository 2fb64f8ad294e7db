#pragma once
#include <QDialog>

class QLabel;

// "Resim Gösterici": a picture at its own size in a borderless grey window
// with a two-pixel border, centred on the screen. Esc, F12, a double-click
// or the right mouse button closes it; the left button drags it.
class Tpicture_prew : public QDialog
{
    Q_OBJECT
public:
    explicit Tpicture_prew(QWidget *parent = nullptr);

    QLabel *Image1;

    // Loads the picture and sizes the window to it (the screen at most);
    // false when the file is not a picture.
    bool loadPicture(const QString &file);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

// Shows a picture file in a viewer of its own, modally; false when the file
// cannot be read as a picture.
bool ShowPictureFile(const QString &file, QWidget *parent = nullptr);
