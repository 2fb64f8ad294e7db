#include "platform/codepage.h"

#include <QStringDecoder>

#include <iconv.h>
#include <cerrno>
#include <vector>

namespace {

// iconv converts in one direction per handle; handles are cheap enough to
// open per call and it keeps the functions free of shared state.
QByteArray convert(const char *to, const char *from, const QByteArray &in, char replacement,
                   int unitSize)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out;
    out.reserve(in.size() * 2 + 8);
    std::vector<char> buf(4096);
    char *inPtr = const_cast<char *>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    while (inLeft > 0) {
        char *outPtr = buf.data();
        size_t outLeft = buf.size();
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buf.data(), static_cast<qsizetype>(buf.size() - outLeft));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // Unmappable or broken input: one replacement per source unit.
            out.append(replacement);
            size_t skip = std::min<size_t>(static_cast<size_t>(unitSize), inLeft);
            inPtr += skip;
            inLeft -= skip;
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv_close(cd);
    return out;
}

} // namespace

namespace cp1254 {

QByteArray encode(const QString &text)
{
    // UCS-4 gives one unit per character, so a surrogate pair becomes one "?".
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray in(reinterpret_cast<const char *>(ucs4.constData()),
                  static_cast<qsizetype>(ucs4.size() * sizeof(uint)));
    return convert("CP1254", "UCS-4LE", in, '?', 4);
}

QString decode(const QByteArray &bytes)
{
    // The few unassigned bytes of the code page decode to "?".
    QByteArray u = convert("UTF-8", "CP1254", bytes, '?', 1);
    return QString::fromUtf8(u);
}

QByteArray encodeCut(const QString &text, int maxBytes)
{
    QByteArray b = encode(text);
    if (b.size() > maxBytes)
        b.truncate(maxBytes);
    return b;
}

QString decodeTextFile(const QByteArray &bytes)
{
    // Line by line: one line in the code page (an old program's write) must
    // not turn the UTF-8 lines around it into mojibake.
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QString out;
    out.reserve(body.size());
    qsizetype start = 0;
    while (start <= body.size()) {
        qsizetype end = body.indexOf('\n', start);
        if (end < 0)
            end = body.size();
        const QByteArray line = body.mid(start, end - start);
        // Only the file's own byte-order mark goes: one that starts a later
        // line is text, or a rewrite that puts it at a line start would
        // read differently.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString s = utf8.decode(line);
        out += utf8.hasError() ? decode(line) : s;
        if (end < body.size())
            out += u'\n';
        start = end + 1;
    }
    return out;
}

bool canEncode(const QString &text)
{
    // Only "?" itself may come back as "?".
    const QByteArray b = encode(text);
    return decode(b) == text;
}

} // namespace cp1254
