/*
 * Hides each grid column whose dataset column is not visible, and shows every other one.
 */
#include "shell/widgets/dataset_view.h"

#include "db/sql_dataset.h"

#include <QTableView>

void HideHiddenFields(QTableView *view, const SqlDataSet &dataSet)
{
    if (!view || !view->model())
        return;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        view->setColumnHidden(c, !dataSet.isColumnVisible(c));
}
