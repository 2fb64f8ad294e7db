#pragma once
#include "label/label_group.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The hand-over file that the stock program writes for the label program:
// "TStokEx.txt" in the program folder, fixed 84-byte records back to back.
inline const QString kHandoverFileName = QStringLiteral("TStokEx.txt");

// One record: a length byte and 22 bytes of barcode data, a length byte and
// 60 bytes of text, Windows-1254; bytes past a length are left-overs.
struct TStokExRecord {
    static constexpr int kSize = 84;
    static constexpr int kCodeCapacity = 22;
    static constexpr int kTextCapacity = 60;
    QString LabelCode;
    QString LabelText;
};

struct HandoverRead {
    enum Status { Ok, Missing, Empty, Truncated, BadLength, BadCharacter, ReadError };
    Status status = Ok;
    std::vector<LabelRecord> labels;
    qint64 fileSize = 0;
    int badRecord = 0; // 1-based record number for BadLength and BadCharacter
    QString error;     // the system's text for ReadError
};

// Reads and checks the whole file before anything is changed: whole records
// only, lengths within their fields, texts of the code page.
HandoverRead readHandoverFile(const QString &path);
HandoverRead parseHandover(const QByteArray &bytes);

// The warning that says why a file was not taken (empty for Ok).
QString handoverFailureText(const HandoverRead &read, const QString &path);
