#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// An INI file read and written key by key, the way Windows profile functions
// do it: section and key names ignore case, the first match wins, values are
// trimmed (one pair of double quotes around a value goes), and the file is
// read from disk on every call because both programs share it. A write
// changes one key and keeps everything else as it was; it runs under a lock
// beside the file ("<file>.lock"), so writers in other processes wait.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // Any text that is not a whole number gives the default.
    int readInteger(const QString &section, const QString &key, int def) const;
    // Non-zero integers are true; text that is not a number gives the default.
    bool readBool(const QString &section, const QString &key, bool def) const;
    // Accepts "," or "." as the decimal point.
    double readFloat(const QString &section, const QString &key, double def) const;

    bool valueExists(const QString &section, const QString &key) const;
    bool sectionExists(const QString &section) const;
    QStringList readSection(const QString &section) const; // key names in file order
    QStringList readSections() const;

    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool writeFloat(const QString &section, const QString &key, double value);
    bool deleteKey(const QString &section, const QString &key);
    bool eraseSection(const QString &section);

    // Removes what interrupted writes of this file left beside it (under the
    // writers' lock, so no write is going on).
    void removeLeftovers();

    // Why the last write failed (empty after a write that worked).
    const QString &errorString() const { return m_error; }
    // The message for a failed write: the file and the reason.
    QString writeFailureText() const;

private:
    QStringList loadLines() const;
    bool saveLines(const QStringList &lines) const;
    // Read, change and write under the lock; `change` returns false when
    // there is nothing to write.
    bool modify(const std::function<bool(QStringList &lines)> &change);

    QString m_path;
    mutable QString m_error;
};
