#include "label/sheet_labels.h"

std::vector<LabelRecord> labelsFromSheet(const spreadsheet::UsedRange &range)
{
    std::vector<LabelRecord> out;
    for (int r = 1; r <= range.rowCount(); ++r) {
        const QString nm = range.cell(r, 1).trimmed();
        if (!nm.isEmpty())
            out.push_back({nm, range.cell(r, 2).trimmed()});
    }
    return out;
}
