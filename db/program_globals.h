#pragma once
// Program-wide values of the stock program, set at start-up and login.
#include <QString>

#include <cstdint>

namespace ProgramGlobals {

inline std::int32_t CurrentUserID = 0;
inline QString ActiveCompanyCode;
inline QString ActiveCompanyName;
// MD5 of the password typed at login; the screen lock compares digests.
inline QString LoginPassword;
inline QString AutoBackupDir;
inline QString DefaultBackupDir;
inline QString HeaderFirmaAdi, HeaderFirmaAdresi, HeaderFirmaAdresi2, HeaderFirmaTel1;
inline QString GDisplayFormat = QStringLiteral("#,###0.##");
inline QString GEditFormat = QStringLiteral("###0.##");
inline QString DEF_NAT_FOR = QStringLiteral("###");
inline QString MNSYMBOL = QStringLiteral(" TL");
inline QString WinDir;   // the user's data folder, no trailing "/"
inline QString TmpDbDir; // WinDir + "/tmdb/"
inline QString AppDir;   // the program folder, ending in "/"

} // namespace ProgramGlobals
