#pragma once
// The bulk save: every confirmed line becomes one stock movement of the
// active company through the movement writer (a transfer with its mirrored
// row, whole or not at all). A line that cannot be stored is told, marked
// DRM and kept; the others are stored.
#include "stock/bulk/bulk_lines.h"
#include "stock/movements/movement_writer.h"

#include <QDate>

#include <functional>

namespace bulk {

// The movement a line becomes: its quantity in GIREN for entries, in CIKAN
// for exits, source "STOK", kind "NORMAL".
TStokHareketAllOf lineMovement(const BulkLine &line, bool isEntry, const QDate &date);

struct SaveReport {
    int saved = 0;
    BulkLines unsaved; // the lines not stored, DRM set
};

// Stores the lines in order; `stored(index)` as soon as a line is stored,
// `tell` for each failed line's message (box "Dikkat", error icon),
// `afterLine(done)` after each line.
SaveReport saveBulkLines(const BulkLines &lines, bool isEntry, const QDate &date, movement::MovementWriter &writer,
                         const std::function<void(int)> &afterLine = {},
                         const std::function<void(const movement::Notice &)> &tell = {},
                         const std::function<void(int)> &stored = {});

} // namespace bulk
