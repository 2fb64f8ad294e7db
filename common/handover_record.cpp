/*
 * Encodes and decodes the fixed 84-byte hand-over records and reports what the reader found as a
 * HandoverRead status. Writing builds every record in memory and hands the whole buffer to
 * writeFileAtomic in one call. Reading goes from readHandoverFile to parseHandover, which checks
 * every record before it keeps any label, so a caller gets either the full list or none with a
 * status. handoverFailureText turns that status into the warning shown to the user.
 */
#include "common/handover_record.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/turkish_text.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

namespace {

// Bytes that Windows-1254 leaves unassigned: the stock program never writes them.
bool isUnassigned(unsigned char b)
{
    return b == 0x81 || b == 0x8D || b == 0x8E || b == 0x8F || b == 0x90 || b == 0x9D || b == 0x9E;
}

bool validText(const char *bytes, int length)
{
    for (int i = 0; i < length; ++i)
        if (isUnassigned(static_cast<unsigned char>(bytes[i])))
            return false;
    return true;
}

// A field's text as the label grid would take it typed: control bytes cannot
// be typed there, so they go; a line break or tab between words leaves one
// blank, so that the words stay apart.
QString labelText(const char *bytes, int length)
{
    // Example: the bytes A, B, CR, LF, C, D give "AB CD". CR and LF set gap, and C then adds one
    // blank. A control byte that is not white space, such as 0x01, sets no gap, so A, 0x01, B
    // gives "AB". No blank is added at the start or next to a blank that is already there.
    const QString decoded = cp1254::decode(QByteArray(bytes, length));
    QString out;
    out.reserve(decoded.size());
    bool gap = false;
    for (const QChar c : decoded) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            gap = gap || c.isSpace();
            continue;
        }
        if (gap && !out.isEmpty() && !out.endsWith(u' ') && c != u' ')
            out += u' ';
        gap = false;
        out += c;
    }
    return CleanText(out);
}

} // namespace

bool handoverCodeFits(const QString &code)
{
    return cp1254::canEncode(code) && cp1254::encode(code).size() <= TStokExRecord::kCodeCapacity;
}

QByteArray encodeHandoverRecord(const TStokExRecord &record)
{
    // The record starts as all zero bytes, so each field stays zero past its length. Layout: byte
    // 0 is the code length, bytes 1-22 the code, byte 23 the text length and bytes 24-83 the text
    // (1+22+1+60 = 84).
    QByteArray rec(TStokExRecord::kSize, '\0');
    const QByteArray code = cp1254::encodeCut(record.LabelCode, TStokExRecord::kCodeCapacity);
    const QByteArray text = cp1254::encodeCut(record.LabelText, TStokExRecord::kTextCapacity);
    rec[0] = static_cast<char>(code.size());
    rec.replace(1, code.size(), code);
    rec[1 + TStokExRecord::kCodeCapacity] = static_cast<char>(text.size());
    rec.replace(2 + TStokExRecord::kCodeCapacity, text.size(), text);
    return rec;
}

bool writeHandoverFile(const QString &path, const std::vector<TStokExRecord> &records, QString *error)
{
    QByteArray bytes;
    // An empty vector writes an empty file, which parseHandover reports as Empty.
    bytes.reserve(static_cast<qsizetype>(records.size()) * TStokExRecord::kSize);
    for (const TStokExRecord &r : records)
        bytes += encodeHandoverRecord(r);
    return writeFileAtomic(path, bytes, error);
}

