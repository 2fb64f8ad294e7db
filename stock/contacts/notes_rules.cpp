/*
 * Builds and runs the queries behind note reminders for the active company. DueNotesWhere makes
 * the filter that CountDueNotes appends to a count over the company's notes table. MarkNoteRead
 * sets a note's DURUM to 1, so that filter no longer matches it. The date-dialog helpers convert
 * between a chosen date and the three reminder columns, where a zero month or year matches any
 * month or year. NotesReport turns a dataset's saved notes into rows of a list report.
 */
#include "stock/contacts/notes_rules.h"

#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dialect.h"
#include "db/sql_literals.h"
#include "db/sql_dataset.h"
#include "db/sql_routines.h"

#include <QSqlQuery>

// The four OR branches cover the wildcard combinations: the exact date; this day and month in any
// year; this day in any month and year; this day in any month of this year. For 5 March 2024, a
// note with UDAY 5, UMON 0 and UYEA 2024 matches the fourth branch. DURUM = 0 leaves out notes
// marked read.
QString DueNotesWhere(const QDate &date)
{
    const QString d = QString::number(date.day());
    const QString m = QString::number(date.month());
    const QString y = QString::number(date.year());
    return QStringLiteral("Where ((UDAY = ") + d + QStringLiteral(" and UMON = ") + m + QStringLiteral(" and UYEA = ") +
           y + QStringLiteral(")") + QStringLiteral(" OR (UDAY = ") + d + QStringLiteral(" and UMON = ") + m +
           QStringLiteral(" and UYEA = 0)") + QStringLiteral(" OR (UDAY = ") + d +
           QStringLiteral(" and UMON = 0 and UYEA = 0)") + QStringLiteral(" OR (UDAY = ") + d +
           QStringLiteral(" and UMON = 0 and UYEA = ") + y + QStringLiteral(")) and DURUM = 0");
}

int CountDueNotes(const QDate &date)
{
    const QString tag = QStringLiteral("RC_foras");
    const QString code = ProgramGlobals::ActiveCompanyCode;
    // The code is joined into the table name, so it is checked before any SQL is built; an invalid
    // code is reported and counts as 0.
    if (!isValidCompanyCode(code)) {
        ReportSqlFailure(tag, QStringLiteral("Geçersiz şirket kodu: \"%1\"").arg(code), QString());
        return 0;
    }
    const QString statement = QStringLiteral("SELECT count(*) as RECCNT FROM Notlar_") + code +
                              QStringLiteral("\r\n") + DueNotesWhere(date);
    QString error;
    try {
        QSqlQuery q(sqlrun::connection().db());
        if (sqlrun::exec(q, statement, &error)) {
            // A result with no row counts as 0.
            const int count = q.next() ? q.value(0).toInt() : 0;
            return count;
        }
    } catch (const DbError &e) {
        // A false return from exec and a thrown DbError both fall through to the single report
        // below, so every failure gives 0.
        error = e.message();
    }
    ReportSqlFailure(tag, error, statement);
    return 0;
}

NoteReminder ReminderFromChosenDate(const QDate &chosen, bool zeroMonth, bool zeroYear)
{
    // A date of 14 June 2025 with only zeroYear checked gives {14, 6, 0}: a reminder on each 14
    // June.
    return {chosen.day(), zeroMonth ? 0 : chosen.month(), zeroYear ? 0 : chosen.year()};
}

QDate ReminderDialogStart(const NoteReminder &r, const QDate &today)
{
    // A reminder with a wildcard (0) cannot be shown as one date, so the dialog starts on today;
    // an impossible day such as 31 February fails isValid and also falls back to today.
    if (r.day > 0 && r.month > 0 && r.year > 0) {
        const QDate start(r.year, r.month, r.day);
        if (start.isValid())
            return start;
    }
    return today;
}

bool MarkNoteRead(std::int32_t sn)
{
    const QString code = ProgramGlobals::ActiveCompanyCode;
    if (!isValidCompanyCode(code)) {
        ReportSqlFailure(QStringLiteral("Update_SimpleSQL"), QStringLiteral("Geçersiz şirket kodu: \"%1\"").arg(code),
                         QString());
        return false;
    }
    // The same company-code check as in CountDueNotes guards the table name; the result is
    // Update_SimpleSQL's own.
    return Update_SimpleSQL(QStringLiteral("UPDATE Notlar_") + code + QStringLiteral(" SET DURUM=1 where SN = ") +
                            IntToSQL(sn));
}

QString DueNotesCaption(int count)
{
    return QStringLiteral("Bildirilen İletiler [") + QString::number(count) + QStringLiteral(" iletiniz var ]");
}

namespace {
QString number(const QVariant &v)
{
    // A null cell prints as an empty cell rather than as 0.
    return v.isNull() ? QString() : QString::number(v.toInt());
}
} // namespace

ListReport NotesReport(const SqlDataSet *notes)
{
    ListReport r;
    r.documentTitle = QStringLiteral("NOT & AÇIKLAMA RAPOR GÖRÜNÜMÜ");
    r.pageHeader = QStringLiteral("NOT & AÇIKLAMA LİSTESİ");
    // Weights share out the page width, so the description gets 14 of the 17 parts.
    r.columns = {{QStringLiteral("Gün"), 1, Qt::AlignRight},
                 {QStringLiteral("Ay"), 1, Qt::AlignRight},
                 {QStringLiteral("Yıl"), 1, Qt::AlignRight},
                 {QStringLiteral("AÇIKLAMA"), 14, Qt::AlignLeft}};
    // A null or closed dataset gives a report that has its columns but no rows.
    if (notes && notes->isOpen())
        for (int row = 0; row < notes->rowCount(); ++row) {
            const QSqlRecord rec = notes->record(row);
            if (rec.value(QStringLiteral("SN")).isNull())
                continue; // a new note not saved yet
            r.rows.push_back({number(rec.value(QStringLiteral("UDAY"))), number(rec.value(QStringLiteral("UMON"))),
                              number(rec.value(QStringLiteral("UYEA"))),
                              rec.value(QStringLiteral("ACIKLAMA")).toString()});
        }
    return r;
}

