/*
 * A pull scanner for UTF-8 XML that reads from a QIODevice in blocks. Each call to next() yields
 * one token: start tag, end tag, text, end of document or Invalid. The tag's local name,
 * attributes and text are views into one buffer, which ensure() and find() compact and refill, so
 * a token's views go stale once scanning moves on. A stack of open qualified names makes tags
 * close in order and allows a single root. The first failure is kept, and every later call returns
 * Invalid; references in text and values are decoded only when asked for.
 */
#include "platform/xml_scanner.h"

#include <QIODevice>

#include <algorithm>

namespace {

// The size of each device read, and the step by which find() and markup() grow the buffer.
constexpr qsizetype kBlock = 256 * 1024;

bool isSpace(char c)
{
    // Only the four XML whitespace characters count as space.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// An empty view counts as all space.
bool allSpace(QByteArrayView v)
{
    for (char c : v)
        if (!isSpace(c))
            return false;
    return true;
}

} // namespace

XmlScanner::Token XmlScanner::fail(const QString &why)
{
    // Only the first reason is kept, so a failure that follows from an earlier one does not hide
    // the cause.
    if (m_error.isEmpty())
        m_error = why;
    m_token = Invalid;
    return Invalid;
}

bool XmlScanner::ensure(qsizetype count)
{
    // Loops because one read may return fewer bytes than asked.
    while (m_buffer.size() - m_pos < count) {
        if (m_deviceDone)
            return false;
        if (count > kMaxToken) {
            fail(QStringLiteral("XML içinde çok büyük bir parça var"));
            return false;
        }
        // Drop what was handed out; the views of the current token go with it.
        if (m_pos > 0) {
            // Compacting keeps offsets relative to m_pos valid: the byte at m_pos + i stays at
            // m_pos + i once m_pos becomes 0.
            m_buffer.remove(0, m_pos);
            m_pos = 0;
        }
        const qsizetype had = m_buffer.size();
        // At least a block is read, so small requests never read byte by byte. Example: 3 unread
        // bytes and count 9 still reads 262144 bytes.
        const qsizetype want = std::max(kBlock, count - had);
        m_buffer.resize(had + want);
        const qint64 n = m_device->read(m_buffer.data() + had, want);
        // Shrinks the buffer back to what arrived; a failed read counts as zero bytes.
        m_buffer.resize(had + std::max<qint64>(n, 0));
        // An empty or failed read ends reading for good. A failed read also records the device's
        // message.
        if (n <= 0)
            m_deviceDone = true;
        if (n < 0)
            fail(m_device->errorString());
    }
    return true;
}

// Finds `what` from `from` (relative to the position), reading on as needed.
bool XmlScanner::find(QByteArrayView what, qsizetype from, qsizetype *at)
{
    for (;;) {
        // The found offset is relative to m_pos, like `from`.
        const qsizetype i = QByteArrayView(m_buffer).sliced(m_pos).indexOf(what, from);
        if (i >= 0) {
            *at = i;
            return true;
        }
        // The search resumes just before the old end, so a match split by the refill is still
        // found. For "-->" with 10 unread bytes, `from` becomes 8.
        from = std::max<qsizetype>(0, m_buffer.size() - m_pos - what.size() + 1);
        // Asks for a further block and gives up only when nothing more can arrive.
        if (!ensure(m_buffer.size() - m_pos + kBlock) && m_buffer.size() - m_pos < from + what.size())
            return false;
    }
}

// Cuts at the first colon: "w:t" gives "t", and a name without a colon comes back whole.
QByteArrayView XmlScanner::localName(QByteArrayView qualified)
{
    const qsizetype colon = qualified.indexOf(':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

XmlScanner::Token XmlScanner::next()
{
    // Once failed, the scanner stays failed.
    if (m_token == Invalid && !m_error.isEmpty())
        return Invalid;
    // Clears the previous token's attributes and text, whose views may be invalidated by the reads
    // below.
    m_attributes.clear();
    m_text = {};
    m_cdata = false;
    // On the first call only, a UTF-8 byte order mark is skipped and a UTF-16 one is refused.
    if (!m_begun) {
        m_begun = true;
        ensure(3);
        const QByteArrayView head = QByteArrayView(m_buffer).sliced(m_pos);
        if (head.startsWith("\xEF\xBB\xBF"))
            m_pos += 3;
        else if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
            return fail(QStringLiteral("XML UTF-8 ile yazılmamış"));
    }
    // A self-closing tag is popped one call after its StartElement, and m_name is left as it was.
    if (m_selfClosing) {
        m_selfClosing = false;
        m_open.resize(m_openStarts.back());
        m_openStarts.pop_back();
        return m_token = EndElement; // the name of the start tag still stands
    }
    for (;;) {
        // Running out of input is a clean end only after the root has been seen and every tag has
        // closed.
        if (!ensure(1)) {
            if (!m_error.isEmpty())
                return Invalid;
            if (!m_openStarts.empty() || !m_rootSeen)
                return fail(QStringLiteral("XML yarıda kesilmiş"));
            return m_token = EndDocument;
        }
        if (m_buffer[m_pos] == '<') {
            const Token t = markup();
            // Comments and processing instructions come back as empty Characters. An empty CDATA
            // section is also skipped this way.
            if (t == Characters && m_text.isEmpty())
                continue; // a comment or a processing instruction
            return t;
        }
        // Text runs up to the next tag.
        qsizetype end = 0;
        if (!find("<", 0, &end)) {
            if (!m_error.isEmpty())
                return Invalid;
            // Text with no later '<' runs to the end of input. Inside the root, the next call then
            // reports truncation.
            end = m_buffer.size() - m_pos;
        }
        m_text = QByteArrayView(m_buffer).sliced(m_pos, end);
        m_pos += end;
        // Text before or after the root element must be whitespace and is dropped.
        if (m_openStarts.empty()) {
            if (!allSpace(m_text))
                return fail(QStringLiteral("XML bozuk: etiket dışında metin"));
            m_text = {};
            continue;
        }
        return m_token = Characters;
    }
}

XmlScanner::Token XmlScanner::markup()
{
    // Nine bytes cover the longest opener this checks, "<![CDATA[".
    ensure(9);
    const QByteArrayView head = QByteArrayView(m_buffer).sliced(m_pos);
    qsizetype end = 0;
    if (head.startsWith("<?")) {
        if (!find("?>", 2, &end))
            return fail(QStringLiteral("XML yarıda kesilmiş"));
        // The parts are UTF-8; a declaration that says otherwise is refused.
        const QByteArray pi = QByteArrayView(m_buffer).sliced(m_pos, end).toByteArray().toLower();
        // The declaration is searched in a lowercase copy, so "UTF-8" and "utf-8" match alike.
        const qsizetype enc = pi.indexOf("encoding");
        if (pi.startsWith("<?xml") && enc >= 0) {
            // Spaces are removed and single quotes turned double, so encoding = 'UTF-8' reads as
            // ="utf-8". A declaration without an encoding is accepted.
            const QByteArray value = pi.mid(enc + 8).replace(' ', "").replace('\'', '"');
            if (!value.startsWith("=\"utf-8\"") && !value.startsWith("=\"utf8\""))
                return fail(QStringLiteral("XML UTF-8 ile yazılmamış"));
        }
        m_pos += end + 2;
        m_text = {};
        return m_token = Characters;
    }
    if (head.startsWith("<!--")) {
        if (!find("-->", 4, &end))
            return fail(QStringLiteral("XML yarıda kesilmiş"));
        m_pos += end + 3;
        m_text = {};
        return m_token = Characters;
    }
    if (head.startsWith("<![CDATA[")) {
        if (m_openStarts.empty())
            return fail(QStringLiteral("XML bozuk"));
        if (!find("]]>", 9, &end))
            return fail(QStringLiteral("XML yarıda kesilmiş"));
        m_text = QByteArrayView(m_buffer).sliced(m_pos + 9, end - 9);
        m_cdata = true;
        m_pos += end + 3;
        return m_token = Characters;
    }
    // Document type declarations are refused, so no entities beyond the five built-in ones can be
    // defined.
    if (head.startsWith("<!"))
        return fail(QStringLiteral("XML içinde belge türü tanımı var"));
    // A tag: up to the '>' that stands outside quotes.
    char quote = 0;
    // Scans from just after '<'. A '>' inside quotes does not end the tag, and a '<' anywhere in
    // the tag is refused.
    for (qsizetype i = 1;; ++i) {
        if (m_pos + i >= m_buffer.size()) {
            if (!ensure(i + kBlock) && m_pos + i >= m_buffer.size())
                return m_error.isEmpty() ? fail(QStringLiteral("XML yarıda kesilmiş")) : Invalid;
        }
        const char c = m_buffer[m_pos + i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else if (c == '<')
                return fail(QStringLiteral("XML bozuk: değerde '<' var"));
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            end = i;
            break;
        } else if (c == '<') {
            return fail(QStringLiteral("XML bozuk: etiket kapanmamış"));
        }
    }
    // `end` is the offset of '>' from m_pos. The '/' after '<' chooses between the two tag
    // parsers.
    return m_buffer[m_pos + 1] == '/' ? endTag(end) : startTag(end);
}

bool XmlScanner::push(QByteArrayView name)
{
    if (m_openStarts.empty() && m_rootSeen)
        return false; // a second root element
    m_rootSeen = true;
    // m_open holds the open names end to end, and m_openStarts their offsets. After <a><bc>,
    // m_open is "abc" and the offsets are {0, 1}.
    m_openStarts.push_back(m_open.size());
    m_open.append(name.data(), static_cast<size_t>(name.size()));
    return true;
}

XmlScanner::Token XmlScanner::startTag(qsizetype end)
{
    // The tag without its '<' and '>'. m_pos moves past the tag at once, and the view stays valid
    // because nothing is read while it is parsed.
    const QByteArrayView tag = QByteArrayView(m_buffer).sliced(m_pos + 1, end - 1);
    m_pos += end + 1;
    qsizetype i = 0;
    const qsizetype n = tag.size();
    auto nameEnd = [&](qsizetype from) {
        qsizetype j = from;
        // A name ends at whitespace, '/', '=' or a quote.
        while (j < n && !isSpace(tag[j]) && tag[j] != '/' && tag[j] != '=' && tag[j] != '"' && tag[j] != '\'')
            ++j;
        return j;
    };
    i = nameEnd(0);
    if (i == 0)
        return fail(QStringLiteral("XML bozuk: adsız etiket"));
    const QByteArrayView qualified = tag.first(i);
    for (;;) {
        while (i < n && isSpace(tag[i]))
            ++i;
        if (i == n)
            break;
        if (tag[i] == '/') {
            // A '/' is accepted only as the tag's last character.
            if (i != n - 1)
                return fail(QStringLiteral("XML bozuk"));
            m_selfClosing = true;
            break;
        }
        const qsizetype nameStart = i;
        i = nameEnd(i);
        if (i == nameStart)
            return fail(QStringLiteral("XML bozuk: nitelik adı yok"));
        const QByteArrayView attrName = tag.sliced(nameStart, i - nameStart);
        while (i < n && isSpace(tag[i]))
            ++i;
        if (i == n || tag[i] != '=')
            return fail(QStringLiteral("XML bozuk: nitelik değeri yok"));
        ++i;
        while (i < n && isSpace(tag[i]))
            ++i;
        if (i == n || (tag[i] != '"' && tag[i] != '\''))
            return fail(QStringLiteral("XML bozuk: nitelik değeri tırnaksız"));
        const char quote = tag[i];
        const qsizetype valueStart = ++i;
        while (i < n && tag[i] != quote)
            ++i;
        if (i == n)
            return fail(QStringLiteral("XML bozuk: tırnak kapanmamış"));
        // Attributes are stored by local name with their raw, undecoded value. Duplicates are all
        // kept, and attribute() finds the first.
        m_attributes.push_back({localName(attrName), tag.sliced(valueStart, i - valueStart)});
        ++i;
    }
    // A self-closing tag is pushed too; next() pops it on the following call.
    if (!push(qualified))
        return fail(QStringLiteral("XML bozuk: ikinci bir kök etiket"));
    m_name = localName(qualified);
    return m_token = StartElement;
}

XmlScanner::Token XmlScanner::endTag(qsizetype end)
{
    // Trimming allows whitespace such as "</a >". The closing tag is compared with the full
    // qualified name, prefix included.
    const QByteArrayView qualified = QByteArrayView(m_buffer).sliced(m_pos + 2, end - 2).trimmed();
    m_pos += end + 1;
    if (m_openStarts.empty())
        return fail(QStringLiteral("XML bozuk: açılmamış etiket kapanıyor"));
    const size_t start = m_openStarts.back();
    if (QByteArrayView(m_open.data() + start, qsizetype(m_open.size() - start)) != qualified)
        return fail(QStringLiteral("XML bozuk: etiketler sırayla kapanmıyor"));
    m_open.resize(start);
    m_openStarts.pop_back();
    m_name = localName(qualified);
    return m_token = EndElement;
}

QByteArrayView XmlScanner::attribute(QByteArrayView localName) const
{
    // Returns an empty view when the attribute is absent, the same as for an empty value.
    for (const Attribute &a : m_attributes)
        if (a.name == localName)
            return a.value;
    return {};
}

QString XmlScanner::attributeText(QByteArrayView localName) const
{
    QString out;
    // A bad reference is not reported here. The text decoded up to it is returned.
    decode(attribute(localName), out);
    return out;
}

bool XmlScanner::appendText(QString &to)
{
    // CDATA is taken literally, with no reference decoding.
    if (m_cdata) {
        to.append(QString::fromUtf8(m_text));
        return true;
    }
    QString why;
    if (decode(m_text, to, &why))
        return true;
    fail(why);
    return false;
}

bool XmlScanner::readElementText(QString &to)
{
    // Collects text until the element's own end tag, which is then the current token. Comments are
    // skipped, and a nested tag is refused.
    for (;;) {
        switch (next()) {
        case Characters:
            if (!appendText(to))
                return false;
            break;
        case EndElement:
            return true;
        case StartElement:
            fail(QStringLiteral("XML bozuk: metin beklenen yerde etiket var"));
            return false;
        default:
            return false;
        }
    }
}

// Undoes the five named references and character references.
bool XmlScanner::decode(QByteArrayView raw, QString &to, QString *why)
{
    // The reference as written, for the message: no longer than a real one.
    const auto refused = [&](const char *what, QByteArrayView ref) {
        // The message shows at most 16 bytes of the reference.
        if (why)
            *why = QStringLiteral("XML bozuk: %1 \"%2\"")
                       .arg(QString::fromUtf8(what), QString::fromUtf8(ref.first(std::min<qsizetype>(ref.size(), 16))));
        return false;
    };
    qsizetype from = 0;
    for (;;) {
        const qsizetype amp = raw.indexOf('&', from);
        // Plain text up to the next '&' is appended as is.
        to.append(QString::fromUtf8(raw.sliced(from, (amp < 0 ? raw.size() : amp) - from)));
        if (amp < 0)
            return true;
        const qsizetype semi = raw.indexOf(';', amp);
        // A reference may hold at most 11 characters between '&' and ';'.
        if (semi < 0 || semi - amp > 12)
            return refused("';' ile bitmeyen başvuru", raw.sliced(amp));
        const QByteArrayView ref = raw.sliced(amp + 1, semi - amp - 1);
        if (ref == "lt")
            to.append(u'<');
        else if (ref == "gt")
            to.append(u'>');
        else if (ref == "amp")
            to.append(u'&');
        else if (ref == "quot")
            to.append(u'"');
        else if (ref == "apos")
            to.append(u'\'');
        else if (ref.startsWith('#')) {
            bool ok = false;
            const QByteArray digits = ref.toByteArray();
            // Only a lowercase "#x" is read as hexadecimal. "#X41" takes the decimal path, fails,
            // and is refused.
            const uint code = ref.startsWith("#x") ? digits.mid(2).toUInt(&ok, 16) : digits.mid(1).toUInt(&ok, 10);
            // Refuses zero, values beyond Unicode and lone surrogate code points.
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return refused("geçersiz karakter başvurusu", raw.sliced(amp, semi - amp + 1));
            const char32_t c = code;
            // Code points above 0xFFFF become a surrogate pair in the QString.
            to.append(QString::fromUcs4(&c, 1));
        } else {
            return refused("bilinmeyen başvuru", raw.sliced(amp, semi - amp + 1));
        }
        from = semi + 1;
    }
}
