#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;

// "Gruplar": picks one group file of the data folder.
class Tgrup_islemleri : public QDialog
{
    Q_OBJECT
public:
    explicit Tgrup_islemleri(QWidget *parent = nullptr);

    // Lists the "*.dat" files of the folder (any case, hidden ones too).
    void refresh(const QString &folder);
    int fileCount() const;
    QString selectedFile() const; // empty when nothing is selected

    QListWidget *filex;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;
};
