// Recipes and their components, and their expansion into lines, on both databases.
#include "bulk_fixture.h"

#include "stock/bulk/recipes.h"

namespace {

class RecipesTest : public BulkDb
{
protected:
    // Adds a recipe and returns its id. The checks are EXPECTs, so a failed add is reported but
    // the test goes on, and the caller gets 0.
    std::int32_t addRecipe(const QString &name)
    {
        std::int32_t id = 0;
        EXPECT_EQ(recipes::add(name, &id), recipes::Result::Ok);
        EXPECT_GT(id, 0);
        return id;
    }
};

// " KIT " is stored trimmed, which is why a later "KIT" is a duplicate. Sixty Ş come back as
// fifty, so names are cut to 50 characters. Renaming a recipe to its own name is allowed, while a
// name another recipe holds is not. With three recipes, "KIT" sorts first and the Ş name last.
TEST_P(RecipesTest, NamesAreUniqueTrimmedAndCut)
{
    const std::int32_t kit = addRecipe(" KIT ");
    addRecipe("KIT 2");
    EXPECT_EQ(recipes::add("KIT"), recipes::Result::Duplicate);
    EXPECT_EQ(recipes::rename(kit, "KIT"), recipes::Result::Ok); // its own name
    EXPECT_EQ(recipes::rename(kit, "KIT 2"), recipes::Result::Duplicate);
    EXPECT_EQ(recipes::add(QString(60, u'Ş')), recipes::Result::Ok);
    QVector<recipes::Recipe> all;
    ASSERT_TRUE(recipes::list(all));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].name, "KIT");
    EXPECT_EQ(all[2].name, QString(50, u'Ş'));
}

// The list reads in the Turkish alphabet's order, not with Ç, İ, Ş and Ü
// after Z as the database orders them.
TEST_P(RecipesTest, TheListIsInTurkishOrder)
{
    // Lower-case "armut" comes first, so the order also ignores case, besides placing Ç after C, İ
    // after I, Ş after S and Ü after U.
    for (const char *name : {"Zeytin tabağı", "Üzüm", "Şeker seti", "İnci", "Çay seti", "armut", "Un"})
        addRecipe(QString::fromUtf8(name));
    QVector<recipes::Recipe> all;
    ASSERT_TRUE(recipes::list(all));
    QStringList names;
    for (const recipes::Recipe &r : all)
        names << r.name;
    EXPECT_EQ(names, QStringList({"armut", "Çay seti", "İnci", "Şeker seti", "Un", "Üzüm", "Zeytin tabağı"}));
}

// findByName works on a list already read, with no database, and returns the index of the match or
// -1. Case is folded the Turkish way, so "çay seti" finds "ÇAY SETİ".
TEST(Recipes, SearchMatchesTheWholeNameIgnoringCase)
{
    const QVector<recipes::Recipe> all{{1, "ÇAY SETİ"}, {2, "KIT"}, {3, "KIT 2"}};
    EXPECT_EQ(recipes::findByName(all, "kit"), 1);
    EXPECT_EQ(recipes::findByName(all, "KIT"), 1);
    EXPECT_EQ(recipes::findByName(all, "KI"), -1); // the whole name, not a prefix
    EXPECT_EQ(recipes::findByName(all, "çay seti"), 0);
    EXPECT_EQ(recipes::findByName(all, "KIT 2"), 2);
    EXPECT_EQ(recipes::findByName(all, ""), 0);
}

// A card may appear in a recipe only once, but the same card may appear in another recipe. Id 77
// is accepted though no card has it, yet components returns only the two rows whose cards exist:
// "KALEM" first and the 0.5 one second.
TEST_P(RecipesTest, ComponentsOnceEachAndOnlyOfExistingCards)
{
    const std::int32_t kit = addRecipe("KIT");
    const std::int32_t other = addRecipe("DİĞER");
    EXPECT_EQ(recipes::addComponent(kit, 1, toFixed(2)), recipes::Result::Ok);
    EXPECT_EQ(recipes::addComponent(kit, 3, toFixed(0.5)), recipes::Result::Ok);
    EXPECT_EQ(recipes::addComponent(kit, 1, toFixed(9)), recipes::Result::Duplicate);
    EXPECT_EQ(recipes::addComponent(other, 1, toFixed(1)), recipes::Result::Ok);
    EXPECT_EQ(recipes::addComponent(kit, 77, toFixed(1)), recipes::Result::Ok); // a card that is gone
    QVector<recipes::Component> parts;
    ASSERT_TRUE(recipes::components(kit, parts));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].code, "KALEM");
    EXPECT_EQ(parts[1].quantity, toFixed(0.5));

    // expand multiplies each component quantity by the count: 2 × 3 = 6 and 0.5 × 3 = 1.5. A count
    // of -1 gives 2 × -1 = -2, so a negative count is not refused.
    const auto lines = recipes::expand(parts, toFixed(3));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].quantity, toFixed(6));
    EXPECT_EQ(lines[1].quantity, toFixed(1.5));
    EXPECT_EQ(recipes::expand(parts, toFixed(-1))[0].quantity, toFixed(-2));
}

TEST_P(RecipesTest, ARecipeWithComponentsCannotBeDeletedAndTakesGoneRowsWithIt)
{
    const std::int32_t kit = addRecipe("KIT");
    ASSERT_EQ(recipes::addComponent(kit, 1, toFixed(2)), recipes::Result::Ok);
    ASSERT_EQ(recipes::addComponent(kit, 77, toFixed(1)), recipes::Result::Ok);
    // With card 1's row still there, remove answers Duplicate and deletes nothing.
    EXPECT_EQ(recipes::remove(kit), recipes::Result::Duplicate);
    QVector<recipes::Component> parts;
    ASSERT_TRUE(recipes::components(kit, parts));
    // parts holds only card 1's row, because card 77's row is not listed. Once card 1's row goes,
    // only card 77's row remains, and remove then succeeds and deletes that row along with the
    // recipe, leaving both tables empty.
    ASSERT_TRUE(recipes::removeComponent(parts[0].rid));
    EXPECT_EQ(recipes::remove(kit), recipes::Result::Ok);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM recete2stok_001").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Receteler_001").toInt(), 0);
}

TEST_P(RecipesTest, FailuresAreReportedNotTakenAsSuccess)
{
    // With the components table gone, adding, listing and removing must each fail and report,
    // rather than look like an empty recipe. That gives at least three errors.
    exec("DROP TABLE recete2stok_001");
    EXPECT_EQ(recipes::addComponent(1, 1, toFixed(1)), recipes::Result::Failed);
    QVector<recipes::Component> parts;
    EXPECT_FALSE(recipes::components(1, parts));
    EXPECT_EQ(recipes::remove(1), recipes::Result::Failed);
    EXPECT_GE(errors.count(), 3);
}

INSTANTIATE_TEST_SUITE_P(Db, RecipesTest, DB_BACKENDS);

} // namespace
