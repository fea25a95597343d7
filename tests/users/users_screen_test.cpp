// The users screen against the real server: accounts, grants and what a client login may then do.
#include "UsersServer.h"

#include "ModalDialogs.h"
#include "TestSupport.h"
#include "TypeText.h"
#include "core/SqlText.h"
#include "data/LoginState.h"
#include "data/UserAccounts.h"
#include "fb/Services.h"
#include "shell/MainWindow.h"
#include "shell/ErrorHandler.h"
#include "users/UsersScreen.h"
#include "users/RightsTableModel.h"
#include "users/PasswordChangeDialog.h"
#include "controls/FormHeader.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QRandomGenerator>
#include <QTest>
#include "ui/MainWindowAccess.h"
#include <QApplication>
#include <QDialog>
#include <QTimer>

using namespace userstest;

namespace {

// These are the prefixes of the error handler's text for a refused insert, update and delete. The
// tests match them with contains, because the shown text may carry more.
const QString kNoInsert = QStringLiteral("Bilgi Mesajı    : Kayıt eklemek için yetkiniz yok.");
const QString kNoUpdate = QStringLiteral("Bilgi Mesajı    : Kayıt düzenleme için yetkiniz yok.");
const QString kNoDelete = QStringLiteral("Bilgi Mesajı    : Kayıt silmek için yetkiniz yok.");

// All tests share the administrator's module and its users dataset. Without a server on the local
// port every test is skipped.
class UsersScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!serverReady())
            GTEST_SKIP() << "no server on 127.0.0.1:3050";
        // A login is done again when the module is disconnected or the login is not through the
        // local server, because an earlier test may have left Login() that way.
        if (!dm().connected() || !Login().throughLocalServer)
            adminLogin();
    }
    void TearDown() override
    {
        // A pending insert or edit is cancelled so the next test does not start from a row left
        // half typed.
        if (serverReady() && dm().Kullanici_Ds.isEditing())
            dm().Kullanici_Ds.cancel();
    }

    static DataModule& dm() { return adminModule(); }

    // Finds the edit by its object name and returns null when the screen has no such child.
    QLineEdit* field(UsersScreen& f, const char* name) { return f.findChild<QLineEdit*>(QString::fromLatin1(name)); }

    // A new user typed in as the administrator would, with the rights cells clicked, and saved.
    void enterUser(UsersScreen& f, const QString& typedName, const QString& password, bool insert = false,
                   bool edit = false, bool del = false)
    {
        // Types the fields in screen order and saves. The toggles start from a new row, whose
        // rights all read "Yok", so each true argument turns that right on.
        f.InsertClick();
        typeText(f.ADI, QStringLiteral("Ali"));
        typeText(field(f, "SOYADI"), QStringLiteral("Yılmaz"));
        typeText(f.user, typedName);
        typeText(f.pwd, password);
        if (insert)
            f.toggleRight(RightsTableModel::ColInsert);
        if (edit)
            f.toggleRight(RightsTableModel::ColEdit);
        if (del)
            f.toggleRight(RightsTableModel::ColDelete);
        f.PostClick();
    }

    // What the error handler tells the user for a failure.
    QString explained(const QString& error)
    {
        // Only a message added by this handle call is returned. If the handler shows nothing, the
        // result is empty rather than an older message.
        const size_t before = dialogs.messages.size();
        ErrorHandler().handle(error);
        return dialogs.messages.size() > before ? dialogs.lastText() : QString();
    }

    // Runs one person operation in a client's own transaction; the error text or empty.
    static QString onPersons(fb::Database& db, const std::function<void(Dataset&)>& op)
    {
        // Each call gets its own transaction, so a refused statement is rolled back without
        // touching the next call. Only fb::Error is caught, and its text is returned; other
        // exceptions pass through.
        fb::Transaction tr(db);
        Dataset ds(db, tr);
        ds.setSelectSql(QStringLiteral("SELECT * FROM KISI"));
        ds.setEditable(QStringLiteral("KISI"), QStringLiteral("BLKISIKODU"));
        ds.open();
        try {
            op(ds);
            tr.commit();
            return {};
        } catch (const fb::Error& e) {
            tr.rollback();
            return e.text();
        }
    }

    // Picks a key from 100000 to 899999 so that repeated runs rarely meet an existing person.
    static double newPersonKey() { return double(100000 + QRandomGenerator::global()->bounded(800000)); }

    void adminInsertPerson(double key)
    {
        // The person code is "T" plus the key, for example 123456 gives 'T123456'.
        testenv::executeStatements(
            database(), adminParams(),
            {QStringLiteral("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (%1, 'T%1', 'Deneme', '0')")
                 .arg(qint64(key))});
    }

    FakeDialogService dialogs;
    // Every test appends the account names it creates to accounts.names.
    AccountGuard accounts;
};

