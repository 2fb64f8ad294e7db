/*
 * Shows the notes due on one day, one at a time, from the shared DATALAR->TLISTNTLR query.
 * iletileri_goster_ creates the dialog once and loads a date only when the dialog is not on
 * screen. loadDueNotes swaps the query's date condition and reopens it, and showNote copies the
 * current row into the read-only fields. markRead marks the current note, reopens the query at
 * about the same position and refreshes the notes window. Closing the dialog closes the query.
 */
#include "stock/contacts/frm_listelenen_iletiler.h"

#include "db/db_connection.h"
#include "db/datalar.h"
#include "db/failure_hook.h"
#include "db/sql_dataset.h"
#include "db/user_rights.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/window_drag.h"
#include "stock/contacts/frm_notlar.h"
#include "stock/contacts/list_report.h"
#include "stock/contacts/notes_rules.h"
#include "platform/window_opening.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

QPointer<Tlistelenen_iletiler> listelenen_iletiler;

Tlistelenen_iletiler::Tlistelenen_iletiler(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "listelenen_iletiler", DueNotesCaption(0), QSize(520, 300));
    // The dialog is fixed in size and has only a title and a close button; it is non-modal so
    // other windows stay usable while it is open.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    auto *l1 = ui::place<QLabel>(this, "Label1", QRect(10, 10, 120, 20), QStringLiteral("Not & Açıklama"));
    ACIKLAMA = ui::place<QPlainTextEdit>(this, "ACIKLAMA", QRect(10, 32, 500, 130));
    ACIKLAMA->setReadOnly(true);
    auto *l2 = ui::place<QLabel>(this, "Label2", QRect(10, 168, 120, 36), QStringLiteral("Uyarı;\nGün - Ay - Yıl"));
    UDMY = ui::place<QLineEdit>(this, "UDMY", QRect(134, 174, 110, 24));
    auto *l3 = ui::place<QLabel>(this, "Label3", QRect(262, 176, 130, 20), QStringLiteral("İleti Kayıt Tarihi :"));
    TARIH = ui::place<QLineEdit>(this, "TARIH", QRect(394, 174, 116, 24));
    for (QLineEdit *e : {UDMY, TARIH})
        e->setReadOnly(true);

    // Auto-default is off so that Enter does not press whichever button has focus.
    const auto button = [this](const char *name, const QString &text, const QRect &r) {
        auto *b = ui::place<QPushButton>(this, name, r, text);
        b->setAutoDefault(false);
        return b;
    };
    btnIlk = button("btnIlk", QStringLiteral("İlk İleti"), QRect(10, 212, 92, 30));
    btnOnceki = button("btnOnceki", QStringLiteral("Önceki İleti"), QRect(106, 212, 92, 30));
    btnSonraki = button("btnSonraki", QStringLiteral("Sonraki İleti"), QRect(202, 212, 92, 30));
    btnSon = button("btnSon", QStringLiteral("Son İleti"), QRect(298, 212, 92, 30));
    btnOkundu = button("btnOkundu", QStringLiteral("Okundu Olarak İmle"), QRect(10, 252, 188, 40));
    btnRaporla = button("btnRaporla", QStringLiteral("RAPORLA"), QRect(202, 252, 92, 40));
    btnCikis = button("btnCikis", QStringLiteral("ÇIKIŞ\n[F12]"), QRect(418, 212, 92, 80));

    connect(btnIlk, &QPushButton::clicked, this, [this] { moveTo(0); });
    // moveTo clamps the row, so "previous" on the first row stays on row 0 and "next" on the last
    // row stays there.
    connect(btnOnceki, &QPushButton::clicked, this, [this] { moveTo(currentRow() - 1); });
    connect(btnSonraki, &QPushButton::clicked, this, [this] { moveTo(currentRow() + 1); });
    connect(btnSon, &QPushButton::clicked, this, [this] {
        if (m_due)
            moveTo(m_due->rowCount() - 1);
    });
    connect(btnOkundu, &QPushButton::clicked, this, &Tlistelenen_iletiler::markRead);
    connect(btnRaporla, &QPushButton::clicked, this, &Tlistelenen_iletiler::previewReport);
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::close);
    EnableWindowDrag(this, {this, l1, l2, l3});
    // The query belongs to DATALAR and is not created here. It is null when DATALAR is missing,
    // and the methods that use it test it first.
    m_due = DATALAR ? DATALAR->TLISTNTLR : nullptr;
}

Tlistelenen_iletiler::~Tlistelenen_iletiler()
{
    if (listelenen_iletiler == this)
        listelenen_iletiler = nullptr;
}

