#pragma once
// The address book without its window: the search columns and the search
// rule, the mail and web links, the fields and the printed lists.
#include "stock/contacts/list_report.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <optional>

#include <vector>

// The columns the search field can search in, in the menu's order.
struct SearchColumn {
    QString caption; // "AD SOYAD"
    QString column;  // "ADI_SOYADI"
};
const std::vector<SearchColumn> &AddressSearchColumns();

// The search prefix of a column, "[" + column + "]=".
QString SearchPrefix(const QString &column);
// The column a search prefix names (empty for anything else).
QString SearchColumnOf(const QString &prefix);

// A value matches what is typed when it starts with it, letter case ignored
// by the Turkish rules; an empty text matches everything.
bool MatchesSearch(const QString &value, const QString &typed);

class SqlDialect;

// The address list of a company as its grid reads it: every column, in the
// order the addresses were added (by SN), narrowed to those whose search
// column starts with the typed text in any letter case (Turkish rules, on
// the database, the text bound at :ARA). `column` must be one of
// AddressSearchColumns(); any other column or an empty text lists all.
struct AddressListStatement {
    QStringList lines; // the SELECT, then its "ORDER BY" line
    QVariantMap params;
};
AddressListStatement AddressList(const QString &company, const QString &column, const QString &typed,
                                 const SqlDialect &dialect);
// The table of a company's addresses.
QString AddressTable(const QString &company);

// The data fields of an address with their lengths, in the window's order.
struct AddressField {
    const char *column;
    int size;
    bool multiLine;
};
const std::vector<AddressField> &AddressFields();

// The mail link of an address: mailto with the address; none for an empty
// address or one that carries "?", "&" or a line break (it could add
// recipients, a subject or a body).
std::optional<QUrl> MailLink(const QString &address);
// The web link: the text as given, "http://" put before a text without a
// scheme; none unless it is an http or https address.
std::optional<QUrl> WebLink(const QString &text);

// The five printed lists.
enum class AddressReport { Phones, MailAndWeb, Tax, DetailCurrent, DetailAll };
struct AddressReportItem {
    AddressReport kind;
    QString caption; // the item of the "Raporla" menu
};
const std::vector<AddressReportItem> &AddressReports();

// The three tabular lists over the given addresses.
ListReport AddressListReport(AddressReport kind, const std::vector<QSqlRecord> &addresses);
// The captioned lines of one address in the detailed reports.
DetailBlock AddressDetailBlock(const QSqlRecord &address);
