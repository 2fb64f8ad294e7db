/*
 * The notes window edits the rows of DATALAR->TNOTLAR through a grid and an edit panel. m_row is
 * the shown row, m_new marks an appended row not yet posted, m_modified marks typed changes, and
 * m_loading is raised while the code itself fills controls or selects grid rows, so those changes
 * are neither marked nor turned into moves. showNote copies a row into the controls; saveNote
 * writes them back with setValue and post, then finds the row again by its SN key. New, move,
 * close and refresh all save or ask before leaving a changed note.
 */
#include "stock/contacts/frm_notlar.h"

#include "db/db_connection.h"
#include "db/datalar.h"
#include "db/failure_hook.h"
#include "db/sql_dataset.h"
#include "db/user_rights.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/turkish_text.h"
#include "platform/window_opening.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/date_box.h"
#include "shell/widgets/window_drag.h"
#include "stock/contacts/frm_tarih_secimi.h"
#include "stock/contacts/closing_question.h"
#include "stock/contacts/list_report.h"
#include "stock/contacts/notes_rules.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

// QPointer becomes null by itself when the window is destroyed; the destructor also clears it when
// it points here.
QPointer<Tfrm_notlar> frm_notlar;

namespace {

// Applied twice: CutText trims while typing, FitText trims again when the text is written to the
// table.
constexpr int kNoteLength = 240;

// A null column shows as an empty box rather than "0"; 5 shows as "5".
QString numberText(const QVariant &v)
{
    return v.isNull() ? QString() : QString::number(v.toInt());
}

// Keeps the counter drawn for a new note, which the save rules set.
class SavedKey
{
public:
    // Chains onto onBeforePost: the earlier handler runs first, so the SN it sets on an insert is
    // the one read here. Must live on the stack around post(), because the handler captures this
    // and the destructor puts the earlier handler back.
    explicit SavedKey(SqlDataSet *notes) : m_notes(notes), m_previous(notes->onBeforePost)
    {
        notes->onBeforePost = [this](QSqlRecord &r, bool inserting) {
            if (m_previous)
                m_previous(r, inserting);
            // Updates leave sn at 0; saveNote then uses the key it read before writing.
            if (inserting)
                sn = r.value(QStringLiteral("SN")).toInt();
        };
    }
    ~SavedKey() { m_notes->onBeforePost = m_previous; }
    std::int32_t sn = 0;

private:
    SqlDataSet *m_notes;
    std::function<void(QSqlRecord &, bool)> m_previous;
};

} // namespace

// A missing DATALAR leaves m_notes null, and every method checks for that before touching the
// table.
Tfrm_notlar::Tfrm_notlar(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frm_notlar"));
    setWindowTitle(QStringLiteral("NOTLAR"));
    setFixedWidth(750);
    setMinimumHeight(567);
    setMaximumHeight(574);
    resize(750, 567);
    m_notes = DATALAR ? DATALAR->TNOTLAR : nullptr;
    if (m_notes) {
        m_notes->SortColumn = QStringLiteral("SN");
        m_notes->setFieldVisible(QStringLiteral("SN"), false);
        m_notes->setFieldVisible(QStringLiteral("DURUM"), false);
        m_notes->setFieldTitle(QStringLiteral("TARIH"), QStringLiteral("Kayıt Tarihi"));
        m_notes->setFieldTitle(QStringLiteral("UDAY"), QStringLiteral("Gün"));
        m_notes->setFieldTitle(QStringLiteral("UMON"), QStringLiteral("Ay"));
        m_notes->setFieldTitle(QStringLiteral("UYEA"), QStringLiteral("Yıl"));
        m_notes->setFieldTitle(QStringLiteral("ACIKLAMA"), QStringLiteral("AÇIKLAMA & NOT"));
    }
    buildControls();
}

Tfrm_notlar::~Tfrm_notlar()
{
    if (frm_notlar == this)
        frm_notlar = nullptr;
}

