/*
 * Holds the address book's logic that needs no window: the search columns and their "[column]="
 * prefixes, the SQL of the address list with a bound, case-folded prefix search, the field table,
 * the mailto and web links, and the rows of the printed lists. SearchColumnOf is the guard that
 * lets only a menu column name into the statement text, while whatever is typed goes in as a bound
 * parameter. The report builders read QSqlRecord values by column name.
 */
#include "stock/contacts/address_book.h"

#include "db/sql_dialect.h"
#include "db/sql_literals.h"
#include "platform/turkish_text.h"

const std::vector<SearchColumn> &AddressSearchColumns()
{
    // The column half of each pair is what SearchPrefix wraps and what AddressList writes into the
    // SQL, so it must be a real column of the address table.
    static const std::vector<SearchColumn> columns = {
        {QStringLiteral("AD SOYAD"), QStringLiteral("ADI_SOYADI")},
        {QStringLiteral("VERGİ DAİRESİ"), QStringLiteral("VD")},
        {QStringLiteral("VERGİ NO"), QStringLiteral("VNO")},
        {QStringLiteral("E-POSTA"), QStringLiteral("EMAIL")},
        {QStringLiteral("WWW"), QStringLiteral("WWW")},
        {QStringLiteral("EV"), QStringLiteral("EVTELEFONU")},
        {QStringLiteral("İŞ"), QStringLiteral("ISTELEFONU")},
        {QStringLiteral("CEP"), QStringLiteral("CEPTELEFONU")},
        {QStringLiteral("FAKS"), QStringLiteral("FAKS")},
    };
    return columns;
}

QString SearchPrefix(const QString &column)
{
    return u'[' + column + QStringLiteral("]=");
}

QString SearchColumnOf(const QString &prefix)
{
    if (!prefix.startsWith(u'[') || !prefix.endsWith(QStringLiteral("]=")))
        return {};
    // "[VD]=" has size 5, and mid(1, 2) takes "VD"; a well-formed prefix naming a column outside
    // the menu still gives empty.
    const QString column = prefix.mid(1, prefix.size() - 3);
    for (const SearchColumn &c : AddressSearchColumns())
        if (c.column == column)
            return column;
    return {};
}

QString AddressTable(const QString &company)
{
    return QStringLiteral("Adresler_") + company;
}

AddressListStatement AddressList(const QString &company, const QString &column, const QString &typed,
                                 const SqlDialect &dialect)
{
    AddressListStatement out;
    QString select = QStringLiteral("SELECT SN, ADI_SOYADI, UNVANI, VD, VNO, EVADRESI, ISADRESI, EVTELEFONU, "
                                    "ISTELEFONU, CEPTELEFONU, EMAIL, ACIKLAMALAR, RESADI, WWW, FAKS FROM ") +
                     AddressTable(company);
    // Only a column of the menu is ever written into the statement.
    const bool known = !SearchColumnOf(SearchPrefix(column)).isEmpty();
    if (known && !typed.isEmpty()) {
        // What is typed is matched literally.
        const QString pattern = EscapeLike(TurkishSearchFold(typed));
        select += QStringLiteral(" WHERE ") + dialect.foldCase(column) + QStringLiteral(" LIKE :ARA ESCAPE '!'");
        // Only the trailing "%" makes this a starts-with match, and since both the column (via
        // foldCase) and the text are folded, letter case is ignored on the database side too.
        out.params.insert(QStringLiteral("ARA"), pattern + u'%');
    }
    // The SELECT and its ORDER BY are kept as two separate entries of lines.
    out.lines = QStringList{select, QStringLiteral("ORDER BY SN")};
    return out;
}

bool MatchesSearch(const QString &value, const QString &typed)
{
    // The in-memory counterpart of the database search: both sides are folded the same way, and an
    // empty text matches every value.
    return typed.isEmpty() || TurkishSearchFold(value).startsWith(TurkishSearchFold(typed));
}

const std::vector<AddressField> &AddressFields()
{
    // The sizes are the column lengths; multiLine marks the two addresses and the notes.
    static const std::vector<AddressField> fields = {
        {"ADI_SOYADI", 40, false},  {"VD", 35, false},          {"VNO", 35, false},
        {"EVADRESI", 150, true},    {"ISADRESI", 150, true},    {"EVTELEFONU", 15, false},
        {"ISTELEFONU", 15, false},  {"CEPTELEFONU", 15, false}, {"FAKS", 15, false},
        {"EMAIL", 25, false},       {"WWW", 35, false},         {"ACIKLAMALAR", 240, true},
    };
    return fields;
}

