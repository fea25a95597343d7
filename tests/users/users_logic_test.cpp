// Users and rights without a server: the statements word for word, the name and password checks,
// the key filter of the two edits and the rights table.
#include "TestSupport.h"
#include "TypeText.h"
#include "data/DataModule.h"
#include "data/UserAccounts.h"
#include "users/PasswordChangeDialog.h"
#include "users/RightsTableModel.h"
#include "users/UserNameValidator.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Checks the exact text of each generated statement. The GRANT text keeps two spaces on each side
// of the privilege list, and the case with every flag false expects an empty string rather than a
// GRANT with an empty list. The procedure statements leave the user name unquoted, while the table
// statements wrap it in double quotes.
TEST(UserStatements, GrantAndRevokeWordForWord)
{
    // The four bools are passed in this order as YetkiVerSql's first four arguments. The expected
    // text keeps the SELECT, INSERT, DELETE, UPDATE order whichever subset is set.
    struct Case {
        bool s, i, d, u;
        const char* expected;
    } cases[] = {
        {true, true, true, true, "GRANT  SELECT, INSERT, DELETE, UPDATE  ON KISI TO \"ALI\""},
        {true, false, false, false, "GRANT  SELECT  ON KISI TO \"ALI\""},
        {true, true, false, false, "GRANT  SELECT, INSERT  ON KISI TO \"ALI\""},
        {true, false, false, true, "GRANT  SELECT, UPDATE  ON KISI TO \"ALI\""},
        {false, false, true, false, "GRANT  DELETE  ON KISI TO \"ALI\""},
        {false, false, false, false, ""},
    };
    // Streaming the expected text after the check names the failing case in the gtest output.
    for (const Case& c : cases)
        EXPECT_EQ(YetkiVerSql(c.s, c.i, c.d, c.u, "ALI", "KISI"), QString::fromUtf8(c.expected)) << c.expected;
    // The revoke takes no flags and names all four privileges, with no spaces after the commas.
    EXPECT_EQ(YetkiKaldirSql("ALI", "KISI"), "REVOKE SELECT,DELETE,INSERT,UPDATE ON KISI FROM \"ALI\"");
    EXPECT_EQ(ProcYetkiVerSql("TV_SAYI", "ALI"), "GRANT EXECUTE ON PROCEDURE TV_SAYI TO ALI");
    EXPECT_EQ(ProcYetkiKaldirSql("TV_SAYI", "ALI"), "REVOKE EXECUTE ON PROCEDURE TV_SAYI FROM ALI");
}

// An empty result means the name is accepted. Lower case, a space, a quote and a non-ASCII letter
// such as Ş all give the same characters message. An empty name and SYSDBA each get their own
// message.
TEST(UserStatements, OnlyNamesAnAccountCanHaveReachAStatement)
{
    const QString chars = "Kullanıcı adında yalnızca A-Z harfleri, rakamlar ve alt çizgi (_) kullanılabilir.";
    const struct {
        const char* name;
        QString problem;
    } cases[] = {
        {"ALI_2", ""},
        {"", "Kullanıcı adını girmelisiniz."},
        {"ali", chars},
        {"AL I", chars},
        {"A\"; DROP", chars},
        {"ŞEN", chars},
        {"SYSDBA", "SYSDBA sunucunun yönetici hesabıdır; bir program kullanıcısına bu ad verilemez."},
    };
    // fromUtf8 keeps the Turkish letters in the names intact.
    for (const auto& c : cases)
        EXPECT_EQ(UserNameProblem(QString::fromUtf8(c.name)), c.problem) << c.name;
}

// Only the exact string "1" counts as granted. "T", "True" and " 1" with a leading space all come
// out false, like empty strings.
TEST(UserRightsRow, OnlyOneMeansGranted)
{
    // The three strings map positionally onto the three UserRights fields.
    EXPECT_EQ(UserRights::fromFlags("1", "0", "1"), (UserRights{true, false, true}));
    EXPECT_EQ(UserRights::fromFlags("", "", ""), UserRights{});
    EXPECT_EQ(UserRights::fromFlags("T", " 1", "True"), UserRights{});
}

