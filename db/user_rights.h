#pragma once
// The logged-in user's rights per window, loaded once after login.
#include "db/global_class.h"

#include <QString>
#include <QStringList>

#include <array>

// The window names that carry rights, in loading order.
enum class RightsForm {
    yeni_stok_karti,
    hizli_stok_cik,
    yeni_stok_hareketi,
    frm_adresler,
    frm_notlar,
    tanimlar,
    zvk_genel_ayarlar,
};
inline constexpr int kRightsFormCount = 7;

// The names as stored in UserRights.FormName.
const QStringList &RightsFormNames();
QString RightsFormName(RightsForm form);

struct TFormRightsTable {
    std::array<TFormRights, kRightsFormCount> entries{};
    TFormRights &operator[](RightsForm f) { return entries[static_cast<int>(f)]; }
    const TFormRights &operator[](RightsForm f) const { return entries[static_cast<int>(f)]; }
    // The entry of a stored window name; all false for an unknown name.
    TFormRights byName(const QString &formName) const;
};

// Program-wide for the run, all false until AllOfRights loads it.
extern TFormRightsTable FormRightsTable;

// The statement GetFormRights runs for a user and a window name.
QString FormRightsStatement(std::int32_t userId, const QString &formName);
// Reads one window's rights of CurrentUserID; throws DbError on failure.
void GetFormRights(const QString &formName, TFormRights &rights);
// Loads FormRightsTable; a failure stops at that name and takes the
// failure path with the tag "AllOfRights".
void AllOfRights();