void Tfrm_notlar::buildControls()
{
    QStyle *s = style();
    // An empty hint falls back to the text as tooltip; an empty text gives an icon-only button, as
    // the four navigation buttons use.
    const auto tool = [this](const char *name, const QString &text, const QString &hint, const QIcon &icon, int x) {
        auto *b = ui::place<QToolButton>(this, name, QRect(x, 4, 60, 44));
        b->setText(text);
        b->setToolTip(hint.isEmpty() ? text : hint);
        b->setIcon(icon);
        b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        return b;
    };
    btnYeni = tool("btnYeni", QStringLiteral("Yeni"), {}, s->standardIcon(QStyle::SP_FileIcon), 4);
    btnKaydet = tool("btnKaydet", QStringLiteral("Kaydet"), {}, s->standardIcon(QStyle::SP_DialogSaveButton), 66);
    btnSil = tool("btnSil", QStringLiteral("Sil"), {}, s->standardIcon(QStyle::SP_TrashIcon), 128);
    btnIptal = tool("btnIptal", QStringLiteral("İptal"), {}, s->standardIcon(QStyle::SP_DialogCancelButton), 190);
    btnYazdir = tool("btnYazdir", QStringLiteral("Yazdır"), QStringLiteral("Tümünü Yazdır"),
                     s->standardIcon(QStyle::SP_DialogApplyButton), 262);
    btnOnizle = tool("btnOnizle", QStringLiteral("Önizle"), {}, s->standardIcon(QStyle::SP_FileDialogContentsView), 324);
    btnIlk = tool("btnIlk", {}, QStringLiteral("İlk Kayıt"), s->standardIcon(QStyle::SP_MediaSkipBackward), 396);
    btnOnceki = tool("btnOnceki", {}, QStringLiteral("Önceki Kayıt"), s->standardIcon(QStyle::SP_MediaSeekBackward), 438);
    btnSonraki = tool("btnSonraki", {}, QStringLiteral("Sonraki Kayıt"), s->standardIcon(QStyle::SP_MediaSeekForward), 480);
    btnSon = tool("btnSon", {}, QStringLiteral("Son Kayıt"), s->standardIcon(QStyle::SP_MediaSkipForward), 522);
    for (QToolButton *b : {btnIlk, btnOnceki, btnSonraki, btnSon})
        b->setFixedWidth(40);
    btnGeriDon = tool("btnGeriDon", QStringLiteral("Geri Dön"), {}, s->standardIcon(QStyle::SP_ArrowBack), 682);

    // Without a dataset an empty plain table view is placed, so the geometry and header calls
    // below still have a widget.
    wwDBGrid1 = m_notes ? ui::datasetGrid(this, "wwDBGrid1", m_notes) : ui::make<QTableView>(this, "wwDBGrid1");
    wwDBGrid1->setGeometry(4, 52, 742, 280);
    wwDBGrid1->setAlternatingRowColors(true);
    wwDBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto *panel = ui::place<QGroupBox>(this, "Panel1", QRect(4, 336, 742, 204));
    ui::place<QLabel>(panel, "Label1", QRect(10, 12, 90, 22), QStringLiteral("Kayıt Tarihi"));
    TARIH = ui::place<DateBox>(panel, "TARIH", QRect(104, 10, 118, 24));
    ui::place<QLabel>(panel, "Label2", QRect(250, 12, 90, 22), QStringLiteral("Uyarı Tarihi"));
    UDAY = ui::place<QLineEdit>(panel, "UDAY", QRect(340, 10, 32, 24));
    UMON = ui::place<QLineEdit>(panel, "UMON", QRect(376, 10, 32, 24));
    UYEA = ui::place<QLineEdit>(panel, "UYEA", QRect(412, 10, 52, 24));
    UDAY->setMaxLength(2);
    UMON->setMaxLength(2);
    UYEA->setMaxLength(4);
    // The reminder parts are typed by no one; only chooseReminder fills them, which is why that
    // method sets m_modified itself.
    for (QLineEdit *e : {UDAY, UMON, UYEA}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignCenter);
        e->setFocusPolicy(Qt::NoFocus);
    }
    SpeedButton1 = ui::place<QToolButton>(panel, "SpeedButton1", QRect(468, 10, 28, 24));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Uyarı Tarihi"));
    ui::place<QLabel>(panel, "Label3", QRect(10, 42, 90, 40), QStringLiteral("Açıklama &\nNot"));
    ACIKLAMA = ui::place<QPlainTextEdit>(panel, "ACIKLAMA", QRect(104, 40, 630, 124));
    // Tab goes into the note text instead of moving focus.
    ACIKLAMA->setTabChangesFocus(false);
    DURUM = ui::place<QCheckBox>(panel, "DURUM", QRect(104, 172, 260, 22), QStringLiteral("&BU İLETİ OKUNMUŞ"));

    StatusBar1 = ui::place<QLabel>(this, "StatusBar1", QRect(4, 544, 742, 20));
    StatusBar1->setFrameShape(QFrame::StyledPanel);

    connect(btnYeni, &QToolButton::clicked, this, &Tfrm_notlar::newNote);
    connect(btnKaydet, &QToolButton::clicked, this, [this] { saveNote(); });
    connect(btnSil, &QToolButton::clicked, this, &Tfrm_notlar::deleteNote);
    connect(btnIptal, &QToolButton::clicked, this, &Tfrm_notlar::cancelChanges);
    connect(btnYazdir, &QToolButton::clicked, this, [this] { printNotes(false); });
    connect(btnOnizle, &QToolButton::clicked, this, [this] { printNotes(true); });
    connect(btnIlk, &QToolButton::clicked, this, [this] { moveTo(0); });
    // moveTo clamps, so "Önceki" on row 0 asks for -1, lands on 0 and only refocuses TARIH.
    connect(btnOnceki, &QToolButton::clicked, this, [this] { moveTo(m_row - 1); });
    connect(btnSonraki, &QToolButton::clicked, this, [this] { moveTo(m_row + 1); });
    connect(btnSon, &QToolButton::clicked, this, [this] {
        if (m_notes)
            moveTo(m_notes->rowCount() - 1);
    });
    connect(btnGeriDon, &QToolButton::clicked, this, &QWidget::close);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfrm_notlar::chooseReminder);
    connect(TARIH, &DateBox::valueChanged, this, &Tfrm_notlar::markModified);
    connect(ACIKLAMA, &QPlainTextEdit::textChanged, this, [this] {
        // The column holds 240 characters; what is typed beyond them is dropped.
        if (ACIKLAMA->toPlainText().size() > kNoteLength) {
            // Blocks the signal so setPlainText does not re-enter this handler. The cursor stays
            // where it was, or moves to the end of the cut text when it was past it: typing the
            // 241st character at the end leaves the cursor after the last kept one.
            QSignalBlocker block(ACIKLAMA);
            const QString cut = CutText(ACIKLAMA->toPlainText(), kNoteLength);
            const int cursor = std::min<int>(ACIKLAMA->textCursor().position(), int(cut.size()));
            ACIKLAMA->setPlainText(cut);
            QTextCursor c = ACIKLAMA->textCursor();
            c.setPosition(cursor);
            ACIKLAMA->setTextCursor(c);
        }
        markModified();
    });
    connect(DURUM, &QCheckBox::toggled, this, &Tfrm_notlar::markModified);
    // Runs on every open, because the header is rebuilt then: ACIKLAMA goes to the last visual
    // position and the date columns get fixed widths.
    if (m_notes)
        connect(m_notes, &SqlDataSet::afterOpen, this, [this] {
            QHeaderView *h = wwDBGrid1->horizontalHeader();
            // The note's text last, after its dates.
            const int text = m_notes->columns().indexOf(QStringLiteral("ACIKLAMA"));
            if (text >= 0)
                h->moveSection(h->visualIndex(text), h->count() - 1);
            const QSqlRecord columns = m_notes->columns();
            for (const auto &[name, width] : {std::pair{"TARIH", 96}, std::pair{"UDAY", 44}, std::pair{"UMON", 44},
                                              std::pair{"UYEA", 56}})
                if (const int c = columns.indexOf(QString::fromLatin1(name)); c >= 0)
                    h->resizeSection(c, width);
        });
    // Clicks in the grid move the form; moves the code makes itself through selectRow set
    // m_loading and are ignored here, as is a change to the row already shown.
    if (m_notes)
        connect(wwDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &current) {
                    if (!m_loading && current.isValid() && current.row() != m_row)
                        moveTo(current.row());
                });
    EnableWindowDrag(this, {this, panel, StatusBar1});
}

