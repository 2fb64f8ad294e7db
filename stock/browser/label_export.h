#pragma once
// The label export of the stock browser, without windows: how many labels
// a card gets, the text beside its name, the hand-over records of a list,
// and writing them for the label program.
#include "common/handover_record.h"
#include "platform/money.h"
#include "stock/browser/browser_reports.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

struct LabelExportOptions {
    bool dateRange = false; // count only movements between start and end
    QDate start, end;
    bool yearStart = false;  // add the year-start quantity
    bool zeroAsOne = false;  // a count of 0 or less still gives one label
    bool listOnly = false;   // one label per listed card, no balance
    int priceChoice = 0;     // 0 none, 1-4 one price, 5 prices 1 and 2, 6 prices 3 and 4
    QString currency;        // after each price ("" or " TL")
    bool barcodes = false;   // the card's barcode numbers instead of its code
};

// The most labels one card gets.
constexpr int kMaxLabelsPerCard = 1'000'000;

// The labels of one card from its quantities, at most kMaxLabelsPerCard;
// *cut tells whether the balance asked for more.
int LabelCount(Fixed quantityIn, Fixed quantityOut, Fixed yearStart, const LabelExportOptions &options,
               bool *cut = nullptr);

// " [price + currency]" (or two prices joined by " ; ") beside the name.
QString LabelSuffix(const ListCard &card, int priceChoice, const QString &currency, const QString &displayMask);

// The records of a list, in list order: `sums` by stock code (unused for
// listOnly), `barcodes` by card id in the database's order. `cut` gets the
// codes of the cards whose count was cut to kMaxLabelsPerCard. A number
// that the record's code field cannot carry as it is (too long, or with a
// character outside Windows-1254) gets no label, as it would print another
// barcode: `leftOut` gets its card's code and the number, once.
std::vector<TStokExRecord> LabelRecords(const std::vector<ListCard> &cards, const QHash<QString, MovementSums> &sums,
                                        const QHash<std::int32_t, QStringList> &barcodes,
                                        const LabelExportOptions &options, const QString &displayMask,
                                        QStringList *cut = nullptr, QStringList *leftOut = nullptr);

// The question asked before a list whose counts were cut is handed over.
QString CutLabelsQuestion(const QStringList &codes);
// The question asked before a list with numbers left out is handed over.
QString LeftOutLabelsQuestion(const QStringList &leftOut);

// Every barcode number of the company's cards, by card id, in the order the
// database returns them; false when the statement failed (reported).
bool ReadBarcodes(QHash<std::int32_t, QStringList> &barcodes);

// The hand-over file of the program folder.
QString HandoverPath();
// The label program in the program folder.
QString LabelProgramPath();
