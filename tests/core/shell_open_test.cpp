// Opening a file or an address: the URL the desktop gets, and what reaches the front end.
#include "core/ShellOpen.h"

#include "fake_front_end.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

TEST(ShellOpenTest, UrlsAndPaths)
{
    EXPECT_EQ(shellUrl(QStringLiteral("mailto:bilgi@mervaton.com")).scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(shellUrl(QStringLiteral("https://www.mervaton.com/a")).toString(),
              QStringLiteral("https://www.mervaton.com/a"));
    const QUrl file = shellUrl(QStringLiteral("/tmp/Kurulum Notları.txt"));
    EXPECT_TRUE(file.isLocalFile());
    EXPECT_EQ(file.toLocalFile(), QStringLiteral("/tmp/Kurulum Notları.txt"));
    // A drive letter is no URL scheme.
    EXPECT_TRUE(shellUrl(QStringLiteral("C:/yardim.chm")).isLocalFile());
}

TEST(ShellOpenTest, MissingFileOnlyReturnsFalse)
{
    TempHome home;
    FakeFrontEnd dialogs;
    EXPECT_FALSE(ShellOpen(home.path() + QStringLiteral("FIREBIRD2_1KURULUM.TXT")));
    EXPECT_FALSE(ShellOpen(QString()));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(ShellOpenTest, DocumentsAndAddressesGoToTheFrontEnd)
{
    TempHome home;
    FakeFrontEnd dialogs;
    const QString document = home.path() + QStringLiteral("Yardım.txt");
    {
        QFile f(document);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A document takes no parameters; they are dropped rather than starting it as a program.
    EXPECT_TRUE(ShellOpen(document, QStringLiteral("-x")));
    EXPECT_TRUE(ShellOpen(QStringLiteral("mailto:bilgi@mervaton.com")));
    dialogs.openAnswer = false; // no handler on this desktop
    EXPECT_FALSE(ShellOpen(QStringLiteral("https://www.mervaton.com")));

    ASSERT_EQ(dialogs.opened.size(), 3u);
    EXPECT_EQ(dialogs.opened[0], QUrl::fromLocalFile(document));
    EXPECT_EQ(dialogs.opened[1], QUrl(QStringLiteral("mailto:bilgi@mervaton.com")));
    EXPECT_EQ(dialogs.opened[2], QUrl(QStringLiteral("https://www.mervaton.com")));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(ShellOpenTest, WithoutAWindowNothingOpens)
{
    TempHome home;
    QFile f(home.path() + QStringLiteral("Yardım.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The console front end has no desktop to hand the file to.
    EXPECT_FALSE(ShellOpen(f.fileName()));
}

} // namespace
