/*
 * Edits the single VAT rate in the KDV_ORANI column of the TAYARLAR_T table from DATA_TABLOLAR.
 * showEvent opens the table and shows the stored rate, or an empty box when the value is null.
 * saveRate checks the text with ParseVatRate, writes it to the current row or a newly appended
 * one, posts and accepts. done cancels any unposted edit and closes the table on every way out, so
 * Vazgeç and the close button leave the stored rate as it was.
 */
#include "stock/lists/frm_kdv_orani_degis.h"

#include "db/db_connection.h"
#include "db/data_tablolar.h"
#include "db/failure_hook.h"
#include "db/sql_dataset.h"
#include "db/user_rights.h"
#include "platform/messages.h"
#include "platform/numberformat.h"
#include "platform/window_opening.h"
#include "shell/widgets/builders.h"
#include "stock/lists/definition_lists.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tkdv_orani_degis::Tkdv_orani_degis(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "kdv_orani_degis", QStringLiteral("KDV Oranı"), QSize(250, 100));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = ui::place<QLabel>(this, "Label1", QRect(12, 16, 120, 22), QStringLiteral("Oranı Belirleyin"));
    KDV_ORANI = ui::place<QLineEdit>(this, "KDV_ORANI", QRect(140, 14, 96, 24));
    KDV_ORANI->setAlignment(Qt::AlignRight);
    btnTamam = ui::place<QPushButton>(this, "btnTamam", QRect(60, 60, 84, 28), QStringLiteral("Tamam"));
    btnVazgec = ui::place<QPushButton>(this, "btnVazgec", QRect(152, 60, 84, 28), QStringLiteral("Vazgeç"));
    // As the default button, Tamam is pressed by Enter in the rate box, so Enter saves.
    btnTamam->setDefault(true);
    connect(btnTamam, &QPushButton::clicked, this, &Tkdv_orani_degis::saveRate);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    // Without DATA_TABLOLAR there is no table, and Tamam stays disabled.
    m_table = DATA_TABLOLAR ? DATA_TABLOLAR->TAYARLAR_T : nullptr;
}

Tkdv_orani_degis::~Tkdv_orani_degis()
{
    if (m_table)
        m_table->close();
}

void Tkdv_orani_degis::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // Saving needs both a table and the Updx right of the definitions form. A failed read below
    // disables it again.
    btnTamam->setEnabled(m_table && FormRightsTable[RightsForm::tanimlar].Updx);
    // The box is cleared first, so a null rate or a failed read leaves it empty rather than
    // holding an older value.
    KDV_ORANI->clear();
    if (m_table) {
        try {
            m_table->open();
            const QVariant rate = m_table->value(QStringLiteral("KDV_ORANI"));
            // The stored number is converted to Fixed before it is formatted, so the box uses the
            // same number form that ParseVatRate reads back.
            if (!rate.isNull())
                KDV_ORANI->setText(formatGeneralFixed(toFixed(rate.toDouble())));
        } catch (const DbError &e) {
            btnTamam->setEnabled(false);
            ReportSqlFailure(QStringLiteral("TAYARLAR_T"), e.message(), e.statement());
        }
    }
    QDialog::showEvent(event);
}

void Tkdv_orani_degis::saveRate()
{
    if (!btnTamam->isEnabled() || !m_table || !m_table->isOpen())
        return;
    // rate is only used after ParseVatRate reports success and fills it.
    Fixed rate = 0;
    // Text that does not parse is refused with a message naming the 0 to 100 range. Focus goes
    // back to the box and nothing is written.
    if (!ParseVatRate(KDV_ORANI->text(), &rate)) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nKDV oranı 0 ile 100 arasında bir sayı olmalıdır."), msg::Ok,
                    msg::Ok, this);
        KDV_ORANI->setFocus();
        return;
    }
    try {
        int row = m_table->currentRow();
        if (row < 0)
            row = m_table->append();
        // A failed append or write becomes a DbError, so the single catch cancels the edit and
        // reports it.
        if (row < 0 || !m_table->setValue(row, QStringLiteral("KDV_ORANI"), fromFixed(rate)))
            throw DbError(QStringLiteral("KDV oranı yazılamadı."), m_table->TableName);
        m_table->post();
    } catch (const DbError &e) {
        // The unposted edit is dropped and the error reported. Returning here skips accept.
        m_table->cancel();
        ReportSqlFailure(QStringLiteral("KDV_ORANI"), e.message(), e.statement());
        return; // the window stays open
    }
    // accept is reached only after a successful post.
    accept();
}

void Tkdv_orani_degis::done(int result)
{
    // Every close, including after accept, cancels any unposted edit and closes the shared table.
    if (m_table) {
        m_table->cancel();
        m_table->close();
    }
    QDialog::done(result);
}
