#pragma once
#include "stock/browser/card_transfer.h"

#include <QDialog>
#include <QPointer>

class QListWidget;
class QMenu;
class QPushButton;

// The companies a card may be copied to: every company the user may enter
// other than the active one, as name + "#" + code, each item carrying its
// code. "Aktar" closes with OK.
class Tsirket_secimi : public QDialog
{
    Q_OBJECT
public:
    explicit Tsirket_secimi(QWidget *parent = nullptr);

    QListWidget *Lst1x;
    QPushButton *Button1; // "Aktar"
    QPushButton *Button2; // "Vazgeç [F12]"
    QMenu *ppSc;          // "Tümünü Seç", "Seçimi Temizle"

    // The checked companies, in list order.
    QList<TransferCompany> checkedCompanies() const;
    void setAllChecked(bool checked);

protected:
    void showEvent(QShowEvent *event) override;
};

extern QPointer<Tsirket_secimi> sirket_secimi;
