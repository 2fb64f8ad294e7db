#pragma once
#include <QString>
#include <QStringList>

// The choices of the printing page and of the records page, in list order.
namespace print_choices {

// The report types of "Rapor Türü" (setting `rapor_turu` is the index).
inline const QStringList kReportTypes = {
    QStringLiteral("2 sütunlu - Aynı Kayıtlar"),
    QStringLiteral("2 sütunlu - Farklı Kayıtlar"),
    QStringLiteral("3 sütunlu - Aynı Kayıtlar"),
    QStringLiteral("3 sütunlu - Farklı Kayıtlar"),
    QStringLiteral("Tek sütun"),
    QStringLiteral("* Tek sütun (Vovada Yazıcılar İçin)"),
    QStringLiteral("* 2 sütun aynı (Vovada Yazıcılar İçin)"),
    QStringLiteral("* 2 sütun farklı (Vovada Yazıcılar İçin)"),
    QStringLiteral("4 sütunlu - Aynı Kayıtlar"),
    QStringLiteral("4 sütunlu - Farklı Kayıtlar"),
};

// The symbologies of "Baskı Türü :", shown in a fixed-pitch font so that
// their columns line up.
inline const QStringList kSymbologies = {
    QStringLiteral("Code128  Tüm karakterler"),
    QStringLiteral("Code39   Tüm karakterler"),
    QStringLiteral("EAN_13   0..9  Min 12 Mak 13 karakter "),
    QStringLiteral("EAN_8    0..9  Min 7  Mak  8 karakter"),
    QStringLiteral("Int2of5  0..9  "),
    QStringLiteral("MSI      0..9  "),
    QStringLiteral("Postnet  0..9  "),
    QStringLiteral("UPC_A    0..9  Min 11 Mak 12 karakter"),
    QStringLiteral("UPC_E    0..9  Min 6  Mak 7  karakter"),
};

// The print menu: tag (1..6) and caption.
inline const QStringList kPrintMenu = {
    QStringLiteral("Tüm Kayıtları Önizle"),
    QStringLiteral("Tüm Kayıtları Yazdır"),
    QStringLiteral("Aktif Kaydı Önizle"),
    QStringLiteral("Aktif Kaydı Yazdır"),
    QStringLiteral("Aktif Kayıttan Sonrasını Önizle"),
    QStringLiteral("Aktif Kayıttan Sonrasını Yazdır"),
};

} // namespace print_choices
