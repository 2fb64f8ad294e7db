/*
 * Builds the export dialog in code, lets the user choose a format and a target file, checks that
 * target in accept() and runs the chosen writer over the dataset. Each format list item carries
 * its format as an int under Qt::UserRole, which format() and setFormat() read back. A
 * process-wide Remembered record supplies the starting format and the base folder for relative
 * names. runExport fills that folder with the Documents location when it is empty, and accept()
 * overwrites both only when the dialog is accepted, so a cancelled run leaves them as they were.
 */
#include "shell/widgets/export_dialog.h"

#include "shell/widgets/builders.h"

#include "db/sql_dataset.h"
#include "db/sql_dialect.h"
#include "platform/filedialogs.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/protected_files.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// What the dialog offers again within one run.
struct Remembered {
    dataexport::Format format = dataexport::Format::Csv;
    QString folder;
};
// A function-local static, created on first use and kept for the rest of the process.
Remembered &remembered()
{
    static Remembered r;
    return r;
}

// Shows a warning box and returns an empty string.
QString warning(const QString &text)
{
    msg::dialog(msg::Kind::Warning, text);
    return {};
}

} // namespace

TExportDialog::TExportDialog(QWidget *parent) : QDialog(parent)
{
    ui::setupFixedDialog(this, "EXPORTX", QStringLiteral("Dışa Aktar"), QSize(460, 300));

    ui::place<QLabel>(this, "Label1", QRect(12, 10, 200, 18), QStringLiteral("Biçim :"));
    lstFormat = ui::place<QListWidget>(this, "lstFormat", QRect(12, 30, 436, 126));
    // One item per kFormats entry, in that order, each tagged with its format as an int.
    for (dataexport::Format f : dataexport::kFormats) {
        auto *item = new QListWidgetItem(dataexport::formatCaption(f), lstFormat);
        item->setData(Qt::UserRole, int(f));
    }
    ui::place<QLabel>(this, "Label2", QRect(12, 166, 200, 18), QStringLiteral("Dosya :"));
    edtFile = ui::place<QLineEdit>(this, "edtFile", QRect(12, 186, 400, 24));
    btnFile = ui::place<QPushButton>(this, "btnFile", QRect(416, 186, 32, 24), QStringLiteral("..."));
    ui::place<QLabel>(this, "Label3", QRect(12, 218, 200, 18), QStringLiteral("SQL Tablo Adı :"));
    edtTable = ui::place<QLineEdit>(this, "edtTable", QRect(12, 238, 200, 24));
    edtTable->setMaxLength(63);
    btnOk = ui::place<QPushButton>(this, "btnOk", QRect(268, 266, 88, 26), QStringLiteral("Tamam"));
    btnCancel = ui::place<QPushButton>(this, "btnCancel", QRect(360, 266, 88, 26), QStringLiteral("Vazgeç"));
    btnOk->setDefault(true);

    connect(btnOk, &QPushButton::clicked, this, &TExportDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TExportDialog::reject);
    connect(btnFile, &QPushButton::clicked, this, &TExportDialog::chooseFile);
    connect(lstFormat, &QListWidget::currentRowChanged, this, &TExportDialog::formatChanged);
    // Starts on the last format accepted in this run, or Csv before any export has been accepted.
    setFormat(remembered().format);
}

dataexport::Format TExportDialog::format() const
{
    const QListWidgetItem *item = lstFormat->currentItem();
    // With no current item the dialog reports Csv.
    return item ? dataexport::Format(item->data(Qt::UserRole).toInt()) : dataexport::Format::Csv;
}

void TExportDialog::setFormat(dataexport::Format f)
{
    for (int i = 0; i < lstFormat->count(); ++i) {
        QListWidgetItem *item = lstFormat->item(i);
        // Disabled items are never selected; if no item matches, the current row stays as it was.
        if (item->data(Qt::UserRole).toInt() == int(f) && (item->flags() & Qt::ItemIsEnabled))
            lstFormat->setCurrentRow(i);
    }
}

void TExportDialog::formatChanged()
{
    // A table name is only used for SQL output, so the field is editable only then.
    edtTable->setEnabled(format() == dataexport::Format::Sql);
    // A typed name follows the chosen format's extension.
    const QString file = edtFile->text().trimmed();
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    for (dataexport::Format f : dataexport::kFormats)
        if (info.suffix().compare(dataexport::extension(f), Qt::CaseInsensitive) == 0) {
            edtFile->setText(file.left(file.size() - info.suffix().size()) + dataexport::extension(format()));
            return;
        }
}