void Tfrm_notlar::reportFailure(const QString &tag, const QString &error, const QString &statement)
{
    ReportSqlFailure(tag, error, statement);
}

// When showing::isOpening says otherwise, only the base handler runs. Otherwise the table is
// opened if it is closed, and the panel is loaded from the dataset's current row.
void Tfrm_notlar::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QWidget::showEvent(event);
        return;
    }
    if (m_notes && !m_notes->isOpen()) {
        try {
            m_notes->open();
        } catch (const DbError &e) {
            reportFailure(QStringLiteral("TNOTLAR"), e.message(), e.statement());
        }
        // A failed open leaves m_row at -1, so showNote disables the panel.
        m_row = m_notes->isOpen() ? m_notes->currentRow() : -1;
        m_new = false;
        showNote();
    }
    updateButtons();
    updateStatus();
    QWidget::showEvent(event);
}

bool Tfrm_notlar::mayCloseOverChanges()
{
    // Typed changes go only when the user says so; a new note with nothing
    // typed goes without a word.
    if (!m_notes || !m_notes->isOpen() || !m_modified)
        return true;
    // Whether the changes can be saved is passed on: a new note always can, an existing one only
    // with the Updx right.
    return MayCloseOverChanges(this, m_new || FormRightsTable[RightsForm::frm_notlar].Updx,
                               QStringLiteral("Notu değiştirme yetkiniz yok; değişiklikler kaydedilemez."),
                               [this] { return saveNote(); });
}

