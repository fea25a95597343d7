// Ayar.Ini holds the administrator's and the remembered password: no other user of the computer
// may read it. Checked as an ordinary user, since root reads every file regardless.
#include "TestSupport.h"

#include "core/AppPaths.h"
#include "core/IniFile.h"
#include "core/Routines.h"
#include "data/Connection.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kOrdinaryUser = "tavrionsinama";

// An ordinary account for the check; made when the tests run as root (as CI does).
bool ordinaryUserExists()
{
    QProcess id;
    id.start("id", {"-u", kOrdinaryUser});
    if (id.waitForFinished(-1) && id.exitCode() == 0)
        return true;
    if (::geteuid() != 0)
        return false;
    return QProcess::execute("useradd", {"--no-create-home", "--shell", "/usr/sbin/nologin", kOrdinaryUser}) == 0;
}

// Whether the ordinary user can read path.
bool readableByOrdinaryUser(const QString& path)
{
    QProcess p;
    p.start("runuser", {"-u", kOrdinaryUser, "--", "cat", path});
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(PasswordFile, OnlyItsOwnerReadsTheSavedPasswords)
{
    if (!ordinaryUserExists())
        GTEST_SKIP() << "no ordinary user to check with (not root)";
    TempHome home;
    // Every folder on the way is open to others: only the file's own mode may keep them out.
    const QString path = IniDir() + "Ayar.Ini";
    for (const QString& dir : {home.path(), DataDir(), IniDir()})
        ::chmod(QFile::encodeName(dir).constData(), 0755);

    // A file an older version left readable by everyone.
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[TAnaF]\nServerClient=True\n");
    }
    ::chmod(QFile::encodeName(path).constData(), 0644);
    ASSERT_TRUE(readableByOrdinaryUser(path)) << "the check itself must be able to read an open file";

    IniFile& ini = FSAyar();
    ini.load();
    ini.writeString(kAyarSection, kKeyAPwd, ScrambleText("gizli", true));
    ini.writeString(kAyarSection, kKeyUserPwd, ScrambleText("gizli", true));
    ASSERT_TRUE(ini.save());

    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadOwner);
    EXPECT_FALSE(readableByOrdinaryUser(path));
    // Saved again, it stays private.
    ini.writeBool(kAyarSection, kKeyPwdHat, true);
    ASSERT_TRUE(ini.save());
    EXPECT_FALSE(readableByOrdinaryUser(path));
    EXPECT_EQ(ScrambleText(IniFile(path).readString(kAyarSection, kKeyAPwd), false), "gizli");
}

TEST(PasswordFile, ASettingsFileThatCannotBeWrittenIsToldOnce)
{
    TempHome home;
    FakeDialogService dialogs;
    // A folder where the file should be.
    const QString path = IniDir() + "Kilitli.Ini";
    QDir().mkpath(path);
    IniFile ini(path);
    ini.writeString("S", "K", "V");
    EXPECT_FALSE(ini.save());
    EXPECT_FALSE(ini.save());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.lastText().startsWith("Ayar dosyası yazılamadı: " + path)) << dialogs.lastText().toStdString();
}

} // namespace
