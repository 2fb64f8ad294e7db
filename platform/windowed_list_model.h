#pragma once
// A grid's model over a RowWindow: the first screen is there as soon as the
// list is opened, the row count follows once the grid has painted it (the
// scroll bar then spans the whole list), and rows are read as the grid
// paints them.
// A read that fails is reported once; the list then shows no more rows until
// it is opened again, so a failing database never floods the user.
#include "platform/row_window.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class WindowedListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using FailureHandler = std::function<void(const QString &message, const QString &statement)>;

    explicit WindowedListModel(QObject *parent = nullptr);
    ~WindowedListModel() override;

    // Whether the count is read once the first screen is painted (the
    // default) or only when asked for or scrolled to: a list that is narrowed
    // at every key and only picked from never counts.
    void setCountWhenOpened(bool on) { m_countWhenOpened = on; }
    // The viewport of the grid that shows the list: the count waits until
    // it has painted the first screen (runAfterPaint); without one, or
    // while it is hidden, the count follows once the event loop runs.
    void setCountAfterPaintOf(QObject *view) { m_paintView = view; }

    // Reports read failures (the first one after an opening).
    void setFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }

    // Opens a list and reads its first rows. Throws ListReadError; the
    // model is then closed.
    void open(std::unique_ptr<ListSource> source);
    // No rows; the columns stay, so a view keeps its column layout.
    void close();
    bool isOpen() const { return m_window != nullptr; }

    // Makes the row count final; false when it could not be counted (reported).
    bool ensureCount();
    bool countKnown() const { return m_window && m_window->countKnown(); }
    // A row as read; null when it cannot be read.
    const ListRow *row(int r) const;
    QVariant value(int row, int column) const;
    // The row of a key, read around it; -1 when no row has it or it failed.
    int locate(const ListKey &key);
    // Finishes the statement kept open for scrolling on, so the connection
    // holds nothing open (a table of it can then be altered); before any
    // change to the list's rows.
    void release();
    bool holdsStatement() const { return m_window && m_window->holdsStatement(); }
    qint64 heldRows() const { return m_window ? m_window->heldRows() : 0; }
    RowWindow *window() const { return m_window.get(); }
    // Changes with every opening and closing: what was asked of one opening
    // is not taken from the next.
    quint64 opening() const { return m_generation; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    // The row count became final.
    void counted();

private:
    void fail(const ListReadError &e) const;
    void sync();

    std::unique_ptr<RowWindow> m_window;
    QStringList m_columns;
    FailureHandler m_onFailure;
    mutable bool m_broken = false;
    qint64 m_shown = 0; // the rows the views know of
    int m_fetchBlocks = 1;
    bool m_countWhenOpened = true;
    quint64 m_generation = 0;
    QPointer<QObject> m_paintView;
};