void Tfrm_notlar::closeEvent(QCloseEvent *event)
{
    if (!mayCloseOverChanges()) {
        event->ignore();
        return;
    }
    // What the user chose not to keep is dropped, as "İptal" drops it.
    if (m_notes) {
        // The table is closed as well, so the next opening show reopens and rereads it.
        dropPending();
        m_notes->close();
    }
    m_row = -1;
    m_new = m_modified = false;
    QWidget::closeEvent(event);
}

// Saves and restores the caller's m_loading instead of clearing it, since callers may already have
// it raised.
void Tfrm_notlar::dropPending()
{
    // The grid reacts to a dropped new row; it must not move the window then.
    const bool loading = m_loading;
    m_loading = true;
    m_notes->cancel();
    m_loading = loading;
}

void Tfrm_notlar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Tfrm_notlar::updateButtons()
{
    // "Yeni" and "Sil" follow the Insx and Delx rights and need an open table; newNote and
    // deleteNote check these buttons, so the rights also hold when they are called directly.
    const TFormRights &rights = FormRightsTable[RightsForm::frm_notlar];
    const bool open = m_notes && m_notes->isOpen();
    btnYeni->setEnabled(open && rights.Insx);
    btnSil->setEnabled(open && rights.Delx);
}

void Tfrm_notlar::updateStatus()
{
    // The appended unsaved row is not counted: 5 rows including a new one shows 4.
    const int count = m_notes && m_notes->isOpen() ? m_notes->rowCount() - (m_new ? 1 : 0) : 0;
    StatusBar1->setText(QStringLiteral("Toplam Açıklama -> ") + QString::number(count));
}

void Tfrm_notlar::markModified()
{
    if (!m_loading)
        m_modified = true;
}

void Tfrm_notlar::selectRow(int row)
{
    // Raising m_loading makes the currentRowChanged handler ignore this selection.
    m_loading = true;
    if (row >= 0)
        wwDBGrid1->selectRow(row);
    else
        wwDBGrid1->clearSelection();
    m_loading = false;
}

void Tfrm_notlar::showNote()
{
    // Fields missing for a row index out of range, or a closed table, come out as null values,
    // giving an empty, disabled panel.
    m_loading = true;
    const bool has = m_notes && m_notes->isOpen() && m_row >= 0 && m_row < m_notes->rowCount();
    const auto v = [&](const char *name) {
        return has ? m_notes->value(m_row, QString::fromLatin1(name)) : QVariant();
    };
    TARIH->setValue(v("TARIH").toDate());
    UDAY->setText(numberText(v("UDAY")));
    UMON->setText(numberText(v("UMON")));
    UYEA->setText(numberText(v("UYEA")));
    ACIKLAMA->setPlainText(v("ACIKLAMA").toString());
    DURUM->setChecked(v("DURUM").toInt() != 0);
    for (QWidget *w : std::initializer_list<QWidget *>{TARIH, ACIKLAMA, DURUM, SpeedButton1})
        w->setEnabled(has);
    // m_loading is lowered before the row is set and selected; selectRow raises it again itself.
    m_modified = false;
    m_loading = false;
    if (has)
        m_notes->setCurrentRow(m_row);
    selectRow(has ? m_row : -1);
}

