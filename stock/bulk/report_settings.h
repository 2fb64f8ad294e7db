#pragma once
// The page settings of a report kept between runs in "RepSettings.ini" of
// the program folder, one section per report ("yeni_hizli_hareket_QuickRep1").
#include <QPageLayout>
#include <QString>
#include <QStringList>

inline constexpr const char *kRepSettingsFile = "RepSettings.ini";
inline constexpr const char *kReceiptSection = "yeni_hizli_hareket_QuickRep1";

// The print engine's paper sizes by its names, in the order of its list,
// the custom size last.
QStringList PaperSizeNames();
int CustomPaperIndex();
// The place of a size in that list.
int PaperIndex(QPageSize::PageSizeId id);
// The output bins a page setup offers, "First" first.
const QStringList &OutputBinNames();

struct ReportPage {
    int paper = PaperIndex(QPageSize::A4); // index into PaperSizeNames()
    double width = 210, length = 297;
    double top = 10, bottom = 10, left = 10, right = 10;
    bool landscape = false;
    int bin = 0;                // index into OutputBinNames(); not stored

    QString paperName() const;
    // The page of a printer: the named size, or width × length for the
    // custom one; margins in millimetres.
    QPageLayout layout() const;
};

// Applies the file's section to `page` when the file exists and its
// `Active` key is true; numbers read with "," or ".". False when nothing
// was applied.
bool ReadReportPage(const QString &file, const QString &section, ReportPage &page);
// Writes `Active` and every key of the page; false when the file could not
// be written.
bool WriteReportPage(const QString &file, const QString &section, const ReportPage &page);

// The texts of the page setup dialog, checked all before any is applied.
struct PageSetupTexts {
    QString paperName;
    QString width, length, top, bottom, left, right;
    int orientation = 0; // 0 portrait, else landscape
    QString binName;
};
// On success `page` gets the values (width and length only for the custom
// paper); otherwise `page` is unchanged and `error` names the box.
bool ApplyPageSetup(const PageSetupTexts &texts, ReportPage &page, QString *error);
