#pragma once
// The checks of "Hareketleri İşle" over the lines of a bulk entry or exit,
// without the window: the header values written into the lines, the
// mandatory fields, the target company of a transfer (the movement writer's
// rule), the card and the critical level.
#include "stock/bulk/bulk_lines.h"
#include "stock/movements/movement_writer.h"

#include <functional>

namespace bulk {

struct ConfirmOptions {
    movement::MandatoryFields mandatory;
    bool criticalCheck = false; // exits only
};

enum class ConfirmOutcome {
    NoLines,
    MissingFields, // a line lacks a mandatory field
    Refused,       // a line's card or target company refused
    CheckFailed,   // a lookup failed; nothing can be trusted
    Critical,      // accepted, but lines are at the critical level: ask
    Accepted,
};

struct ConfirmResult {
    ConfirmOutcome outcome = ConfirmOutcome::NoLines;
    int line = -1;            // the line the check stopped on
    movement::Notice notice;  // what to tell (empty text: already reported)
};

// The lines of the mandatory fields a line misses, each ending in CR LF.
QString missingLineFields(const BulkLine &line, const movement::MandatoryFields &mandatory);

// Runs both passes on the lines in order; `afterLine` is called after each
// line of the second pass (the window keeps itself alive there). Header
// values stay written into the lines up to a failing one; DRM marks a line
// whose card is missing, KRITIK a line at the critical level.
ConfirmResult confirmLines(BulkLines &lines, const Header &header, const ConfirmOptions &options,
                           movement::MovementWriter &writer, const std::function<void(int)> &afterLine = {});

} // namespace bulk
