/*
 * Reads and writes a label layout as keys of one section of an ini file. Three tables of keys
 * (whole numbers, lengths, switches) plus a separate module key list each key's name with a
 * pointer to its LabelLayout member, so reading, range checking, writing and the read-back check
 * all loop over the same lists. Reading repairs bad values from the file defaults, while
 * outOfRange() only reports them. Writing fills a temporary copy of the file, checks that it reads
 * back as the layout, and only then replaces the target in one step.
 */
#include "label/layout_file.h"

#include "platform/files.h"
#include "platform/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

// Margins, pgtp and every length are zero except SpinEdit1, which is 4; fields not set here stay
// as a default-constructed LabelLayout has them.
LabelLayout LabelLayout::initial()
{
    LabelLayout l;
    l.MarginTopx = l.MarginBottomx = l.MarginLeftx = l.MarginRightx = 0;
    l.pgtp = 0;
    l.aralik_boslugux = l.bilgilerxxx = l.RzSpinEdit3 = l.RzSpinEdit4 = 0;
    l.ColumnWidthx = l.RzSpinEdit1 = l.RzSpinEdit2 = l.RzSpinEdit5 = 0;
    l.SpinEdit1 = 4;
    return l;
}

namespace layout_file {

namespace {

// One key of the file: its name and where its value lives.
struct IntKey {
    const char *name;
    int LabelLayout::*field;
    int count; // list keys: the number of items; 0 for plain numbers
};
struct FloatKey {
    const char *name;
    double LabelLayout::*field;
};
struct BoolKey {
    const char *name;
    bool LabelLayout::*field;
};

// In the order the keys are written.
const IntKey kIntKeys[] = {
    {"rColumnTraversal", &LabelLayout::rColumnTraversal, 2},
    {"MarginTopx", &LabelLayout::MarginTopx, 0},
    {"MarginBottomx", &LabelLayout::MarginBottomx, 0},
    {"MarginLeftx", &LabelLayout::MarginLeftx, 0},
    {"MarginRightx", &LabelLayout::MarginRightx, 0},
    {"orientationx", &LabelLayout::orientationx, 2},
    {"pgtp", &LabelLayout::pgtp, 10},
};
const FloatKey kFloatKeys[] = {
    {"aralik_boslugux", &LabelLayout::aralik_boslugux},
    {"bilgilerxxx", &LabelLayout::bilgilerxxx},
    {"RzSpinEdit3", &LabelLayout::RzSpinEdit3},
    {"RzSpinEdit4", &LabelLayout::RzSpinEdit4},
    {"ColumnWidthx", &LabelLayout::ColumnWidthx},
    {"RzSpinEdit1", &LabelLayout::RzSpinEdit1},
    {"RzSpinEdit2", &LabelLayout::RzSpinEdit2},
    {"RzSpinEdit5", &LabelLayout::RzSpinEdit5},
    {"SpinEdit1", &LabelLayout::SpinEdit1},
};
const BoolKey kBoolKeys[] = {
    {"PrintHumanReadablex", &LabelLayout::PrintHumanReadablex},
    {"aciklamax", &LabelLayout::aciklamax},
};
// Kept out of kIntKeys so it is read and written after the switches; with a count of 6 its valid
// indexes are 0 to 5.
const IntKey kModuleKey = {"ComboBox1", &LabelLayout::ComboBox1, 6};

// A list key out of range is replaced, not clamped: orientationx stored as 2 gives the default. A
// plain number is clamped instead: a margin of -3 gives 0, and one above kMaxMargin gives
// kMaxMargin.
int readIndexOrNumber(const IniFile &ini, const IntKey &k, int def)
{
    const int v = ini.readInteger(kSection, QLatin1String(k.name), def);
    if (k.count > 0)
        return v < 0 || v >= k.count ? def : v;
    return std::clamp(v, 0, kMaxMargin);
}

double readLength(const IniFile &ini, const FloatKey &k, double def)
{
    const double v = ini.readFloat(kSection, QLatin1String(k.name), def);
    // NaN or infinity falls back to the default; other values are clamped, so -1.5 reads as 0.
    return std::isfinite(v) ? std::clamp(v, 0.0, kMaxLength) : def;
}

// Stops at the first failed write and returns false, leaving the later keys unwritten; the module
// key is always written last.
bool writeKeys(IniFile &ini, const LabelLayout &l)
{
    for (const IntKey &k : kIntKeys)
        if (!ini.writeInteger(kSection, QLatin1String(k.name), l.*k.field))
            return false;
    for (const FloatKey &k : kFloatKeys)
        if (!ini.writeFloat(kSection, QLatin1String(k.name), l.*k.field))
            return false;
    for (const BoolKey &k : kBoolKeys)
        if (!ini.writeBool(kSection, QLatin1String(k.name), l.*k.field))
            return false;
    return ini.writeInteger(kSection, QLatin1String(kModuleKey.name), l.*kModuleKey.field);
}

} // namespace

LabelLayout read(const QString &path)
{
    const IniFile ini(path);
    // Each key that is missing or invalid takes its value from fileDefaults(); switches are read
    // without any range check.
    LabelLayout l = LabelLayout::fileDefaults();
    const LabelLayout def = l;
    for (const IntKey &k : kIntKeys)
        l.*k.field = readIndexOrNumber(ini, k, def.*k.field);
    for (const FloatKey &k : kFloatKeys)
        l.*k.field = readLength(ini, k, def.*k.field);
    for (const BoolKey &k : kBoolKeys)
        l.*k.field = ini.readBool(kSection, QLatin1String(k.name), def.*k.field);
    l.*kModuleKey.field = readIndexOrNumber(ini, kModuleKey, def.*kModuleKey.field);
    return l;
}

// Uses the same bounds as read() but lists each offending key as text instead of repairing it:
// pgtp = 12 gives "pgtp = 12". Switches have no range, so they are never listed.
QStringList outOfRange(const LabelLayout &l)
{
    QStringList out;
    for (const IntKey &k : kIntKeys) {
        const int v = l.*k.field;
        if (k.count > 0 ? v < 0 || v >= k.count : v < 0 || v > kMaxMargin)
            out << QStringLiteral("%1 = %2").arg(QLatin1String(k.name)).arg(v);
    }
    for (const FloatKey &k : kFloatKeys) {
        const double v = l.*k.field;
        if (!std::isfinite(v) || v < 0 || v > kMaxLength)
            out << QStringLiteral("%1 = %2").arg(QLatin1String(k.name)).arg(v);
    }
    const int module = l.*kModuleKey.field;
    if (module < 0 || module >= kModuleKey.count)
        out << QStringLiteral("%1 = %2").arg(QLatin1String(kModuleKey.name)).arg(module);
    return out;
}

namespace {

bool sameLength(double a, double b)
{
    // The tolerance is relative to a, with a floor of 1e-9 when |a| is below 1; for a = 250 the
    // two values may differ by up to 2.5e-7.
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a));
}

