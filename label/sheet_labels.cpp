/*
 * Reads labels from a worksheet, either all at once from its used range or one at a time from a
 * reader, and skips each row whose first cell is blank after trimming.
 */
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

LabelRecord SheetLabels::next()
{
    int row = 0;
    QStringList cells;
    // The loop ends without a label only when the reader has no rows left or has failed; the
    // reader's own error text is used when it gives one.
    while (m_reader.nextRow(2, row, cells)) {
        const QString nm = cells[0].trimmed();
        if (!nm.isEmpty())
            return {nm, cells[1].trimmed()};
    }
    // count() promised more: the file changed or broke while it was read.
    const QString why = m_reader.error();
    throw Failed(why.isEmpty() ? QStringLiteral("Dosya okunurken değişti.") : why, m_reader.cancelled());
}
