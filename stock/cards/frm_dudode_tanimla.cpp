/*
 * Dialog for one card's barcode numbers, listed through the shared sql_bars dataset filtered by
 * the card id. Each opening reloads the auto-add setting, the labels and the list, and enables
 * editing only with the change right. Adds and deletes go through the barcode rules and reopen the
 * list afterwards. Every close saves the auto-add box and closes the dataset.
 */
#include "stock/cards/frm_dudode_tanimla.h"

#include "db/data_tablolar.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "platform/messages.h"
#include "platform/window_opening.h"
#include "shell/settings.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/window_drag.h"
#include "stock/cards/barcode_rules.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// A guarded pointer, so it reads as null once the dialog is destroyed.
QPointer<Tbarkod_tanimla> barkod_tanimla;

namespace {
const QString kSection = QStringLiteral("AYARLAR");
const QString kAutoAdd = QStringLiteral("chkbar_oto_kayit");

SqlDataSet *bars()
{
    // Null until the data tables exist; every use checks for it.
    return DATA_TABLOLAR ? DATA_TABLOLAR->sql_bars : nullptr;
}
} // namespace

Tbarkod_tanimla::Tbarkod_tanimla(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "barkod_tanimla", QStringLiteral("Vovada Tanımla"), {430, 400});

    ui::place<QLabel>(this, "Label1", {10, 10, 120, 18}, QStringLiteral("Stok No"));
    lblStokNo = ui::place<QLabel>(this, "lblStokNo", {10, 28, 160, 22});
    ui::place<QLabel>(this, "Label2", {180, 10, 120, 18}, QStringLiteral("Stok Adı"));
    lblStokAdi = ui::place<QLabel>(this, "lblStokAdi", {180, 28, 240, 22});
    for (QLabel *l : {lblStokNo, lblStokAdi}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setTextFormat(Qt::PlainText);
    }

    ui::place<QLabel>(this, "Label3", {10, 60, 200, 18}, QStringLiteral("Yeni Vovada Numarası"));
    txtbarkod = ui::place<QLineEdit>(this, "txtbarkod", {10, 78, 200, 24});
    // The limit matches the 30 characters NormalizeBarcode keeps; the description's 40 matches its
    // stored width.
    txtbarkod->setMaxLength(30);
    ui::place<QLabel>(this, "Label4", {220, 60, 200, 18}, QStringLiteral("Açıklama"));
    txtaciklama = ui::place<QLineEdit>(this, "txtaciklama", {220, 78, 200, 24});
    txtaciklama->setMaxLength(40);

    btnEkle = ui::place<QPushButton>(this, "btnEkle", {240, 110, 85, 26}, QStringLiteral("Ekle"));
    btnSil = ui::place<QPushButton>(this, "btnSil", {335, 110, 85, 26}, QStringLiteral("Sil"));
    chkbar_oto_kayit = ui::place<QCheckBox>(this, "chkbar_oto_kayit", {10, 112, 225, 22},
                                            QStringLiteral("Enter Sonrası Otomatik Kayıt Ekle"));
    for (QPushButton *b : {btnEkle, btnSil})
        b->setAutoDefault(false);

    if (SqlDataSet *ds = bars()) {
        DBGrid1 = ui::datasetGrid(this, "DBGrid1", ds);
        // The widths are applied after each open, once the dataset's columns exist.
        connect(ds, &SqlDataSet::afterOpen, DBGrid1, [this] {
            DBGrid1->horizontalHeader()->setStretchLastSection(true);
            DBGrid1->setColumnWidth(1, 200);
        });
    } else {
        DBGrid1 = ui::make<QTableView>(this, "DBGrid1");
    }
    DBGrid1->setGeometry(10, 145, 410, 245);

    connect(btnEkle, &QPushButton::clicked, this, &Tbarkod_tanimla::addBarcode);
    connect(btnSil, &QPushButton::clicked, this, &Tbarkod_tanimla::deleteBarcode);
    EnableWindowDrag(this, {this});
}