TEST_F(UsersScreenTest, NewUserGetsSelectAndExecuteOnlyAndFlagsZero)
{
    // The name is typed in lower case below, so this test also checks the filter on the way to the
    // server.
    const QString name = uniqueName(QStringLiteral("TVU_"));
    accounts.names << name;
    UsersScreen f(dm());
    f.show();
    enterUser(f, name.toLower(), QStringLiteral("gizli_1"));
    // While the dataset is still editing, the save was refused. The last message tells why.
    ASSERT_FALSE(dm().Kullanici_Ds.isEditing()) << dialogs.lastText().toStdString();

    EXPECT_EQ(f.user->text(), name); // typed in lower case, kept as the filter gives it
    EXPECT_TRUE(f.pwd->text().isEmpty());
    EXPECT_TRUE(accountExists(name));
    const auto held = privileges(name);
    const QStringList tables = UserTableNames(dm());
    ASSERT_TRUE(tables.contains("KISI") && tables.contains("PERSONEL"));
    for (const QString& t : tables)
        EXPECT_EQ(held.count(t) ? held.at(t) : QSet<QChar>{}, QSet<QChar>{'S'}) << t.toStdString();
    ASSERT_TRUE(held.count("TV_SAYI"));
    EXPECT_EQ(held.at("TV_SAYI"), QSet<QChar>{'X'});
    // One entry per user table plus TV_SAYI means no other object was granted.
    EXPECT_EQ(held.size(), size_t(tables.size() + 1)); // nothing else

    const QString where = QStringLiteral(" FROM PERSONEL WHERE USERNAME = '%1'").arg(name);
    EXPECT_EQ(
        testenv::queryValue(database(), adminParams(), "SELECT G_INSERT || G_UPDATE || G_DELETE" + where).toString(),
        "000");
    // USERPWD is left null, so the row keeps no copy of the password.
    EXPECT_TRUE(testenv::queryValue(database(), adminParams(), "SELECT USERPWD" + where).isNull());
    EXPECT_GT(testenv::queryValue(database(), adminParams(), "SELECT BLPERKODU" + where).toDouble(), 0);

    // A client workstation lists persons, and is refused the rest.
    auto client = clientLogin(name, QStringLiteral("gizli_1"));
    // recordCount on the opened dataset is a plain read, which SELECT alone allows.
    EXPECT_EQ(onPersons(*client, [](Dataset& ds) { ds.recordCount(); }), "");
    const QString refused = onPersons(*client, [](Dataset& ds) {
        ds.append();
        ds.setValue("BLKISIKODU", newPersonKey());
        ds.setValue("AD", "X");
        ds.post();
    });
    // The refused insert is passed through the error handler to check the message the user would
    // see.
    EXPECT_TRUE(explained(refused).contains(kNoInsert)) << refused.toStdString();
}

