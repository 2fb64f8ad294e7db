/*
 * Implements MD5 as a streaming context. Init sets the starting state; Update copies input into a
 * 64-byte buffer and calls Compress on each full block; Final pads the data, appends the bit count
 * and writes the 16-byte digest. Final ends with Burn, which zeros all state, so a context needs
 * Init again before it is reused. MD5Hex wraps one Init/Update/Final pass and formats the digest
 * as upper-case hex; the QString overload hashes the text's Windows-1254 bytes.
 */
#include "common/md5/md5.h"

#include "platform/codepage.h"

#include <cstring>

namespace {

// Callers pass n from S, which ranges from 4 to 23, so neither shift is by 0 or 32.
inline std::uint32_t rol(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// K holds the constant added at each step and S the left-rotation amount for each step; both are
// indexed by the step number 0-63.
constexpr std::uint32_t K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

} // namespace

void tmd5::Burn()
{
    LenHi = LenLo = Index = 0;
    std::memset(HashBuffer, 0, sizeof HashBuffer);
    std::memset(CurrentHash, 0, sizeof CurrentHash);
}

void tmd5::Init()
{
    Burn();
    CurrentHash[0] = 0x67452301;
    CurrentHash[1] = 0xefcdab89;
    CurrentHash[2] = 0x98badcfe;
    CurrentHash[3] = 0x10325476;
}

void tmd5::Compress()
{
    std::uint32_t X[16];
    // Words are read little-endian: bytes 0-3 give X[0], with byte 0 as the lowest byte.
    for (int i = 0; i < 16; ++i)
        X[i] = std::uint32_t(HashBuffer[i * 4]) | (std::uint32_t(HashBuffer[i * 4 + 1]) << 8) |
               (std::uint32_t(HashBuffer[i * 4 + 2]) << 16) | (std::uint32_t(HashBuffer[i * 4 + 3]) << 24);
    std::uint32_t a = CurrentHash[0], b = CurrentHash[1], c = CurrentHash[2], d = CurrentHash[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        // Each group of 16 steps has its own mixing function and its own order of message words.
        // For example, step 17 uses X[(85+1)%16] = X[6], and step 33 uses X[104%16] = X[8].
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const std::uint32_t t = d;
        d = c;
        c = b;
        b = b + rol(a + f + K[i] + X[g], S[i]);
        a = t;
    }
    CurrentHash[0] += a;
    CurrentHash[1] += b;
    CurrentHash[2] += c;
    CurrentHash[3] += d;
    Index = 0;
    // Final depends on this clearing, because its padding needs zeros between the 0x80 byte and
    // the length.
    std::memset(HashBuffer, 0, sizeof HashBuffer);
}

void tmd5::Update(const void *buffer, std::size_t size)
{
    if (size == 0)
        return;
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    const std::uint32_t low = static_cast<std::uint32_t>(bits);
    const std::uint32_t before = LenLo;
    LenLo += low;
    // Carry into LenHi: if LenLo is 0xFFFFFFF8 and 16 bits are added, it wraps to 8, which is
    // below its old value, so LenHi goes up by one.
    if (LenLo < before)
        ++LenHi;
    LenHi += static_cast<std::uint32_t>(bits >> 32);

    const auto *p = static_cast<const std::uint8_t *>(buffer);
    while (size > 0) {
        const std::size_t take = std::min<std::size_t>(64 - Index, size);
        std::memcpy(HashBuffer + Index, p, take);
        Index += static_cast<std::uint32_t>(take);
        p += take;
        size -= take;
        if (Index == 64)
            Compress();
    }
}

void tmd5::Final(std::uint8_t digest[16])
{
    HashBuffer[Index] = 0x80;
    // The 8-byte bit count needs bytes 56-63. When 56 or more bytes are buffered, the 0x80 marker
    // takes this block and the count goes into a fresh zeroed block. Example: 55 bytes fit in one
    // block, but 56 need two.
    if (Index >= 56)
        Compress();
    for (int i = 0; i < 4; ++i) {
        HashBuffer[56 + i] = static_cast<std::uint8_t>(LenLo >> (8 * i));
        HashBuffer[60 + i] = static_cast<std::uint8_t>(LenHi >> (8 * i));
    }
    Compress();
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i)
            digest[w * 4 + i] = static_cast<std::uint8_t>(CurrentHash[w] >> (8 * i));
    Burn();
}

QString MD5Hex(const QByteArray &bytes)
{
    tmd5 ctx;
    ctx.Init();
    ctx.Update(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::uint8_t digest[16];
    ctx.Final(digest);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), 16).toHex().toUpper());
}

QString MD5Hex(const QString &text)
{
    return MD5Hex(cp1254::encode(text));
}