void Tbarkod_tanimla::showEvent(QShowEvent *event)
{
    // Only an opening reloads the dialog; other show events pass straight through.
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // With no stored value the auto-add box starts checked.
    chkbar_oto_kayit->setChecked(Ayarlar().readBool(kSection, kAutoAdd, true));
    lblStokNo->setText(_stok_no);
    lblStokAdi->setText(_stok_cinsi);
    txtbarkod->clear();
    txtaciklama->clear();
    // Without the change right, the boxes and both buttons stay disabled, but the list still
    // loads.
    const bool allowed = BarcodeChangeAllowed();
    for (QWidget *w : {static_cast<QWidget *>(txtbarkod), static_cast<QWidget *>(txtaciklama),
                       static_cast<QWidget *>(btnEkle), static_cast<QWidget *>(btnSil)})
        w->setEnabled(allowed);
    reopenList();
    QDialog::showEvent(event);
    txtbarkod->setFocus();
}

void Tbarkod_tanimla::reopenList()
{
    SqlDataSet *ds = bars();
    if (!ds)
        return;
    // A failed reopen is reported, and the list stays as the failed open left it.
    try {
        ds->close();
        ds->setParam(QStringLiteral("ID"), _stok_id);
        ds->open();
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("sql_bars"), e.message(), e.statement());
    }
}

void Tbarkod_tanimla::addBarcode()
{
    // Enter with auto-add reaches here even when the button is disabled, so the right is checked
    // again through the button state.
    if (!btnEkle->isEnabled())
        return;
    const QString number = NormalizeBarcode(txtbarkod->text());
    // The normalised number is written back, so the user sees what was counted and stored.
    txtbarkod->setText(number);
    if (number.isEmpty())
        return;
    switch (AddBarcode(_stok_id, number, txtaciklama->text())) {
    case BarcodeAdd::Added:
        txtbarkod->clear();
        txtaciklama->clear();
        txtbarkod->setFocus();
        reopenList();
        break;
    case BarcodeAdd::Duplicate:
        msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nKayıt işlemi durduruldu..\r\n\r\nGirmeye çalıştırğınız \"Vovada No\" tanımlı."),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        break;
    case BarcodeAdd::Failed:
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nKayıt işlemi gerçekleştirilemedi."), msg::Icon::Error,
                 msg::Ok, msg::Ok, this);
        break;
    case BarcodeAdd::Empty:
    // An empty number was already stopped above; without the right, the button guard ends earlier.
    case BarcodeAdd::NotAllowed: break;
    }
}

void Tbarkod_tanimla::deleteBarcode()
{
    SqlDataSet *ds = bars();
    if (!btnSil->isEnabled() || !ds || !ds->isOpen() || ds->rowCount() == 0)
        return;
    // The grid's current row is preferred, with the dataset's current row as the fallback when the
    // grid has none.
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : ds->currentRow();
    if (row < 0 || row >= ds->rowCount())
        return;
    if (msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nAktif barkod kaydı silinecek.\r\n\r\nİşleme devam edilsin mi?"),
                 msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) != msg::Yes)
        return;
    // The number to delete is read from the DUDODENO column of the chosen row.
    if (!DeleteBarcode(_stok_id, ds->value(row, QStringLiteral("DUDODENO")).toString()))
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nKayıt silinemedi."), msg::Icon::Error, msg::Ok, msg::Ok,
                 this);
    // The list is reopened even after a failed delete, so it shows what is actually stored.
    reopenList();
}

void Tbarkod_tanimla::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Enter adds while auto-add is checked, and otherwise only moves the focus to the next box.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && chkbar_oto_kayit->isChecked()) {
        addBarcode();
        return;
    }
    if (key == Qt::Key_F12) {
        close();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tbarkod_tanimla::done(int result)
{
    // Saved on every close, whatever the result, before the dataset is closed.
    Ayarlar().writeBool(kSection, kAutoAdd, chkbar_oto_kayit->isChecked());
    if (SqlDataSet *ds = bars())
        ds->close();
    QDialog::done(result);
}
