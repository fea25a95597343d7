/*
 * Keeps one row of QVariant values compactly: the constructor packs each value as a one-byte tag
 * followed by a fixed-size or length-prefixed payload into a single QByteArray. If any value has
 * no packed form, the row keeps a plain copy of the whole vector instead, and m_packed stays
 * empty. value() walks the packed bytes, skipping each earlier field, so reading field n costs n
 * skips. values() decodes every field in order, and the copy constructor duplicates whichever form
 * the row holds.
 */
#include "data/StoredRow.h"
#include "data/Dataset.h"

#include <QDate>
#include <QDateTime>
#include <QStringEncoder>
#include <QTime>

#include <cstring>

namespace {

// Every packed value starts with one of these tags, cast to a char. False and True carry no
// payload, so a bool costs one byte. Reordering the enum changes the byte written for each tag,
// and rows already packed would then decode as the wrong type.
enum Tag : char { Invalid, Int64, Int32, Double, False, True, Text, Bytes, Date, Time, DateTime, Blob, TextBlob };

// Appends the raw bytes of v in host byte order with no alignment padding; get reads them back
// through memcpy, so an unaligned position in the buffer is fine.
template <typename T> void put(QByteArray& out, T v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

template <typename T> T get(const char*& p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

// Lengths below 255 take one byte.
void putBytes(QByteArray& out, const QByteArray& data)
{
    // A length under 255 is one byte; the byte 0xFF means a 4-byte length follows. For example, 10
    // bytes of data are written as 0x0A plus the data, and 300 bytes as 0xFF, four bytes holding
    // 300, then the data. Exactly 255 takes the long form, so 0xFF is never itself a length.
    if (data.size() < 255) {
        out.append(char(quint8(data.size())));
    } else {
        out.append(char(0xFF));
        put<quint32>(out, quint32(data.size()));
    }
    out.append(data);
}

// Texts go straight into the buffer as UTF-8, without a temporary per value.
void putText(QByteArray& out, QStringView text)
{
    // One stateless encoder per thread, so rows packed on different threads do not share encoder
    // state.
    static thread_local QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // requiredSpace is an upper bound, and the header size is chosen from that bound, not from the
    // final length. A text whose bound reaches 255 therefore gets the 5-byte header even if it
    // encodes shorter; getBytes reads both forms.
    const qsizetype max = utf8.requiredSpace(text.size());
    const qsizetype at = out.size();
    const qsizetype head = max < 255 ? 1 : 5;
    // Reserves header plus the worst case, encodes straight into place, then writes the real
    // length into the header.
    out.resize(at + head + max);
    char* begin = out.data() + at + head;
    const quint32 len = quint32(utf8.appendToBuffer(begin, text) - begin);
    if (head == 1) {
        out[at] = char(quint8(len));
    } else {
        out[at] = char(0xFF);
        std::memcpy(out.data() + at + 1, &len, sizeof len);
    }
    // Drops the unused tail of the worst-case reservation.
    out.resize(at + head + qsizetype(len));
}

// Copies out the payload that follows a length prefix of either form and leaves p just past it;
// skipBytes moves p the same distance without copying.
QByteArray getBytes(const char*& p)
{
    quint32 len = quint8(*p++);
    if (len == 0xFF)
        len = get<quint32>(p);
    const QByteArray data(p, qsizetype(len));
    p += len;
    return data;
}

void skipBytes(const char*& p)
{
    quint32 len = quint8(*p++);
    if (len == 0xFF)
        len = get<quint32>(p);
    p += len;
}

// Returns false, leaving a partly written buffer, for values with no packed form: an invalid date
// or time, a datetime not in local time, or any type not handled here. The caller then drops the
// whole buffer.
bool pack(const QVariant& v, QByteArray& out)
{
    if (!v.isValid()) {
        out.append(char(Invalid));
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
        out.append(char(Int64));
        put<qint64>(out, v.toLongLong());
        return true;
    case QMetaType::Int:
        out.append(char(Int32));
        put<qint32>(out, v.toInt());
        return true;
    case QMetaType::Double:
        out.append(char(Double));
        put<double>(out, v.toDouble());
        return true;
    case QMetaType::Bool:
        out.append(char(v.toBool() ? True : False));
        return true;
    case QMetaType::QString:
        out.append(char(Text));
        putText(out, *static_cast<const QString*>(v.constData()));
        return true;
    case QMetaType::QByteArray:
        out.append(char(Bytes));
        putBytes(out, v.toByteArray());
        return true;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid())
            return false;
        out.append(char(Date));
        put<qint64>(out, d.toJulianDay());
        return true;
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        if (!t.isValid())
            return false;
        out.append(char(Time));
        put<qint32>(out, t.msecsSinceStartOfDay());
        return true;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // unpack rebuilds a QDateTime from date and time alone, which gives local time, so only
        // local-time values round-trip unchanged.
        if (!dt.isValid() || dt.timeSpec() != Qt::LocalTime)
            return false;
        out.append(char(DateTime));
        put<qint64>(out, dt.date().toJulianDay());
        put<qint32>(out, dt.time().msecsSinceStartOfDay());
        return true;
    }
    default:
        break;
    }
    // BlobRef is a registered user type, not a built-in one, so it is tested after the switch; its
    // text flag chooses the tag, and its id is stored as bytes.
    if (v.userType() == qMetaTypeId<BlobRef>()) {
        const BlobRef ref = v.value<BlobRef>();
        out.append(char(ref.text ? TextBlob : Blob));
        putBytes(out, ref.id);
        return true;
    }
    return false;
}

// Reads the value at p and moves p past it; with skip set only moves.
QVariant unpack(const char*& p, bool skip)
{
    // The skip distances must match what pack writes: 8 for Int64, Double and Date, 4 for Int32
    // and Time, 12 for DateTime (an 8-byte Julian day plus 4 bytes of milliseconds), and a length
    // prefix for the byte forms.
    const Tag tag = Tag(*p++);
    switch (tag) {
    case Invalid:
        return {};
    case Int64:
        return skip ? (p += 8, QVariant()) : QVariant(get<qint64>(p));
    case Int32:
        return skip ? (p += 4, QVariant()) : QVariant(get<qint32>(p));
    case Double:
        return skip ? (p += 8, QVariant()) : QVariant(get<double>(p));
    case False:
        return skip ? QVariant() : QVariant(false);
    case True:
        return skip ? QVariant() : QVariant(true);
    case Text:
        if (skip) {
            skipBytes(p);
            return {};
        }
        return QString::fromUtf8(getBytes(p));
    case Bytes:
        if (skip) {
            skipBytes(p);
            return {};
        }
        return getBytes(p);
    case Date:
        return skip ? (p += 8, QVariant()) : QVariant(QDate::fromJulianDay(get<qint64>(p)));
    case Time:
        return skip ? (p += 4, QVariant()) : QVariant(QTime::fromMSecsSinceStartOfDay(get<qint32>(p)));
    case DateTime: {
        if (skip) {
            p += 12;
            return {};
        }
        const QDate d = QDate::fromJulianDay(get<qint64>(p));
        return QDateTime(d, QTime::fromMSecsSinceStartOfDay(get<qint32>(p)));
    }
    case Blob:
    case TextBlob:
        if (skip) {
            skipBytes(p);
            return {};
        }
        return QVariant::fromValue(BlobRef{getBytes(p), tag == TextBlob});
    }
    return {};
}

} // namespace

