#pragma once
// Answers the export dialog as a user who picks a delimited text file: the
// handler for modal::ScopedHandler. Any other dialog is turned down.
#include "platform/modal.h"
#include "shell/widgets/export_dialog.h"

#include <QLineEdit>
#include <QPushButton>

inline modal::Handler ExportAsCsv(const QString &file)
{
    return [file](QDialog *d) {
        auto *e = qobject_cast<TExportDialog *>(d);
        EXPECT_NE(e, nullptr);
        if (!e)
            return int(QDialog::Rejected);
        e->setFormat(dataexport::Format::Csv);
        e->edtFile->setText(file);
        e->btnOk->click();
        return d->result();
    };
}
