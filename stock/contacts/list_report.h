#pragma once
// The printed lists of the notes and the address book: A4 portrait, a page
// header with column titles on every page, one band per record (its cells
// wrapped to their columns), and a footer with the date and the page number.
#include "platform/printing.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

struct ReportColumn {
    QString title;
    int weight = 1; // share of the page width
    Qt::Alignment align = Qt::AlignLeft;
};

struct ListReport {
    QString documentTitle; // the preview's title and the print job's name
    QString pageHeader;    // on top of every page
    std::vector<ReportColumn> columns;
    std::vector<QStringList> rows;
};

// One record printed as a block of captioned lines with an optional picture
// at its right (the detailed address reports).
struct DetailBlock {
    std::vector<std::pair<QString, QString>> lines; // caption, text (may span lines)
    QImage picture;
};

struct DetailReport {
    QString documentTitle;
    QString pageHeader;
    std::vector<DetailBlock> blocks;
    bool blockPerPage = false; // the current record alone fills its page
};

bool PaintListReport(QPrinter &printer, const ListReport &report);
bool PaintDetailReport(QPrinter &printer, const DetailReport &report);

// Previews or prints (through the printing service).
bool RunListReport(const ListReport &report, printing::Output output, QWidget *parent);
bool RunDetailReport(const DetailReport &report, printing::Output output, QWidget *parent);
