#pragma once
#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

// Number-format window: edits the display, edit and whole-number masks and
// shows how sample values look with them.
class Tsayforayar : public QDialog
{
    Q_OBJECT
public:
    explicit Tsayforayar(QWidget *parent = nullptr);

    QComboBox *Edit1; // display mask
    QComboBox *Edit2; // edit mask
    QComboBox *Edit3; // whole-number mask
    QPlainTextEdit *Memo1;
    QPushButton *Button1; // "Kaydet"
    QPushButton *Button2; // "Vazgeç"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshSamples();
    void saveFormats();
};
