/*
 * Edits the single movement carry-over date held in the TTARIHLER table of DATA_TABLOLAR.
 * showEvent opens the table and reads HAREKET_DEVRI into both the date box and m_loaded, and
 * isModified compares the box with m_loaded. saveDates and done both save through writeDates.
 * writeDates writes both date columns of the current row, appending a row when there is none, so
 * the yearly date read from that row is written back unchanged beside the edited one. m_closing
 * stops done from asking again while its own save question is on screen.
 */
#include "stock/lists/frm_devir_tarihislemleri.h"

#include "db/db_connection.h"
#include "db/data_tablolar.h"
#include "db/failure_hook.h"
#include "db/sql_dataset.h"
#include "db/user_rights.h"
#include "platform/messages.h"
#include "platform/window_opening.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/date_box.h"
#include "shell/widgets/window_drag.h"
#include "stock/lists/definition_lists.h"

#include <QLabel>
#include <QPushButton>

Tdevir_tarihislemleri::Tdevir_tarihislemleri(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "devir_tarihislemleri", QStringLiteral("Devir Tarihleri"), QSize(270, 100));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = ui::place<QLabel>(this, "Label1", QRect(12, 16, 120, 22), QStringLiteral("Son Hareket Devri"));
    HAREKET_DEVRI = ui::place<DateBox>(this, "HAREKET_DEVRI", QRect(140, 14, 118, 24));
    btnKaydet = ui::place<QPushButton>(this, "btnKaydet", QRect(82, 60, 84, 28), QStringLiteral("&Kaydet"));
    btnVazgec = ui::place<QPushButton>(this, "btnVazgec", QRect(174, 60, 84, 28), QStringLiteral("&Vazgeç"));
    for (QPushButton *b : {btnKaydet, btnVazgec})
        b->setAutoDefault(false);
    connect(btnKaydet, &QPushButton::clicked, this, &Tdevir_tarihislemleri::saveDates);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::close);
    ui::installRecordKeys(this);
    EnableWindowDrag(this, {this, Label1});
    // Without DATA_TABLOLAR there is no table. Every later step checks m_table, so the window
    // still opens, with saving disabled.
    m_table = DATA_TABLOLAR ? DATA_TABLOLAR->TTARIHLER : nullptr;
}

Tdevir_tarihislemleri::~Tdevir_tarihislemleri()
{
    if (m_table)
        m_table->close();
}

void Tdevir_tarihislemleri::showEvent(QShowEvent *event)
{
    // When showing::isOpening reports no opening, the event is passed on without reloading, so the
    // date box keeps what was typed.
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // Saving needs both a table and the Updx right of the definitions form. A failed open below
    // disables it again.
    btnKaydet->setEnabled(m_table && FormRightsTable[RightsForm::tanimlar].Updx);
    // The baseline is cleared first, so after a failed open the box is empty and isModified
    // compares against an empty date.
    m_loaded = QDate();
    if (m_table) {
        try {
            m_table->open();
            // The shown date and the isModified baseline come from the same read.
            m_loaded = m_table->value(QStringLiteral("HAREKET_DEVRI")).toDate();
        } catch (const DbError &e) {
            btnKaydet->setEnabled(false);
            ReportSqlFailure(QStringLiteral("TTARIHLER"), e.message(), e.statement());
        }
    }
    HAREKET_DEVRI->setValue(m_loaded);
    QDialog::showEvent(event);
}

bool Tdevir_tarihislemleri::isModified() const
{
    return HAREKET_DEVRI->value() != m_loaded;
}

bool Tdevir_tarihislemleri::writeDates()
{
    try {
        // A negative current row means the table has no row yet. The yearly date then starts empty
        // and a row is appended.
        int row = m_table->currentRow();
        // YILLIK_DEVIR is not shown in the window. It is read before any append so that writing
        // both columns keeps the stored yearly date.
        const QDate yearly = row < 0 ? QDate() : m_table->value(QStringLiteral("YILLIK_DEVIR")).toDate();
        if (row < 0)
            row = m_table->append();
        // The typed date goes through CarryOverDateToSave. The converted date is what is written
        // and what becomes the new baseline, so the box shows what was really stored.
        const QDate movements = CarryOverDateToSave(HAREKET_DEVRI->value());
        // A failed append or column write is turned into a DbError, so the one catch below cancels
        // the edit and reports it.
        if (row < 0 || !m_table->setValue(row, QStringLiteral("HAREKET_DEVRI"), movements) ||
            !m_table->setValue(row, QStringLiteral("YILLIK_DEVIR"), CarryOverDateToSave(yearly)))
            throw DbError(QStringLiteral("Devir tarihleri yazılamadı."), m_table->TableName);
        m_table->post();
        // After the post, baseline and box hold the same date, so isModified is false and done
        // does not ask again.
        m_loaded = movements;
        HAREKET_DEVRI->setValue(movements);
        return true;
    } catch (const DbError &e) {
        // cancel drops the unposted edit. The caller gets false and the window stays open.
        m_table->cancel();
        ReportSqlFailure(QStringLiteral("TTARIHLER"), e.message(), e.statement());
        return false;
    }
}

void Tdevir_tarihislemleri::saveDates()
{
    // Nothing is written when saving is disabled, the table is missing or closed, or the date is
    // unchanged. The window then stays open.
    if (!btnKaydet->isEnabled() || !m_table || !m_table->isOpen() || !isModified())
        return;
    if (writeDates())
        accept();
}

void Tdevir_tarihislemleri::done(int result)
{
    // Every way of closing reaches done. Only an unsaved change that could be saved brings the
    // Yes/No question, whose default is No.
    if (!m_closing && btnKaydet->isEnabled() && m_table && m_table->isOpen() && isModified()) {
        // This is set before the question, so a close request made while the question is open
        // skips the prompt.
        m_closing = true;
        if (msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nBİLGİLER DEĞİŞMİŞ.\r\n\r\nKAYDEDİLSİN Mİ?"),
                        msg::Yes | msg::No, msg::No, this) == msg::Yes &&
            !writeDates()) {
            // Nothing is lost: the window stays open with the typed date.
            m_closing = false;
            return;
        }
    }
    // Whatever the answer was, any unposted edit is dropped and the shared table is closed before
    // the dialog finishes.
    if (m_table) {
        m_table->cancel();
        m_table->close();
    }
    m_closing = false;
    QDialog::done(result);
}
