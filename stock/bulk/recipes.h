#pragma once
// Recipes of the active company: named lists of stock cards with a quantity
// each, and their expansion into movement lines. Names are cut to their
// column; a card occurs once per recipe; deleting a recipe takes every
// component row with it, also those whose card is gone.
#include "platform/money.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace recipes {

enum class Result { Ok, Duplicate, Failed };

struct Recipe {
    std::int32_t id = 0;
    QString name;
};

// A component whose card exists (only those are listed and expanded).
struct Component {
    std::int32_t rid = 0;
    QString code, name, group;
    Fixed quantity = 0;
};

QString recipeName(const QString &typed); // trimmed, cut to 50

// Failures are reported through the failure path and give Failed / false.
bool list(QVector<Recipe> &out); // in the Turkish alphabet's order of the names
Result add(const QString &name, std::int32_t *id = nullptr);
Result rename(std::int32_t id, const QString &name);
// Refused (Duplicate) while the recipe has listed components.
Result remove(std::int32_t id);
bool components(std::int32_t recipeId, QVector<Component> &out);
// Duplicate when the card is already in the recipe.
Result addComponent(std::int32_t recipeId, std::int32_t cardId, Fixed quantity);
bool removeComponent(std::int32_t rid);

// The recipe's position whose name equals `text` ignoring letter case by
// the Turkish rules; -1 when none; an empty text gives 0.
int findByName(const QVector<Recipe> &recipes, const QString &text);

struct ExpandedLine {
    QString code;
    Fixed quantity = 0; // count × the component's quantity
};
QVector<ExpandedLine> expand(const QVector<Component> &components, Fixed count);

} // namespace recipes
