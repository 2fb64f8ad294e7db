#pragma once
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

// "Ürün Satıcı/Alıcı Hareket Listele": picks one counterparty from the
// company's movements with a date range and a direction. The caller creates
// it, shows it modally, reads drm, svalue, ba, bi, stao and txx, frees it.
class TSAMU_FIL : public QDialog
{
    Q_OBJECT
public:
    explicit TSAMU_FIL(QWidget *parent = nullptr);
    ~TSAMU_FIL() override;

    bool drm = false;   // a counterparty was chosen
    QString svalue;     // the chosen ISLEMYAPILAN
    QDateEdit *ba, *bi; // "Başlangıç Tarihi", "Bitiş Tarihi"
    QCheckBox *stao;    // "Tarih Aralığı &Kullanma"
    QGroupBox *txx;     // "İşlem Türü": "Tümü", "Girişler", "Çıkışlar"
    QLineEdit *Edit1;   // search
    QTableView *DBGrid1;
    QPushButton *Button1; // "Aktif Kayıt Hareketlerini Listele [F11]"

    // 0 "Tümü", 1 "Girişler", 2 "Çıkışlar".
    int txxIndex() const;
    void setTxxIndex(int index);

    void chooseCurrent();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void search(const QString &text);

    QButtonGroup *m_direction;
    QSortFilterProxyModel *m_filter;
};
