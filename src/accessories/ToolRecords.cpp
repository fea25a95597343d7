/*
 * Converts tool entries to and from fixed 380-byte records and reads and writes whole record
 * files. putText and getText handle one text field: a length byte followed by Windows-1254 bytes.
 * encode fills a zeroed record field by field. decode walks the whole records and stops at the
 * first one whose length byte exceeds its field. readFile wraps decode with QFile; writeFile
 * encodes every entry first and then writes through QSaveFile.
 */
#include "accessories/ToolRecords.h"

#include "core/Win1254.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace toolrecords {

namespace {

void putText(QByteArray& record, int offset, int max, const QString& text)
{
    // The cut is made on the converted bytes, so a 120-character caption stores 100 bytes with
    // length byte 100 at offset 0, filling offsets 1..100 just before the hint at 101.
    const QByteArray bytes = toWin1254(text).left(max);
    record[offset] = char(quint8(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), record.begin() + offset + 1);
}

bool getText(const char* record, int offset, int max, QString& out)
{
    // The quint8 cast makes bytes above 127 read as 128..255 instead of negative counts.
    const int n = quint8(record[offset]);
    // A length larger than its field marks the record as corrupt; reading on would run into the
    // next field.
    if (n > max)
        return false;
    out = fromWin1254(record + offset + 1, n);
    return true;
}

} // namespace

QByteArray encode(const ToolEntry& entry)
{
    QByteArray record(RecordSize, '\0');
    putText(record, CaptionOffset, CaptionMax, entry.Caption);
    putText(record, HintOffset, HintMax, entry.Hint);
    // The image index takes the four bytes at 204..207, little-endian whatever the host order.
    qToLittleEndian<qint32>(entry.ImageIndex, record.data() + ImageOffset);
    putText(record, ShortCutOffset, ShortCutMax, entry.ShortCut);
    putText(record, FileOffset, FileMax, entry.FileName);
    return record;
}

ReadResult decode(const QByteArray& data)
{
    ReadResult r;
    // Integer division ignores a trailing partial record: 800 bytes give 2 records, and the 40
    // left over clear complete at the end.
    const int count = int(data.size() / RecordSize);
    for (int i = 0; i < count; ++i) {
        const char* rec = data.constData() + qsizetype(i) * RecordSize;
        ToolEntry e;
        if (!getText(rec, CaptionOffset, CaptionMax, e.Caption) || !getText(rec, HintOffset, HintMax, e.Hint)
            || !getText(rec, ShortCutOffset, ShortCutMax, e.ShortCut)
            || !getText(rec, FileOffset, FileMax, e.FileName)) {
            // Entries decoded before the bad record stay in r.entries.
            r.complete = false;
            return r;
        }
        e.ImageIndex = qFromLittleEndian<qint32>(rec + ImageOffset);
        r.entries.push_back(e);
    }
    if (data.size() % RecordSize != 0)
        r.complete = false;
    return r;
}

ReadResult readFile(const QString& path)
{
    QFile f(path);
    // A missing file returns a default ReadResult, which is empty and complete.
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly)) {
        ReadResult r;
        r.complete = false;
        return r;
    }
    return decode(f.readAll());
}

QString writeFile(const QString& path, const std::vector<ToolEntry>& entries)
{
    QByteArray data;
    try {
        for (const ToolEntry& e : entries)
            data += encode(e);
    } catch (const EncodingError& e) {
        return e.text();
    }
    QSaveFile f(path);
    // commit replaces the target only after every byte was written; when Qt gives no error text, a
    // fixed fallback is returned so the result is never empty on failure.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        return f.errorString().isEmpty() ? QStringLiteral("yazılamadı") : f.errorString();
    return QString();
}

} // namespace toolrecords
