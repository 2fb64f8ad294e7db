#pragma once
// The company's reference data without windows: the unit, class and group
// lists, the VAT rate, the carry-over dates and the company header.
#include "platform/money.h"

#include <QDate>
#include <QString>

#include <vector>

// The three name lists, in the order of the definitions window's pages.
enum class DefinitionPage { Birim, Sinif, Grup };

struct DefinitionList {
    DefinitionPage page;
    QString pageName;       // "BIRIM", "SINIF", "GRUP": the menu item names the page to show
    QString table;          // base name of the company table
    QString column;         // its one column
    int size;               // the column's length
    QString inputCaption;   // caption of the one-line question
    QString prompt;         // its question
    QString existsMessage;  // a name that stands already
    QString tooLongMessage; // a typed name longer than the column
    QString deleteQuestion; // before the current name is deleted
};

const std::vector<DefinitionList> &DefinitionLists();
const DefinitionList &DefinitionListOf(DefinitionPage page);
// The list whose page has this name; null for any other name.
const DefinitionList *DefinitionListNamed(const QString &pageName);

// A typed name as it is stored: without blanks around it, cut to the
// column (blanks the cut leaves at the end go too; a character is never
// split).
QString DefinitionName(const QString &typed, int size);
// Whether a typed name, without blanks around it, fits the list's column.
// The definitions window refuses a longer one instead of storing it cut.
bool DefinitionNameFits(const DefinitionList &list, const QString &typed);

enum class NameCheck {
    Empty,       // nothing to add
    Exists,      // the list holds the name already
    CheckFailed, // the count failed; the shared routine has reported it
    New,         // the name may be added
};
// Whether `typed` may be added to the list; `name` receives the name as it
// would be stored. The comparison is the database's own.
NameCheck CheckNewDefinitionName(const DefinitionList &list, const QString &typed, QString *name);

// The VAT rate typed into its window: a number from 0 to 100, "," or "."
// as the decimal point. False for anything else.
bool ParseVatRate(const QString &text, Fixed *rate);

// What an empty carry-over date is saved as.
QDate DefaultCarryOverDate();
// The date saved for a carry-over date: the date, or the default when it is
// empty.
QDate CarryOverDateToSave(const QDate &date);

// The company header's edit boxes in the window's order.
struct HeaderField {
    const char *column;
    const char *label; // empty for the second address line, which has no label of its own
    int size;
};
const std::vector<HeaderField> &CompanyHeaderFields();
