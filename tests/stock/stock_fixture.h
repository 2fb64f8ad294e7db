/*
 * Gives each stock window test a fresh TDATA_TABLOLAR bound to the company, all four rights on the
 * card editor and a fixed display format. TearDown deletes five shared windows and then the
 * module, so nothing a test opened outlives it.
 */
#pragma once
// Stock windows over a fresh database on both backends: the data module of
// the stock windows bound to company "001", every card right given, and the
// long-lived windows freed after each test.
#include "support/db_fixture.h"

#include "db/data_tablolar.h"
#include "db/program_globals.h"
#include "db/table_binding.h"
#include "db/user_rights.h"
#include "stock/cards/frm_dudode_tanimla.h"
#include "stock/cards/frm_hareketten_stok_tanimlama.h"
#include "stock/cards/frm_yeni_stok_karti.h"
#include "stock/common/frm_fiyatbelirle.h"
#include "stock/common/frm_stok_sorgulama_listesi.h"

#include <QApplication>
#include <QPushButton>

class StockWindowTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // On a skip or a failed base setup, module stays null; TearDown still runs, and deleting
        // null does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        module = new TDATA_TABLOLAR;
        BindDataModuleToCompany(module);
        // Only the card editor's rights are set here; other forms keep whatever FormRightsTable
        // already holds.
        FormRightsTable[RightsForm::yeni_stok_karti] = {true, true, true, true};
        ProgramGlobals::GDisplayFormat = QStringLiteral("#,###0.##");
    }
    void TearDown() override
    {
        delete yeni_stok_karti.data();
        delete hareketten_stok_tanimlama.data();
        delete stok_sorgulama_listesi.data();
        delete barkod_tanimla.data();
        delete fiyatbelirle.data();
        delete module;
        module = nullptr;
        DbTest::TearDown();
    }

    template <class W>
    static W *child(QObject *window, const char *name)
    {
        W *w = window->findChild<W *>(QString::fromLatin1(name));
        // A missing control fails the test without stopping it; the caller gets null, and click()
        // then does nothing.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void click(QObject *window, const char *name)
    {
        if (auto *b = child<QAbstractButton>(window, name))
            b->click();
    }

    TDATA_TABLOLAR *module = nullptr;
};
