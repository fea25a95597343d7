#pragma once
// The version service's reply and the comparison with the installed version; the check's
// settings file. No widgets, no network.
#include <QByteArray>
#include <QString>

struct VersionReply {
    QString Surum;        // "1.02.09"; empty when the reply has none
    QString DownloadLink; // empty when the reply has none
};

namespace versioncheck {

// key=value lines; "<br>" (exactly so) also ends a line. UTF-8, or Windows-1254 when not.
VersionReply parseReply(const QByteArray& body);
// The text without its points as a decimal integer; 0 when that is not a number.
long long versionNumber(const QString& text);
// The installed text ("1.02.08", without its letter) cut to the length of surum.
long long installedNumber(const QString& installed, const QString& surum);
// True when the service names a newer version than the installed one.
bool updateNeeded(const QString& installed, const QString& surum);
// The installed version from its third character: "02.08" for "1.02.08".
QString newsVersion(const QString& installed);

struct Settings {
    bool OtoKontrol = false; // the check box starts unchecked when there is no file
    int Aralik = 7;
};
constexpr int MinAralik = 7, MaxAralik = 30;
// A missing file gives the initial states; values out of range are brought into it.
Settings readSettings(const QString& path);
// Exactly the two lines; false when the file could not be written.
bool writeSettings(const QString& path, const Settings& settings);

} // namespace versioncheck
