/*
 * Wraps a SimpleIni store behind IniFile. load reads the file's bytes, strips a UTF-8 byte order
 * mark, decodes them as UTF-8 or else Windows-1254, and hands UTF-8 to the parser. Reads and
 * writes turn section, key and value strings into UTF-8 for the store. save serialises the whole
 * store into a string and writes it through QSaveFile. FSAyar keeps one static store for the main
 * settings file and repoints it whenever IniDir gives a different path.
 */
#include "core/IniFile.h"

#include "core/Messages.h"
#include "core/Win1254.h"
#include "core/AppPaths.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

// Values are handed over as UTF-8 bytes; SimpleIni need not convert them.
#define SI_NO_CONVERSION
// Debian splits the template bodies off behind this switch; this is the one user of them.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

struct IniFile::Impl {
    CSimpleIniA ini{false, false, false}; // case-insensitive keys, one value per key
};

IniFile::IniFile(const QString& path) : m_path(path), d(std::make_unique<Impl>())
{
    // Values are written as key=value, without spaces around the equals sign.
    d->ini.SetSpaces(false);
    if (!m_path.isEmpty())
        load();
}

IniFile::~IniFile() = default;

void IniFile::setPath(const QString& path)
{
    m_path = path;
    load();
}

void IniFile::load()
{
    // Clearing first means a missing, unreadable or unparsable file leaves the store empty rather
    // than holding the previous file's values.
    d->ini.Reset();
    QFile f(m_path);
    if (m_path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    QByteArray raw = f.readAll();
    // Without this, the byte order mark would become part of the first section name.
    if (raw.startsWith("\xEF\xBB\xBF"))
        raw.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(raw);
    // A single invalid UTF-8 sequence makes the whole file decode as Windows-1254; the text is
    // then re-encoded to UTF-8 because the store takes UTF-8 unconverted.
    if (utf8.hasError())
        text = fromWin1254(raw);
    const QByteArray data = text.toUtf8();
    // A parse failure empties the store instead of keeping part of the file.
    if (d->ini.LoadData(data.constData(), size_t(data.size())) < 0)
        d->ini.Reset();
}

bool IniFile::save() const
{
    std::string out;
    // The text is built in memory first, so a serialisation failure touches no file.
    if (d->ini.Save(out) < 0) {
        ShowWriteFailureOnce(QStringLiteral("Ayar dosyası"), m_path, QString());
        return false;
    }
    // QSaveFile writes a temporary file and replaces the target only on commit. The chain below
    // stops at its first failing step, leaving the old file in place.
    QSaveFile f(m_path);
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Permissions go on the temporary file before any byte does, so a password is never readable
    // by others, not even for a moment.
    const bool written = f.open(QIODevice::WriteOnly) && (!m_ownerOnly || f.setPermissions(ownerOnly))
                         && f.write(out.data(), qint64(out.size())) == qint64(out.size()) && f.commit();
    if (!written) {
        ShowWriteFailureOnce(QStringLiteral("Ayar dosyası"), m_path, f.errorString());
        return false;
    }
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // After the commit, the file is checked again and reduced to owner read/write if any group or
    // other bit is still set.
    if (m_ownerOnly && (QFile::permissions(m_path) & others))
        QFile::setPermissions(m_path, ownerOnly);
    return true;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    // Passing nullptr as the default tells a missing key apart from one holding an empty value.
    return d->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr) != nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const char* v = d->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return v ? QString::fromUtf8(v) : def;
}

int IniFile::readInt(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    // For example, " 42 " trims to 42, while "abc" or a missing key gives def.
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    const QString v = readString(section, key).trimmed();
    // Both "TRUE" and "true" read as true; any other text, such as "yes", gives def.
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1"))
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || v == QLatin1String("0"))
        return false;
    return def;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    d->ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), value.toUtf8().constData());
}

void IniFile::writeInt(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    // The final true also removes the section once its last key is gone.
    d->ini.Delete(section.toUtf8().constData(), key.toUtf8().constData(), true);
}

// A null key deletes the whole section with all its keys.
void IniFile::eraseSection(const QString& section) { d->ini.Delete(section.toUtf8().constData(), nullptr); }

QStringList IniFile::sections() const
{
    CSimpleIniA::TNamesDepend names;
    d->ini.GetAllSections(names);
    // Sorting by load order returns names in file order, then in the order they were added.
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList out;
    for (const auto& n : names)
        out << QString::fromUtf8(n.pItem);
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    CSimpleIniA::TNamesDepend names;
    d->ini.GetAllKeys(section.toUtf8().constData(), names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList out;
    for (const auto& n : names)
        out << QString::fromUtf8(n.pItem);
    return out;
}

IniFile& FSAyar()
{
    static IniFile store;
    store.setOwnerOnly(true); // holds the administrator's and the remembered password
    // The path is recomputed on every call so a changed TAVRION_HOME is followed. The file is
    // reloaded only when the path differs, so unsaved values survive repeated calls.
    const QString path = IniDir() + QStringLiteral("Ayar.Ini");
    if (store.path() != path)
        store.setPath(path);
    return store;
}
