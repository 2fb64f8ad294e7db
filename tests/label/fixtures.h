#pragma once
#include "label/label_group.h"
#include "support/handover_builder.h"
#include "support/xlsx_writer.h"
#include "platform/codepage.h"

#include <QByteArray>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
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


// From now on the group's rows cannot be read from its file: a table of the
// same name in the connection's temporary schema hides the group's own, so
// every block not yet held fails as a damaged file would.
inline bool breakReading(LabelGroup &group)
{
    QSqlQuery q(QSqlDatabase::database(group.connectionName(), false));
    return q.exec(QStringLiteral("CREATE TEMP TABLE labels (x)"));
}
