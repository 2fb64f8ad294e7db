#pragma once
// The movement windows' fixture: a fresh database on both backends with the
// data modules bound to company 001, two cards in 001 and one in 002, and
// every right of the movement windows.
#include "stock/stock_window_fixture.h"

#include "db/global_class.h"
#include "db/user_rights.h"
#include "stock/cards/frm_hareketten_stok_tanimlama.h"
#include "stock/common/frm_stok_sorgulama_listesi.h"
#include "stock/movements/frm_hizli_stok_cik.h"
#include "stock/movements/frm_yeni_stok_hareketi.h"

#include <memory>

class MovementWindowTest : public BoundDbTest
{
protected:
    void SetUp() override
    {
        BoundDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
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
        BoundDbTest::TearDown();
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

};
