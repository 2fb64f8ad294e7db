/*
 * Lists the .dat files of one folder in a fixed-size dialog and lets the user pick one with Tamam
 * or a double click. The constructor leaves the list empty, so refresh() has to fill it before the
 * dialog is shown. After the dialog closes, selectedFile() gives the chosen name without the
 * folder, and fileCount() tells whether there was anything to choose.
 */
#include "label/frm_grup_islemleri.h"

#include "platform/turkish_text.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

Tgrup_islemleri::Tgrup_islemleri(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("grup_islemleri"));
    setWindowTitle(QStringLiteral("Gruplar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(300, 300);

    filex = new QListWidget(this);
    filex->setObjectName(QStringLiteral("filex"));
    filex->setGeometry(8, 8, 284, 248);

    btn_ok = new QPushButton(QStringLiteral("Tamam"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setGeometry(132, 264, 75, 25);
    btn_ok->setDefault(true);
    btn_cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_cancel->setGeometry(215, 264, 75, 25);

    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click accepts the dialog just as Tamam does.
    connect(filex, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void Tgrup_islemleri::refresh(const QString &folder)
{
    // The list is cleared first, so a refresh for another folder keeps no names from the one
    // before.
    filex->clear();
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.dat")});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    // No order is asked of QDir because SortTurkish orders the names below. A missing folder
    // yields an empty list.
    dir.setSorting(QDir::Unsorted);
    // Name filters ignore case unless told otherwise, so "*.DAT" is listed too.
    QStringList groups = dir.entryList();
    // By the Turkish alphabet: a name sort puts Ç, İ, Ş and Ü after Z.
    SortTurkish(groups);
    filex->addItems(groups);
}

int Tgrup_islemleri::fileCount() const
{
    return filex->count();
}

QString Tgrup_islemleri::selectedFile() const
{
    const auto items = filex->selectedItems();
    // If more than one item is selected, only the first is returned. It is a bare file name,
    // relative to the folder given to refresh().
    return items.isEmpty() ? QString() : items.first()->text();
}
