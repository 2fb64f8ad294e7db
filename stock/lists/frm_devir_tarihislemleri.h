#pragma once
#include <QDate>
#include <QDialog>

class DateBox;
class QLabel;
class QPushButton;
class SqlDataSet;

// "Devir Tarihleri": the date of the last movement carry-over, one row of
// devirtarih (the yearly carry-over date is kept, not shown). Created for
// one use, shown modally, freed.
class Tdevir_tarihislemleri : public QDialog
{
    Q_OBJECT
public:
    explicit Tdevir_tarihislemleri(QWidget *parent = nullptr);
    ~Tdevir_tarihislemleri() override;

    QLabel *Label1; // "Son Hareket Devri"
    DateBox *HAREKET_DEVRI;
    QPushButton *btnKaydet; // "&Kaydet"
    QPushButton *btnVazgec; // "&Vazgeç"

    bool isModified() const;
    // "&Kaydet": with changes, saves (empty dates become 01.01.2003) and
    // closes; without changes does nothing.
    void saveDates();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool writeDates();

    SqlDataSet *m_table = nullptr;
    QDate m_loaded;
    bool m_closing = false;
};
