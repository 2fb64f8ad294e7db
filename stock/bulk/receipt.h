#pragma once
// The receipt of a bulk entry or exit: the company header, one row per line
// (name, quantity, unit, total) and the total in figures and in words.
#include "stock/bulk/bulk_lines.h"

#include <QDateTime>
#include <QStringList>

class QPagedPaintDevice;

namespace bulk {

struct Receipt {
    QStringList header; // company name, address lines, telephone
    QDateTime printedAt = QDateTime::currentDateTime();
    BulkLines lines;

    Fixed total() const;
    QString totalFigures() const; // GDisplayFormat
    QString totalWords() const;   // Turkish lira and kuruş
};

// The header of the program globals (the company header).
QStringList companyHeader();

// Paints every page on the device; false when it cannot be painted on.
bool paintReceipt(QPagedPaintDevice &device, const Receipt &receipt);

} // namespace bulk
