// What a program user's own login may do, against the real server: change his own password
// (the old one must open the database, the new one must be typed twice alike), and be told that
// a right is missing before any "emin misiniz?" question is put to him.
#include "UsersServer.h"

#include "ModalDialogs.h"
#include "TestSupport.h"
#include "backup/MaintenanceDialog.h"
#include "backup/RestoreDialog.h"
#include "core/Messages.h"
#include "core/Refusal.h"
#include "data/Connection.h"
#include "data/DatasetRoutines.h"
#include "data/LoginRights.h"
#include "data/LoginState.h"
#include "data/UserAccounts.h"
#include "persons/PersonCard.h"
#include "shell/ErrorHandler.h"
#include "shell/MainWindow.h"
#include "users/PasswordChangeDialog.h"

#include <QAction>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

using namespace userstest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class UserLoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!serverReady())
            GTEST_SKIP() << "no server on 127.0.0.1:3050";
        adminLogin();
    }
    void TearDown() override
    {
        // TearDown runs for skipped tests too, so the administrator is logged back in only when
        // the server was set up.
        if (serverReady())
            adminLogin();
        // Removes any error handler a test installed, so it does not outlive the test.
        ErrorHandler::install(nullptr);
    }
    static DataModule& dm() { return adminModule(); }

    // Whether a connection of its own opens with that password.
    static bool opens(const QString& user, const QString& password)
    {
        // An empty error text means the client connection opened.
        return clientLoginError(user, password).isEmpty();
    }

    FakeDialogService dialogs;
    AccountGuard accounts;
};

TEST_F(UserLoginTest, OwnPasswordChangeChecksFirstAndChangesOnlyWhenAllIsRight)
{
    const QString name = uniqueName(u("TVP_"));
    accounts.names << name;
    makeAccount(name, u("eski_1"));
    struct Case {
        const char* what;
        const char* old;
        const char* fresh;
        const char* repeated;
        const char* refusal; // nullptr: changed
    };
    // The cases run in order on one account; only the last one changes the password, so current
    // stays "eski_1" until then.
    const Case cases[] = {
        {"no new password", "eski_1", "", "", "Yeni şifreyi girmelisiniz."},
        {"a Turkish letter", "eski_1", "şifre", "şifre",
         "Şifrede Türkçe harf, boşluk ve benzeri karakterler kullanılamaz.\r\n"
         "Yalnızca a-z, A-Z harfleri, rakamlar ve işaretler kullanılabilir."},
        {"a wrong old password", "yanlis", "yeni_2", "yeni_2", "Hatalı Eski Şifre..."},
        // The old one is told wrong even when the new ones differ too.
        {"a wrong old password and different new ones", "yanlis", "yeni_2", "yeni_3", "Hatalı Eski Şifre..."},
        {"a repeat that differs", "eski_1", "yeni_2", "yeni_3",
         "Girdiğiniz yeni şifreler uyumsuz.Lütfen yeniden giriniz."},
        {"all right, with a quote", "eski_1", "Yeni'2", "Yeni'2", nullptr},
    };
    QString current = u("eski_1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The function returns the refusal text, or an empty text when the password was changed.
        const QString problem = ChangeOwnPassword(database(), name, u(c.old), u(c.fresh), u(c.repeated));
        if (c.refusal) {
            EXPECT_EQ(problem, u(c.refusal));
        } else {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            current = u(c.fresh);
        }
        // The server holds exactly the password that should be in force.
        EXPECT_TRUE(opens(name, current));
        // Once the password has changed, the old one must no longer open the database.
        if (current != u("eski_1")) {
            EXPECT_FALSE(opens(name, u("eski_1")));
        }
    }
}