std::optional<QUrl> MailLink(const QString &address)
{
    const QString a = address.trimmed();
    // Rejecting "?" and "&" before the URL is built keeps any query part out of the mailto link,
    // and line breaks are rejected as well.
    if (a.isEmpty() || a.contains(u'?') || a.contains(u'&') || a.contains(u'\r') || a.contains(u'\n'))
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(a);
    // The whole trimmed address becomes the URL path, and isValid rejects what QUrl cannot accept
    // as one.
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> WebLink(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty() || t.contains(u'\r') || t.contains(u'\n'))
        return std::nullopt;
    if (!t.contains(QStringLiteral("://")))
        t = QStringLiteral("http://") + t;
    const QUrl url(t, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

const std::vector<AddressReportItem> &AddressReports()
{
    // Kept in menu order; the two detailed kinds are printed through AddressDetailBlock rather
    // than AddressListReport.
    static const std::vector<AddressReportItem> items = {
        {AddressReport::Phones, QStringLiteral("Kişi Listesi (Telefon Listesi)")},
        {AddressReport::MailAndWeb, QStringLiteral("Kişi Listesi (@, www)")},
        {AddressReport::Tax, QStringLiteral("Kişi Listesi (V.d. V.n.)")},
        {AddressReport::DetailCurrent, QStringLiteral("Detaylı Rapor ( Aktif Kayıt )")},
        {AddressReport::DetailAll, QStringLiteral("Detaylı Rapor ( Tüm Kayıtlar )")},
    };
    return items;
}

ListReport AddressListReport(AddressReport kind, const std::vector<QSqlRecord> &addresses)
{
    ListReport r;
    r.pageHeader = QStringLiteral("ADRES DEFTERİ LİSTESİ");
    QStringList columns;
    // r.columns and columns run in parallel: each caption heads the value of the column name at
    // the same position. Tax, the two detailed kinds and any other value all take the tax layout.
    switch (kind) {
    case AddressReport::Phones:
        r.documentTitle = QStringLiteral("Kişi Listesi (Telefon Listesi)");
        r.columns = {{QStringLiteral("ADI-SOYADI"), 4},
                     {QStringLiteral("EV TELEFONU"), 2},
                     {QStringLiteral("İŞ TELEFONU"), 2},
                     {QStringLiteral("CEP TELEFONU"), 2},
                     {QStringLiteral("FAKS"), 2}};
        columns = {"ADI_SOYADI", "EVTELEFONU", "ISTELEFONU", "CEPTELEFONU", "FAKS"};
        break;
    case AddressReport::MailAndWeb:
        r.documentTitle = QStringLiteral("Kişi Listesi (@, www)");
        r.columns = {{QStringLiteral("ADI-SOYADI"), 4}, {QStringLiteral("E-POSTA"), 3}, {QStringLiteral("WWW"), 4}};
        columns = {"ADI_SOYADI", "EMAIL", "WWW"};
        break;
    case AddressReport::Tax:
    default:
        r.documentTitle = QStringLiteral("Kişi Listesi (V.d. V.n.)");
        r.columns = {{QStringLiteral("ADI-SOYADI"), 4},
                     {QStringLiteral("Vergi Dairesi"), 3},
                     {QStringLiteral("Vergi Numarası"), 3}};
        columns = {"ADI_SOYADI", "VD", "VNO"};
        break;
    }
    // One row per record in the given order; a column the record lacks reads as an invalid
    // QVariant and prints empty.
    for (const QSqlRecord &a : addresses) {
        QStringList row;
        for (const QString &c : columns)
            row << a.value(c).toString();
        r.rows.push_back(row);
    }
    return r;
}

DetailBlock AddressDetailBlock(const QSqlRecord &a)
{
    const auto v = [&a](const char *column) { return a.value(QString::fromLatin1(column)).toString(); };
    DetailBlock b;
    b.lines = {{QStringLiteral("Adı Soyadı"), v("ADI_SOYADI")},
               {QStringLiteral("Vergi Dairesi"), v("VD")},
               {QStringLiteral("Vergi Numarası"), v("VNO")},
               {QStringLiteral("Ev Telefonu"), v("EVTELEFONU")},
               {QStringLiteral("İş Telefonu"), v("ISTELEFONU")},
               {QStringLiteral("Cep Telefonu"), v("CEPTELEFONU")},
               {QStringLiteral("Faks"), v("FAKS")},
               {QStringLiteral("E-Posta"), v("EMAIL")},
               {QStringLiteral("Web"), v("WWW")},
               {QStringLiteral("Ev Adresi"), v("EVADRESI")},
               {QStringLiteral("İş Adresi"), v("ISADRESI")},
               {QStringLiteral("Not & Açıklamalar"), v("ACIKLAMALAR")}};
    return b;
}
