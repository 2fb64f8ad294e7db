#pragma once
#include "label/label_group.h"
#include "platform/row_window.h"

#include <QAbstractTableModel>

#include <climits>
#include <memory>
#include <vector>

// The open label group as the grid and the commands see it: a current record,
// and a pending edit of that record (a changed record, or a new one at the
// end) that is saved by Save or by moving to another record, and dropped by
// Cancel. Rows are read from the file a block at a time as the grid asks for
// them, found by their row ids (RowWindow), so a group of millions of labels
// opens on its first screen and holds a few blocks.
class LabelTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum Column { NM = 0, TN = 1 };

    explicit LabelTable(QObject *parent = nullptr);

    bool open(const QString &path);
    void close(); // drops a pending edit
    bool isOpen() const { return m_group.isOpen(); }
    LabelGroup &group() { return m_group; }
    const QString &lastError() const { return m_error; }

    // Stored records (a new record that is not saved yet does not count).
    int recordCount() const { return m_window ? static_cast<int>(m_window->rows()) : 0; }
    int currentRow() const { return m_current; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // True while the current record has changes that are not saved.
    bool isModified() const { return isEditing() && m_modified; }

    // A record as the grid shows it: empty when it cannot be read (the
    // grid's failed reads are told by readFailed()).
    LabelRecord record(int row) const;
    LabelRecord currentRecord() const;
    // A record as the grid shows it, or false with lastError() when its
    // block cannot be read: for work that must not take a failed read for
    // an empty record (printing, copying).
    bool readRecord(int row, LabelRecord &out);
    // The records of the rows from `from` up to `to` (not included).
    bool readRecords(int from, int to, std::vector<LabelRecord> &out);
    QString field(int column) const;

    // Moves save a pending change first (an untouched new record is dropped);
    // false, with lastError(), when that save fails.
    bool moveTo(int row);
    bool first() { return moveTo(0); }
    bool prior() { return moveTo(m_current - 1); }
    bool next() { return moveTo(m_current + 1); }
    bool last() { return moveTo(INT_MAX); } // also when the rows are to be read again
    bool checkBrowseMode();

    bool append();  // an empty new record at the end, being edited
    bool edit();    // on an empty group this starts a new record
    void setField(int column, const QString &text);
    bool post();
    void cancel();

    // Deletes the current record; on a new record that is not saved yet it
    // drops that record only.
    bool deleteCurrent();
    bool deleteAll();
    // Bulk changes in one transaction; the grid is rebuilt afterwards.
    bool appendMany(qint64 count, const LabelGroup::Source &source, const LabelGroup::Progress &progress = {});
    bool replaceAll(const std::vector<LabelRecord> &records, const LabelGroup::Progress &progress = {});
    // Moves to the first record whose column begins with the text; when
    // there is none, or the group cannot be read (Failed, lastError()), the
    // current record stays.
    enum class Found { Yes, No, Failed };
    Found locate(int column, const QString &prefix);

    // Reads give up after this long when another program holds the group's
    // file for writing; the connection's own busy wait is for writes, which
    // wait their turn. While the grid's reads keep failing they wait not at
    // all, so a screen of rows never stands still a wait per cell.
    static constexpr int kReadWaitMs = 250;
    // What the user is told when the group's rows cannot be read.
    static QString unreadableText(const QString &why);

    // The model of the grid.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void currentRowChanged(int row);
    void stateChanged();
    // The number of stored records may have changed.
    void recordsChanged();
    // The grid's rows could not be read from the group: told once for each
    // run of failed reads (until a read succeeds again), after the event in
    // which it happened (never inside a painting). Commands that read report
    // their own failures through lastError().
    void readFailed(const QString &why);

private:
    bool fail(const QString &why);
    bool reload(int currentAfter);
    bool reloadAfter(bool written, const QString &why, int currentAfter);
    void setCurrent(int row);
    // A stored record's row as read: its id, NM and TN; null when it cannot
    // be read (lastError()). The grid reads as it paints; a command reads
    // because the user asked, and says itself when that fails.
    enum class Reader { Grid, Command };
    const ListRow *stored(int row, Reader reader) const;
    void readSucceeded() const;
    void finishReadingLater() const;
    void readFailedWith(const QString &why, Reader reader) const;
    qint64 idOf(int row) const;
    // The window over the group's rows, opened and counted anew.
    bool startWindow();

    LabelGroup m_group;
    std::unique_ptr<RowWindow> m_window;
    State m_state = State::Inactive;
    int m_current = -1;
    LabelRecord m_buffer;
    bool m_modified = false;
    bool m_dropping = false; // cancel() is taking the new row away
    mutable QString m_error;
    mutable bool m_readsFailing = false; // the last read of the group failed
    mutable int m_readWaitMs = kReadWaitMs; // for the reads of the row window
    mutable bool m_finishPending = false;    // the open statement goes after this event
};