// The thread's buffer keeps its capacity between rows, so packing a row allocates only for the
// final exact-size copy.
StoredRow::StoredRow(const Values& values) : m_count(int(values.size()))
{
    // Packed in a buffer that is kept between rows, then copied once at its exact size.
    static thread_local QByteArray buffer;
    buffer.resize(0);
    for (const QVariant& v : values)
        if (!pack(v, buffer)) {
            // One value with no packed form makes the whole row plain; m_packed stays empty, and
            // later reads go through m_plain.
            m_plain = std::make_unique<Values>(values);
            return;
        }
    m_packed = QByteArray(buffer.constData(), buffer.size());
}

StoredRow::StoredRow(const StoredRow& other)
    : m_packed(other.m_packed), m_plain(other.m_plain ? std::make_unique<Values>(*other.m_plain) : nullptr),
      m_count(other.m_count)
{}

StoredRow& StoredRow::operator=(const StoredRow& other)
{
    if (this != &other)
        *this = StoredRow(other);
    return *this;
}

// An out-of-range field gives an invalid QVariant. Packed rows are read by skipping: for field 2,
// fields 0 and 1 are stepped over, then field 2 is decoded.
QVariant StoredRow::value(int field) const
{
    if (field < 0 || field >= m_count)
        return {};
    if (m_plain)
        return (*m_plain)[size_t(field)];
    const char* p = m_packed.constData();
    for (int i = 0; i < field; ++i)
        unpack(p, true);
    return unpack(p, false);
}

StoredRow::Values StoredRow::values() const
{
    if (m_plain)
        return *m_plain;
    Values out;
    out.reserve(size_t(m_count));
    const char* p = m_packed.constData();
    for (int i = 0; i < m_count; ++i)
        out.push_back(unpack(p, false));
    return out;
}
