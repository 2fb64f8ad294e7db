#pragma once
// A statement prepared once through Qt on the program's connection: the
// floor most benchmarks stand beside. Each run binds its values and reads
// every column of every row.
#include "stock_db.h"

#include "db/db_connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

#include <benchmark/benchmark.h>

namespace benchdb {

class QtPrepared
{
public:
    explicit QtPrepared(const QString &sql) : m_q(appdb::current()->db())
    {
        m_q.setForwardOnly(true);
        if (!m_q.prepare(sql))
            die(QStringLiteral("prepare: ") + m_q.lastError().text() + u'\n' + sql);
    }
    int run(const QVariantList &values = {})
    {
        for (int i = 0; i < values.size(); ++i)
            m_q.bindValue(i, values[i]);
        if (!m_q.exec())
            die(QStringLiteral("exec: ") + m_q.lastError().text() + u'\n' + m_q.lastQuery());
        int rows = 0;
        const int columns = m_q.record().count();
        while (m_q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(m_q.value(c));
            ++rows;
        }
        m_q.finish();
        return rows;
    }

private:
    QSqlQuery m_q;
};

} // namespace benchdb
