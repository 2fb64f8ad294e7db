#pragma once
// A list shown in the Turkish alphabetical order of a column, whatever order
// the database gave it: the databases order texts by code point, which puts
// Ç, İ, Ş and Ü after Z. Subclasses may filter the rows as well.
#include <QSortFilterProxyModel>

class TurkishOrder : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Texts by the Turkish alphabet; other values (numbers, dates) as the
    // proxy compares them.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
