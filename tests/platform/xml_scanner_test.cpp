// The XML reader of the large workbook parts.
#include "platform/xml_scanner.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// The tokens of a document in a compact form: <name a=v>, </name>, "text".
QString tokens(const QByteArray &xml, QString *error = nullptr)
{
    // QBuffer needs a byte array it can point to, so the const input is copied first.
    QByteArray copy = xml;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    XmlScanner x(&device);
    QString out;
    for (;;) {
        switch (x.next()) {
        case XmlScanner::StartElement:
            out += "<" + QString::fromUtf8(x.name());
            // Only the attributes r, t and v are printed, always in that order whatever order the
            // document uses. An absent attribute is a null value.
            for (const char *a : {"r", "t", "v"})
                if (!x.attribute(a).isNull())
                    out += QString(" %1=%2").arg(a, x.attributeText(a));
            out += ">";
            break;
        case XmlScanner::EndElement:
            out += "</" + QString::fromUtf8(x.name()) + ">";
            break;
        case XmlScanner::Characters: {
            QString text;
            // A "?" marks text that appendText refused, and the text read so far is still printed
            // after it.
            if (!x.appendText(text))
                out += "?";
            out += "\"" + text + "\"";
            break;
        }
        case XmlScanner::EndDocument:
            return out;
        case XmlScanner::Invalid:
            if (error)
                *error = x.errorString();
            // A trailing "!" marks the Invalid token, which the refusal tests look for.
            return out + "!";
        }
    }
}

} // namespace

TEST(XmlScanner, ReadsWhatTheWorkbookPartsHold)
{
    // The BOM, the declaration and the CRLF produce no tokens. Prefixes are stripped from names,
    // and an empty element gives both a start and an end token. Numeric references become the
    // letters A and B, and quotes and '>' may appear inside values.
    const struct {
        const char *what;
        QByteArray xml;
        const char *expected;
    } cases[] = {
        {"declaration, prefixes, an empty element",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
         "<x:sheetData xmlns:x=\"urn:x\"><x:c r=\"A1\" t='s'/></x:sheetData>",
         "<sheetData><c r=A1 t=s></c></sheetData>"},
        {"references in text and attributes",
         "<c r=\"A&amp;1\" t=\"&#x41;&#66;\">&lt;Çay &amp; şeker&gt; &quot;&apos;</c>",
         "<c r=A&1 t=AB>\"<Çay & şeker> \"'\"</c>"},
        {"comments, CDATA and a '>' inside a value",
         "<v t=\"[>100]0\"><!-- not text --><![CDATA[a<b&c]]></v>", "<v t=[>100]0>\"a<b&c\"</v>"},
        {"a text split by a comment", "<t>bir<!-- - -->iki</t>", "<t>\"bir\"\"iki\"</t>"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_EQ(tokens(c.xml, &error), QString::fromUtf8(c.expected)) << c.what << " " << error.toStdString();
    }
}

TEST(XmlScanner, RefusesWhatIsNotWellFormed)
{
    // Each input must end in Invalid with a non-empty error. This covers a DOCTYPE, a non-UTF-8
    // encoding declaration and empty input.
    const struct {
        const char *what;
        QByteArray xml;
    } cases[] = {
        {"tags closing out of order", "<a><b></a></b>"},
        {"an end tag with nothing open", "<a/></b>"},
        {"cut in a tag", "<a><b r=\"1"},
        {"cut in an element", "<a><b>text"},
        {"a value without quotes", "<a r=1/>"},
        {"a '<' in a value", "<a r=\"<\"/>"},
        {"text outside the root", "<a/>b"},
        {"a second root", "<a/><b/>"},
        {"a document type with entities", "<!DOCTYPE a [<!ENTITY x \"xx\">]><a>&x;</a>"},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>"},
        {"nothing at all", ""},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_TRUE(tokens(c.xml, &error).endsWith('!')) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    // An unknown reference is refused where the text is read, and named.
    QString error;
    // The start tag and the Characters token are still reported. appendText then fails with
    // nothing appended, and the next call returns Invalid.
    EXPECT_EQ(tokens("<a>&nbsp;</a>", &error), "<a>?\"\"!");
    EXPECT_EQ(error, "XML bozuk: bilinmeyen başvuru \"&nbsp;\"");
}

TEST(XmlScanner, ReadsAcrossItsBlocksAndRefusesAHugeText)
{
    // Tokens that straddle the 256 KiB blocks the reader takes from its device.
    QByteArray xml = "<sheetData>";
    for (int i = 0; i < 60000; ++i)
        xml += "<c r=\"A" + QByteArray::number(i) + "\"><v>" + QByteArray::number(i) + "</v></c>";
    xml += "</sheetData>";
    QBuffer device(&xml);
    device.open(QIODevice::ReadOnly);
    XmlScanner x(&device);
    int cells = 0;
    qint64 sum = 0;
    for (XmlScanner::Token t; (t = x.next()) != XmlScanner::EndDocument;) {
        ASSERT_NE(t, XmlScanner::Invalid) << x.errorString().toStdString();
        // Only the value elements are read, and their numbers summed, so every token up to the end
        // has to pass through the block boundaries intact.
        if (t == XmlScanner::StartElement && x.name() == "v") {
            QString v;
            ASSERT_TRUE(x.readElementText(v));
            sum += v.toLongLong();
            ++cells;
        }
    }
    EXPECT_EQ(cells, 60000);
    // The values run from 0 to 59999, so their sum is 60000 × 59999 / 2 = 1799970000.
    EXPECT_EQ(sum, 60000LL * 59999 / 2);

    // A text ten bytes longer than kMaxToken must be refused rather than buffered in full.
    QByteArray huge = "<a>" + QByteArray(XmlScanner::kMaxToken + 10, ' ') + "x</a>";
    QString error;
    EXPECT_TRUE(tokens(huge, &error).endsWith('!'));
    EXPECT_FALSE(error.isEmpty());
}
