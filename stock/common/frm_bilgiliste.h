#pragma once
#include <QDialog>
#include <QVariant>

#include <optional>

class QIdentityProxyModel;
class QSortFilterProxyModel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Alan Bilgi Listesi [Bütün Kayıtlar]": the distinct values of one column
// over the shared query SQL_SUZGECX (result column GORUNENLER); the user
// picks one. BilgiListeOK is true after "Tamam".
class Tfrm_bilgiliste : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_bilgiliste(QWidget *parent = nullptr);

    QTableView *DBGrid1;
    QLineEdit *Edit1; // search
    QPushButton *Button1; // "Tamam"
    QPushButton *Button2; // "Vazgeç"

    // The values are dates: they show as dates.
    void setDateValues(bool dates);
    // The values are texts: they show in the Turkish alphabet's order, not
    // in the database's.
    void setTextValues(bool texts);
    // The current row's GORUNENLER as read; invalid without a row.
    QVariant currentValue() const;

    void confirm();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void locate(const QString &text);

    QSortFilterProxyModel *m_order;
    QIdentityProxyModel *m_view;
};

// True only when the pick list was last closed with a choice.
extern bool BilgiListeOK;

// The distinct-values statement of a movement column for the company.
QString DistinctValuesStatement(const QString &column, const QString &companyCode);

// Shows the distinct values of a column of the company's movements and
// returns the chosen one, typed as stored (a date of a date column as a
// QDate); nothing when the user closed the list without a choice. A column
// that is not one of the movement table's gives nothing; a failing
// statement is reported and gives nothing.
std::optional<QVariant> PickMovementFieldValue(const QString &column, QWidget *parent = nullptr);
