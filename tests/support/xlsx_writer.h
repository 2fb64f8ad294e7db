#pragma once
#include <QFile>
#include <QString>

#include <xlsxwriter.h>

#include <functional>

// Writes an .xlsx with libxlsxwriter; `inlineStrings` makes it store texts in
// the cells instead of the shared-strings part.
inline void writeXlsx(const QString &path, const std::function<void(lxw_workbook *, lxw_worksheet *)> &fill,
                      bool inlineStrings = false)
{
    lxw_workbook_options options = {};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook *wb = workbook_new_opt(name.constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    fill(wb, ws);
    workbook_close(wb);
}
