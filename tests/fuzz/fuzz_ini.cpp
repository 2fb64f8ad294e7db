// The settings file: every section and key read back, then one key
// written, which must read back as written and leave the others alone. A
// file that holds a database's header is never written, not even as the
// settings: then the write must fail and leave every byte.
#include "fuzz_file.h"
#include "platform/inifile.h"
#include "platform/protected_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzzFile(data, size, "Ayarlar.ini");
    IniFile ini(path);
    const QStringList sections = ini.readSections();
    for (const QString &section : sections) {
        for (const QString &key : ini.readSection(section)) {
            (void)ini.readString(section, key);
            (void)ini.readInteger(section, key, 0);
            (void)ini.readBool(section, key, false);
            (void)ini.readFloat(section, key, 0);
        }
    }
    const QString before = sections.isEmpty() ? QString() : ini.readString(sections.first(), QStringLiteral("k"));
    const QString value = QStringLiteral(" \"Şeker\" ");
    const bool refused = protectedfiles::isProtected(path, QStringLiteral("Ayarlar.ini"));
    if (ini.writeString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"), value) == refused)
        std::abort();
    if (refused) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != QByteArray(reinterpret_cast<const char *>(data), size))
            std::abort();
        return 0;
    }
    if (ini.readString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey")) != value)
        std::abort();
    if (!sections.isEmpty() && sections.first().compare(QStringLiteral("FuzzSection"), Qt::CaseInsensitive) != 0 &&
        ini.readString(sections.first(), QStringLiteral("k")) != before)
        std::abort();
    return 0;
}
