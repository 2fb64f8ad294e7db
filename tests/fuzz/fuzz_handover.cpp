// The hand-over file the stock program writes and the label program reads.
#include "common/handover_record.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const HandoverRead read = parseHandover(bytes);
    (void)handoverFailureText(read, QStringLiteral("TStokEx.txt"));
    return 0;
}
