// A layout file of the label program.
#include "fuzz_file.h"
#include "label/layout_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    (void)layout_file::read(fuzzFile(data, size, "dudode_ayarlar.ini"));
    return 0;
}
