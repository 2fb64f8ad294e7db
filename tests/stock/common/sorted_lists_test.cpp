// Every list the database sorts by a text that an index holds in the Turkish
// order reads that index for its first block, for the block after or before
// a key and for its last block (Ctrl+End): no sort of the whole table.
#include "stock/stock_fixture.h"

#include "db/db_schema.h"
#include "db/sql_list_source.h"
#include "stock/browser/browser_query.h"
#include "stock/common/stock_picker_filter.h"
#include "stock/movements/movement_list.h"

#include <QSqlError>
#include <QSqlQuery>

#include <tuple>

namespace {

class SortedLists : public StockWindowTest
{
protected:
    // The plan of a statement with its values; PostgreSQL is told to avoid
    // a scan and a sort where it can, so the plan shows whether an index
    // serves the order at all (the tables are nearly empty).
    QString plan(const QString &statement, const QVariantMap &params, const QVariantList &positional = {})
    {
        const bool sqlite = GetParam() == Backend::SQLite;
        QSqlQuery q(db().db());
        if (!sqlite) {
            EXPECT_TRUE(q.exec("SET enable_seqscan = off"));
            EXPECT_TRUE(q.exec("SET enable_sort = off"));
        }
        EXPECT_TRUE(q.prepare((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + statement))
            << q.lastError().text().toStdString() << "\n" << statement.toStdString();
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.bindValue(u':' + it.key(), it.value());
        for (const QVariant &v : positional)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << "\n" << statement.toStdString();
        QStringList lines;
        while (q.next())
            lines << q.value(sqlite ? 3 : 0).toString();
        if (!sqlite) {
            q.exec("RESET enable_seqscan");
            q.exec("RESET enable_sort");
        }
        return lines.join('\n');
    }

    void expectIndexRead(const QString &p, const QString &index, const std::string &what)
    {
        EXPECT_TRUE(p.contains(index, Qt::CaseInsensitive)) << what << "\n" << p.toStdString();
        EXPECT_FALSE(p.contains("TEMP B-TREE", Qt::CaseInsensitive)) << what << "\n" << p.toStdString();
        EXPECT_FALSE(p.contains("Sort", Qt::CaseSensitive)) << what << "\n" << p.toStdString();
    }

    // A read after a key enters the index at the key instead of reading it
    // from its start and dropping the rows before (on a million cards, a
    // block deep in the list took a tenth of a second so).
    void expectSeek(const QString &p, const std::string &what)
    {
        const bool sqlite = GetParam() == Backend::SQLite;
        EXPECT_TRUE(p.contains(sqlite ? "SEARCH" : "Index Cond")) << what << "\n" << p.toStdString();
    }

    static QString keyIndex(const char *base, const char *column)
    {
        for (const IndexDef &ix : FindTable(base)->indexes)
            if (ix.turkishKey && ix.columns.first() == QLatin1String(column))
                return IndexName(ix, base, "001");
        return {};
    }

    // Each read a grid makes of a list: the first block, on after a key, the
    // last block, back before a key.
    void expectEveryReadUsesIndex(const SqlListQuery &list, const QString &index, const std::string &what)
    {
        const ListKey key{QStringLiteral("Irmak"), 7};
        ListRead first, after, last, before;
        first.limit = after.limit = last.limit = before.limit = RowWindow::kBlock;
        after.from = &key;
        last.backwards = true;
        before.backwards = true;
        before.from = &key;
        for (const auto &[read, name] : {std::pair{&first, "first block"}, {&after, "after a key"},
                                         {&last, "last block"}, {&before, "before a key"}}) {
            const SqlListStatement st = ListSelectStatement(list, dialect(), *read);
            const QString p = plan(st.text, st.params);
            expectIndexRead(p, index, what + ", " + name);
            // Where the NULLs stand after the key in the read's direction,
            // the read takes them too and cannot be one range of the index.
            const bool scanDescending = list.descending != read->backwards;
            if (read->from && dialect().nullsSortFirst() != scanDescending)
                expectSeek(p, what + ", " + name);
        }
    }

    SqlListQuery listOf(SqlDataSet *ds)
    {
        SqlListQuery q;
        q.keyColumn = "OTOSN";
        EXPECT_TRUE(SplitListStatement(ds->SQL, q));
        return q;
    }
};

TEST_P(SortedLists, TheCardListsReadTheirKeyIndexes)
{
    const struct {
        const char *column;
        const char *caption;
    } orders[] = {{"STOK_KODU", "code"}, {"CINSI", "name"}};
    for (const auto &o : orders)
        for (const bool descending : {false, true}) {
            const std::string what = std::string(o.caption) + (descending ? " desc" : " asc");
            const QString index = keyIndex("anastokgirisi", o.column);

            // The stock browser after a title click.
            module->KAYIT_SORGULA->SQL[2] = BrowserOrderLine(o.column, descending);
            expectEveryReadUsesIndex(listOf(module->KAYIT_SORGULA), index, "browser by " + what);

            // The picker, as shown and with a text typed into the name field.
            SqlDataSet *picker = module->SQLSTOKLIST;
            picker->SQL[2] = QStringLiteral("Order By ") + o.column + (descending ? " DESC" : " ASC");
            expectEveryReadUsesIndex(listOf(picker), index, "picker by " + what);
            PickerSearch typed;
            typed.field = 0;
            typed.text = "kal";
            QVariantMap params;
            picker->SQL[1] = NamedMarks(PickerConditionLine(typed, dialect(), [](const QString &) { return QString(); }),
                                        "PK", params);
            SqlListQuery narrowed = listOf(picker);
            narrowed.params = params;
            expectEveryReadUsesIndex(narrowed, index, "picker narrowed, by " + what);
            picker->SQL[1] = " ";
        }
}

TEST_P(SortedLists, TheMovementBrowserReadsItsKeyIndexes)
{
    for (const char *column : {"STOK_KODU", "ISLEMYAPILAN"}) {
        MovementListRequest request;
        request.kind = MovementListRequest::Kind::All;
        request.orderColumn = column;
        const MovementKey key{QStringLiteral("Irmak"), 7};
        MovementKey end;
        end.end = true;
        const MovementKey *none = nullptr;
        for (const auto &[after, before, name] :
             {std::tuple{none, none, "first block"}, {&key, none, "after a key"}, {none, &end, "last block"},
              {none, &key, "before a key"}}) {
            const MovementStatement st = MovementListStatement(request, "001", dialect(), after, before);
            const QString p = plan(MovementStatementSql(st, dialect(), 0, 256), {}, st.values);
            expectIndexRead(p, keyIndex("stokhareketi", column), std::string(column) + ", " + name);
            // NULLs come first in the movement lists: only the read on has none after its key.
            if (after)
                expectSeek(p, std::string(column) + ", " + name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Db, SortedLists, DB_BACKENDS);

} // namespace
