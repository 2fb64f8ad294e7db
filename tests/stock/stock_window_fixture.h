#pragma once
// A stock database on both backends with the data modules bound to company
// "001", as the main window leaves them after login, and (for the windows)
// every right of the stock windows granted unless a test takes one away.
#include "support/db_fixture.h"

#include "db/data_tablolar.h"
#include "db/datalar.h"
#include "db/table_binding.h"
#include "db/user_rights.h"
#include "platform/modal.h"

#include <QDialog>

#include <functional>
#include <memory>

// The data modules bound to company "001", as the main window leaves them
// after login.
class BoundDbTest : public DbTest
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
    }
    void TearDown() override
    {
        tablolar.reset();
        datalar.reset();
        DbTest::TearDown();
    }

    std::unique_ptr<TDATALAR> datalar;
    std::unique_ptr<TDATA_TABLOLAR> tablolar;
};

class DataWindowTest : public BoundDbTest
{
protected:
    void SetUp() override
    {
        BoundDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (TFormRights &r : FormRightsTable.entries)
            r = {true, true, true, true};
    }
    void TearDown() override
    {
        FormRightsTable = {};
        BoundDbTest::TearDown();
    }

    static void setRights(RightsForm form, bool enter, bool insert, bool remove, bool change)
    {
        FormRightsTable[form] = {enter, insert, remove, change};
    }

    // Plays the user's part in the next modal dialogs: each is shown (so it
    // prepares itself as on screen), handed to `act`, and its result returned.
    using Act = std::function<void(QDialog *)>;
    static modal::Handler playing(Act act)
    {
        return [act](QDialog *d) {
            d->setResult(QDialog::Rejected);
            d->show();
            act(d);
            const int result = d->result();
            if (d->isVisible())
                d->hide();
            return result;
        };
    }

};