TEST_F(UserLoginTest, AUserChangesHisPasswordFromTheMainMenuAndLogsInAgainWithIt)
{
    const QString name = uniqueName(u("TVM_"));
    accounts.names << name;
    makeAccount(name, u("eski_1"));
    clientProgramLogin(name, u("eski_1"));
    MainWindow w;
    w.setFirstActivationOnShow(false);
    // Administrator items are hidden as for a user login; the password item must still be visible.
    w.setAdminItemsVisible(false);
    QAction* item = w.menuItem(u("ifreAyarlar2"));
    ASSERT_TRUE(item->isVisible()); // a user login has the item too
    EXPECT_FALSE(w.menuGroup(u("Yedek2"))->menuAction()->isVisible());

    auto fill = [](PasswordChangeDialog* d, const char* old, const char* fresh, const char* repeated) {
        d->oldPasswordEdit->setText(u(old));
        d->newPasswordEdit->setText(u(fresh));
        d->repeatPasswordEdit->setText(u(repeated));
        d->okButton->click();
    };
    // A wrong old password, then a repeat that differs: told, the screen stays, nothing changes.
    QStringList told;
    bool stayedOpen = true;
    // The callback runs when the dialog opens modally; both wrong attempts are made within that
    // one opening.
    testenv::onNextModal<PasswordChangeDialog>([&](PasswordChangeDialog* d) {
        fill(d, "yanlis", "yeni_2", "yeni_2");
        // lastText reads the message the dialog just showed through the fake service.
        told << dialogs.lastText();
        fill(d, "eski_1", "yeni_2", "yeni_3");
        told << dialogs.lastText();
        stayedOpen = d->isVisible();
        // Rejecting closes the dialog, so trigger() returns.
        d->reject();
    });
    item->trigger();
    EXPECT_EQ(told,
              QStringList({u("Hatalı Eski Şifre..."), u("Girdiğiniz yeni şifreler uyumsuz.Lütfen yeniden giriniz.")}));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(opens(name, u("eski_1")));
    // The refused attempts must leave the program's connection up.
    EXPECT_TRUE(dm().connected());

    // Right: changed, and the session ends so the next login uses the new password.
    testenv::onNextModal<PasswordChangeDialog>([&](PasswordChangeDialog* d) { fill(d, "eski_1", "yeni_2", "yeni_2"); });
    bool loginAgain = false;
    // After a successful change the login form appears; its cancel button is clicked so the test
    // does not wait on it.
    testenv::whenShows(u("K_PasswordF"), [&](QWidget* form) {
        loginAgain = true;
        form->findChild<QPushButton*>(u("IQGrap2"))->click(); // "Vazgeç"
    });
    item->trigger();
    EXPECT_TRUE(dialogs.anyTextContains(u("Şifreniz değiştirildi.")));
    EXPECT_TRUE(loginAgain);
    EXPECT_TRUE(opens(name, u("yeni_2")));
    EXPECT_FALSE(opens(name, u("eski_1")));
}

// ---------------------------------------------------------------- refusals first

struct Family {
    qint64 father = 0, child = 0, spouse = 0;
};

// bounded(800000) gives 0 to 799999, so keys fall between 100000 and 899999.
qint64 newKey() { return 100000 + QRandomGenerator::global()->bounded(800000); }

// A father, his child, and a childless spouse of the child; added by the administrator.
Family addFamily()
{
    Family f{newKey(), newKey(), newKey()};
    // Written by the administrator on a connection of its own and committed before any card opens.
    testenv::executeStatements(
        database(), adminParams(),
        {QStringLiteral("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (%1, 'T%1', 'Baba', '0')")
             .arg(f.father),
         QStringLiteral("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET) VALUES (%1, 'T%1', 'Eş', '1')")
             .arg(f.spouse),
         QStringLiteral("INSERT INTO KISI (BLKISIKODU, KISI_KOD, AD, CINSIYET, BABA_KOD, ES_KOD) VALUES (%1, 'T%1', "
                        "'Çocuk', '0', '%2', '%3')")
             .arg(f.child)
             .arg(f.father)
             .arg(f.spouse)});
    return f;
}

// Read on a separate connection, so only committed values are seen.
QVariant committed(qint64 key, const char* column)
{
    return testenv::queryValue(database(), adminParams(),
                               QStringLiteral("SELECT %1 FROM KISI WHERE BLKISIKODU = %2").arg(u(column)).arg(key));
}

std::unique_ptr<PersonCard> cardOn(qint64 key)
{
    auto card = std::make_unique<PersonCard>();
    // The card's dataset is reopened on that one person only.
    ReopenDataset(card->KISI_DS, QStringLiteral("KISI"), QStringLiteral("BLKISIKODU=%1").arg(key));
    card->show();
    return card;
}

