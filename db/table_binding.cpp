/*
 * Adapts the datasets of the data modules to the active company after login and sets the display
 * masks of their money and quantity fields. BindDataModuleToCompany edits the table name or the
 * SQL text of each direct child dataset according to its tag. applyMasks finds datasets by their
 * exact object name. Binding appends to the table name, so it must run only once per run; a second
 * call would add the suffix again.
 */
#include "db/table_binding.h"

#include "platform/messages.h"
#include "db/data_tablolar.h"
#include "db/datalar.h"
#include "db/datamod_tmp.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/sql_dialect.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <stdexcept>

using namespace ProgramGlobals;

QString ReplaceCompanyPlaceholder(QString text, const QString &companyCode)
{
    // The pattern is compiled once and ignores letter case, so "%USERID" is replaced as well.
    static const QRegularExpression placeholder(QStringLiteral("%userid"),
                                                QRegularExpression::CaseInsensitiveOption);
    return text.replace(placeholder, companyCode);
}

void BindDataModuleToCompany(QObject *module)
{
    if (!module)
        return;
    const QList<SqlDataSet *> datasets = module->findChildren<SqlDataSet *>(Qt::FindDirectChildrenOnly);
    for (SqlDataSet *ds : datasets) {
        try {
            const bool table = ds->kind() == SqlDataSet::Kind::Table;
            // Table datasets are bound when their tag is 2, and query datasets when their tag is
            // 3; every other combination is left unchanged.
            if ((table && ds->tag() == 2) || (!table && ds->tag() == 3)) {
                // The code becomes part of a table name.
                if (!isValidCompanyCode(ActiveCompanyCode))
                    throw std::runtime_error(QStringLiteral("%1: geçersiz şirket kodu \"%2\"")
                                                 .arg(ds->objectName(), ActiveCompanyCode)
                                                 .toStdString());
                if (table) {
                    // For example, table STOK with company code C becomes STOK_C.
                    ds->TableName += u'_' + ActiveCompanyCode;
                } else {
                    // The lines are edited on a copy and then set back as a whole.
                    QStringList lines = ds->SQL;
                    for (QString &line : lines)
                        line = ReplaceCompanyPlaceholder(line, ActiveCompanyCode);
                    ds->SQL = lines;
                }
            }
        } catch (const std::exception &e) {
            // A failure in one dataset shows a message box, and the loop goes on with the next
            // dataset.
            msg::box(QStringLiteral("Hata"), QStringLiteral("Hata Oluşan Tablo > ") + QString::fromStdString(e.what()),
                     msg::Icon::Error);
        }
        // Pending events are processed between datasets so the window keeps repainting, but user
        // input is held back until binding ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

namespace {

// Money and quantity fields by dataset; a dataset that is not (yet) part of
// its module is skipped.
struct MaskedFields {
    const char *dataset;
    QStringList fields;
};

const MaskedFields kMasked[] = {
    {"SQL_GIRCIKLISTE", {"FIYAT", "TUTAR", "ISK_TUT", "KDV_TUT"}},
    {"THIZLISTHAR", {"FIYAT", "TUTAR", "ISK_TUT", "KDV_TUT"}},
    {"SQL_STOKHAR", {"FIYAT", "TUTAR"}},
    {"SQLSTOKLIST", {"FIYAT1", "FIYAT2", "FIYAT3", "FIYAT4"}},
    {"KAYIT_SORGULA", {"FIYAT1", "FIYAT2", "FIYAT3", "FIYAT4", "YILB_TUT"}},
    {"thzhareket", {"FIYAT", "ISK_TUT", "KDV_TUT", "TUTAR"}},
    {"sql_hes", {"ISK_TUT", "KDV_TUT", "TUTAR"}},
};

void applyMasks(QObject *module)
{
    if (!module)
        return;
    for (const MaskedFields &m : kMasked) {
        // The lookup compares names exactly and with letter case, which is why the entry
        // "thzhareket" is written in lower case.
        auto *ds = module->findChild<SqlDataSet *>(QString::fromLatin1(m.dataset), Qt::FindDirectChildrenOnly);
        if (!ds)
            continue;
        for (const QString &f : m.fields)
            ds->setDisplayFormat(f, GDisplayFormat);
    }
}

} // namespace

void PrepareDataModules()
{
    // The scratch datasets open their database in TmpDbDir when first used.
    BindDataModuleToCompany(DATALAR);
    BindDataModuleToCompany(DATA_TABLOLAR);
    // DATALAR gets no masks, and DATAMOD_TMP is masked but not bound to the company.
    applyMasks(DATA_TABLOLAR);
    applyMasks(DATAMOD_TMP);
}
