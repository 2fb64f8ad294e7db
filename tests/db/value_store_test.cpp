// The compact store of a query's rows gives back every value as it came:
// the same type, nulls keeping theirs, texts across and beyond its blocks.
#include "db/query_rows.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ValueStore, GivesBackEveryValueWithItsType)
{
    const QVariant values[] = {
        QVariant(42),
        QVariant(qlonglong(-9'000'000'000'000'000'000LL)),
        QVariant(qulonglong(18'000'000'000'000'000'000ULL)),
        QVariant(uint(4'000'000'000u)),
        QVariant(true),
        QVariant(false),
        QVariant(12.3456),
        QVariant(-0.0),
        QVariant(std::numeric_limits<double>::max()),
        QVariant(QStringLiteral("Şeker ığdır")),
        QVariant(QString(QStringLiteral(""))),
        QVariant(QDate(2026, 12, 14)),
        QVariant(QDate(1, 1, 1)),
        QVariant(QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6))),
        QVariant(QByteArray("\x00\xFF", 2)),
        QVariant(QMetaType(QMetaType::QString)), // NULL of a text column
        QVariant(QMetaType(QMetaType::Double)),
        QVariant(QMetaType(QMetaType::QDate)),
        QVariant(),
    };
    ValueStore store;
    for (const QVariant &v : values)
        store.append(v);
    ASSERT_EQ(store.size(), std::size(values));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(i);
        const QVariant back = store.at(i);
        EXPECT_EQ(back.typeId(), values[i].typeId());
        EXPECT_EQ(back.isNull(), values[i].isNull());
        EXPECT_EQ(back, values[i]);
    }
    EXPECT_TRUE(std::signbit(store.at(7).toDouble())) << "-0 stays negative";
    EXPECT_FALSE(store.at(std::size(values)).isValid()) << "past the end";
}

TEST(ValueStore, TextsAcrossAndBeyondItsBlocks)
{
    // Blocks hold 2^20 characters: the second text does not fit beside the
    // first, the third is longer than a block, the last ones go after it.
    const QString a(600'000, u'a'), b(600'000, u'ğ'), c(1'500'000, u'c');
    ValueStore store;
    for (const QString &s : {a, b, c, QStringLiteral("son"), a})
        store.append(s);
    for (int i = 0; i < 70'000; ++i) // past the first block of cells
        store.append(QString::number(i));
    EXPECT_EQ(store.at(0).toString(), a);
    EXPECT_EQ(store.at(1).toString(), b);
    EXPECT_EQ(store.at(2).toString(), c);
    EXPECT_EQ(store.at(3).toString(), "son");
    EXPECT_EQ(store.at(4).toString(), a);
    EXPECT_EQ(store.at(5 + 69'999).toString(), "69999");
    store.clear();
    EXPECT_EQ(store.size(), 0u);
    store.append(QStringLiteral("yeni"));
    EXPECT_EQ(store.at(0).toString(), "yeni");
}

} // namespace
