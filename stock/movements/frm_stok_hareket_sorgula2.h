#pragma once
#include "stock/movements/movement_filter.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "Stok Hareket Sorgu Formu": a fixed form of a date range, text fields, a
// company filter and four numeric comparisons. It never runs the query:
// after "Kayıtları Listele" (fdrm true) the caller takes filter() and
// orderColumn(); Memo1 holds the query as text for the user's eye only.
class Tstok_hareket_sorgula2 : public QDialog
{
    Q_OBJECT
public:
    explicit Tstok_hareket_sorgula2(QWidget *parent = nullptr);

    QString ANASQL;
    bool fdrm = false;

    QDateEdit *bsl, *bts;
    QCheckBox *CheckBox1; // "Tarih &aralığı kullanma"
    QLineEdit *Edit1;     // Stok No
    QLineEdit *Edit2;     // Cinsi
    QComboBox *ComboBox1; // Birimi
    QComboBox *ComboBox2; // Sat./Müşteri Numarası
    QLineEdit *Edit3;     // Açıklama
    QComboBox *ComboBox3; // Evrak No
    QLineEdit *Edit4;     // Özel No
    QLineEdit *Edit5;     // Şirket No
    QComboBox *ComboBox4; // Şirket Türü
    QCheckBox *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5; // the four amounts
    QLineEdit *c1, *c2, *c3, *c4;
    QComboBox *c1x, *c2x, *c3x, *c4x;
    QComboBox *ComboBox5; // sort field
    QComboBox *ComboBox6; // hidden: its columns
    QPlainTextEdit *Memo1;
    QPushButton *KayitlariListele, *FormuTemizle, *Vazgec, *Yardim;
    // "..." beside the boxes with a value list.
    QToolButton *btnAciklama, *btnEvrakNo, *btnOzelNo;

    MovementFilter filter() const { return m_filter; }
    QString orderColumn() const;

    void listRecords();
    void clearForm();
    void showHelp();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void amountToggled(int i, bool on);
    void pickValue(QWidget *box, const QString &column);
    void fillUnits();

    MovementFilter m_filter;
};
