#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string>
#include <vector>

class QIODevice;

// A small pull reader for the large XML parts of a workbook (the sheet and
// its shared strings), several times faster than QXmlStreamReader on them.
// It reads UTF-8 from a device in blocks and hands out start tags, end tags
// and text; names are compared without their namespace prefix. It checks what
// it reads (tags close in order, quotes and references end, no document type
// declarations with their entities) and refuses a single tag or text larger
// than kMaxToken instead of holding it.
class XmlScanner
{
public:
    enum Token { StartElement, EndElement, Characters, EndDocument, Invalid };
    static constexpr qsizetype kMaxToken = qsizetype(16) << 20;

    explicit XmlScanner(QIODevice *device) : m_device(device) {}

    // The views below stay valid until the next call.
    Token next();
    // The local name of the current start or end tag.
    QByteArrayView name() const { return m_name; }
    // The value of an attribute of the current start tag as written, or a
    // null view when it is missing; attributeText() undoes references.
    QByteArrayView attribute(QByteArrayView localName) const;
    QString attributeText(QByteArrayView localName) const;
    // The current text as written; appendText() decodes it and is false on
    // a reference that does not exist, which errorString() then names.
    QByteArrayView rawText() const { return m_text; }
    // True when the raw text needs decoding (it holds references); a CDATA
    // section never does.
    bool textHasReferences() const { return !m_cdata && m_text.contains('&'); }
    bool appendText(QString &to);
    // The text of the current element up to its end tag (the element holds
    // text only); false on damage.
    bool readElementText(QString &to);
    QString errorString() const { return m_error; }

private:
    struct Attribute {
        QByteArrayView name, value;
    };
    Token fail(const QString &why);
    // Makes `count` bytes from the current position available; false at the
    // end of the data or when a token would grow beyond kMaxToken.
    bool ensure(qsizetype count);
    bool find(QByteArrayView what, qsizetype from, qsizetype *at);
    Token markup();
    Token startTag(qsizetype end);
    Token endTag(qsizetype end);
    bool push(QByteArrayView name);
    static QByteArrayView localName(QByteArrayView qualified);
    // False on a reference that does not exist; `why` then says which.
    static bool decode(QByteArrayView raw, QString &to, QString *why = nullptr);

    QIODevice *m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_deviceDone = false;
    Token m_token = Invalid;
    QByteArrayView m_name, m_text;
    bool m_cdata = false;
    std::vector<Attribute> m_attributes;
    std::string m_open;                // qualified names of the open elements, one after another
    std::vector<size_t> m_openStarts;  // where each starts in m_open
    bool m_selfClosing = false;
    bool m_rootSeen = false;
    bool m_begun = false;
    QString m_error;
};
