#pragma once
// The reminder page without windows: its template "alertsystem.txt" of the
// program folder, four blocks between tag lines ("<thead>", "<t10>",
// "<t11>", "<tend>"), and the page "alerts.htm" made from it.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

struct AlertTemplate {
    QString head;  // <thead>: the page's head
    QString today; // <t10>: notes due today; "%ilt" the count
    QString ahead; // <t11>: notes due some days ahead; "%ilt" the count, "%git" the date
    QString end;   // <tend>: the page's end
};

inline constexpr const char *kAlertTemplateName = "alertsystem.txt";
inline constexpr const char *kAlertPageName = "alerts.htm";

// The template of the program folder (its name in any letter case); none
// when the file is missing.
std::optional<AlertTemplate> ReadAlertTemplate();

// A template's bytes as text, in the encoding its charset declaration names
// (a template carried over from an older installation is Windows-1254);
// without a declaration the program can read, UTF-8 where the bytes are
// UTF-8 and Windows-1254 elsewhere.
QString DecodeAlertTemplate(const QByteArray &bytes);
// The page's bytes: UTF-8, and every charset declaration in it says so; a
// page without one gets one in its head.
QByteArray EncodeAlertPage(const QString &html);

struct AlertPage {
    QString html;
    int height = 0; // 33 for each block of notes shown, 0 when none
};

// The page for the counts: a block of notes only when its count is above 0.
AlertPage ComposeAlertPage(const AlertTemplate &t, int dueToday, int dueAhead, const QDate &aheadDate);

// Where the page is written: the program folder.
QString AlertPagePath();