TEST_F(UsersScreenTest, EachRightGrantedAndRevokedShowsInTheUsersNextLogin)
{
    const QString name = uniqueName(QStringLiteral("TVR_"));
    accounts.names << name;
    // Three consecutive keys: mine is changed, other is deleted, and third is kept for the final
    // delete check.
    const double mine = newPersonKey(), other = mine + 1, third = mine + 2;
    adminInsertPerson(mine);
    adminInsertPerson(other);
    adminInsertPerson(third);

    UsersScreen f(dm());
    f.show();
    enterUser(f, name, QStringLiteral("p1"), /*insert*/ true);
    ASSERT_FALSE(dm().Kullanici_Ds.isEditing()) << dialogs.lastText().toStdString();
    // The flags read insert, update, delete in that order, so only insert was set.
    EXPECT_EQ(
        testenv::queryValue(
            database(), adminParams(),
            QStringLiteral("SELECT G_INSERT || G_UPDATE || G_DELETE FROM PERSONEL WHERE USERNAME = '%1'").arg(name))
            .toString(),
        "100");

    auto client = clientLogin(name, QStringLiteral("p1"));
    // Each factory returns an operation bound to one key, so the same step can run against
    // different rows.
    auto addPerson = [](double key) {
        return [key](Dataset& ds) {
            ds.append();
            ds.setValue("BLKISIKODU", key);
            ds.setValue("KISI_KOD", "C" + QString::number(qint64(key)));
            ds.setValue("AD", "Yeni");
            ds.post();
        };
    };
    auto changePerson = [](double key) {
        return [key](Dataset& ds) {
            // A failed ASSERT here only leaves the lambda. onPersons then goes on to commit, but
            // the test is already marked failed.
            ASSERT_TRUE(ds.locate("BLKISIKODU", key));
            ds.edit();
            ds.setValue("AD", "Değişti");
            ds.post();
        };
    };
    auto deletePerson = [](double key) {
        return [key](Dataset& ds) {
            ASSERT_TRUE(ds.locate("BLKISIKODU", key));
            ds.remove();
        };
    };

    // The key sits clear of the three persons inserted above.
    const double added = third + 10;
    EXPECT_EQ(onPersons(*client, addPerson(added)), "");
    QString e = onPersons(*client, changePerson(mine));
    EXPECT_TRUE(explained(e).contains(kNoUpdate)) << e.toStdString();
    e = onPersons(*client, deletePerson(mine));
    EXPECT_TRUE(explained(e).contains(kNoDelete)) << e.toStdString();

    // The administrator takes insert away and gives edit and delete.
    ASSERT_TRUE(dm().Kullanici_Ds.locate("USERNAME", name));
    // locate makes the saved row current, and the grid shows its stored rights.
    EXPECT_EQ(f.rightsRow(), (UserRights{true, false, false}));
    // Three toggles flip insert off and edit and delete on. Changing the grid alone puts the row
    // into Edit.
    f.toggleRight(RightsTableModel::ColInsert);
    f.toggleRight(RightsTableModel::ColEdit);
    f.toggleRight(RightsTableModel::ColDelete);
    EXPECT_EQ(dm().Kullanici_Ds.state(), Dataset::State::Edit);
    f.PostClick();
    ASSERT_FALSE(dm().Kullanici_Ds.isEditing()) << dialogs.lastText().toStdString();

    // KISI keeps SELECT, loses INSERT and gains UPDATE and DELETE.
    EXPECT_EQ(privileges(name).at("KISI"), (QSet<QChar>{'S', 'U', 'D'}));
    // Firebird 3 keeps the privileges a connection has seen until it ends: the user's next login
    // follows the change.
    client->close();
    client = clientLogin(name, QStringLiteral("p1"));
    // The key is added + 1 because added now exists from the earlier insert.
    e = onPersons(*client, addPerson(added + 1));
    EXPECT_TRUE(explained(e).contains(kNoInsert)) << e.toStdString();
    EXPECT_EQ(onPersons(*client, changePerson(mine)), "");
    // other is deleted, while mine keeps its change for the check below.
    EXPECT_EQ(onPersons(*client, deletePerson(other)), "");
    EXPECT_EQ(testenv::queryValue(database(), adminParams(),
                                  QStringLiteral("SELECT AD FROM KISI WHERE BLKISIKODU = %1").arg(qint64(mine)))
                  .toString(),
              "Değişti");
    EXPECT_EQ(testenv::queryValue(database(), adminParams(),
                                  QStringLiteral("SELECT COUNT(*) FROM KISI WHERE BLKISIKODU = %1").arg(qint64(other)))
                  .toInt(),
              0);

    // "Yetkileri Düzenle" applies the grid at once, before the row is saved.
    f.toggleRight(RightsTableModel::ColDelete);
    // Delete was toggled back off just above. The button grants the grid as it stands, so a new
    // login is refused the delete while the row itself is still unsaved.
    f.editRightsButton->click();
    client->close();
    client = clientLogin(name, QStringLiteral("p1"));
    e = onPersons(*client, deletePerson(third));
    EXPECT_TRUE(explained(e).contains(kNoDelete)) << e.toStdString();
    // Drops the row's pending edit.
    f.CancelClick();
    client->close();
}

