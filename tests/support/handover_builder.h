#pragma once
#include "common/handover_record.h"

#include <QByteArray>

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
