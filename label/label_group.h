#pragma once
#include <QString>

#include <functional>
#include <vector>

// One label: the barcode data and the text printed with it.
struct LabelRecord {
    QString NM;
    QString TN;
    bool operator==(const LabelRecord &) const = default;
};

// Both columns hold at most this many characters; longer texts are cut.
constexpr int kLabelFieldLength = 90;
QString cutLabelText(const QString &text);

// A label group on disk: one SQLite file ("Veriler/<group>.dat") with one
// table of two text columns and no key of its own; records keep the order in
// which they were added (the row id), duplicates are allowed.
class LabelGroup
{
public:
    LabelGroup();
    ~LabelGroup();
    LabelGroup(const LabelGroup &) = delete;
    LabelGroup &operator=(const LabelGroup &) = delete;

    // Creates the group's file and table unless they exist.
    static bool create(const QString &path, QString *error = nullptr);

    // Deletes a group's file, with the index file of older installations and
    // a journal the engine left behind. A group that is open anywhere (in
    // another running label program too) is left alone: false with `inUse`.
    static bool removeFile(const QString &path, QString *error = nullptr, bool *inUse = nullptr);
    // True while the group is open anywhere.
    static bool isInUse(const QString &path);

    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_open; }
    const QString &path() const { return m_path; }
    // The Qt connection of the open group.
    const QString &connectionName() const { return m_connection; }
    const QString &lastError() const { return m_error; }

    // Row ids of every record in table order; empty with lastError() on failure.
    bool ids(std::vector<qint64> &out);
    qint64 count();
    // The records whose ids lie between the two ids, in table order.
    bool read(qint64 fromId, qint64 toId, std::vector<std::pair<qint64, LabelRecord>> &out);

    qint64 append(const LabelRecord &r); // new row id, or -1
    // The record may have gone meanwhile (another program deleted it): then
    // nothing is written, and it fails with a message that says so.
    bool update(qint64 id, const LabelRecord &r);
    bool remove(qint64 id);
    bool removeAll();

    // Bulk appends run in one transaction: all of them are stored or none.
    // `progress` is called now and then with the number done so far; when
    // it answers false the run stops and the group stays as it was
    // (cancelled() then tells a stop from a failure).
    using Source = std::function<LabelRecord(qint64 index)>;
    using Progress = std::function<bool(qint64 done)>;
    bool appendMany(qint64 count, const Source &source, const Progress &progress = {},
                    bool replaceExisting = false);
    bool cancelled() const { return m_cancelled; }

    // The first record, in table order, whose column (0 = NM, 1 = TN) begins
    // with `prefix`, ignoring the case of letters by the Turkish rules: its
    // id in `id`, -1 when none. False, with lastError(), when the group
    // cannot be read: that is no "none".
    bool findPrefix(int column, const QString &prefix, qint64 &id);

private:
    bool fail(const QString &what);
    void releaseUseLock();

    QString m_connection;
    QString m_path;
    QString m_error;
    bool m_open = false;
    bool m_cancelled = false;
    // Held while the group is open: a shared lock on the file that tells
    // every label program that the group is in use.
    int m_useLock = -1;
};

// Upper case by the Turkish rules (i/İ, ı/I), for comparisons that ignore case.
QString foldTurkish(const QString &text);
