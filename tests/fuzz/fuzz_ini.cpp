// The settings file: every section and key read back, then one key
// written, which must read back as written and leave the others alone.
#include "fuzz_file.h"
#include "platform/inifile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    IniFile ini(fuzzFile(data, size, "Ayarlar.ini"));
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
    if (!ini.writeString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"), value))
        std::abort();
    if (ini.readString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey")) != value)
        std::abort();
    if (!sections.isEmpty() && sections.first().compare(QStringLiteral("FuzzSection"), Qt::CaseInsensitive) != 0 &&
        ini.readString(sections.first(), QStringLiteral("k")) != before)
        std::abort();
    return 0;
}
