#pragma once
// What a user sees of a window's texts: every caption whole, and rows of a
// list tall enough for the Turkish dotted and accented capitals.
#include "shell/widgets/row_height.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

// Every label, radio button and check box of the window shows its caption
// whole (its wanted width fits the width it has).
inline void ExpectCaptionsWhole(const QWidget *window)
{
    for (const QLabel *l : window->findChildren<QLabel *>()) {
        if (!l->isHidden() && !l->wordWrap() && !l->text().isEmpty()) {
            EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
        }
    }
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!b->isHidden() && (qobject_cast<const QRadioButton *>(b) || qobject_cast<const QCheckBox *>(b))) {
            EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
        }
    }
}

// Every row of the list is as tall as its font's tallest letters need.
inline void ExpectRowsFitFont(const QAbstractItemView *view, const char *what)
{
    const int need = RowHeightFor(view->font());
    ASSERT_GT(view->model()->rowCount(), 0) << what;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        EXPECT_GE(view->sizeHintForRow(row), need) << what << " row " << row;
}