bool Tlistelenen_iletiler::reopen()
{
    try {
        m_due->open();
        return true;
    } catch (const DbError &e) {
        // An open failure arrives as DbError and is reported under the query's name. The false
        // result makes callers show a count of 0.
        ReportSqlFailure(QStringLiteral("TLISTNTLR"), e.message(), e.statement());
        return false;
    }
}

bool Tlistelenen_iletiler::loadDueNotes(const QDate &date)
{
    if (!m_due)
        return false;
    m_due->close();
    while (m_due->SQL.size() < 2)
        m_due->SQL << QString();
    m_due->SQL[1] = DueNotesWhere(date);
    const bool ok = reopen();
    setWindowTitle(DueNotesCaption(ok ? m_due->rowCount() : 0));
    showNote();
    return ok;
}

int Tlistelenen_iletiler::currentRow() const
{
    return m_due ? m_due->currentRow() : -1;
}

void Tlistelenen_iletiler::showNote()
{
    // Without an open query and a current row, every field is emptied.
    const bool has = m_due && m_due->isOpen() && m_due->currentRow() >= 0;
    ACIKLAMA->setPlainText(has ? m_due->value(QStringLiteral("ACIKLAMA")).toString() : QString());
    UDMY->setText(has ? m_due->value(QStringLiteral("UDMY")).toString() : QString());
    const QDate written = has ? m_due->value(QStringLiteral("TARIH")).toDate() : QDate();
    TARIH->setText(written.isValid() ? written.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    // The mark-read button is enabled only when a note is shown and the notes form grants the
    // update right.
    btnOkundu->setEnabled(has && FormRightsTable[RightsForm::frm_notlar].Updx);
}

void Tlistelenen_iletiler::moveTo(int row)
{
    if (!m_due || !m_due->isOpen() || m_due->rowCount() == 0)
        return;
    // For example, with 5 rows, 7 becomes 4 and -1 becomes 0; an empty or closed query makes this
    // a no-op.
    m_due->setCurrentRow(std::clamp(row, 0, m_due->rowCount() - 1));
    showNote();
}

void Tlistelenen_iletiler::markRead()
{
    // These checks are repeated here regardless of the button's state, since markRead is public.
    if (!m_due || !m_due->isOpen() || m_due->rowCount() == 0 || m_due->currentRow() < 0)
        return;
    if (!FormRightsTable[RightsForm::frm_notlar].Updx)
        return;
    // The row is remembered so the view can return near it after reopening. If the list shrinks,
    // min moves to the new last row, for example from row 4 of 5 to row 3 of 4. If it empties, min
    // gives -1, which moveTo ignores on zero rows.
    const int row = m_due->currentRow();
    if (!MarkNoteRead(m_due->value(QStringLiteral("SN")).toInt()))
        return; // reported by the shared routine; the list stays as it was
    if (reopen())
        moveTo(std::min(row, m_due->rowCount() - 1));
    setWindowTitle(DueNotesCaption(m_due->isOpen() ? m_due->rowCount() : 0));
    showNote();
    // The notes window is refreshed only if it exists, so it shows the changed read state.
    if (frm_notlar)
        frm_notlar->refreshNotes();
}

void Tlistelenen_iletiler::previewReport()
{
    RunListReport(NotesReport(m_due), printing::Output::Preview, this);
}

void Tlistelenen_iletiler::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // The opening show starts at the first note. The extra showNote covers an empty or closed
    // query, where moveTo does nothing.
    moveTo(0);
    showNote();
    QDialog::showEvent(event);
}

void Tlistelenen_iletiler::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tlistelenen_iletiler::done(int result)
{
    // Closing the query when the dialog ends frees it; the next iletileri_goster_ reopens it
    // through loadDueNotes.
    if (m_due)
        m_due->close();
    QDialog::done(result);
}

void iletileri_goster_(const QDate &date)
{
    // The dialog is created on first call with no parent and is kept afterwards.
    if (!listelenen_iletiler)
        listelenen_iletiler = new Tlistelenen_iletiler;
    // On screen it stays as it is; minimised, it comes back as it was.
    if (listelenen_iletiler->isVisible()) {
        // While the dialog is visible, the date argument is ignored and the window is only brought
        // back.
        showing::bringBackIfMinimised(listelenen_iletiler);
        return;
    }
    // The date is loaded before showing so that the opening show moves to the first row of the new
    // result.
    listelenen_iletiler->loadDueNotes(date);
    showing::bringForward(listelenen_iletiler);
}
