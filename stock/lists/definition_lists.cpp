/*
 * Supplies the fixed reference data behind the definitions window and the import: the three name
 * lists (unit, class, group), their table and column names, column lengths and message texts. It
 * also holds the rules for turning a typed name into the stored name, checking that name against
 * the database, reading a VAT rate and choosing the carry-over date to save. The company header
 * field list is kept here too. Each table is a function-local static, built on first use and
 * returned by reference, so pointers and references into it stay valid for the program's life.
 */
#include "stock/lists/definition_lists.h"

#include "db/sql_routines.h"
#include "platform/numberformat.h"
#include "platform/turkish_text.h"

#include <algorithm>

const std::vector<DefinitionList> &DefinitionLists()
{
    static const std::vector<DefinitionList> lists = {
        {DefinitionPage::Birim, QStringLiteral("BIRIM"), QStringLiteral("birimtanimlari"), QStringLiteral("BIRIMADI"),
         10, QStringLiteral("Yeni Birim"), QStringLiteral("Tanımlanacak birim adını giriniz."),
         QStringLiteral("\r\nGirdiğiniz birim tanımlı!"),
         QStringLiteral("\r\nBirim adı en fazla 10 karakter olabilir."),
         QStringLiteral("\r\nAKTİF BİRİM SİLİNECEK.\r\n\r\nDEVAM EDİLSİN Mİ?")},
        {DefinitionPage::Sinif, QStringLiteral("SINIF"), QStringLiteral("siniflar"), QStringLiteral("SINIF"), 10,
         QStringLiteral("Yeni Sınıf"), QStringLiteral("Tanımlanacak sınıf adını giriniz."),
         QStringLiteral("\r\nGirdiğiniz sınıf tanımlı!"),
         QStringLiteral("\r\nSınıf adı en fazla 10 karakter olabilir."),
         QStringLiteral("\r\nAKTİF SINIF SİLİNECEK.\r\n\r\nDEVAM EDİLSİN Mİ?")},
        {DefinitionPage::Grup, QStringLiteral("GRUP"), QStringLiteral("gruplar"), QStringLiteral("GRUP_ADI"), 15,
         QStringLiteral("Yeni Grup"), QStringLiteral("Tanımlanacak grup adını giriniz."),
         QStringLiteral("\r\nGirdiğiniz grup tanımlı!"),
         QStringLiteral("\r\nGrup adı en fazla 15 karakter olabilir."),
         QStringLiteral("\r\nAKTİF GRUP SİLİNECEK.\r\n\r\nDEVAM EDİLSİN Mİ?\r\r\nNot:Bu Gruba bağlı kayıtlar "
                        "etkilenmeyecektir.")},
    };
    return lists;
}

const DefinitionList &DefinitionListOf(DefinitionPage page)
{
    // Indexes by the enum's value, so the vector must stay in the order Birim, Sinif, Grup.
    return DefinitionLists()[static_cast<size_t>(page)];
}

const DefinitionList *DefinitionListNamed(const QString &pageName)
{
    for (const DefinitionList &l : DefinitionLists())
        if (l.pageName == pageName)
            return &l;
    // Unknown page names give null; callers must check it.
    return nullptr;
}

namespace {

// Characters, as the database counts them: a pair of UTF-16 units is one.
qsizetype characters(const QString &text)
{
    // Each surrogate pair has exactly one low surrogate, so subtracting them counts characters;
    // for example, "a" followed by an emoji is 3 UTF-16 units and 2 characters.
    return text.size() - std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

} // namespace

QString DefinitionName(const QString &typed, int size)
{
    // The steps run in this order: clean the text, trim it, cut it to the column length, then trim
    // again.
    const QString name = CleanText(typed).trimmed();
    qsizetype end = 0;
    // The loop steps over whole characters and keeps at most `size` of them; a surrogate pair
    // advances `end` by 2, so a pair is never cut in half.
    for (int kept = 0; end < name.size() && kept < size; ++kept)
        end += (name[end].isHighSurrogate() && end + 1 < name.size() && name[end + 1].isLowSurrogate()) ? 2 : 1;
    // The second trim removes blanks the cut leaves at the end; for example, "ABCDEFGHI JK" cut to
    // 10 becomes "ABCDEFGHI ", then "ABCDEFGHI".
    return name.left(end).trimmed();
}

bool DefinitionNameFits(const DefinitionList &list, const QString &typed)
{
    return characters(CleanText(typed).trimmed()) <= list.size;
}

NameCheck CheckNewDefinitionName(const DefinitionList &list, const QString &typed, QString *name)
{
    *name = DefinitionName(typed, list.size);
    if (name->isEmpty())
        return NameCheck::Empty;
    // The name is counted as it will be stored, so a cut name is not added twice.
    const int count = SQLFILTER(*name, list.column, list.table, 0);
    if (count < 0)
        return NameCheck::CheckFailed;
    return count > 0 ? NameCheck::Exists : NameCheck::New;
}

bool ParseVatRate(const QString &text, Fixed *rate)
{
    bool ok = false;
    // parseFixed returns a scaled fixed-point value, so 100 percent is 100 * kFixedScale.
    const Fixed value = parseFixed(text, &ok);
    // `*rate` is left untouched whenever false is returned.
    if (!ok || value < 0 || value > 100 * kFixedScale)
        return false;
    *rate = value;
    return true;
}

QDate DefaultCarryOverDate()
{
    return QDate(2003, 1, 1);
}

QDate CarryOverDateToSave(const QDate &date)
{
    // An invalid date, including a null one, is saved as the default.
    return date.isValid() ? date : DefaultCarryOverDate();
}

const std::vector<HeaderField> &CompanyHeaderFields()
{
    // The order here is the order of the edit boxes in the window, and `size` is each column's
    // length.
    static const std::vector<HeaderField> fields = {
        {"YETKILI_ADI_SOYADI", "Yetkili Adı Soyadı", 40},
        {"UNVANI", "Ünvanı", 40},
        {"FIRMA_ADI", "Firma Adı", 150},
        {"FIRMAADRESI", "Firma Adresi", 100},
        {"FIRMAADRESI2", "", 100},
        {"FIRMA_TEL1", "Telefon 1", 20},
        {"FIRMA_TEL2", "Telefon 2", 20},
        {"FIRMA_TEL3", "Telefon 3", 20},
        {"FAX1", "Faks 1", 20},
        {"FAX2", "Faks 2", 20},
    };
    return fields;
}