// Every combination of the three rights, used over TCP as the card saves: keys and codes drawn
// from the counters, a person and a marriage added, changed and deleted; the program users' rows
// stay the administrator's whatever the rights.
TEST_F(UsersScreenTest, EachCombinationOfRightsAddsChangesAndDeletesAsTheCardDoes)
{
    const double person = newPersonKey();
    adminInsertPerson(person);
    // The marriage key reuses the person key as an integer.
    const qint64 marriage = qint64(person);
    testenv::executeStatements(
        database(), adminParams(),
        {QStringLiteral("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD) VALUES (%1, '1', '2')").arg(marriage)});
    UsersScreen f(dm());
    f.show();
    // Bit 1 is insert, bit 2 edit and bit 4 delete. For example, 5 gives insert and delete without
    // edit.
    for (int combination = 0; combination < 8; ++combination) {
        const bool insert = combination & 1, edit = combination & 2, del = combination & 4;
        // Every failure in this pass is tagged with its combination.
        SCOPED_TRACE(QStringLiteral("insert %1 edit %2 delete %3").arg(insert).arg(edit).arg(del).toStdString());
        const QString name = uniqueName(QStringLiteral("TVC_"));
        accounts.names << name;
        enterUser(f, name, QStringLiteral("c1"), insert, edit, del);
        ASSERT_FALSE(dm().Kullanici_Ds.isEditing()) << dialogs.lastText().toStdString();
        auto client = clientLogin(name, QStringLiteral("c1"));

        // One statement in its own transaction, as the client runs it; true when it was allowed.
        auto allowed = [&](const QString& sql) {
            fb::Transaction tr(*client);
            try {
                fb::Statement st(*client, tr);
                st.prepare(sql);
                st.execute();
                tr.commit();
                return true;
            } catch (const fb::Error&) {
                tr.rollback();
                return false;
            }
        };
        // Draws one value from a counter with GEN_ID step 1. A refusal or an empty fetch gives 0.
        auto drawn = [&](const char* counter) {
            fb::Transaction tr(*client);
            try {
                fb::Statement st(*client, tr);
                st.prepare(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QLatin1String(counter)));
                st.execute();
                const qint64 v = st.fetch() ? st.value(0).toLongLong() : 0;
                st.closeCursor();
                tr.commit();
                return v;
            } catch (const fb::Error&) {
                tr.rollback();
                return qint64(0);
            }
        };
        const qint64 key = drawn("KISI_GEN"), code = drawn("KISI_ID"), marriageKey = drawn("EVLILIK_ID");
        // All three counters must be drawable exactly when insert is granted.
        EXPECT_EQ(key > 0 && code > 0 && marriageKey > 0, insert) << key << " " << code << " " << marriageKey;
        // With insert the key comes from the drawn counter plus 5000000. Without it the insert is
        // expected to fail anyway, and person + 1000 is used; for example person 123456 gives
        // 124456.
        const qint64 newKey = insert ? key + 5000000 : qint64(person) + 1000;
        EXPECT_EQ(allowed(QStringLiteral("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) "
                                         "VALUES (%1, 'TC%1', 'Yeni', '0')")
                              .arg(newKey)),
                  insert);
        // The marriage row names the new person's key as BABA_KOD.
        EXPECT_EQ(allowed(QStringLiteral("INSERT INTO EVLILIK (BLEVKODU, BABA_KOD, ANNE_KOD) VALUES (%1, '%2', '1')")
                              .arg(marriageKey + 5000000)
                              .arg(newKey)),
                  insert);
        // Both updates hit rows the administrator inserted, so they depend on the edit right
        // alone.
        EXPECT_EQ(allowed(QStringLiteral("UPDATE KISI SET AD='Değişti' WHERE BLKISIKODU=%1").arg(qint64(person))),
                  edit);
        EXPECT_EQ(allowed(QStringLiteral("UPDATE EVLILIK SET EV_NOT='not' WHERE BLEVKODU=%1").arg(marriage)), edit);
        if (insert) {
            // With insert, the rows just added are deleted, so delete is tried on real rows.
            EXPECT_EQ(allowed(QStringLiteral("DELETE FROM EVLILIK WHERE BLEVKODU=%1").arg(marriageKey + 5000000)), del);
            EXPECT_EQ(allowed(QStringLiteral("DELETE FROM KISI WHERE BLKISIKODU=%1").arg(newKey)), del);
        } else {
            // Without insert there is no row of this user's to remove, so the delete aims at key
            // -1.
            EXPECT_EQ(allowed(QStringLiteral("DELETE FROM KISI WHERE BLKISIKODU=-1")), del);
        }
        // PERSONEL stays closed to writes in every combination. The negative key -(combination +
        // 1) differs on each pass.
        EXPECT_FALSE(allowed(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, ADI, SOYADI) "
                                            "VALUES (-%1, 'SYSDBA', 'X', 'Y')")
                                 .arg(combination + 1)));
        EXPECT_FALSE(allowed(QStringLiteral("UPDATE PERSONEL SET G_DELETE='1' WHERE USERNAME='%1'").arg(name)));
        EXPECT_FALSE(allowed(QStringLiteral("DELETE FROM PERSONEL WHERE USERNAME='%1'").arg(name)));
        // The client connection is closed at the end of each pass before the next account is made.
        client->close();
    }
    f.CancelClick();
}

