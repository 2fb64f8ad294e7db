#pragma once
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// MD5 (RFC 1321), fed incrementally.
class tmd5
{
public:
    void Init();
    void Burn();
    void Update(const void *buffer, std::size_t size);
    void Final(std::uint8_t digest[16]);

    std::uint32_t LenHi = 0;
    std::uint32_t LenLo = 0;
    std::uint32_t Index = 0;
    std::uint32_t CurrentHash[4] = {};
    std::uint8_t HashBuffer[64] = {};

private:
    void Compress();
};

// Digest of the bytes as 32 upper-case hexadecimal digits.
QString MD5Hex(const QByteArray &bytes);
// Digest of a text taken as its Windows-1254 bytes, one byte per character.
QString MD5Hex(const QString &text);