TEST_F(UserLoginTest, AMissingRightIsToldBeforeAnyQuestion)
{
    const QString name = uniqueName(u("TVR_"));
    const QString granted = uniqueName(u("TVG_"));
    accounts.names << name << granted;
    makeAccount(name, u("parola_1"));
    // The second user has insert, update and delete rights, for the part of the test where the
    // question must be asked.
    makeAccount(granted, u("parola_1"), true, true, true);
    const QString otherUser = uniqueName(u("TVX_"));
    // A PERSONEL row with no server account, used only as the program user someone tries to
    // delete.
    testenv::executeStatements(database(), adminParams(),
                               {QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, ADI, SOYADI) VALUES "
                                               "(GEN_ID(KULLANICI_GEN, 1), '%1', 'Veli', 'Kaya')")
                                    .arg(otherUser)});
    const Family family = addFamily();

    struct Action {
        const char* what;
        QString refusal;
        std::function<void(MainWindow&)> run;
    };
    // Expected texts come from the same function the program uses for its refusals.
    const QString noDelete = TableRightRefusal(TableRight::Delete);
    const QString noUpdate = TableRightRefusal(TableRight::Update);
    // Shared by the actions that open a window and reset before each one.
    bool windowOpened = false;
    const Action actions[] = {
        {"deleting a person", noDelete, [&](MainWindow&) { cardOn(family.child)->DeleteClick(); }},
        {"removing the father", noUpdate,
         [&](MainWindow&) { cardOn(family.child)->ParentRemoveClick(PersonCard::Parent::Father); }},
        {"removing the childless spouse", noUpdate, [&](MainWindow&) { cardOn(family.child)->SpouseRemoveClick(); }},
        {"a father from a card", noUpdate,
         [&](MainWindow&) {
             testenv::onNextModal<PersonCard>([&](PersonCard* second) {
                 windowOpened = true;
                 second->reject();
             });
             cardOn(family.child)->ParentFromCardClick(PersonCard::Parent::Father);
         }},
        {"deleting a program user", kAdministratorOnlyMessage,
         [&](MainWindow&) {
             // ASSERT_TRUE inside the lambda returns from the lambda only, not from the test.
             ASSERT_TRUE(dm().Kullanici_Ds.locate(u("USERNAME"), otherUser));
             try {
                 dm().Kullanici_Ds.remove();
             } catch (const Refusal& r) {
                 // The refusal is shown through ShowInfo so that it reaches the fake dialog
                 // service.
                 ShowInfo(r.text());
             }
         }},
        {"restoring a backup", kAdministratorOnlyMessage,
         [&](MainWindow& w) {
             testenv::onNextModal<RestoreDialog>([&](RestoreDialog* d) {
                 windowOpened = true;
                 d->reject();
             });
             w.GeriYukleClick();
         }},
        {"database maintenance", kAdministratorOnlyMessage,
         [&](MainWindow& w) {
             testenv::onNextModal<MaintenanceDialog>([&](MaintenanceDialog* d) {
                 windowOpened = true;
                 d->reject();
             });
             w.runDatabaseMaintenance();
         }},
    };
    // A user who lacks the right is told so, and never asked.
    clientProgramLogin(name, u("parola_1"));
    {
        MainWindow w;
        w.setFirstActivationOnShow(false);
        for (const Action& a : actions) {
            SCOPED_TRACE(a.what);
            // Messages are cleared so each action is judged on its own messages.
            dialogs.messages.clear();
            windowOpened = false;
            a.run(w);
            // Exactly one message: the refusal, with no question after it.
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, a.refusal);
            // A caption of "Soru" marks a question, which a refused user must never see.
            EXPECT_NE(dialogs.messages[0].caption, u("Soru"));
            EXPECT_FALSE(windowOpened);
            EXPECT_TRUE(dm().connected());
        }
    }
    // Nothing the refused actions touched was written to the database.
    EXPECT_EQ(committed(family.child, "AD").toString(), u("Çocuk"));
    EXPECT_EQ(committed(family.child, "BABA_KOD").toLongLong(), family.father);
    EXPECT_EQ(committed(family.child, "ES_KOD").toLongLong(), family.spouse);
    EXPECT_EQ(testenv::queryValue(database(), adminParams(),
                                  QStringLiteral("SELECT COUNT(*) FROM PERSONEL WHERE USERNAME = '%1'").arg(otherUser))
                  .toInt(),
              1);

    // A user the rights were granted to is asked, as before: the check reads the grants.
    clientProgramLogin(granted, u("parola_1"));
    // The first three actions are the person-card ones that depend on table rights; the others are
    // for the administrator only.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(actions[i].what);
        // A fresh window for each action.
        MainWindow w;
        w.setFirstActivationOnShow(false);
        dialogs.messages.clear();
        // Answering No keeps every action from changing the data.
        dialogs.answers = {MbNo};
        actions[i].run(w);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].caption, u("Soru"));
    }
    EXPECT_EQ(committed(family.child, "AD").toString(), u("Çocuk"));
    EXPECT_EQ(committed(family.child, "BABA_KOD").toLongLong(), family.father);
}

TEST_F(UserLoginTest, ACardThatCannotBeSavedIsNotOfferedASave)
{
    const QString name = uniqueName(u("TVR_"));
    accounts.names << name;
    makeAccount(name, u("parola_1"));
    const Family family = addFamily();
    // The question is the update refusal followed by the offer to drop the card's changes.
    const QString dropQuestion = TableRightRefusal(TableRight::Update)
                                 + u("\r\nKart üzerindeki değişiklikler kaydedilemez. Değişikliklerden vazgeçilsin mi?");

    clientProgramLogin(name, u("parola_1"));
    auto card = cardOn(family.child);
    // Editing the name makes the card hold an unsaved change.
    card->KISI_DS.edit();
    card->KISI_DS.setValue(QStringLiteral("AD"), u("Yazılan"));

    // No keeps the typed text on the open card; Yes drops it and closes.
    dialogs.answers = {MbNo};
    // Closing the card with the unsaved change triggers the question.
    card->reject();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, dropQuestion);
    // No is the default button, so confirming the dialog without choosing keeps the typed text.
    EXPECT_EQ(dialogs.messages[0].defaultButton, MbNo);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->KISI_DS.value(QStringLiteral("AD")).toString(), u("Yazılan"));

    dialogs.messages.clear();
    dialogs.answers = {MbYes};
    card->reject();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(card->isVisible());
    // After Yes the edit is cancelled rather than posted.
    EXPECT_FALSE(card->KISI_DS.isEditing());
    // The typed name never reached the database.
    EXPECT_EQ(committed(family.child, "AD").toString(), u("Çocuk"));
}

} // namespace
