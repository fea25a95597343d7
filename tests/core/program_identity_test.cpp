// The program's version as the title bar, the splash and the about box show it.
#include "core/ProgramIdentity.h"
#include "core/Routines.h"

#include <gtest/gtest.h>

namespace {

// Without arguments, displayVersion gives the built-in version. Given a version and a suffix, it
// keeps the part before the beta mark and adds the suffix. It appends "(Beta-NN)" only when the
// beta number has exactly two digits: "b03" gives "(Beta-03)", while "b3" and "b033" drop it.
TEST(ProgramIdentityTest, DisplayVersion)
{
    EXPECT_EQ(ProgramIdentity::displayVersion(), QStringLiteral("s1.02.08f"));
    EXPECT_EQ(ProgramIdentity::displayVersion(QStringLiteral("s1.02.08b03"), QStringLiteral("f")),
              QStringLiteral("s1.02.08f (Beta-03)"));
    EXPECT_EQ(ProgramIdentity::displayVersion(QStringLiteral("s1.02.08b3"), QStringLiteral("f")),
              QStringLiteral("s1.02.08f"));
    EXPECT_EQ(ProgramIdentity::displayVersion(QStringLiteral("s1.02.08b033"), QStringLiteral("f")),
              QStringLiteral("s1.02.08f"));
}

TEST(ProgramIdentityTest, MainWindowCaptionFollowsItsInstalledSource)
{
    EXPECT_EQ(ProgramIdentity::mainCaption(), QStringLiteral("MERVATON Tavrion s1.02.08f"));
    EXPECT_EQ(MainWindowCaption(), ProgramIdentity::mainCaption());
    QString caption = QStringLiteral("MERVATON Tavrion s1.02.08f - [YETKILI]");
    // The installed source is a function that MainWindowCaption calls each time. Passing nullptr
    // restores the identity's own caption.
    SetMainWindowCaptionSource([&] { return caption; });
    EXPECT_EQ(MainWindowCaption(), caption);
    caption = QStringLiteral("başka");
    EXPECT_EQ(MainWindowCaption(), QStringLiteral("başka")); // asked anew every time
    SetMainWindowCaptionSource(nullptr);
    EXPECT_EQ(MainWindowCaption(), ProgramIdentity::mainCaption());
}

} // namespace