TEST_F(UsersScreenTest, GrantsMadeByAnOlderVersionAreBroughtUpToDate)
{
    // As an older version left them: the tables only, PERSONEL writable, no counters.
    const QString inserter = uniqueName(QStringLiteral("TVO_")), reader = uniqueName(QStringLiteral("TVP_"));
    accounts.names << inserter << reader;
    UsersScreen f(dm());
    f.show();
    // The inserter gets insert, so it should come out with KISI_GEN usage; the reader gets none.
    enterUser(f, inserter, QStringLiteral("o1"), true);
    enterUser(f, reader, QStringLiteral("p1"));
    // For each name, CounterUsageSql with false is run, and the assertion below shows it leaves no
    // KISI_GEN privilege. Write rights on PERSONEL are then granted.
    for (const QString& name : {inserter, reader})
        testenv::executeStatements(database(), adminParams(),
                                   {CounterUsageSql(false, QStringLiteral("KISI_GEN"), name),
                                    QStringLiteral("GRANT INSERT, UPDATE, DELETE ON PERSONEL TO \"%1\"").arg(name)});
    ASSERT_FALSE(privileges(inserter).count("KISI_GEN"));
    ASSERT_EQ(privileges(reader).at("PERSONEL"), (QSet<QChar>{'S', 'I', 'U', 'D'}));

    // After the renewal, PERSONEL is back to SELECT only. KISI_GEN usage ('G') follows the insert
    // right stored for each user.
    RenewCounterAndUserTableGrants(dm());
    for (const QString& name : {inserter, reader}) {
        const auto held = privileges(name);
        EXPECT_EQ(held.at("PERSONEL"), QSet<QChar>{'S'}) << name.toStdString();
        EXPECT_EQ(held.count("KISI_GEN") ? held.at("KISI_GEN") : QSet<QChar>{},
                  name == inserter ? QSet<QChar>{'G'} : QSet<QChar>{})
            << name.toStdString();
    }
}

TEST_F(UsersScreenTest, AnExistingServerAccountOfTheSameNameGetsThePasswordTyped)
{
    const QString name = uniqueName(QStringLiteral("TVE_"));
    accounts.names << name;
    // The account is made beforehand through the service, under the lower-case spelling.
    fb::Service(QStringLiteral("127.0.0.1"), QStringLiteral("SYSDBA"), testenv::adminPassword())
        .addUser({name.toLower(), QStringLiteral("eski"), {}, {}, {}});
    // An empty error means the login works with the first password.
    ASSERT_EQ(clientLoginError(name, QStringLiteral("eski")), "");

    UsersScreen f(dm());
    f.show();
    enterUser(f, name, QStringLiteral("yeni"));
    ASSERT_FALSE(dm().Kullanici_Ds.isEditing()) << dialogs.lastText().toStdString();
    // The server's login-failure text shows the old password no longer works.
    EXPECT_TRUE(clientLoginError(name, QStringLiteral("eski")).contains("Your user name and password"));
    EXPECT_EQ(clientLoginError(name, QStringLiteral("yeni")), "");
}

TEST_F(UsersScreenTest, AnEmptyPasswordKeepsTheAccountsOneATypedOneReplacesIt)
{
    const QString name = uniqueName(QStringLiteral("TVP_"));
    accounts.names << name;
    UsersScreen f(dm());
    f.show();
    // The account is saved with the password "bir" to start.
    enterUser(f, name, QStringLiteral("bir"));
    ASSERT_FALSE(dm().Kullanici_Ds.isEditing());

    ASSERT_TRUE(dm().Kullanici_Ds.locate("USERNAME", name));
    // Only the surname changes. The password edit stays empty, so the account keeps "bir".
    typeText(field(f, "SOYADI"), QStringLiteral("oğlu"));
    EXPECT_EQ(dm().Kullanici_Ds.state(), Dataset::State::Edit);
    f.PostClick();
    ASSERT_FALSE(dm().Kullanici_Ds.isEditing()) << dialogs.lastText().toStdString();
    EXPECT_EQ(clientLoginError(name, QStringLiteral("bir")), "");

    // Typing a password alone puts the row into edit and is saved with it.
    typeText(f.pwd, QStringLiteral("İKİ"));
    EXPECT_EQ(f.pwd->text(), "iki");
    EXPECT_EQ(dm().Kullanici_Ds.state(), Dataset::State::Edit);
    f.PostClick();
    ASSERT_FALSE(dm().Kullanici_Ds.isEditing()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(clientLoginError(name, QStringLiteral("bir")).contains("Your user name and password"));
    EXPECT_EQ(clientLoginError(name, QStringLiteral("iki")), "");

    // A cancelled edit changes nothing on the server.
    typeText(f.pwd, QStringLiteral("uc"));
    // Cancel clears the typed password, and the server still takes "iki".
    f.CancelClick();
    EXPECT_TRUE(f.pwd->text().isEmpty());
    EXPECT_EQ(clientLoginError(name, QStringLiteral("iki")), "");
}

// Each case's message is the first failing check. The row stays in Insert with its typed text, and
// no account or grant exists for either name.
TEST_F(UsersScreenTest, RowChecksRefuseBeforeTheServerChanges)
{
    const QString taken = uniqueName(QStringLiteral("TVD_"));
    const QString fresh = uniqueName(QStringLiteral("TVF_"));
    accounts.names << taken << fresh << "SYSDBA_X";
    // A row that holds a name already (an older database's row without an account).
    testenv::executeStatements(database(), adminParams(),
                               {QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, ADI, SOYADI) VALUES "
                                               "(GEN_ID(KULLANICI_GEN, 1), '%1', 'Eski', 'Kayıt')")
                                    .arg(taken)});
    // Reopened so the dataset sees the row inserted behind its back.
    dm().Kullanici_Ds.close();
    dm().Kullanici_Ds.open();

    struct Case {
        const char* adi;
        const char* soyadi;
        QString typedName;
        const char* password;
        QString message;
    } cases[] = {
        {"", "Y", fresh, "p", "Kullanıcı adını girmelisiniz."},
        {"A", "", fresh, "p", "Kullanıcı soyadını girmelisiniz."},
        {"A", "Y", "", "p", "Kullanıcı adını girmelisiniz."},
        {"A", "Y", fresh, "", "Kullanıcı şifresini girmelisiniz."},
        {"A", "Y", "sysdba", "p", "SYSDBA sunucunun yönetici hesabıdır; bir program kullanıcısına bu ad verilemez."},
        {"A", "Y", taken.toLower(), "p", "Bu kullanıcı adı daha önce kaydedilmiş. Lütfen değiştiriniz."},
    };
    UsersScreen f(dm());
    f.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        f.InsertClick();
        typeText(f.ADI, QString::fromUtf8(c.adi));
        typeText(field(f, "SOYADI"), QString::fromUtf8(c.soyadi));
        typeText(f.user, c.typedName);
        typeText(f.pwd, QString::fromUtf8(c.password));
        // Cleared so lastText can only be this save's message.
        dialogs.messages.clear();
        f.PostClick();
        EXPECT_EQ(dialogs.lastText(), c.message);
        EXPECT_EQ(dm().Kullanici_Ds.state(), Dataset::State::Insert); // what was typed stays
        EXPECT_EQ(f.ADI->text(), QString::fromUtf8(c.adi));
        EXPECT_FALSE(accountExists(taken));
        EXPECT_FALSE(accountExists(fresh));
        EXPECT_TRUE(privileges(fresh).empty());
        f.CancelClick();
    }
}

