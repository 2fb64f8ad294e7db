#pragma once
// A stock database on both backends with the data modules bound to company
// "001" and the scratch tables in the test's folder, as the program has them
// after login.
#include "support/db_fixture.h"

#include "db/data_tablolar.h"
#include "db/datalar.h"
#include "db/datamod_tmp.h"
#include "db/table_binding.h"
#include "db/user_rights.h"

#include <QObject>

#include <memory>

class BrowserTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        modules = std::make_unique<QObject>();
        new TDATALAR(modules.get());
        new TDATA_TABLOLAR(modules.get());
        new TDATAMOD_TMP(modules.get());
        PrepareDataModules();
        CreateTempTable(9);
        FormRightsTable[RightsForm::yeni_stok_karti] = {true, true, true, true};
    }
    void TearDown() override
    {
        modules.reset();
        TDATAMOD_TMP::closeScratchDatabase();
        FormRightsTable = {};
        DbTest::TearDown();
    }

    std::unique_ptr<QObject> modules;
};
