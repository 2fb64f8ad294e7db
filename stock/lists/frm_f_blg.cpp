/*
 * Edits the company header row of the tf_blg table from DATALAR, with one line edit for each entry
 * of CompanyHeaderFields. The constructor builds the edits and keys them by column name in
 * m_edits. showEvent opens the table if needed, makes the edits read-only unless saving is
 * allowed, and fills them through load, which reads each stored text through saved. saveHeader
 * writes every field to the current row (appending one when there is none), posts and reloads.
 * discardEdits only reloads, so typed text reaches the table through saveHeader alone.
 */
#include "stock/lists/frm_f_blg.h"

#include "db/db_connection.h"
#include "db/datalar.h"
#include "db/failure_hook.h"
#include "db/sql_dataset.h"
#include "db/user_rights.h"
#include "platform/turkish_text.h"
#include "platform/window_opening.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/window_drag.h"
#include "stock/lists/definition_lists.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tf_blg::Tf_blg(QWidget *parent) : QDialog(parent)
{
    // The height grows with the number of fields: 24 pixels of margin, 30 per field and 48 for the
    // buttons. For example, five fields give 24 + 150 + 48 = 222.
    const int rows = static_cast<int>(CompanyHeaderFields().size());
    ui::setupFixedDialog(this, "f_blg", QStringLiteral("Firma Bilgileri"), QSize(520, 24 + rows * 30 + 48));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    int y = 14;
    for (const HeaderField &f : CompanyHeaderFields()) {
        const QString label = QString::fromUtf8(f.label);
        // A field with an empty label still gets its edit box, but no caption.
        if (!label.isEmpty())
            ui::place<QLabel>(this, (QByteArray("lbl") + f.column).constData(), QRect(12, y + 2, 130, 22), label);
        auto *e = ui::place<QLineEdit>(this, f.column, QRect(148, y, 360, 24));
        // The edit stops typing at the column size. saveHeader still passes each text through
        // FitText with the same size.
        e->setMaxLength(f.size);
        // The key is the column name, which is also the edit's object name. edit() and saved()
        // look fields up by it.
        m_edits[QString::fromLatin1(f.column)] = e;
        y += 30;
    }
    y += 8;
    btnKaydet = ui::place<QPushButton>(this, "btnKaydet", QRect(228, y, 90, 30), QStringLiteral("KAYDET"));
    btnVazgec = ui::place<QPushButton>(this, "btnVazgec", QRect(323, y, 90, 30), QStringLiteral("VAZGEÇ"));
    btnCikis = ui::place<QPushButton>(this, "btnCikis", QRect(418, y, 90, 30), QStringLiteral("ÇIKIŞ"));
    for (QPushButton *b : {btnKaydet, btnVazgec, btnCikis})
        b->setAutoDefault(false);
    connect(btnKaydet, &QPushButton::clicked, this, &Tf_blg::saveHeader);
    connect(btnVazgec, &QPushButton::clicked, this, &Tf_blg::discardEdits);
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::close);
    ui::installRecordKeys(this);
    EnableWindowDrag(this, {this});
    // Without DATALAR there is no table, and saving stays disabled.
    m_table = DATALAR ? DATALAR->tf_blg : nullptr;
}

QLineEdit *Tf_blg::edit(const QString &column) const
{
    const auto it = m_edits.find(column);
    return it == m_edits.end() ? nullptr : it->second;
}

QString Tf_blg::saved(const QString &column) const
{
    // With no open table every column reads as empty. The edits then clear, and isModified
    // compares against empty texts.
    return m_table && m_table->isOpen() ? m_table->value(column).toString() : QString();
}

void Tf_blg::load()
{
    for (const auto &[column, e] : m_edits)
        e->setText(saved(column));
}

void Tf_blg::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // mayChange is false whenever m_table is null. This guards the m_table->isOpen() call below
    // through the short-circuit of &&.
    const bool mayChange = m_table && FormRightsTable[RightsForm::tanimlar].Updx;
    // A table that is already open is used as it is. A failed open is reported and leaves the
    // table closed, which disables saving below.
    if (m_table && !m_table->isOpen()) {
        try {
            m_table->open();
        } catch (const DbError &e) {
            ReportSqlFailure(QStringLiteral("tf_blg"), e.message(), e.statement());
        }
    }
    btnKaydet->setEnabled(mayChange && m_table->isOpen());
    // The edits are read-only exactly when saving is disabled, so a user without the right, or a
    // closed table, can only look.
    for (const auto &[column, e] : m_edits)
        e->setReadOnly(!btnKaydet->isEnabled());
    load();
    QDialog::showEvent(event);
}

bool Tf_blg::isModified() const
{
    // A single edit that differs from its stored text counts as a change.
    for (const auto &[column, e] : m_edits)
        if (e->text() != saved(column))
            return true;
    return false;
}

void Tf_blg::saveHeader()
{
    if (!btnKaydet->isEnabled() || !m_table || !m_table->isOpen())
        return;
    try {
        // A negative current row means the table is still empty, so a row is appended for the
        // header.
        int row = m_table->currentRow();
        if (row < 0)
            row = m_table->append();
        if (row < 0)
            throw DbError(QStringLiteral("Firma bilgileri yazılamadı."), m_table->TableName);
        // The loop walks the same field list as the constructor, so each column has its edit in
        // m_edits and each text is cut to its size.
        for (const HeaderField &f : CompanyHeaderFields()) {
            const QString column = QString::fromLatin1(f.column);
            if (!m_table->setValue(row, column, FitText(m_edits[column]->text(), f.size)))
                throw DbError(QStringLiteral("Firma bilgileri yazılamadı."), m_table->TableName);
        }
        m_table->post();
    } catch (const DbError &e) {
        // After a failure the unposted row is cancelled and the method returns. The typed texts
        // stay in the boxes so the user can try again.
        m_table->cancel();
        ReportSqlFailure(QStringLiteral("tf_blg"), e.message(), e.statement());
        return;
    }
    // Reloading after the post shows the texts as stored, already cut to size, and clears
    // isModified.
    load();
}

void Tf_blg::discardEdits()
{
    load();
}
