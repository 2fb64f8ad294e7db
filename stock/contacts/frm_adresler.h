#pragma once
#include "stock/contacts/address_book.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <map>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;
class SqlDataSet;

// "Adres Defteri": the company's contacts. The list on the left searches one
// column at a time; the fields on the right show the current address and
// reach the table when it is saved ("Kaydet", or moving to another
// address), under the rights of "frm_adresler". Created on first use and
// kept; shown non-modally.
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
    int shownCount() const; // rows the list shows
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
    void showAddress();
    void applyFilter();
    void selectInList();
    void updateButtons();
    void dropPending(); // reverts the table's unsaved copy
    int rowOfKey(int sn) const;
    int lastRowByKey() const;
    std::vector<QSqlRecord> shownAddresses() const;
    bool handleKey(QWidget *target, QKeyEvent *key);
    bool writePictureName(const QString &name);
    bool askPictureInReport();
    void applyFit();
    void updatePictureCommands();

    SqlDataSet *m_addresses = nullptr;
    QSortFilterProxyModel *m_filter = nullptr;
    std::map<QString, QWidget *> m_fields;
    int m_row = -1; // in the dataset
    bool m_new = false;
    bool m_modified = false;
    bool m_loading = false;
    QString m_shownPicture;
    QImage m_picture;
};

extern QPointer<Tfrm_adresler> frm_adresler;
