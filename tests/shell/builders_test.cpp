/*
 * Tests the ui builder helpers on plain widgets. One test builds a fixed dialog and places named
 * child controls. One installs the record keys, where Enter moves focus and F12 closes. One saves
 * and loads a grid's column layout under the window name, and ignores the saved layout when the
 * column count differs.
 */
#include "shell/widgets/builders.h"
#include "support/app_folder.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>

using Builders = AppFolderTest;

TEST_F(Builders, NamedControlsInTheirPlace)
{
    QDialog d;
    // Sets the object name, the title and a fixed size. place then creates a child of the given
    // type with that name and geometry.
    ui::setupFixedDialog(&d, "stok_dlg", "Başlık", {300, 200});
    auto *edit = ui::place<QLineEdit>(&d, "txtmiktar", {10, 20, 120, 24});
    EXPECT_EQ(d.objectName(), "stok_dlg");
    EXPECT_EQ(d.windowTitle(), "Başlık");
    EXPECT_EQ(d.size(), QSize(300, 200));
    EXPECT_EQ(d.findChild<QLineEdit *>("txtmiktar"), edit);
    EXPECT_EQ(edit->geometry(), QRect(10, 20, 120, 24));
}

// Enter moves on from an edit but not inside a multi-line text; F12 closes
// only the window it was typed into.
TEST_F(Builders, RecordKeys)
{
    QWidget w, other;
    auto *a = ui::place<QLineEdit>(&w, "a", {0, 0, 50, 20});
    auto *b = ui::place<QLineEdit>(&w, "b", {0, 30, 50, 20});
    auto *memo = ui::place<QPlainTextEdit>(&w, "memo", {0, 60, 50, 40});
    ui::installRecordKeys(&w);
    w.show();
    other.show();
    // The window must be active for setFocus and the key handling to take effect.
    QApplication::setActiveWindow(&w);
    a->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter in a line edit moves focus to the next edit, b.
    QApplication::sendEvent(a, &enter);
    EXPECT_TRUE(b->hasFocus());
    memo->setFocus();
    // In the multi-line text Enter stays a newline, and focus does not move.
    QApplication::sendEvent(memo, &enter);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), "\n");

    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    // F12 typed into the other window leaves w open.
    QApplication::sendEvent(&other, &f12);
    EXPECT_TRUE(w.isVisible());
    QApplication::sendEvent(b, &f12);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Builders, GridLayoutIsKeptPerWindowAndIgnoredWhenColumnsChanged)
{
    QStandardItemModel model(1, 3);
    QTableView grid;
    grid.setObjectName("wwDBGrid1");
    grid.setModel(&model);
    grid.horizontalHeader()->resizeSection(0, 77);
    grid.horizontalHeader()->moveSection(2, 0);
    // The widths and order are stored under the window name together with the grid's object name.
    ui::saveGridLayout(&grid, "Tstok_karti");

    QTableView again;
    again.setObjectName("wwDBGrid1");
    again.setModel(&model);
    // The same object name and the same column count bring back the width of 77 and the moved
    // column.
    ui::loadGridLayout(&again, "Tstok_karti");
    EXPECT_EQ(again.horizontalHeader()->sectionSize(0), 77);
    EXPECT_EQ(again.horizontalHeader()->visualIndex(2), 0);

    // Four columns against the saved three: the saved layout is ignored and the default width
    // stays.
    QStandardItemModel wider(1, 4);
    QTableView changed;
    changed.setObjectName("wwDBGrid1");
    changed.setModel(&wider);
    const int before = changed.horizontalHeader()->sectionSize(0);
    ui::loadGridLayout(&changed, "Tstok_karti");
    EXPECT_EQ(changed.horizontalHeader()->sectionSize(0), before);
}