int Tfrm_notlar::rowOfNote(std::int32_t sn) const
{
    // A linear search by key, since rows can shift after a post or an open; -1 when no row has
    // that key.
    for (int row = 0; row < m_notes->rowCount(); ++row)
        if (m_notes->value(row, QStringLiteral("SN")).toInt() == sn)
            return row;
    return -1;
}

void Tfrm_notlar::newNote()
{
    if (!btnYeni->isEnabled() || !m_notes || !m_notes->isOpen())
        return;
    TARIH->setFocus();
    // The current note is saved first; if that fails no new row is added.
    if (m_new || m_modified)
        if (!saveNote())
            return;
    // append returns a negative row on failure, and the window then stays on the current note.
    const int row = m_notes->append();
    if (row < 0)
        return;
    m_row = row;
    m_new = true;
    // Unmodified until something is typed; it is saved even when left as
    // it is, being new.
    showNote();
    TARIH->setFocus();
}

bool Tfrm_notlar::saveNote()
{
    // With nothing new or typed there is nothing to write, and this counts as success so callers
    // carry on.
    if (!m_notes || !m_notes->isOpen() || m_row < 0)
        return false;
    if (!m_new && !m_modified)
        return true;
    // Changing a saved note needs the change right; a new one does not.
    if (!m_new && !FormRightsTable[RightsForm::frm_notlar].Updx) {
        cancelChanges();
        return true;
    }
    const int row = m_row;
    // The old key is read before writing, since post may reorder the rows and m_row may then point
    // elsewhere.
    const std::int32_t oldSn = m_new ? 0 : m_notes->value(row, QStringLiteral("SN")).toInt();
    // An empty part is written as NULL, not 0.
    const auto number = [](QLineEdit *e) { return e->text().isEmpty() ? QVariant() : QVariant(e->text().toInt()); };
    SavedKey key(m_notes);
    try {
        // The && chain stops at the first setValue that fails, and the failure is raised as a
        // DbError carrying the table name.
        const bool ok = m_notes->setValue(row, QStringLiteral("TARIH"), TARIH->isEmpty() ? QVariant() : QVariant(TARIH->value())) &&
                        m_notes->setValue(row, QStringLiteral("UDAY"), number(UDAY)) &&
                        m_notes->setValue(row, QStringLiteral("UMON"), number(UMON)) &&
                        m_notes->setValue(row, QStringLiteral("UYEA"), number(UYEA)) &&
                        m_notes->setValue(row, QStringLiteral("ACIKLAMA"), FitText(ACIKLAMA->toPlainText(), kNoteLength)) &&
                        m_notes->setValue(row, QStringLiteral("DURUM"), DURUM->isChecked() ? 1 : 0);
        if (!ok)
            throw DbError(QStringLiteral("Not yazılamadı."), m_notes->TableName);
        m_notes->post();
    } catch (const DbError &e) {
        // The typed note stays on screen; only the table's copy is undone.
        dropPending();
        // For a new note a fresh row is appended, so the text still on screen has a row to be
        // saved into next time; if that fails, the window leaves the new-note state. m_modified
        // stays set, since the controls are not reloaded.
        if (m_new) {
            m_row = m_notes->append();
            if (m_row < 0)
                m_new = false;
        }
        reportFailure(QStringLiteral("Kaydet"), e.message(), e.statement());
        return false;
    }
    // A new note is found by the key caught by SavedKey during post; an edited one by its old key.
    // If neither is found, the dataset's current row is used.
    const std::int32_t sn = m_new ? key.sn : oldSn;
    m_new = false;
    m_row = rowOfNote(sn);
    if (m_row < 0)
        m_row = m_notes->currentRow();
    showNote();
    updateStatus();
    return true;
}

void Tfrm_notlar::cancelChanges()
{
    if (!m_notes || !m_notes->isOpen())
        return;
    // For a new note this removes the appended row, so m_row is pulled back onto the last
    // remaining one: with 3 saved rows and the new one at 3, it becomes 2; in an empty table it
    // becomes -1 and the panel is disabled.
    dropPending();
    if (m_new) {
        m_new = false;
        m_row = std::min(m_row, m_notes->rowCount() - 1);
    }
    showNote();
    updateStatus();
}

