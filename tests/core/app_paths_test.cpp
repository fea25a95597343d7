// The program's folders under TAVRION_HOME.
#include "core/AppPaths.h"

#include "temp_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

TEST(ProgramFolders, IniDirCreatesItsParentsDataDirCreatesNothing)
{
    TempHome home;
    EXPECT_EQ(ProgramDir(), home.path());
    EXPECT_EQ(DataDir(), home.path() + QStringLiteral("Data/"));
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("Data")));

    EXPECT_EQ(IniDir(), home.path() + QStringLiteral("Data/Ini/"));
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("Data")).isDir());
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("Data/Ini")).isDir());

    // Removed while the program runs: asked for again, it is there again.
    QDir(home.path() + QStringLiteral("Data")).removeRecursively();
    IniDir();
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("Data/Ini")).isDir());
}

} // namespace
