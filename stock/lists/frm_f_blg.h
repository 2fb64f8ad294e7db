#pragma once
#include <QDialog>

#include <map>

class QLineEdit;
class QPushButton;
class SqlDataSet;

// "Firma Bilgileri": the company header that printed documents carry, one
// row of firmablg. Created for one use, shown modally, freed; the main
// window opens the header table before and copies the header texts after.
// Edits reach the table only through "KAYDET".
class Tf_blg : public QDialog
{
    Q_OBJECT
public:
    explicit Tf_blg(QWidget *parent = nullptr);

    QPushButton *btnKaydet; // "KAYDET"
    QPushButton *btnVazgec; // "VAZGEÇ"
    QPushButton *btnCikis;  // "ÇIKIŞ"
    // The edit box of a column (named as the column).
    QLineEdit *edit(const QString &column) const;

    bool isModified() const;
    void saveHeader();    // "KAYDET": needs the change right of the definitions
    void discardEdits();  // "VAZGEÇ": the saved texts again

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    QString saved(const QString &column) const;

    SqlDataSet *m_table = nullptr;
    std::map<QString, QLineEdit *> m_edits;
};
