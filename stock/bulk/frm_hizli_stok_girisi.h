#pragma once
#include "stock/bulk/day_list.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAction;
class QActionGroup;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class SqlDataSet;

// "Toplu Stok Hareket Formu ( Stok Hareket Kayıt Gezgini )": the movements
// of one day with the day's entry and exit amounts; deletes a movement (with
// its mirrored row), hands one to the movement card, exports the list and
// starts bulk entries and exits, whose lines HareketleriKaydet stores.
class Thizli_stok_girisi : public QWidget
{
    Q_OBJECT
public:
    explicit Thizli_stok_girisi(QWidget *parent = nullptr);

    QWidget *Panel1; // the top panel: day, filter and commands
    QDateEdit *harket_tarihi;
    QPushButton *btnBugun, *btnGeri, *btnIleri, *RzButton3;
    QMenu *mnlistele;
    QAction *tgct, *tgcg, *tgcc;
    // The day's movements, read as the grid shows them.
    QTableView *wwDBGrid1;
    QLabel *Label5, *Label6, *Label9;
    QPushButton *Button1, *Button2, *Button3, *btnHareketDuzenle, *btnExport;

    // Stores the confirmed lines of the multi-line entry (entries or exits).
    void HareketleriKaydet(bool isEntry);
    // The day list and, once the grid has painted it, the footer for the
    // date shown (blank meanwhile unless it shows that day already).
    void gooo();
    // Opens the multi-line entry for entries (0) or exits (1), then saves.
    void bulkEntry(int direction);
    void deleteMovement();
    // "Hareket Düzenle": the current movement in the movement card.
    void editMovement();
    void GoToHareket(bool cardHidden);
    // "Export": the day list through the export dialog.
    void exportList();
    bool saving() const { return m_saving; }
    SqlDataSet *dayList() const { return m_day; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveDay(int days);
    // gooo for a day or direction chosen by the user: another one than
    // listed opens on its first row.
    void openDay();
    void chooseFilter(QAction *item);
    void applyRights();
    bulk::DayFilter filter() const;
    QString dayCondition() const;
    std::optional<bulk::DayRow> currentMovement() const;
    int shownRows() const;
    void showDaySums(const QDate &date);

    SqlDataSet *m_day;
    quint64 m_sumsRequest = 0;
    QDate m_sumsDay; // whose sums the footer shows; none while blank
    bool m_saving = false;
    // The day and direction the list was last read for.
    QDate m_listedDay;
    bulk::DayFilter m_listedFilter = bulk::DayFilter::All;
};

extern QPointer<Thizli_stok_girisi> hizli_stok_girisi;
Thizli_stok_girisi *BulkWindow();
