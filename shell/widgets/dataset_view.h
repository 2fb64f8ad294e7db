#pragma once
// A grid over a dataset of a data module.
class QTableView;
class SqlDataSet;

// Hides the columns of the dataset's hidden fields (after it is opened).
void HideHiddenFields(QTableView *view, const SqlDataSet &dataSet);
