#pragma once
#include "label/handover_file.h"
#include "platform/codepage.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <xlsxwriter.h>

#include <functional>
#include <ostream>

inline void PrintTo(const LabelRecord &r, std::ostream *os)
{
    *os << "{" << r.NM.toStdString() << " | " << r.TN.toStdString() << "}";
}

// A hand-over record exactly as the stock program writes it; `leftover`
// fills the bytes past each length, as a reused buffer leaves them.
inline QByteArray handoverRecord(const QByteArray &code, const QByteArray &text, char leftover = '\0')
{
    QByteArray r(TStokExRecord::kSize, leftover);
    r[0] = char(code.size());
    for (int i = 0; i < code.size(); ++i)
        r[1 + i] = code[i];
    r[23] = char(text.size());
    for (int i = 0; i < text.size(); ++i)
        r[24 + i] = text[i];
    return r;
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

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
