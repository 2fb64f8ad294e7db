#pragma once
#include <QString>

#include <utility>
#include <vector>

// The maker's web pages that both programs open in the system browser. They
// are the installation's to choose; these are placeholders under a reserved
// domain.
namespace maker {
inline const QString kMainSite = QStringLiteral("https://www.norvel.example/");
inline const QString kForum = QStringLiteral("https://forum.norvel.example/");
inline const QString kMailForm = QStringLiteral("https://www.norvel.example/iletisim");
inline const QString kRequestsAndErrors = QStringLiteral("https://forum.norvel.example/istek-ve-hata-bildirimi");
inline const QString kKnownErrors = QStringLiteral("https://forum.norvel.example/hatalar-ve-cozumleri");
inline const QString kStockProgramPage = QStringLiteral("https://www.norvel.example/depora");
inline const QString kRemoteSupport = QStringLiteral("https://www.norvel.example/uzak-destek");
inline const QString kDocumentTracking = QStringLiteral("https://krds.norvel.example/");
inline const QString kInformationPage = QStringLiteral("https://www.norvel.example/vovada/bilgi");
// The product list of the label program's free edition: caption and page.
inline const std::vector<std::pair<QString, QString>> kProducts = {
    {QStringLiteral("Depora Stok Takip"), kStockProgramPage},
    {QStringLiteral("KRDS Doküman Takip"), kDocumentTracking},
};
} // namespace maker
