#pragma once
#include "stock/lists/definition_lists.h"

#include <QDialog>

#include <array>

class QPushButton;
class QSortFilterProxyModel;
class QStackedWidget;
class QTableView;
class SqlDataSet;

// "Tanımlar": the unit, class and group lists, one page each. Created for
// one use, shown modally on the page the menu item names, freed.
class Tbirimler_formu : public QDialog
{
    Q_OBJECT
public:
    explicit Tbirimler_formu(QWidget *parent = nullptr);
    ~Tbirimler_formu() override;

    QStackedWidget *SAFALAR; // pages "BIRIM", "SINIF", "GRUP", no tabs

    struct Page {
        QWidget *page = nullptr;
        QTableView *grid = nullptr;
        QPushButton *yeni = nullptr;
        QPushButton *sil = nullptr;
        QPushButton *cikis = nullptr;
        SqlDataSet *list = nullptr;
        QSortFilterProxyModel *order = nullptr; // the grid shows the list in Turkish order
    };
    const Page &page(DefinitionPage p) const { return m_pages[static_cast<size_t>(p)]; }

    // Shows the page of that name ("BIRIM", "SINIF", "GRUP"); false for any other.
    bool showPage(const QString &pageName);
    DefinitionPage currentPage() const;

    void addName(DefinitionPage p);    // "Yeni"
    void deleteName(DefinitionPage p); // "Sil"

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void buildPage(const DefinitionList &list, SqlDataSet *dataSet);
    void openList(DefinitionPage p);
    void selectName(DefinitionPage p, const QString &name);
    int gridRow(const Page &p, int listRow) const;
    int listRow(const Page &p, int gridRow) const;

    std::array<Page, 3> m_pages;
};