QString TExportDialog::targetPath() const
{
    QString file = edtFile->text().trimmed();
    if (file.isEmpty())
        return {};
    // The extension is added only when the name has no suffix at all.
    if (QFileInfo(file).suffix().isEmpty())
        file += u'.' + dataexport::extension(format());
    // A relative name resolves against the remembered folder, so "stok" becomes "<folder>/stok"
    // plus the format's extension.
    return QFileInfo(file).isAbsolute() ? file : QDir(remembered().folder).filePath(file);
}

void TExportDialog::chooseFile()
{
    // The file dialog opens in the remembered folder when no name is typed, otherwise at the
    // resolved target.
    const QString start = edtFile->text().trimmed().isEmpty() ? remembered().folder : targetPath();
    const QString file = filedlg::saveFile(this, QStringLiteral("Dışa Aktar"), start,
                                           dataexport::fileFilter(format()), false);
    if (!file.isEmpty())
        edtFile->setText(QDir::toNativeSeparators(file));
}

void TExportDialog::accept()
{
    // Each failed check warns, puts the focus on the field at fault and keeps the dialog open.
    const QString path = targetPath();
    if (path.isEmpty()) {
        warning(QStringLiteral("\r\nDışa aktarılacak dosyanın adını giriniz."));
        edtFile->setFocus();
        return;
    }
    const QFileInfo info(path);
    // The parent folder must already exist; nothing creates it.
    if (!info.absoluteDir().exists()) {
        warning(QStringLiteral("\r\nKlasör bulunamadı:\r\n") + QDir::toNativeSeparators(info.absolutePath()));
        edtFile->setFocus();
        return;
    }
    if (info.isDir()) {
        warning(QStringLiteral("\r\nBu ad bir klasörün adı:\r\n") + QDir::toNativeSeparators(path));
        edtFile->setFocus();
        return;
    }
    // Before anything opens it, and before the question that would replace it.
    if (protectedfiles::refuse(path, this)) {
        edtFile->setFocus();
        return;
    }
    if (format() == dataexport::Format::Sql && !isSqlIdentifier(edtTable->text().trimmed())) {
        warning(QStringLiteral("\r\nTablo adı bir harfle başlamalı; yalnız harf, rakam ve \"_\" içerebilir."));
        edtTable->setFocus();
        return;
    }
    // An existing file is overwritten only on Yes, and No is the default; any other answer keeps
    // the dialog open.
    if (info.exists() &&
        msg::dialog(msg::Kind::Confirmation,
                    QStringLiteral("\r\nDosya zaten var:\r\n") + QDir::toNativeSeparators(path) +
                        QStringLiteral("\r\n\r\nÜzerine yazılsın mı?"),
                    msg::Yes | msg::No, msg::No) != msg::Yes)
        return;
    // Format and folder are remembered only after every check has passed.
    remembered().format = format();
    remembered().folder = info.absolutePath();
    QDialog::accept();
}

namespace {

bool runExport(SqlDataSet &dataSet, std::optional<std::vector<int>> rows, const QString &title,
               const QString &tableName, QWidget *parent)
{
    TExportDialog dialog(parent);
    dialog.edtTable->setText(tableName);
    // Set before exec so that, on the first run, relative names typed in the dialog resolve under
    // Documents.
    if (remembered().folder.isEmpty())
        remembered().folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A cancelled dialog writes nothing and returns false.
    if (modal::exec(&dialog) != QDialog::Accepted)
        return false;
    const QString path = dialog.targetPath();
    dataexport::Options options;
    options.title = title;
    options.tableName = dialog.edtTable->text().trimmed();
    QString error;
    bool ok = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Given rows are moved into the source and only those are written; otherwise the whole
        // dataset is written.
        const dataexport::Source source =
            rows ? dataexport::Source(dataSet, std::move(*rows)) : dataexport::Source(dataSet);
        // On failure, write fills `error`, and that text is shown to the user below.
        ok = dataexport::write(dialog.format(), source, path, options, &error);
        QApplication::restoreOverrideCursor();
    }
    if (!ok) {
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\n") + error);
        return false;
    }
    msg::dialog(msg::Kind::Information,
                QStringLiteral("\r\nDışa aktarma tamamlandı.\r\n\r\n") + QDir::toNativeSeparators(path));
    return true;
}

} // namespace

bool ExportDataSet(SqlDataSet &dataSet, const QString &title, const QString &tableName, QWidget *parent)
{
    return runExport(dataSet, std::nullopt, title, tableName, parent);
}

// Moves the row list through to runExport without copying it.
bool ExportDataSetRows(SqlDataSet &dataSet, std::vector<int> rows, const QString &title, const QString &tableName,
                       QWidget *parent)
{
    return runExport(dataSet, std::move(rows), title, tableName, parent);
}
