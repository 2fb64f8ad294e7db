#pragma once
// Notes and their reminders without windows. A note is due on a day when
// its reminder day is that day of the month, its month is that month or 0
// (every month), its year is that year or 0 (every year), and it is not
// marked read.
#include "stock/contacts/list_report.h"

#include <QDate>
#include <QString>

#include <cstdint>

class SqlDataSet;

// The WHERE line that selects the notes due on a date.
QString DueNotesWhere(const QDate &date);

// The number of the company's notes due on a date; 0 when the count fails
// (reported with the tag "RC_foras").
int CountDueNotes(const QDate &date);

// The reminder columns of a note.
struct NoteReminder {
    int day = 0;   // UDAY: 1 to 31, 0 no reminder
    int month = 0; // UMON: 0 every month
    int year = 0;  // UYEA: 0 every year
};

// The reminder a date chosen in the date dialog gives, with "Ay'ı" and
// "Yıl'ı" (set the month, the year to 0) as checked.
NoteReminder ReminderFromChosenDate(const QDate &chosen, bool zeroMonth, bool zeroYear);

// The date the date dialog starts on: the note's reminder day when day,
// month and year are all set, otherwise today.
QDate ReminderDialogStart(const NoteReminder &reminder, const QDate &today);

// Marks a note read ("Okundu Olarak İmle"): true when the statement ran.
bool MarkNoteRead(std::int32_t sn);

// The due-notes window's caption for a number of notes.
QString DueNotesCaption(int count);

// The notes report ("NOT & AÇIKLAMA LİSTESİ") over the saved notes of a
// dataset with the note columns.
ListReport NotesReport(const SqlDataSet *notes);
