#pragma once
// Classes and groups of a card, and the transfer of cards into the card
// tables of other companies, without windows.
#include "db/global_class.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The checked names joined by " ; " (empty when none is checked).
QString JoinChosenNames(const QStringList &checked);
inline constexpr int kChosenNamesLimit = 120;

// Rewrites the class text (or with `group` the group text) of one card.
bool AssignClassOrGroup(bool group, std::int32_t otosn, const QString &text);

// The names of a "A ; B" text, trimmed, without empty ones.
QStringList DefinitionNames(const QString &value);

// Adds to a company's definition list (table and column, e.g. "siniflar",
// "SINIF") the names of `value` it does not hold yet. Names are cut to the
// column's size first and checked and written in the same literal form,
// so a second transfer adds nothing.
void AddMissingDefinitionNames(const QString &table, const QString &column, const QString &companyCode,
                               const QString &value);

// A company offered for a transfer: its name and code.
struct TransferCompany {
    QString KOD, AD;
    QString item() const { return AD + u'#' + KOD; }
};

// The companies the logged-in user may enter, other than the active one, in
// the company list's order; `ok` false when they could not be read.
QList<TransferCompany> TransferTargets(bool *ok = nullptr);

enum class TransferStep {
    Copied,         // inserted, with its missing names
    Exists,         // the code exists there: skipped
    Refused,        // the user may not enter that company
    NoId,           // the target's counter failed
    InsertFailed,   // the insert failed (reported)
    CheckFailed,    // the existence check failed (reported): skipped
};

// Copies one card (read with GetStokFieldsAllOf) into one company.
TransferStep TransferCard(const TStokValueAllOf &card, const TransferCompany &company, const QDate &today);
