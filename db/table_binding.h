#pragma once
#include <QString>

class QObject;

// Binds the datasets of a data module to the active company, once per run,
// by each dataset's Tag: 2 the table name gets "_" + company code, 3 every
// "%userid" in the text (any letter case) becomes the company code, others
// stay as designed.
void BindDataModuleToCompany(QObject *module);

// After login: binds TDATALAR and TDATA_TABLOLAR to the company and gives
// their money and quantity fields the display mask GDisplayFormat.
void PrepareDataModules();

// "%userid" of a stored text replaced by the company code.
QString ReplaceCompanyPlaceholder(QString text, const QString &companyCode);
