#include "fb/OdsFile.h"
#include "fb/FbApi.h"

#include <QFile>

namespace fb {
namespace {

// Header page layout shared by every Firebird version: page type at 0, the major version at 18
// with the Firebird flag bit; the minor moved from 62 to 64 when structure 12 widened a field.
constexpr int HeaderPageType = 1;
constexpr quint16 FirebirdOdsFlag = 0x8000;
constexpr int MajorOffset = 18;
constexpr int OldMinorOffset = 62;
constexpr int NewMinorOffset = 64;
constexpr int HeaderBytes = 66;

quint16 readU16(const QByteArray& b, int offset)
{
    // Files are written in the byte order of the machine that made them: little-endian here.
    return quint16(quint8(b[offset]) | (quint8(b[offset + 1]) << 8));
}

} // namespace

OdsVersion fileOdsVersion(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        throw Error(QStringLiteral("Veritabanı dosyası bulunamadı: %1").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Veritabanı dosyası okunamadı: %1 (%2)").arg(path, f.errorString()));
    const QByteArray head = f.read(HeaderBytes);
    const quint16 rawMajor = head.size() == HeaderBytes ? readU16(head, MajorOffset) : 0;
    if (head.size() < HeaderBytes || quint8(head[0]) != HeaderPageType || !(rawMajor & FirebirdOdsFlag))
        throw Error(QStringLiteral("Dosya bir Firebird veritabanı değil: %1").arg(path));
    OdsVersion v;
    v.major = rawMajor & ~FirebirdOdsFlag;
    v.minor = readU16(head, v.major >= SupportedOdsMajor ? NewMinorOffset : OldMinorOffset);
    return v;
}

bool isWrongOdsError(const Error& e)
{
    return e.gdsCode() == isc_wrong_ods || e.text().contains(QLatin1String("unsupported on-disk structure"));
}

} // namespace fb
