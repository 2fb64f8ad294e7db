#pragma once
#include <QByteArray>
#include <QString>

#include <vector>

// The hand-over file that the stock program writes for the label program
// and the label program reads, one codec for both sides:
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

// Whether a barcode number goes into the code field as it is: every
// character in Windows-1254, 22 bytes at most. One that does not must not be
// handed over cut or with "?" in place of a character: its label would
// carry another barcode.
bool handoverCodeFits(const QString &code);

// One record's 84 bytes; texts longer than their fields are cut, letters
// outside Windows-1254 become "?".
QByteArray encodeHandoverRecord(const TStokExRecord &record);
// The whole file at once, or nothing: false and `error` when it could not
// be written.
bool writeHandoverFile(const QString &path, const std::vector<TStokExRecord> &records, QString *error);

struct HandoverRead {
    // NoLabels: whole records, every one of them empty (a file of NUL bytes).
    enum Status { Ok, Missing, Empty, Truncated, BadLength, BadCharacter, NoLabels, ReadError };
    Status status = Ok;
    std::vector<TStokExRecord> labels;
    qint64 fileSize = 0;
    int badRecord = 0; // 1-based record number for BadLength and BadCharacter
    QString error;     // the system's text for ReadError
};

// Reads and checks the whole file before anything is changed: whole records
// only, lengths within their fields, texts of the code page, at least one
// record that is not empty. Control bytes in a text are taken out, as they
// could never be typed (a line break or tab between words leaves a blank).
HandoverRead readHandoverFile(const QString &path);
HandoverRead parseHandover(const QByteArray &bytes);

// The warning that says why a file was not taken (empty for Ok).
QString handoverFailureText(const HandoverRead &read, const QString &path);
