/*
 * Checks the MD5 code against fixed upper-case hex digests. MD5Hex is tested on byte arrays and on
 * QStrings, which are digested as their cp1254 bytes and not as UTF-8. The tmd5 context's Init,
 * Update and Final sequence must give the same digest however the input is split, and Final must
 * leave the context zeroed.
 */
#include "platform/codepage.h"
#include "common/md5/md5.h"

#include <gtest/gtest.h>

TEST(Md5, Rfc1321TestSuiteInUpperCase)
{
    const struct {
        const char *text;
        const char *digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MD5Hex(QByteArray(c.text)), c.digest) << c.text;
}

TEST(Md5, PaddingBoundariesAndPiecewiseUpdates)
{
    // Digests of n bytes of 'a', from a reference implementation.
    const struct {
        int n;
        const char *digest;
    } cases[] = {
        {55, "EF1772B6DFF9A122358552954AD0DF65"},
        {56, "3B0C8AC703F828B04C6C197006D17218"},
        {63, "B06521F39153D618550606BE297466D5"},
        {64, "014842D480B571495A4A0363793F7367"},
        {65, "C743A45E0D2E6A95CB859ADAE0248435"},
    };
    for (const auto &c : cases) {
        const QByteArray data(c.n, 'a');
        EXPECT_EQ(MD5Hex(data), c.digest) << c.n;
        // The splits include 0 and n, so one Update call has length zero and must change nothing;
        // for n = 65 the middle split feeds 32 and then 33 bytes.
        for (int split : {0, 1, c.n / 2, c.n - 1, c.n}) {
            tmd5 ctx;
            ctx.Init();
            ctx.Update(data.constData(), split);
            ctx.Update(data.constData() + split, c.n - split);
            std::uint8_t d[16];
            ctx.Final(d);
            // toHex().toUpper() rebuilds the same upper-case form that MD5Hex returns.
            EXPECT_EQ(QByteArray(reinterpret_cast<char *>(d), 16).toHex().toUpper(), QByteArray(c.digest))
                << c.n << " split " << split;
        }
    }
}

TEST(Md5, TurkishTextIsDigestedAsCp1254Bytes)
{
    // The test takes 0xFE as the single cp1254 byte for this letter, and the next line shows that
    // the UTF-8 bytes give a different digest.
    EXPECT_EQ(MD5Hex(QStringLiteral("ş")), MD5Hex(QByteArray("\xFE")));
    EXPECT_NE(MD5Hex(QStringLiteral("ş")), MD5Hex(QStringLiteral("ş").toUtf8()));
    EXPECT_EQ(MD5Hex(QStringLiteral("şifre")), MD5Hex(cp1254::encode(QStringLiteral("şifre"))));
    // MD5Hex differs from the lower-case digest only in letter case.
    EXPECT_EQ(MD5Hex(QStringLiteral("abc")).toLower(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Md5, FinalLeavesTheContextBurnt)
{
    tmd5 ctx;
    ctx.Init();
    ctx.Update("abc", 3);
    std::uint8_t d[16];
    ctx.Final(d);
    // Final zeroes the length counter, the buffer index and the hash words, so a context must be
    // given Init again before it is reused.
    EXPECT_EQ(ctx.LenLo, 0u);
    EXPECT_EQ(ctx.Index, 0u);
    EXPECT_EQ(ctx.CurrentHash[0], 0u);
}