// load puts one row in the model, labelled "Veritabanı" with KOD "TUMU". A granted cell reads
// "Var" in red and a refused one "Yok" in blue.
TEST(UserRightsRow, CellsShowVarOrYokInRedOrBlueAndOnlyRightsToggle)
{
    RightsTableModel m;
    m.load({true, false, false});
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.data(m.index(0, RightsTableModel::ColData), Qt::DisplayRole).toString(), "Veritabanı");
    EXPECT_EQ(m.row().KOD, "TUMU");
    EXPECT_EQ(m.data(m.index(0, RightsTableModel::ColInsert), Qt::DisplayRole).toString(), "Var");
    EXPECT_EQ(m.data(m.index(0, RightsTableModel::ColEdit), Qt::DisplayRole).toString(), "Yok");
    EXPECT_EQ(m.data(m.index(0, RightsTableModel::ColInsert), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));
    EXPECT_EQ(m.data(m.index(0, RightsTableModel::ColDelete), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::blue));
    EXPECT_EQ(m.headerData(RightsTableModel::ColEdit, Qt::Horizontal, Qt::DisplayRole).toString(), "Düzenleme");
    // The label column refuses to toggle and returns false. Each rights column flips its value:
    // delete goes false to true and insert goes true to false, while edit is left untouched,
    // giving {false, false, true}.
    EXPECT_FALSE(m.toggle(RightsTableModel::ColData));
    EXPECT_TRUE(m.toggle(RightsTableModel::ColDelete));
    EXPECT_TRUE(m.toggle(RightsTableModel::ColInsert));
    EXPECT_EQ(m.rights(), (UserRights{false, false, true}));
}

TEST(UserKeyFilter, TypedKeysInTheUserNameAndPasswordEdits)
{
    const struct {
        const char* typed;
        const char* userName;
        const char* password;
    } cases[] = {
        {"ali", "ALI", "ali"},
        {"ş", "S", "s"},
        {"ı", "I", "i"},
        {"İĞÜÖÇŞ", "IGUOCS", "iguocs"},
        {"çğöüış", "CGOUIS", "cgouis"},
        {"a b-c.d", "ABCD", "abcd"},
        {"x_9", "X_9", "x_9"},
        {"é@ä", "", ""},
    };
    // Fresh edits for each case, so text from one case never carries into the next.
    for (const auto& c : cases) {
        QLineEdit user, pwd;
        // With false the validator upper-cases, as for the user name, and with true it
        // lower-cases, as for the password. Turkish letters fold to their ASCII base letter, for
        // example "ş" becomes "S" and "s". Space, hyphen and dot are dropped, underscore and
        // digits are kept, and é, @ and ä are dropped entirely.
        user.setValidator(new UserNameValidator(false, &user));
        pwd.setValidator(new UserNameValidator(true, &pwd));
        typeText(&user, QString::fromUtf8(c.typed));
        typeText(&pwd, QString::fromUtf8(c.typed));
        EXPECT_EQ(user.text(), QString::fromUtf8(c.userName)) << c.typed;
        EXPECT_EQ(pwd.text(), QString::fromUtf8(c.password)) << c.typed;
    }
    // Pasted text passes the same filter.
    QLineEdit user;
    user.setValidator(new UserNameValidator(false, &user));
    // "veli-şen" loses the hyphen and folds ş, giving "VELISEN".
    user.insert(QStringLiteral("veli-şen"));
    EXPECT_EQ(user.text(), "VELISEN");
    // Backspace still works on the filtered text and removes one character.
    QTest::keyClick(&user, Qt::Key_Backspace);
    EXPECT_EQ(user.text(), "VELISE");
}

// PasswordChangeProblem takes the old, new and repeated passwords and then the current one. It
// checks for an empty new password first, then compares the old password case-sensitively, then
// compares the two new entries. An empty result means every check passed.
TEST(PasswordChangeChecks, FirstFailingCheckInOrder)
{
    const struct {
        const char* oldPw;
        const char* newPw;
        const char* again;
        const char* message;
    } cases[] = {
        {"yanlis", "", "x", "Yeni şifreyi girmelisiniz."}, // before the old one is compared
        {"yanlis", "a", "b", "Hatalı Eski Şifre..."},      // even when the new ones differ
        {"Gizli", "a", "a", "Hatalı Eski Şifre..."},       // case counts
        {"gizli", "a", "b", "Girdiğiniz yeni şifreler uyumsuz.Lütfen yeniden giriniz."},
        {"gizli", "a", "a", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordChangeProblem(c.oldPw, c.newPw, c.again, "gizli"), QString::fromUtf8(c.message)) << c.message;
}

TEST(PasswordChangeChecks, AFailedCheckLeavesTheScreenOpenAsTyped)
{
    // The fake service records message boxes instead of showing them, so lastText reads what the
    // user would have seen.
    FakeDialogService dialogs;
    DataModule module; // never connected: the check fails before the server is asked
    PasswordChangeDialog f(module);
    f.show();
    typeText(f.oldPasswordEdit, QStringLiteral("eski"));
    typeText(f.newPasswordEdit, QStringLiteral("a"));
    typeText(f.repeatPasswordEdit, QStringLiteral("b"));
    // The wrong old password fails the check before any server call.
    f.okButton->click();
    EXPECT_EQ(dialogs.lastText(), "Hatalı Eski Şifre...");
    // The dialog stays open and keeps its text, and the password edits stay masked.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.newPasswordEdit->text(), "a");
    EXPECT_EQ(f.oldPasswordEdit->echoMode(), QLineEdit::Password);
    // Escape closes the dialog with the Rejected result.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

} // namespace