TEST_F(UsersScreenTest, DeletingAUserRemovesTheAccountAndItsGrants)
{
    const QString name = uniqueName(QStringLiteral("TVX_"));
    accounts.names << name;
    UsersScreen f(dm());
    f.show();
    enterUser(f, name, QStringLiteral("sil"), true, true, true);
    ASSERT_FALSE(dm().Kullanici_Ds.isEditing());
    ASSERT_TRUE(dm().Kullanici_Ds.locate("USERNAME", name));

    // The first answer is No: the question defaults to No, and the account, its grants and the
    // current row all stay.
    dialogs.answers = {MbNo};
    f.DeleteClick();
    EXPECT_EQ(dialogs.lastText(), "Bu kaydı silmek istediğinizden emin misiniz?");
    EXPECT_EQ(dialogs.messages.back().defaultButton, MbNo);
    EXPECT_TRUE(accountExists(name));
    EXPECT_FALSE(privileges(name).empty());
    EXPECT_EQ(dm().Kullanici_Ds.value("USERNAME").toString(), name);

    // With Yes, the account, its grants, the PERSONEL row and the login all go.
    dialogs.answers = {MbYes};
    f.DeleteClick();
    EXPECT_FALSE(accountExists(name));
    EXPECT_TRUE(privileges(name).empty());
    EXPECT_EQ(testenv::queryValue(database(), adminParams(),
                                  QStringLiteral("SELECT COUNT(*) FROM PERSONEL WHERE USERNAME = '%1'").arg(name))
                  .toInt(),
              0);
    EXPECT_TRUE(clientLoginError(name, QStringLiteral("sil")).contains("Your user name and password"));
}

