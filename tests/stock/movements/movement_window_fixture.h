#pragma once
// The movement windows' fixture: a fresh database on both backends with the
// data modules bound to company 001, two cards in 001 and one in 002, and
// every right of the movement windows.
#include "support/db_fixture.h"

#include "db/data_tablolar.h"
#include "db/datalar.h"
#include "db/global_class.h"
#include "db/table_binding.h"
#include "db/user_rights.h"
#include "stock/cards/frm_hareketten_stok_tanimlama.h"
#include "stock/common/frm_stok_sorgulama_listesi.h"
#include "stock/movements/frm_hizli_stok_cik.h"
#include "stock/movements/frm_yeni_stok_hareketi.h"

#include <memory>

class MovementWindowTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        datalar = std::make_unique<TDATALAR>();
        tablolar = std::make_unique<TDATA_TABLOLAR>();
        BindDataModuleToCompany(datalar.get());
        BindDataModuleToCompany(tablolar.get());
        const TFormRights all{true, true, true, true};
        FormRightsTable[RightsForm::yeni_stok_hareketi] = all;
        FormRightsTable[RightsForm::hizli_stok_cik] = all;
        insertCard(1, "KALEM", "Kurşun kalem", 2, 10, 12);
        insertCard(2, "SİLGİ", "Silgi", 1, 0, 0);
        insertCard(1, "KALEM", "Kurşun kalem", 2, 0, 0, "002");
    }

    void TearDown() override
    {
        // The long-lived dialogs the windows open hold nothing into the next test.
        delete yeni_stok_hareketi.data();
        delete hizli_stok_cik.data();
        delete hareketten_stok_tanimlama.data();
        delete stok_sorgulama_listesi.data();
        tablolar.reset();
        datalar.reset();
        DbTest::TearDown();
    }

    int rows(const QString &company)
    {
        return scalar("SELECT COUNT(*) FROM stokhareketi_" + company).toInt();
    }

    static TStokHareketAllOf movement(std::int32_t id, double in, double out, const QString &counterparty = {})
    {
        TStokHareketAllOf m;
        m.GIZLI_NO = id;
        m.STOK_KODU = "KALEM";
        m.CINSI = "Kurşun kalem";
        m.TARIHI = QDate(2026, 4, id % 28 + 1);
        m.ISLEMYAPILAN = counterparty;
        m.GIREN = toFixed(in);
        m.CIKAN = toFixed(out);
        m.FIYAT = toFixed(2);
        m.TUTAR = toFixed(2 * (in + out));
        m.ISLEMCINSI = "NORMAL";
        m.KAYNAK = "STOK";
        return m;
    }

    std::unique_ptr<TDATALAR> datalar;
    std::unique_ptr<TDATA_TABLOLAR> tablolar;
};
