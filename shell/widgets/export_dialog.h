#pragma once
// The export dialog (EXPORTX) that every list window runs on its dataset:
// the user picks a format and a file; the dataset's visible columns are
// written there (dataset_export.h). Remembers the last format and folder
// for the run.
#include "shell/widgets/dataset_export.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class SqlDataSet;

class TExportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TExportDialog(QWidget *parent = nullptr);

    QListWidget *lstFormat; // one item per format
    QLineEdit *edtFile;
    QPushButton *btnFile;   // "..."
    QLineEdit *edtTable;    // the table of the SQL statements
    QPushButton *btnOk;     // "Tamam"
    QPushButton *btnCancel; // "Vazgeç"

    dataexport::Format format() const;
    void setFormat(dataexport::Format f);
    // The file the export goes to, with the format's extension added when
    // the name has none.
    QString targetPath() const;

    void accept() override;

private:
    void chooseFile();
    void formatChanged();
};

// Runs the export dialog on an open dataset; true when a file was written.
// `title` heads the HTML and PDF outputs; `tableName` is the SQL table
// offered.
bool ExportDataSet(SqlDataSet &dataSet, const QString &title, const QString &tableName, QWidget *parent = nullptr);
// The same over the given rows of the dataset only, in that order.
bool ExportDataSetRows(SqlDataSet &dataSet, std::vector<int> rows, const QString &title, const QString &tableName,
                       QWidget *parent = nullptr);