TEST_F(UsersScreenTest, RenamingAUserMovesTheAccountAndTheGrants)
{
    const QString oldName = uniqueName(QStringLiteral("TVA_"));
    const QString newName = uniqueName(QStringLiteral("TVB_"));
    accounts.names << oldName << newName;
    UsersScreen f(dm());
    f.show();
    enterUser(f, oldName, QStringLiteral("a1"), true);
    ASSERT_TRUE(dm().Kullanici_Ds.locate("USERNAME", oldName));

    // selectAll makes the typed name replace the old one rather than extend it.
    f.user->selectAll();
    typeText(f.user, newName);
    dialogs.messages.clear();
    // The renamed account is new on the server, so the save asks for a password first.
    f.PostClick(); // the new account needs a password
    EXPECT_EQ(dialogs.lastText(), "Kullanıcı şifresini girmelisiniz.");
    typeText(f.pwd, QStringLiteral("b2"));
    f.PostClick();
    ASSERT_FALSE(dm().Kullanici_Ds.isEditing()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(accountExists(oldName));
    EXPECT_TRUE(privileges(oldName).empty());
    // The grants move with the name, with SELECT and INSERT on KISI as saved under the old name.
    EXPECT_EQ(privileges(newName).at("KISI"), (QSet<QChar>{'S', 'I'}));
    EXPECT_EQ(clientLoginError(newName, QStringLiteral("b2")), "");
}

TEST_F(UsersScreenTest, NoUserCanReadAnyPassword)
{
    const QString a = uniqueName(QStringLiteral("TVK_")), b = uniqueName(QStringLiteral("TVL_"));
    accounts.names << a << b;
    UsersScreen f(dm());
    f.show();
    enterUser(f, a, QStringLiteral("parola_a"));
    enterUser(f, b, QStringLiteral("parola_b"));
    ASSERT_FALSE(dm().Kullanici_Ds.isEditing());
    // A row as an older version kept it, password and all: blanked at the next administrator login.
    testenv::executeStatements(
        database(), adminParams(),
        {QStringLiteral("UPDATE PERSONEL SET USERPWD = 'eski_parola' WHERE USERNAME = '%1'").arg(b)});
    // The administrator's next login blanks the stored password. The account's server password
    // stays, as the next check shows.
    adminLogin();
    EXPECT_EQ(clientLoginError(b, QStringLiteral("parola_b")), ""); // the account keeps its password

    auto client = clientLogin(a, QStringLiteral("parola_a"));
    fb::Transaction tr(*client);
    fb::Statement st(*client, tr);
    st.prepare(QStringLiteral("SELECT * FROM PERSONEL"));
    st.execute();
    int rows = 0;
    // No column of any row may hold either typed password, and USERPWD must be null in each row.
    while (st.fetch()) {
        ++rows;
        for (int i = 0; i < st.columnCount(); ++i) {
            const QString v = st.value(i).toString();
            EXPECT_FALSE(v.contains("parola") || v.contains("eski_")) << st.column(i).name.toStdString();
        }
        EXPECT_TRUE(st.isNull(st.columnIndex("USERPWD")));
    }
    // At least the two accounts made here are read.
    EXPECT_GE(rows, 2);
    st.closeCursor();
    tr.commit();
}

TEST_F(UsersScreenTest, ClosingWithChangesAsksAndCancelKeepsTheScreen)
{
    UsersScreen f(dm());
    f.show();
    f.InsertClick();
    // A new row opens on the general page with all three rights off.
    EXPECT_EQ(f.userTabs->currentWidget(), f.generalInfoPage);
    EXPECT_EQ(f.rightsModel->rights(), UserRights{}); // a new row shows "Yok" three times
    typeText(f.ADI, QStringLiteral("Kapanış"));
    // Cancel keeps the screen open and the row editing. No then closes the screen and drops the
    // row.
    dialogs.answers = {MbCancel};
    f.reject();
    EXPECT_EQ(dialogs.lastText(), "Kart üzerindeki değişiklikleri kaydetmek ister misiniz?");
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(dm().Kullanici_Ds.isEditing());
    dialogs.answers = {MbNo};
    f.reject();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(dm().Kullanici_Ds.isEditing());
}

TEST_F(UsersScreenTest, PasswordChangeOfTheLoginsOwnAccount)
{
    // A stand-in for the administrator: changing SYSDBA's own password would lock out every other
    // test running on this server meanwhile. The screen changes the login's account either way.
    const QString name = uniqueName(QStringLiteral("TVS_"));
    // The account is made on the server and opened by a second module, so the dialog changes that
    // login's own password.
    accounts.names << name;
    fb::Service(QStringLiteral("127.0.0.1"), QStringLiteral("SYSDBA"), testenv::adminPassword())
        .addUser({name, QStringLiteral("eski1"), {}, {}, {}});
    DataModule other;
    other.DB_KUSAK.setDatabaseName(database());
    other.DB_KUSAK.setParams({"user_name=" + name, "password=eski1", "lc_ctype=WIN1254"});
    other.DB_KUSAK.open();
    const LoginState saved = Login();
    // The dialog's check compares against Login().currentPassword, so it is set to the account's
    // password.
    Login().currentPassword = QStringLiteral("eski1");
    struct Restore {
        LoginState s;
        // The destructor puts the saved login state back on every exit from the test, a failed
        // ASSERT included.
        ~Restore() { Login() = s; }
    } restore{saved};

    {
        PasswordChangeDialog screen(other);
        screen.show();
        typeText(screen.oldPasswordEdit, QStringLiteral("eski1"));
        typeText(screen.newPasswordEdit, QStringLiteral("yeni2"));
        typeText(screen.repeatPasswordEdit, QStringLiteral("yeni2"));
        // Enter in the last edit accepts the dialog, and the success message is shown.
        QTest::keyClick(screen.repeatPasswordEdit, Qt::Key_Return); // Enter does what "Tamam" does
        EXPECT_EQ(dialogs.lastText(), "Şifreniz değiştirildi.");
        EXPECT_EQ(screen.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(clientLoginError(name, QStringLiteral("eski1")).contains("Your user name and password"));
    EXPECT_EQ(clientLoginError(name, QStringLiteral("yeni2")), "");
    // Closes the second module's connection at the end.
    other.DB_KUSAK.close();
}

TEST_F(UsersScreenTest, OnTheEmbeddedEngineThereAreNoUsersToKeep)
{
    const LoginState saved = Login();
    // Server mode without the local server means the embedded engine.
    Login().serverMode = true;
    Login().throughLocalServer = false;
    bool opened = false;
    QObject timerOwner; // the check must not outlive this test
    // If the screen opened anyway, this timer marks it and closes it so the test does not hang.
    // The owner object drops the timer when the test ends.
    QTimer::singleShot(0, &timerOwner, [&] {
        if (UsersScreenInstance) {
            opened = true;
            UsersScreenInstance->done(0);
        }
    });
    // Neither opener shows its screen here: each leaves its message, the password opener returns
    // false, and no instance is left behind.
    OpenUsersScreen(nullptr);
    EXPECT_FALSE(opened);
    EXPECT_EQ(dialogs.lastText(), kUsersNeedServerMessage);
    EXPECT_FALSE(OpenPasswordScreen(nullptr));
    EXPECT_EQ(dialogs.lastText(), kPasswordNeedsServerMessage);
    EXPECT_TRUE(kUsersNeedServerMessage.contains("\"Veri tabanını bu bilgisayardaki Firebird sunucusu üzerinden aç\""));
    EXPECT_EQ(UsersScreenInstance, nullptr);
    Login() = saved;
}

} // namespace

namespace {

TEST_F(UsersScreenTest, MainMenuItemsOpenTheScreens)
{
    MainWindow w;
    w.setFirstActivationOnShow(false);
    // The destructor clears the installed error handler on every exit from the test.
    struct Uninstall {
        ~Uninstall() { ErrorHandler::install(nullptr); }
    } uninstall;

    // F12 on the screen opens the main window's calculator, which takes input beside it.
    QString usersTitle;
    bool calculatorTakesInput = false;
    // Registered before the menu item fires. The screen is handled inside this callback and is
    // gone by the time the trigger returns, as the checks below expect.
    testenv::onNextModal<UsersScreen>([&](UsersScreen* users) {
        EXPECT_EQ(users, UsersScreenInstance);
        usersTitle = users->titleHeader->Title();
        // The calculator is noted once it takes keys, and closed.
        testenv::when(
            [users] {
                // The calculator counts as taking input when the active modal widget is something
                // other than the users screen that is visible and active.
                QWidget* calc = QApplication::activeModalWidget();
                return calc && calc != users && calc->isVisible() && calc->isActiveWindow();
            },
            [&] {
                QWidget* calc = QApplication::activeModalWidget();
                // The calculator is recognised by its object name, then closed with done when it
                // is a QDialog and with close otherwise.
                calculatorTakesInput = calc->objectName() == "ZyCalcMainF";
                if (auto* dialog = qobject_cast<QDialog*>(calc))
                    dialog->done(0);
                else
                    calc->close();
            },
            users);
        // F12 opens the calculator, then reject closes the users screen.
        QTest::keyClick(users, Qt::Key_F12);
        users->reject();
    });
    w.menuItem("KullaniciKayt1")->trigger();
    EXPECT_EQ(usersTitle, "Kullanıcı Kaydı");
    EXPECT_TRUE(calculatorTakesInput);
    EXPECT_EQ(UsersScreenInstance, nullptr);

    // Leaving the password change without a change keeps the session.
    w.setStatusLabel(QStringLiteral("Server - Yetkili"));
    bool shown = false;
    testenv::onNextModal<PasswordChangeDialog>([&](PasswordChangeDialog* change) {
        EXPECT_EQ(change, PasswordChangeInstance);
        shown = true;
        // Escape leaves the dialog without changing the password, and the connection and status
        // text stay as they were.
        QTest::keyClick(change, Qt::Key_Escape);
    });
    w.menuItem("ifreAyarlar2")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(PasswordChangeInstance, nullptr);
    EXPECT_TRUE(dm().connected());
    EXPECT_EQ(w.sessionStatusLabel->text(), "Server - Yetkili");

    // On the embedded engine both items only say why.
    Login().throughLocalServer = false;
    // With the local server flag off, each menu item only shows its message.
    w.menuItem("KullaniciKayt1")->trigger();
    EXPECT_EQ(dialogs.lastText(), kUsersNeedServerMessage);
    w.menuItem("ifreAyarlar2")->trigger();
    EXPECT_EQ(dialogs.lastText(), kPasswordNeedsServerMessage);
    // The flag is put back for the tests that follow.
    Login().throughLocalServer = true;
}

} // namespace
