/*
 * Reads the reminder template, decodes its bytes by byte-order mark or charset declaration, splits
 * it into four tagged blocks, fills the counts and date into a page and writes that page back as
 * UTF-8 with a matching declaration. Decoding and encoding share one charset pattern, so the
 * declaration recognised when reading is the one rewritten when writing.
 */
#include "stock/contacts/alert_page.h"

#include "db/program_globals.h"
#include "platform/files.h"
#include "platform/codepage.h"
#include "shell/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {
// charset=... in a meta element, as HTML 4 and HTML 5 pages write it.
const QRegularExpression &charsetDeclaration()
{
    // Group 1 is everything up to the charset value and group 2 the value itself; a meta element
    // with content "text/html; charset=iso-8859-9" captures "iso-8859-9", and EncodeAlertPage
    // keeps group 1 while swapping group 2.
    static const QRegularExpression re(QStringLiteral("(<meta\\b[^>]*?charset\\s*=\\s*[\"']?\\s*)([A-Za-z0-9_.:-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(bytes);
    // hasError is set when any byte sequence is not valid UTF-8.
    return !utf8.hasError();
}

bool isTurkishCodePage(const QString &name)
{
    static const QStringList names = {"windows-1254", "cp1254", "x-cp1254", "iso-8859-9", "iso8859-9",
                                      "iso_8859-9", "latin5", "l5"};
    return names.contains(name, Qt::CaseInsensitive);
}
} // namespace

QString DecodeAlertTemplate(const QByteArray &bytes)
{
    // A UTF-8 byte-order mark decides before any declaration is looked at, and the mark itself is
    // dropped.
    if (bytes.startsWith("\xEF\xBB\xBF")) // saved as UTF-8 whatever it declares
        return QString::fromUtf8(bytes.mid(3));
    // fromLatin1 maps each byte to one character, so the ASCII declaration is found whatever the
    // real encoding is.
    const QString declared = charsetDeclaration().match(QString::fromLatin1(bytes)).captured(2);
    if (isTurkishCodePage(declared))
        return cp1254::decode(bytes);
    const bool utf8Declared = declared.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0 ||
                              declared.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0;
    // A page that declares UTF-8 but whose bytes are not valid UTF-8 falls through to the
    // code-page fallback at the end.
    if (utf8Declared && isUtf8(bytes))
        return QString::fromUtf8(bytes);
    if (!declared.isEmpty() && !utf8Declared) {
        QStringDecoder named(declared.toLatin1().constData());
        // Any other declared name is tried through QStringDecoder; a name it does not know gives
        // an invalid decoder and also falls through.
        if (named.isValid())
            return QString(named.decode(bytes));
    }
    // No declaration, or one the bytes do not follow.
    return cp1254::decodeTextFile(bytes);
}

QByteArray EncodeAlertPage(const QString &html)
{
    QString page = html;
    if (page.contains(charsetDeclaration())) {
        // Every declaration in the page is rewritten, with group 1 kept and only the value
        // replaced by "utf-8".
        page.replace(charsetDeclaration(), QStringLiteral("\\1utf-8"));
    } else {
        const QString meta = QStringLiteral("<meta charset=\"utf-8\">");
        static const QRegularExpression head(QStringLiteral("<head\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = head.match(page);
        // Without a head element the meta element goes at the very start of the page.
        page.insert(m.hasMatch() ? m.capturedEnd() : 0, meta);
    }
    return page.toUtf8();
}

std::optional<AlertTemplate> ReadAlertTemplate()
{
    const QString path = findFileNoCase(ProgramGlobals::AppDir, QString::fromLatin1(kAlertTemplateName));
    QFile file(path);
    // The isFile check also turns away a folder of that name.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = DecodeAlertTemplate(file.readAll());
    const auto block = [&text](const char *tag) {
        const QString t = QString::fromLatin1(tag);
        // block("t10") asks for the text between "<t10>" and "</t10>".
        return TextBlock(text, u'<' + t + u'>', QStringLiteral("</") + t + u'>');
    };
    return AlertTemplate{block("thead"), block("t10"), block("t11"), block("tend")};
}

AlertPage ComposeAlertPage(const AlertTemplate &t, int dueToday, int dueAhead, const QDate &aheadDate)
{
    const QString lineBreak = QStringLiteral("\r\n");
    AlertPage page;
    page.html = t.head + lineBreak;
    if (dueToday > 0) {
        QString block = t.today;
        // The placeholder is replaced in any letter case, so "%ILT" works as well; a count of 3
        // gives "3".
        block.replace(QStringLiteral("%ilt"), QString::number(dueToday), Qt::CaseInsensitive);
        page.html += block + lineBreak;
        // Showing both blocks gives a height of 66, neither block 0.
        page.height += 33;
    }
    if (dueAhead > 0) {
        QString block = t.ahead;
        block.replace(QStringLiteral("%ilt"), QString::number(dueAhead), Qt::CaseInsensitive);
        // The date is written with two-digit day and month and a four-digit year, separated by
        // dots.
        block.replace(QStringLiteral("%git"), aheadDate.toString(QStringLiteral("dd.MM.yyyy")), Qt::CaseInsensitive);
        page.html += block + lineBreak;
        page.height += 33;
    }
    page.html += t.end + lineBreak;
    return page;
}

QString AlertPagePath()
{
    return ProgramGlobals::AppDir + QString::fromLatin1(kAlertPageName);
}
