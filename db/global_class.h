#pragma once
// Records that the stock windows exchange with the shared lookup routines.
#include "platform/money.h"

#include <QDate>
#include <QString>

#include <cstdint>

struct TStokValue {
    QString STOK_KODU;
    QString CINSI;
    Fixed FIYAT1 = 0; // the price chosen by the price index, not always price 1
    QString BIRIMI;
    Fixed KDV = 0;
    Fixed MIKTAR = 0;
    Fixed ISKONTO = 0;
    std::int32_t OTOSN = 0;
};

// A whole stock card in the column order of the card table, less its last column.
struct TStokValueAllOf {
    std::int32_t OTOSN = 0;
    QString STOK_KODU, CINSI, BIRIMI, SINIFI, GRUBU, ACIKLAMA1, ACIKLAMA2, ACIKLAMA3;
    Fixed FIYAT1 = 0, FIYAT2 = 0, FIYAT3 = 0, FIYAT4 = 0, KRITIK = 0, KDV = 0, ISKONTO = 0;
    QString RESADI, OZELKOD1, OZELKOD2;
    Fixed YILB_MIK = 0, YILB_TUT = 0;
    QString RAFNO, GOZNO;

    bool operator==(const TStokValueAllOf &) const = default;
};

// One stock movement; the field order is the column order of the movement
// table and of its positional INSERT.
struct TStokHareketAllOf {
    std::int32_t GIZLI_NO = 0;
    QString STOK_KODU;
    QString CINSI;
    QDate TARIHI;
    QString ISLEMYAPILAN;
    QString ACIKLAMA1;
    QString EVRAKNO;
    Fixed GIREN = 0;
    Fixed CIKAN = 0;
    Fixed FIYAT = 0;
    Fixed TUTAR = 0;
    Fixed ISKONTO = 0;
    Fixed KDV = 0;
    QString ISLEMCINSI;
    QString OZELNO;
    Fixed ISK_TUT = 0;
    Fixed KDV_TUT = 0;
    QString KAYNAK;
    QString KOD1;
    std::int32_t KOD2 = 0;
    bool NORMAL_DEGIL = false;
    QString BIRIMI;
    std::int32_t USATIS_SATIR_ID = 0;
    bool MREC = false;
    QString KBLG_KOD;

    bool operator==(const TStokHareketAllOf &) const = default;
};

enum TRECTYPE { NEW__ = 0, EDIT__ = 1, LOOK__ = 2 };

struct TFormRights {
    bool Enterx = false; // may open the window
    bool Insx = false;   // may add
    bool Delx = false;   // may delete
    bool Updx = false;   // may change

    bool operator==(const TFormRights &) const = default;
};

struct TStokSonHareketValue {
    QDate InDate;
    Fixed InAmount = 0, InPrice = 0, InQuantity = 0;
    QDate OutDate;
    Fixed OutAmount = 0, OutPrice = 0, OutQuantity = 0;
};

struct TStokEnuEnPValue {
    Fixed MinIn = 0, MinOut = 0, MaxIn = 0, MaxOut = 0;
};
