#pragma once
#include <QString>

#include <utility>
#include <vector>

// The maker's web pages that the label program links to. They are the
// installation's to choose; these are placeholders under a reserved domain.
namespace maker {
inline const QString kMainSite = QStringLiteral("https://www.norvel.example/");
inline const QString kForum = QStringLiteral("https://forum.norvel.example/");
inline const QString kDocumentTracking = QStringLiteral("https://krds.norvel.example/");
inline const QString kInformationPage = QStringLiteral("https://www.norvel.example/vovada/bilgi");
// The product list of the free edition: caption and page.
inline const std::vector<std::pair<QString, QString>> kProducts = {
    {QStringLiteral("Depora Stok Takip"), QStringLiteral("https://www.norvel.example/depora")},
    {QStringLiteral("KRDS Doküman Takip"), QStringLiteral("https://krds.norvel.example/")},
};
} // namespace maker
