/*
 * Collects the maker's web page addresses as inline string constants in one namespace, so every
 * window that opens one of these pages in the system browser reads the same text and nothing is
 * built at run time.
 */
#pragma once
#include <QString>

// The maker's web pages, opened in the system browser.
namespace MakerLinks {

inline const QString HomePage = QStringLiteral("https://www.norvel.example/");
inline const QString Forum = QStringLiteral("https://forum.norvel.example/");
inline const QString MailForm = QStringLiteral("https://www.norvel.example/iletisim");
inline const QString RequestsAndErrors = QStringLiteral("https://forum.norvel.example/istek-ve-hata-bildirimi");
inline const QString KnownErrors = QStringLiteral("https://forum.norvel.example/hatalar-ve-cozumleri");
inline const QString ProductPage = QStringLiteral("https://www.norvel.example/depora");
inline const QString RemoteSupport = QStringLiteral("https://www.norvel.example/uzak-destek");

} // namespace MakerLinks
