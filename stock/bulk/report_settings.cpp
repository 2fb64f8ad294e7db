#include "stock/bulk/report_settings.h"

#include "platform/inifile.h"
#include "platform/numberformat.h"

#include <QPageSize>

#include <array>

namespace {

struct Paper {
    const char *name;
    QPageSize::PageSizeId id;
};

const std::array<Paper, 16> &papers()
{
    static const std::array<Paper, 16> list{{
        {"A4", QPageSize::A4},           {"A3", QPageSize::A3},           {"A5", QPageSize::A5},
        {"A6", QPageSize::A6},           {"B4", QPageSize::B4},           {"B5", QPageSize::B5},
        {"Letter", QPageSize::Letter},   {"Legal", QPageSize::Legal},     {"Executive", QPageSize::Executive},
        {"Tabloid", QPageSize::Tabloid}, {"Ledger", QPageSize::Ledger},   {"Folio", QPageSize::Folio},
        {"Envelope DL", QPageSize::EnvelopeDL}, {"Envelope C5", QPageSize::EnvelopeC5},
        {"Envelope 10", QPageSize::Envelope10}, {"Custom", QPageSize::Custom},
    }};
    return list;
}

} // namespace

const QStringList &PaperSizeNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const Paper &p : papers())
            n << QString::fromLatin1(p.name);
        return n;
    }();
    return names;
}

int CustomPaperIndex()
{
    return static_cast<int>(papers().size()) - 1;
}

const QStringList &OutputBinNames()
{
    static const QStringList names{"First",  "Upper",      "Lower",       "Middle",        "Manual",
                                   "Envelope", "EnvManual", "Auto",        "Tractor",       "SmallFormat",
                                   "LargeFormat", "LargeCapacity", "Cassette", "Last"};
    return names;
}

QString ReportPage::paperName() const
{
    return PaperSizeNames().value(paper);
}

QPageLayout ReportPage::layout() const
{
    QPageSize size;
    if (paper == CustomPaperIndex() || paper < 0 || paper >= static_cast<int>(papers().size()))
        size = QPageSize(QSizeF(width, length), QPageSize::Millimeter, QStringLiteral("Custom"));
    else
        size = QPageSize(papers()[static_cast<size_t>(paper)].id);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(left, top, right, bottom), QPageLayout::Millimeter);
}

bool ReadReportPage(const QString &file, const QString &section, ReportPage &page)
{
    const IniFile ini(file);
    if (!ini.exists() || !ini.readBool(section, QStringLiteral("Active"), false))
        return false;
    const qsizetype paper = PaperSizeNames().indexOf(ini.readString(section, QStringLiteral("PaperSizeText")));
    if (paper >= 0)
        page.paper = static_cast<int>(paper);
    page.width = ini.readFloat(section, QStringLiteral("PageWidth"), 210);
    page.length = ini.readFloat(section, QStringLiteral("PageLength"), 297);
    page.top = ini.readFloat(section, QStringLiteral("Topmargin"), 10);
    page.bottom = ini.readFloat(section, QStringLiteral("BottomMargin"), 10);
    page.left = ini.readFloat(section, QStringLiteral("LeftMargin"), 10);
    page.right = ini.readFloat(section, QStringLiteral("RightMargin"), 10);
    page.landscape = ini.readInteger(section, QStringLiteral("OrientationCB"), 0) != 0;
    return true;
}

bool WriteReportPage(const QString &file, const QString &section, const ReportPage &page)
{
    IniFile ini(file);
    // The page as printed: a named paper has its own width and length.
    const QSizeF size = page.layout().pageSize().size(QPageSize::Millimeter);
    const double width = page.paper == CustomPaperIndex() ? page.width : size.width();
    const double length = page.paper == CustomPaperIndex() ? page.length : size.height();
    return ini.writeBool(section, QStringLiteral("Active"), true) &&
           ini.writeFloat(section, QStringLiteral("PageWidth"), width) &&
           ini.writeFloat(section, QStringLiteral("PageLength"), length) &&
           ini.writeFloat(section, QStringLiteral("Topmargin"), page.top) &&
           ini.writeFloat(section, QStringLiteral("BottomMargin"), page.bottom) &&
           ini.writeFloat(section, QStringLiteral("LeftMargin"), page.left) &&
           ini.writeFloat(section, QStringLiteral("RightMargin"), page.right) &&
           ini.writeInteger(section, QStringLiteral("OrientationCB"), page.landscape ? 1 : 0) &&
           ini.writeInteger(section, QStringLiteral("PaperSize"), page.paper) &&
           ini.writeString(section, QStringLiteral("PaperSizeText"), page.paperName());
}

bool ApplyPageSetup(const PageSetupTexts &texts, ReportPage &page, QString *error)
{
    const qsizetype paper = PaperSizeNames().indexOf(texts.paperName);
    const bool custom = paper == CustomPaperIndex();
    struct Box {
        const QString *text;
        const char *caption;
        bool needed;
        double value = 0;
    };
    Box boxes[] = {{&texts.width, "Genişlik", custom},  {&texts.length, "Yükseklik", custom},
                   {&texts.top, "Üst", true},          {&texts.bottom, "Alt", true},
                   {&texts.left, "Sol", true},         {&texts.right, "Sağ", true}};
    for (Box &b : boxes) {
        if (!b.needed)
            continue;
        bool ok = false;
        b.value = parseNumber(*b.text, &ok);
        if (!ok || b.value < 0) {
            if (error)
                *error = QStringLiteral("\r\n\"") + QString::fromUtf8(b.caption) +
                         QStringLiteral("\" kutusuna geçerli bir sayı giriniz.");
            return false;
        }
    }
    if (paper >= 0)
        page.paper = static_cast<int>(paper);
    if (custom) {
        page.width = boxes[0].value;
        page.length = boxes[1].value;
    }
    page.top = boxes[2].value;
    page.bottom = boxes[3].value;
    page.left = boxes[4].value;
    page.right = boxes[5].value;
    page.landscape = texts.orientation != 0;
    const qsizetype bin = OutputBinNames().indexOf(texts.binName);
    page.bin = bin < 0 ? 0 : static_cast<int>(bin);
    return true;
}
