// A reply of the number service, as the label program takes it apart.
#include "label/number_service.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const number_service::Reply reply = number_service::parseReply(body);
    for (const QString &line : reply.lines)
        (void)number_service::isNumber(line);
    return 0;
}
