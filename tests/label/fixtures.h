#pragma once
#include "label/label_group.h"
#include "support/handover_builder.h"
#include "support/xlsx_writer.h"
#include "platform/codepage.h"

#include <QByteArray>
#include <QFile>
#include <QString>


#include <functional>
#include <ostream>

inline void PrintTo(const LabelRecord &r, std::ostream *os)
{
    *os << "{" << r.NM.toStdString() << " | " << r.TN.toStdString() << "}";
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

