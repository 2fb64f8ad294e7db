#pragma once
// TDATA_TABLOLAR: the datasets shown in the grids and lists of the stock
// windows, with the events that belong to the data, and the balance of one
// stock code in every company. Created at start-up, bound once after login.
#include "db/sql_dataset.h"
#include "platform/money.h"

#include <QList>
#include <QObject>

class TDATA_TABLOLAR : public QObject
{
    Q_OBJECT
public:
    explicit TDATA_TABLOLAR(QObject *parent = nullptr);
    ~TDATA_TABLOLAR() override;

    // In the module's order; Tag in the comment.
    SqlDataSet *STOK_KONTROL;      // 5
    SqlDataSet *TBIRIMLER;         // 2 birimtanimlari
    SqlDataSet *TSINIFLAR;         // 2 siniflar
    SqlDataSet *KAYIT_SORGULA;     // 3
    SqlDataSet *TGRUP;             // 2 gruplar
    SqlDataSet *HAREKET_SORGU;     // 5, calculated STOKGG
    SqlDataSet *TTARIHLER;         // 2 devirtarih
    SqlDataSet *TAYARLAR_T;        // 2 kdvoran
    SqlDataSet *SQLSTOKLIST;       // 3
    SqlDataSet *THIZLISTHAR;       // 3
    SqlDataSet *SQL_STOKHAR;       // 3, :SKN
    SqlDataSet *TADRES;            // 2 Adresler
    SqlDataSet *SQLGK;             // 5
    SqlDataSet *SQL_SAMUKO;        // 3
    SqlDataSet *KTIKLISTE;         // 3
    SqlDataSet *receteListesi;     // 3
    SqlDataSet *stok2recete;       // 3, :ID
    SqlDataSet *lKblg;             // 0
    SqlDataSet *HarketEx;          // 3, completed after "WHERE" by its user
    SqlDataSet *StokHareketGrafik; // 3
    SqlDataSet *tsirketlers;       // 5
    SqlDataSet *tsirketlerdevirmik; // 0
    SqlDataSet *tsirketlerbakiye2; // 5, :SNO
    SqlDataSet *sql_bars;          // 3, :ID

    QList<SqlDataSet *> datasets() const;

    // Shows the balance of one stock code in every company the user may
    // enter ("Bakiye Durumu"). A failure to read the companies goes the
    // failure path (log and error window).
    void msggenel_bakiye_durumu(const QString &stkno, const QString &stokcinsix);
    // The lines of that message, without showing it; empty when there is no
    // company. A company whose tables fail gets an error line of its own;
    // throws DbError when the companies themselves cannot be read.
    QStringList bakiyeDurumuLines(const QString &stkno, const QString &stokcinsix);

private:
    void openRecipeLines();
    Fixed companyBalance(const QString &kod, const QString &stkno);
};

extern TDATA_TABLOLAR *DATA_TABLOLAR;

// "G" for an entry, "Ç" for an exit, "?" when both quantities are 0.
QString MovementDirectionMark(double giren, double cikan);
