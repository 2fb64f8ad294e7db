#include "platform/inifile.h"

#include "platform/codepage.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/numberformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct Line {
    enum Kind { Other, Section, Key } kind = Other;
    QString name; // section or key name, trimmed
    QString value;
};

Line parse(const QString &raw)
{
    Line l;
    QString t = raw.trimmed();
    // A byte-order mark read as text (a second one, or one starting a later
    // line) is no part of the line: a rewrite may put that line first,
    // where it would be taken for the file's own mark.
    while (t.startsWith(QChar(0xFEFF)))
        t = t.mid(1).trimmed();
    if (t.startsWith(u'[')) {
        int end = t.indexOf(u']');
        if (end > 0) {
            l.kind = Line::Section;
            l.name = t.mid(1, end - 1).trimmed();
        }
        return l;
    }
    if (t.startsWith(u';'))
        return l;
    int eq = t.indexOf(u'=');
    if (eq > 0) {
        l.kind = Line::Key;
        l.name = t.left(eq).trimmed();
        l.value = t.mid(eq + 1).trimmed();
        // As Windows profile files do: one pair of double quotes around the
        // value goes, so a value can keep its outer blanks (" TL").
        if (l.value.size() >= 2 && l.value.startsWith(u'"') && l.value.endsWith(u'"'))
            l.value = l.value.mid(1, l.value.size() - 2);
    }
    return l;
}

// The text of a value on its line: quoted when reading it back would
// otherwise change it (outer blanks, or quotes of its own at both ends).
QString storedValue(const QString &value)
{
    QString v = value;
    // A value cannot span lines in this format.
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    const bool quotedAlready = v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"');
    if (v != v.trimmed() || quotedAlready)
        return u'"' + v + u'"';
    return v;
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Finds the range of lines [first, end) of a section's body; first is -1 when absent.
std::pair<int, int> sectionRange(const QStringList &lines, const QString &section)
{
    for (int i = 0; i < lines.size(); ++i) {
        Line l = parse(lines[i]);
        if (l.kind == Line::Section && same(l.name, section)) {
            int j = i + 1;
            while (j < lines.size() && parse(lines[j]).kind != Line::Section)
                ++j;
            return {i + 1, j};
        }
    }
    return {-1, -1};
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QStringList IniFile::loadLines() const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = cp1254::decodeTextFile(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool IniFile::saveLines(const QStringList &lines) const
{
    QByteArray out;
    for (const QString &l : lines) {
        out += l.toUtf8();
        out += "\r\n";
    }
    QString error;
    if (writeFileAtomic(m_path, out, &error))
        return true;
    m_error = error;
    return false;
}

bool IniFile::modify(const std::function<bool(QStringList &lines)> &change)
{
    m_error.clear();
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_error = folder + QStringLiteral(": klasör oluşturulamadı");
        return false;
    }
    // Both programs write this file: the read, the change and the write
    // happen under one lock, or a key written meanwhile by the other would
    // be lost with the old content.
    FileLockGuard lock(m_path);
    if (!lock.isLocked()) {
        m_error = lock.errorString();
        return false;
    }
    QStringList lines = loadLines();
    if (!change(lines))
        return true; // nothing to change
    return saveLines(lines);
}

void IniFile::removeLeftovers()
{
    if (!QFileInfo(QFileInfo(m_path).absolutePath()).isDir())
        return;
    FileLockGuard lock(m_path);
    if (lock.isLocked())
        removeReplaceLeftovers(m_path);
}

QString IniFile::writeFailureText() const
{
    QString text = QStringLiteral("\r\nAyarlar kaydedilemedi.\r\n\r\n") + QDir::toNativeSeparators(m_path);
    if (!m_error.isEmpty())
        text += QStringLiteral("\r\n") + m_error;
    return text;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const QStringList lines = loadLines();
    auto [first, end] = sectionRange(lines, section);
    for (int i = first; first >= 0 && i < end; ++i) {
        Line l = parse(lines[i]);
        if (l.kind == Line::Key && same(l.name, key))
            return l.value;
    }
    return def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString v = readString(section, key, QString());
    bool ok = false;
    int n = v.toInt(&ok);
    if (!ok && v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = v.mid(2).toInt(&ok, 16);
    return ok ? n : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString &section, const QString &key, double def) const
{
    bool ok = false;
    double d = parseNumber(readString(section, key, QString()), &ok);
    return ok ? d : def;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const QStringList lines = loadLines();
    auto [first, end] = sectionRange(lines, section);
    for (int i = first; first >= 0 && i < end; ++i) {
        Line l = parse(lines[i]);
        if (l.kind == Line::Key && same(l.name, key))
            return true;
    }
    return false;
}

bool IniFile::sectionExists(const QString &section) const
{
    return sectionRange(loadLines(), section).first >= 0;
}

QStringList IniFile::readSection(const QString &section) const
{
    const QStringList lines = loadLines();
    QStringList keys;
    auto [first, end] = sectionRange(lines, section);
    for (int i = first; first >= 0 && i < end; ++i) {
        Line l = parse(lines[i]);
        if (l.kind == Line::Key)
            keys << l.name;
    }
    return keys;
}

QStringList IniFile::readSections() const
{
    QStringList names;
    for (const QString &raw : loadLines()) {
        Line l = parse(raw);
        if (l.kind == Line::Section)
            names << l.name;
    }
    return names;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString v = storedValue(value);
    return modify([&](QStringList &lines) {
        const QString newLine = key + u'=' + v;
        auto [first, end] = sectionRange(lines, section);
        if (first < 0) {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QString();
            lines << u'[' + section + u']' << newLine;
            return true;
        }
        for (int i = first; i < end; ++i) {
            Line l = parse(lines[i]);
            if (l.kind == Line::Key && same(l.name, key)) {
                lines[i] = l.name + u'=' + v;
                return true;
            }
        }
        // New key goes after the section's last non-blank line.
        int at = end;
        while (at > first && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, newLine);
        return true;
    });
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::writeFloat(const QString &section, const QString &key, double value)
{
    return writeString(section, key, formatGeneral(value, u','));
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    return modify([&](QStringList &lines) {
        auto [first, end] = sectionRange(lines, section);
        for (int i = first; first >= 0 && i < end; ++i) {
            Line l = parse(lines[i]);
            if (l.kind == Line::Key && same(l.name, key)) {
                lines.removeAt(i);
                return true;
            }
        }
        return false;
    });
}

bool IniFile::eraseSection(const QString &section)
{
    return modify([&](QStringList &lines) {
        auto [first, end] = sectionRange(lines, section);
        if (first < 0)
            return false;
        lines.erase(lines.begin() + (first - 1), lines.begin() + end);
        return true;
    });
}