// Whether the file reads back as the layout: a write that failed on the way
// (a full disk) shows here, whatever the writer said.
bool holds(const QString &path, const LabelLayout &l)
{
    // Because read() repairs values, a layout that holds a value outside the checked ranges reads
    // back differently (unless the repair happens to give the same value), so that layout is never
    // written.
    const LabelLayout r = read(path);
    for (const IntKey &k : kIntKeys)
        if (r.*k.field != l.*k.field)
            return false;
    for (const FloatKey &k : kFloatKeys)
        if (!sameLength(r.*k.field, l.*k.field))
            return false;
    for (const BoolKey &k : kBoolKeys)
        if (r.*k.field != l.*k.field)
            return false;
    return r.*kModuleKey.field == l.*kModuleKey.field;
}

// The keys go one by one into a copy of the file's content; the file itself
// is replaced once, so a save that fails half-way leaves it as it was.
bool writeOver(const QString &path, const QByteArray &content, const LabelLayout &layout)
{
    // The directory and the copy inside it are removed when work goes out of scope, on success or
    // failure.
    QTemporaryDir work(workDirTemplate());
    if (!work.isValid())
        return false;
    const QString copy = work.filePath(QStringLiteral("layout.ini"));
    {
        QFile f(copy);
        // A short write counts as a failure; the inner block closes the file before IniFile opens
        // the copy.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write(content) != content.size())
            return false;
    }
    IniFile ini(copy);
    if (!writeKeys(ini, layout) || !holds(copy, layout))
        return false;
    QFile written(copy);
    if (!written.open(QIODevice::ReadOnly))
        return false;
    // The checked copy's bytes are what reach the target, so the target gets exactly what passed
    // holds().
    const QByteArray bytes = written.readAll();
    return writeFileAtomic(path, bytes);
}

} // namespace

bool write(const QString &path, const LabelLayout &layout)
{
    QByteArray content;
    QFile f(path);
    // The write starts from the file's current bytes. A missing file starts from nothing, and an
    // existing file that cannot be opened fails before anything is written.
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            return false;
        content = f.readAll();
    }
    return writeOver(path, content, layout);
}

bool writeNew(const QString &path, const LabelLayout &layout)
{
    // Any existing content at the path is ignored; the copy starts with only the section header
    // line.
    return writeOver(path, QByteArrayLiteral("[AYARLAR]\r\n"), layout);
}

bool isSettingsFile(const QString &fileName)
{
    // Only the file name is compared, case-insensitively, so a file of that name in any folder
    // matches.
    return QFileInfo(fileName).fileName().compare(QLatin1String("ayarlar.ini"), Qt::CaseInsensitive) == 0;
}

bool isStockProgramFile(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    return name.compare(QLatin1String("GridAyarlari.ini"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("RepSettings.ini"), Qt::CaseInsensitive) == 0;
}

void applyPreset(int reportType, LabelLayout &l)
{
    // Report types outside 5 to 7 only get pgtp set to kPaperA4; every other field stays as it
    // was.
    if (reportType < 5 || reportType > 7) {
        l.pgtp = kPaperA4;
        return;
    }
    l.MarginTopx = 7;
    l.MarginBottomx = 0;
    l.MarginLeftx = 5;
    l.MarginRightx = 0;
    l.RzSpinEdit1 = 8;
    // Type 5 gets 53, and types 6 and 7 get 106. The preset leaves alone the fields it does not
    // name, such as orientationx, the switches and ComboBox1.
    l.ColumnWidthx = reportType == 5 ? 53 : 106;
    l.RzSpinEdit2 = 50;
    l.RzSpinEdit4 = 0;
    l.RzSpinEdit3 = 0;
    l.RzSpinEdit5 = 8;
    l.SpinEdit1 = 12;
    l.bilgilerxxx = 25;
    l.pgtp = 0; // "2 x 1"
}

void applyDefaults(LabelLayout &l)
{
    // Every field goes back to fileDefaults() except rColumnTraversal and pgtp, which are kept.
    LabelLayout d = LabelLayout::fileDefaults();
    d.rColumnTraversal = l.rColumnTraversal;
    d.pgtp = l.pgtp;
    l = d;
}

double moduleWidthMm(const QString &text)
{
    QString t = text.trimmed();
    // A comma works as the decimal separator, so " 0,33 " gives 0.33. Text that is empty, not a
    // number, zero or negative gives 0.254.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v > 0 ? v : 0.254;
}

} // namespace layout_file
