#pragma once
#include "label/label_group.h"
#include "platform/spreadsheet.h"

#include <stdexcept>
#include <vector>

// Labels from the used range of a worksheet: every row whose first cell holds
// text after trimming gives one label, the first cell as its number and the
// trimmed second cell as its text. There is no header row.
std::vector<LabelRecord> labelsFromSheet(const spreadsheet::UsedRange &range);

// The same labels pulled one at a time from a sheet being read, for sheets
// too long to hold: count() is known once the reader is open, and next()
// reads on to the following label.
class SheetLabels
{
public:
    // Thrown by next() when the reading fails or is cancelled half-way.
    struct Failed : std::runtime_error {
        Failed(const QString &why, bool cancelled)
            : std::runtime_error(why.toStdString()), cancelled(cancelled)
        {
        }
        bool cancelled;
    };

    explicit SheetLabels(spreadsheet::SheetReader &reader) : m_reader(reader) {}
    qint64 count() const { return m_reader.rowsWithText(1); }
    LabelRecord next();

private:
    spreadsheet::SheetReader &m_reader;
};
