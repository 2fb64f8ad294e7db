#pragma once
#include "stock/movements/movement_filter.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Stok Hareketi Filtreleme Sistemi": the user adds condition lines (a
// field, one or two comparisons joined by "Ve" or "Veya") and a sort field.
// It never runs the query: after "Sorgu Çalıştır" (fdrm true) the caller
// takes filter() and orderColumn(); Memo1 holds the query as text for the
// user's eye only.
class Tstok_hareket_sorgula : public QDialog
{
    Q_OBJECT
public:
    explicit Tstok_hareket_sorgula(QWidget *parent = nullptr);

    QString ANASQL;       // the query's first line, set by the caller
    QString table_name_x; // set by the caller; the window does not read it
    bool fdrm = false;    // true when the user ran the query

    QComboBox *sorgu_alanlar;  // the fields shown
    QComboBox *sorgu_alanlarX; // hidden: their columns
    QComboBox *OLCUT1, *OLCUT2;
    QLineEdit *SART1, *SART2;
    QToolButton *SpeedButton1, *SpeedButton2; // "..." value lists
    QRadioButton *RadioButton1; // "Ve"
    QRadioButton *RadioButton2; // "Veya"
    QComboBox *ComboBox1;       // sort field
    QListWidget *kosullar_listesi;
    QPlainTextEdit *Memo1;      // hidden: the query as text
    QPushButton *SorguEkle, *SorguSil, *YeniSorgu, *Vazgec, *SorguCalistir;

    // A fresh query: the field lists filled from `fields`, no lines, empty
    // values, "Ve", the second field, no sort, "eşittir" first.
    void prepareNewQuery(const QString &anaSql, const QString &tableName, const std::vector<MovementField> &fields);

    // The lines in list order, all of which must hold.
    MovementFilter filter() const { return m_lines; }
    // The chosen sort column, or empty.
    QString orderColumn() const;

    void addLine();
    void deleteLine();
    void runQuery();
    void pickValue(int box); // 1 or 2

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fieldChanged();
    const MovementField *selectedField() const;

    std::vector<MovementField> m_fields;
    MovementFilter m_lines;
};
