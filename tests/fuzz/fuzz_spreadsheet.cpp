// The first worksheet of a workbook, .xlsx or .xls (told apart by content):
// read its used range and every cell of it, as the imports do. FUZZ_NAME is
// the file name the input is saved under, so each target has its own seeds.
#include "fuzz_file.h"
#include "platform/spreadsheet.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    spreadsheet::Workbook book;
    if (!spreadsheet::readWorkbook(fuzzFile(data, size, FUZZ_NAME), book))
        return 0;
    const spreadsheet::UsedRange &range = book.firstSheet;
    const int columns = std::clamp(range.columnCount(), 1, 4);
    for (int row = 1; row <= std::min(range.rowCount(), 10000); ++row)
        for (int column = 1; column <= columns; ++column)
            (void)range.cell(row, column);
    return 0;
}
