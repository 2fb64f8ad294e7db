#pragma once
#include "label/label_group.h"
#include "platform/spreadsheet.h"

#include <vector>

// Labels from the used range of a worksheet: every row whose first cell holds
// text after trimming gives one label, the first cell as its number and the
// trimmed second cell as its text. There is no header row.
std::vector<LabelRecord> labelsFromSheet(const spreadsheet::UsedRange &range);
