#pragma once
#include "stock/contacts/address_book.h"

#include <QImage>
#include <QPointer>
#include <QSqlRecord>
#include <QVariant>
#include <QWidget>

#include <map>

class QLabel;
class QLineEdit;
class QMenu;
class QAbstractProxyModel;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class SqlDataSet;

// "Adres Defteri": the company's contacts. The list on the left searches one
// column at a time, on the database, and reads only the rows its grid shows;
// the fields on the right show the current address and reach the table, by
// its SN, when it is saved ("Kaydet", or moving to another address), under
// the rights of "frm_adresler". A new address shows as the list's empty last
// row until it is saved.
// Created on first use and kept; shown non-modally.
class Tfrm_adresler : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrm_adresler(QWidget *parent = nullptr);
    ~Tfrm_adresler() override;

    QString SALAN;        // the search column as "[" + column + "]="
    QString RESIM_DIZINI; // the address picture folder
    bool KR = false;      // whether the detailed report of all addresses prints pictures

    QLineEdit *edtAra;          // the search text
    QToolButton *btnSAlani;     // opens the search-column menu
    QToolButton *btnYeniSorgu;  // "Yeni" of the list: a new search
    QMenu *SAlani;              // "S.Alanı"
    QTableView *grdAdresler;    // "KAYITLI ADRES LİSTESİ"
    QToolButton *btnYeni, *btnKaydet, *btnIlk, *btnOnceki, *btnSonraki, *btnSon, *btnSil, *btnIptal, *btnRaporla,
        *btnGeriDon;
    QMenu *mnuRaporla;
    QToolButton *btnMail, *btnWeb; // the "..." buttons of "@ Posta" and "www."
    QLabel *imgResim;              // "Kişi Resmi"
    QToolButton *btnResimEkle, *btnResimTemizle;
    QMenu *mnuResim;

    // The data field of a column (named as the column).
    QWidget *field(const QString &column) const;
    QString fieldText(const QString &column) const;
    void setFieldText(const QString &column, const QString &text);

    void newAddress();      // "Yeni", F2
    bool saveAddress();     // "Kaydet", F4; false when the address stays unsaved on screen
    void cancelChanges();   // "İptal"
    void deleteAddress();   // "Sil", F9
    void openMail();        // "..." of "@ Posta"
    void openWeb();         // "..." of "www."
    void newSearch();       // Esc in the search field, "Yeni" of the list
    void chooseSearchColumn(const QString &column);
    void printReport(AddressReport kind);
    // Moves to a row of the list as it is shown (filtered).
    void moveToListRow(int listRow);
    int listRow() const;    // the current address's row in the list, -1 none
    int shownCount() const; // rows the list holds so far (all of them once counted)
    // The list the grid shows.
    SqlDataSet *addressList() const { return m_list; }
    bool isModified() const { return m_modified; }
    bool isNewAddress() const { return m_new; }

    // RESIM_YUKLE: shows the current address's picture.
    void RESIM_YUKLE();
    // The picture commands; adding and removing need the change right.
    void addPicture();          // "Resim Ekle...", "Resim Yükle", double-click on the picture
    void removePicture();       // "Resim Temizle"
    void showPictureFullSize(); // "Resmi Orijinal Boyutunda Göster"
    void toggleFit();           // "Resmi Otomatik Sığdır"
    // The stored name of the picture the box shows; empty for none.
    const QString &shownPicture() const { return m_shownPicture; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // The question on closing over typed changes; false keeps the window.
    bool mayCloseOverChanges();
    void showAddress();
    void applyFilter();
    bool openList();
    void selectInList();
    void updateButtons();
    bool isListOpen() const;
    int lastListRow();
    void takeListRow(int row);
    void showStored(const QVariant &sn);
    QSqlRecord readAddress(const QVariant &sn) const;
    bool runWrite(const QString &tag, const QString &text, const QVariantList &values, QVariant *inserted = nullptr,
                  int *changed = nullptr);
    bool runUpdate(const QString &tag, const QString &text, const QVariantList &values);
    QVariant currentKey() const;
    void setNew(bool on);
    std::vector<QSqlRecord> shownAddresses() const;
    bool handleKey(QWidget *target, QKeyEvent *key);
    bool writePictureName(const QString &name);
    bool askPictureInReport();
    void applyFit();
    void updatePictureCommands();

    SqlDataSet *m_list = nullptr;
    QAbstractProxyModel *m_gridRows = nullptr; // the list, then the new address while it is written
    std::map<QString, QWidget *> m_fields;
    int m_row = -1;        // in the list; -1 while new or not listed
    QSqlRecord m_address;  // the current address as stored; empty: none
    bool m_new = false;
    bool m_modified = false;
    bool m_loading = false;
    QString m_shownPicture;
    QImage m_picture;
};

extern QPointer<Tfrm_adresler> frm_adresler;
