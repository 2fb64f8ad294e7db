#pragma once
#include <QDate>
#include <QString>

// The group the program opens unless the daily option is set, and the name of
// its file as the table statement creates it. File names ignore case, so the
// two name one group.
inline const QString kDefaultGroup = QStringLiteral("Default.DAT");
inline const QString kDefaultGroupFile = QStringLiteral("Default.dat");
constexpr int kGroupNameMax = 30;

// The file name of a group typed by the user: blanks around it go, characters
// that a file name or the table engine cannot hold become "_", and ".dat"
// follows. Empty when nothing is left or the name is longer than 30
// characters. No "/" or "\" survives, so the file always stays in the data
// folder.
QString groupFileName(const QString &typed);

// The daily group: "ddmmyy.dat".
QString dailyGroupFileName(const QDate &day);
