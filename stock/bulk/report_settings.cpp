/*
 * Keeps report page settings: the paper as an index into a fixed list of print engine sizes with
 * the custom size last, plus the size, margins, orientation and output bin. ReportPage turns these
 * into a QPageLayout. ReadReportPage and WriteReportPage store them in an INI section, and
 * ApplyPageSetup checks the texts typed into a page setup form before any field changes. Papers
 * are read back by name, falling back to the language-free key, so a stored paper is found even
 * when the names' language has changed.
 */
#include "stock/bulk/report_settings.h"

#include "platform/inifile.h"
#include "platform/numberformat.h"

#include <QPageSize>

#include <algorithm>
#include <vector>

namespace {

// The paper sizes of the print engine in the order of its enumeration, the
// custom size moved to the end.
const std::vector<QPageSize::PageSizeId> &papers()
{
    // The list is built once, on first use. Every id from 0 through LastPageSize except Custom
    // keeps its enumeration order, and Custom is appended, so its index is size() - 1.
    static const std::vector<QPageSize::PageSizeId> list = [] {
        std::vector<QPageSize::PageSizeId> ids;
        for (int id = 0; id <= QPageSize::LastPageSize; ++id)
            if (id != QPageSize::Custom)
                ids.push_back(static_cast<QPageSize::PageSizeId>(id));
        ids.push_back(QPageSize::Custom);
        return ids;
    }();
    return list;
}

// A paper named in the file: by the engine's name (in the language of the
// run that wrote it), else by its language-free key ("A4", "Letter").
int paperIndexOf(const QString &text)
{
    // A match on the displayed name wins, and an empty text goes no further.
    const qsizetype byName = PaperSizeNames().indexOf(text);
    if (byName >= 0 || text.isEmpty())
        return static_cast<int>(byName);
    // The key is compared ignoring case, so "a4" finds A4.
    for (size_t i = 0; i < papers().size(); ++i)
        if (QPageSize::key(papers()[i]).compare(text, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace

QStringList PaperSizeNames()
{
    // Read each time: the names follow the translations the program loaded.
    QStringList names;
    for (const QPageSize::PageSizeId id : papers())
        names << QPageSize::name(id);
    return names;
}

int CustomPaperIndex()
{
    return static_cast<int>(papers().size()) - 1;
}

int PaperIndex(QPageSize::PageSizeId id)
{
    const auto at = std::find(papers().begin(), papers().end(), id);
    // An id missing from the list gives -1.
    return at == papers().end() ? -1 : static_cast<int>(at - papers().begin());
}

const QStringList &OutputBinNames()
{
    // The position of a name in this list is what page.bin stores.
    static const QStringList names{"First",  "Upper",      "Lower",       "Middle",        "Manual",
                                   "Envelope", "EnvManual", "Auto",        "Tractor",       "SmallFormat",
                                   "LargeFormat", "LargeCapacity", "Cassette", "Last"};
    return names;
}

QString ReportPage::paperName() const
{
    // An index out of range gives an empty string.
    return PaperSizeNames().value(paper);
}

QPageLayout ReportPage::layout() const
{
    QPageSize size;
    // The custom index, or one out of range, uses width and length in millimetres. A named paper
    // ignores both.
    if (paper == CustomPaperIndex() || paper < 0 || paper >= static_cast<int>(papers().size()))
        size = QPageSize(QSizeF(width, length), QPageSize::Millimeter, QStringLiteral("Custom"));
    else
        size = QPageSize(papers()[static_cast<size_t>(paper)]);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(left, top, right, bottom), QPageLayout::Millimeter);
}

bool ReadReportPage(const QString &file, const QString &section, ReportPage &page)
{
    const IniFile ini(file);
    // A missing file or an inactive section returns false and leaves the page untouched.
    if (!ini.exists() || !ini.readBool(section, QStringLiteral("Active"), false))
        return false;
    // A paper text that is not recognised keeps the page's current paper.
    const int paper = paperIndexOf(ini.readString(section, QStringLiteral("PaperSizeText")));
    if (paper >= 0)
        page.paper = paper;
    // The defaults are A4 portrait, 210 × 297 mm, with 10 mm margins.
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
    // The chain stops at the first write that fails and returns false. Writes already made stay in
    // the file.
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
    // A paper name not in the list gives -1, which is never the custom index.
    const qsizetype paper = PaperSizeNames().indexOf(texts.paperName);
    const bool custom = paper == CustomPaperIndex();
    struct Box {
        const QString *text;
        const char *caption;
        bool needed;
        double value = 0;
    };
    // Width and length are parsed only for the custom paper. For other papers they stay 0 and are
    // not used.
    Box boxes[] = {{&texts.width, "Genişlik", custom},  {&texts.length, "Yükseklik", custom},
                   {&texts.top, "Üst", true},          {&texts.bottom, "Alt", true},
                   {&texts.left, "Sol", true},         {&texts.right, "Sağ", true}};
    for (Box &b : boxes) {
        if (!b.needed)
            continue;
        bool ok = false;
        b.value = parseNumber(*b.text, &ok);
        // An unparsed or negative value names its box in the error and returns before any field of
        // the page changes.
        if (!ok || b.value < 0) {
            if (error)
                *error = QStringLiteral("\r\n\"") + QString::fromUtf8(b.caption) +
                         QStringLiteral("\" kutusuna geçerli bir sayı giriniz.");
            return false;
        }
    }
    // An unknown paper name keeps the page's current paper.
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
    // A bin name not in the list falls back to the first bin.
    page.bin = bin < 0 ? 0 : static_cast<int>(bin);
    return true;
}
