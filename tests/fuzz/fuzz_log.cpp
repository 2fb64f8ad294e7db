// A month file of the application log, read for the log viewer.
#include "fuzz_file.h"
#include "shell/applog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QStringList lines;
    ReadAppLog(lines, fuzzFile(data, size, "Log 03_15.log"));
    return 0;
}
