// Users authorised before the upgrade that made KISI_FARKLI get the rights they hold on the
// other tables at the administrator's next login, on the real server.
#include "UsersServer.h"

#include "TestSupport.h"
#include "data/UserAccounts.h"

#include <gtest/gtest.h>

using namespace userstest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(NotSameGrants, OlderUsersGetTheirRightsOnTheNotSameTable)
{
    if (!serverReady())
        GTEST_SKIP() << "no server on 127.0.0.1:3050";
    adminLogin();
    AccountGuard accounts;
    // Each case sets the user's G_INSERT, G_UPDATE and G_DELETE flags; S is expected every time,
    // with I, U and D added for each flag that is "1".
    const struct {
        const char *insert, *update, *del;
        QSet<QChar> expected;
    } cases[] = {
        {"1", "1", "0", {u'S', u'I', u'U'}},
        {"0", "0", "0", {u'S'}},
        {"1", "1", "1", {u'S', u'I', u'U', u'D'}},
    };
    for (const auto& c : cases) {
        const QString name = uniqueName(u("TVF_"));
        accounts.names << name;
        // The account is made without rights, so any I, U or D on KISI_FARKLI can only come from
        // the PERSONEL flags.
        makeAccount(name, u("parola_1"));
        testenv::executeStatements(database(), adminParams(),
                                   {u("INSERT INTO PERSONEL (BLPERKODU, USERNAME, G_INSERT, G_UPDATE, G_DELETE) VALUES "
                                      "(GEN_ID(KULLANICI_GEN, 1), '%1', '%2', '%3', '%4')")
                                        .arg(name, u(c.insert), u(c.update), u(c.del)),
                                    u("REVOKE ALL ON KISI_FARKLI FROM \"%1\"").arg(name)});
        // After the revoke the user holds nothing on KISI_FARKLI, as a user authorised before that
        // table existed would.
        EXPECT_EQ(privileges(name).count(u("KISI_FARKLI")), 0u);
        // The renewal run by the administrator's login is expected to grant the table rights from
        // the PERSONEL flags.
        RenewCounterAndUserTableGrants(adminModule());
        EXPECT_EQ(privileges(name)[u("KISI_FARKLI")], c.expected) << c.insert << c.update << c.del;
    }
    // Logs the administrator in again so the next test starts from an administrator session.
    adminLogin();
}

} // namespace