HandoverRead parseHandover(const QByteArray &bytes)
{
    HandoverRead out;
    out.fileSize = bytes.size();
    // Empty is checked first, because a size of zero is also a multiple of 84.
    if (bytes.isEmpty()) {
        out.status = HandoverRead::Empty;
        return out;
    }
    // Example: 170 bytes leave 170 % 84 = 2, so the file is Truncated; 168 bytes give two records.
    if (bytes.size() % TStokExRecord::kSize != 0) {
        out.status = HandoverRead::Truncated;
        return out;
    }
    const int count = static_cast<int>(bytes.size() / TStokExRecord::kSize);
    out.labels.reserve(static_cast<size_t>(count));
    bool anyLabel = false;
    for (int i = 0; i < count; ++i) {
        const char *rec = bytes.constData() + static_cast<qsizetype>(i) * TStokExRecord::kSize;
        // Length bytes are read unsigned, 0 to 255; any value over its field's capacity is
        // BadLength.
        const int codeLen = static_cast<unsigned char>(rec[0]);
        const int textLen = static_cast<unsigned char>(rec[1 + TStokExRecord::kCodeCapacity]);
        const char *code = rec + 1;
        const char *text = rec + 2 + TStokExRecord::kCodeCapacity;
        // Set before the checks so that a failure reports this record's 1-based number; it is
        // reset to 0 once every record has passed. Any failure clears labels, so a caller never
        // gets part of a file.
        out.badRecord = i + 1;
        if (codeLen > TStokExRecord::kCodeCapacity || textLen > TStokExRecord::kTextCapacity) {
            out.status = HandoverRead::BadLength;
            out.labels.clear();
            return out;
        }
        if (!validText(code, codeLen) || !validText(text, textLen)) {
            out.status = HandoverRead::BadCharacter;
            out.labels.clear();
            return out;
        }
        TStokExRecord label{labelText(code, codeLen), labelText(text, textLen)};
        // Emptiness is judged after labelText, so a record that holds only control bytes counts as
        // empty.
        anyLabel = anyLabel || !label.LabelCode.isEmpty() || !label.LabelText.isEmpty();
        out.labels.push_back(std::move(label));
    }
    out.badRecord = 0;
    // Records that hold nothing would empty the group in place of labels.
    if (!anyLabel) {
        out.status = HandoverRead::NoLabels;
        out.labels.clear();
    }
    return out;
}

HandoverRead readHandoverFile(const QString &path)
{
    HandoverRead out;
    // A missing path and a directory both give Missing. Only a file that cannot be opened or read
    // gives ReadError, together with the system's text.
    if (!QFileInfo(path).isFile()) {
        out.status = HandoverRead::Missing;
        return out;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.status = HandoverRead::ReadError;
        out.error = f.errorString();
        return out;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        out.status = HandoverRead::ReadError;
        out.error = f.errorString();
        return out;
    }
    return parseHandover(bytes);
}

QString handoverFailureText(const HandoverRead &read, const QString &path)
{
    QString why;
    switch (read.status) {
    case HandoverRead::Ok: return {};
    case HandoverRead::Missing: why = QStringLiteral("Aktarım dosyası bulunamadı."); break;
    case HandoverRead::Empty: why = QStringLiteral("Aktarım dosyası boş, aktarılacak etiket yok."); break;
    case HandoverRead::Truncated:
        why = QStringLiteral("Aktarım dosyası eksik: boyutu (%1 bayt) 84 baytlık kayıtların katı değil.")
                  .arg(read.fileSize);
        break;
    case HandoverRead::BadLength:
        why = QStringLiteral("Aktarım dosyası bozuk: %1. kayıttaki uzunluk alanı geçersiz.").arg(read.badRecord);
        break;
    case HandoverRead::BadCharacter:
        why = QStringLiteral("Aktarım dosyası bozuk: %1. kayıtta Türkçe kod sayfasında olmayan karakter var.")
                  .arg(read.badRecord);
        break;
    case HandoverRead::NoLabels:
        // The record count is worked out again from fileSize; NoLabels arises only for a size that
        // divides by 84.
        why = QStringLiteral("Aktarım dosyasındaki %1 kaydın hiçbirinde etiket bilgisi yok.")
                  .arg(read.fileSize / TStokExRecord::kSize);
        break;
    case HandoverRead::ReadError: why = QStringLiteral("Aktarım dosyası okunamadı: ") + read.error; break;
    }
    // Every warning is a CRLF-separated block: the reason, the path with native separators, and a
    // closing line saying that the group's records were not changed.
    return QStringLiteral("\r\n") + why + QStringLiteral("\r\n") + QDir::toNativeSeparators(path) +
           QStringLiteral("\r\n\r\n*** Gruptaki kayıtlar değiştirilmedi.");
}
