#include "stock/contacts/alert_page.h"

#include "db/program_globals.h"
#include "platform/files.h"
#include "shell/settings.h"

#include <QFileInfo>

std::optional<AlertTemplate> ReadAlertTemplate()
{
    const QString path = findFileNoCase(ProgramGlobals::AppDir, QString::fromLatin1(kAlertTemplateName));
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const QString name = QFileInfo(path).fileName();
    const auto block = [&name](const char *tag) {
        const QString t = QString::fromLatin1(tag);
        return GetTextBlock(u'<' + t + u'>', QStringLiteral("</") + t + u'>', name);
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
        block.replace(QStringLiteral("%ilt"), QString::number(dueToday), Qt::CaseInsensitive);
        page.html += block + lineBreak;
        page.height += 33;
    }
    if (dueAhead > 0) {
        QString block = t.ahead;
        block.replace(QStringLiteral("%ilt"), QString::number(dueAhead), Qt::CaseInsensitive);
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