void Tfrm_notlar::deleteNote()
{
    if (!btnSil->isEnabled() || !m_notes || !m_notes->isOpen() || m_notes->rowCount() == 0 || m_row < 0)
        return;
    // The default button is Yes.
    const msg::Button answer =
        msg::box(QStringLiteral("DİKKAT"), QStringLiteral("AKTİF AÇIKLAMA SİLİNECEK. ONAYLIYORMUSUZ."),
                 msg::Icon::Warning, msg::Yes | msg::No, msg::Yes, this);
    if (answer == msg::Yes) {
        if (m_new) {
            // A note never posted only needs its appended row dropped.
            cancelChanges();
        } else {
            try {
                // Pending edits are dropped before the delete, so they are not posted by it.
                dropPending();
                m_notes->deleteRow(m_row);
            } catch (const DbError &e) {
                reportFailure(QStringLiteral("Sil"), e.message(), e.statement());
            }
            // The dataset decides which row is current after a delete, including after a failed
            // one.
            m_row = m_notes->currentRow();
            showNote();
        }
    }
    updateStatus();
}

void Tfrm_notlar::moveTo(int row)
{
    if (!m_notes || !m_notes->isOpen() || m_notes->rowCount() == 0)
        return;
    // Any request is pulled into the table's range: with 5 rows, 7 gives 4 and -1 gives 0.
    row = std::clamp(row, 0, m_notes->rowCount() - 1);
    if (row != m_row) {
        // A save may change the order: the target is known by its key.
        const QVariant target = m_notes->value(row, QStringLiteral("SN"));
        // Leaving a changed note saves it, under the same rules as "Kaydet".
        if ((m_new || m_modified) && !saveNote()) {
            // The grid already shows the clicked row, so it is sent back to the note still on
            // screen.
            selectRow(m_row);
            return;
        }
        // A row without a key is kept by position. Otherwise it is found by key, falling back to
        // the requested position capped at the last row.
        m_row = target.isNull() ? row : rowOfNote(target.toInt());
        if (m_row < 0)
            m_row = std::min(row, m_notes->rowCount() - 1);
        showNote();
    }
    TARIH->setFocus();
}

void Tfrm_notlar::refreshNotes()
{
    if (!m_notes || !m_notes->isOpen())
        return;
    // Key 0 stands for no saved note to return to; the dataset's current row is used instead.
    const std::int32_t sn = m_row >= 0 && !m_new ? m_notes->value(m_row, QStringLiteral("SN")).toInt() : 0;
    if (m_new || m_modified) {
        // A note being written is kept on screen; it is read again when saved.
        updateStatus();
        return;
    }
    try {
        m_notes->open();
    } catch (const DbError &e) {
        reportFailure(QStringLiteral("TNOTLAR"), e.message(), e.statement());
        return;
    }
    m_row = sn ? rowOfNote(sn) : -1;
    if (m_row < 0)
        m_row = m_notes->currentRow();
    showNote();
    updateStatus();
}

void Tfrm_notlar::chooseReminder()
{
    if (!m_notes || !m_notes->isOpen() || m_row < 0)
        return;
    Ttarih_secimi dialog(this);
    // Empty boxes read as 0.
    const NoteReminder current{UDAY->text().toInt(), UMON->text().toInt(), UYEA->text().toInt()};
    dialog.trhx->setSelectedDate(ReminderDialogStart(current, QDate::currentDate()));
    // The dialog starts on the date ReminderDialogStart derives from the stored parts and today;
    // cancelling changes nothing.
    if (modal::exec(&dialog) != QDialog::Accepted)
        return;
    const NoteReminder r =
        ReminderFromChosenDate(dialog.trhx->selectedDate(), dialog._month->isChecked(), dialog._year->isChecked());
    UDAY->setText(QString::number(r.day));
    UMON->setText(QString::number(r.month));
    UYEA->setText(QString::number(r.year));
    m_modified = true;
    ACIKLAMA->setFocus();
}

void Tfrm_notlar::printNotes(bool preview)
{
    // The report is built from the dataset's rows; the button decides between preview and printer.
    RunListReport(NotesReport(m_notes), preview ? printing::Output::Preview : printing::Output::Printer, this);
}
