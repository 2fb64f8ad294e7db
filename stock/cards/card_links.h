#pragma once
// The windows of other stock areas that the stock card editor opens. Each
// area sets its entry when it creates its windows; an editor command whose
// entry is empty stays disabled.
#include "platform/money.h"

#include <QString>

#include <array>
#include <functional>

struct CardEditorLinks {
    // "Hareket Listesi": the movements of a code, shown modally (code, name).
    std::function<void(const QString &code, const QString &name)> movementList;
    // "Hareket Grafik": the outgoing-quantity chart of a code (code, name).
    std::function<void(const QString &code, const QString &name)> outgoingChart;
    // "Fiyat Ayarla": the price adjustment dialog over the four prices; true
    // when confirmed, with the price to change (0-3) and its new value.
    std::function<bool(const std::array<Fixed, 4> &prices, int *target, Fixed *value)> priceAdjustment;
    // Class (false) or group (true) multi-select; true when confirmed, with
    // the chosen names joined by " ; ".
    std::function<bool(bool groups, QString *chosen)> multiSelect;
};

CardEditorLinks &cardEditorLinks();
