/*
 * Turns the version service's reply into a version and a download link, compares dotted versions
 * as integers, and keeps the check's settings file. Surum from parseReply goes to updateNeeded,
 * which measures the installed text against it after cutting that text to the same length.
 */
#include "accessories/VersionReply.h"

#include "core/IniFile.h"
#include "core/Win1254.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace versioncheck {

VersionReply parseReply(const QByteArray& body)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // A body with any invalid UTF-8 sequence is decoded again, whole, as Windows-1254.
    QString text = utf8(body);
    if (utf8.hasError())
        text = fromWin1254(body);
    text.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    // "\r\n" is replaced before a lone "\r" so that one line ending does not become two lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    VersionReply r;
    bool haveSurum = false, haveLink = false;
    for (const QString& line : text.split(u'\n')) {
        const int eq = line.indexOf(u'=');
        // Skips lines without '=' and lines with an empty key, such as "=1.02".
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // The first line with a key counts, as a name=value list reads it.
        if (!haveSurum && key.compare(QLatin1String("SURUM"), Qt::CaseInsensitive) == 0) {
            r.Surum = value;
            haveSurum = true;
        } else if (!haveLink && key.compare(QLatin1String("DOWNLOADLINK"), Qt::CaseInsensitive) == 0) {
            r.DownloadLink = value;
            haveLink = true;
        }
    }
    return r;
}

long long versionNumber(const QString& text)
{
    QString digits = text;
    digits.remove(u'.');
    // More than 18 digits could overflow a long long, so such a text gives 0 like any non-number;
    // "1.02.09" gives 10209.
    if (digits.isEmpty() || digits.size() > 18)
        return 0;
    bool ok = false;
    const long long v = digits.toLongLong(&ok, 10);
    return ok ? v : 0;
}

long long installedNumber(const QString& installed, const QString& surum)
{
    // "1.02.08a" against "1.02.09" keeps "1.02.08", which is 10208 and below 10209, so
    // updateNeeded is true.
    return versionNumber(installed.left(surum.size()));
}

bool updateNeeded(const QString& installed, const QString& surum)
{
    return installedNumber(installed, surum) < versionNumber(surum);
}

QString newsVersion(const QString& installed) { return installed.mid(2); }

Settings readSettings(const QString& path)
{
    Settings s;
    if (!QFileInfo::exists(path))
        return s;
    IniFile ini(path);
    // Only "True" exactly, after trimming, turns the check on.
    s.OtoKontrol = ini.readString(QString(), QStringLiteral("OTOKONTROL")).trimmed() == QLatin1String("True");
    // A missing ARALIK gives 7; 3 becomes 7 and 45 becomes 30.
    s.Aralik = std::clamp(ini.readInt(QString(), QStringLiteral("ARALIK"), 7), MinAralik, MaxAralik);
    return s;
}

bool writeSettings(const QString& path, const Settings& settings)
{
    IniFile out(path);
    // Written anew: every other line the file held is dropped.
    for (const QString& section : out.sections())
        out.eraseSection(section);
    out.writeString(QString(), QStringLiteral("OTOKONTROL"),
                    settings.OtoKontrol ? QStringLiteral("True") : QStringLiteral("False"));
    out.writeInt(QString(), QStringLiteral("ARALIK"), settings.Aralik);
    return out.save();
}

} // namespace versioncheck
