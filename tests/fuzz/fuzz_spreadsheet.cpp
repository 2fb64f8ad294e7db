// The first worksheet of a workbook, .xlsx or .xls (told apart by content):
// open it and hand out its rows as the imports do. FUZZ_NAME is the file
// name the input is saved under, so each target has its own seeds.
#include "fuzz_file.h"
#include "platform/spreadsheet.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    spreadsheet::SheetReader sheet;
    if (!sheet.open(fuzzFile(data, size, FUZZ_NAME)))
        return 0;
    const int columns = std::clamp(sheet.columnCount(), 1, 4);
    (void)sheet.rowsWithText(1);
    int row = 0;
    QStringList cells;
    for (int n = 0; n < 10000 && sheet.nextRow(columns, row, cells); ++n) {
    }
    return 0;
}
