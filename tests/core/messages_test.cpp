// The standard boxes as the front end receives them: caption, text, icon, buttons and the
// preselected one; the answer is handed back to the caller.
#include "core/Messages.h"

#include "fake_front_end.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// ShowInfo appends " - Bilgi" to whatever applicationTitle returns at the moment of the call.
// Changing the fake's title between the calls therefore changes only the second caption.
TEST(Messages, ShowInfoCaptionIsTheFrontEndsTitle)
{
    // The fake stays installed for the whole test and records each request instead of showing it.
    FakeFrontEnd dialogs;
    ShowInfo(QStringLiteral("Listede Kayıt Yok !"));
    dialogs.title = QStringLiteral("MERVATON Tavrion s1.02.08f - [YETKILI]");
    ShowInfo(QStringLiteral("İkinci"));

    ASSERT_EQ(dialogs.messages.size(), 2u);
    // Before anyone sets a title: the program's name, as the single-instance box expects.
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("MERVATON Tavrion - Bilgi"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Listede Kayıt Yok !"));
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("MERVATON Tavrion s1.02.08f - [YETKILI] - Bilgi"));
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("İkinci"));
    // Every info box has only an OK button, with OK preselected and the information icon.
    for (const auto& m : dialogs.messages) {
        EXPECT_EQ(m.icon, MsgIcon::Information);
        EXPECT_EQ(m.buttons, int(MbOk));
        EXPECT_EQ(m.defaultButton, MbOk);
    }
}

// ConfirmBox(1) is the delete question, with Yes/No and No preselected. ConfirmBox(2) is the save
// question, with Yes/No/Cancel and Yes preselected. Any other kind throws invalid_argument.
TEST(Messages, ConfirmBoxKinds)
{
    FakeFrontEnd dialogs;
    EXPECT_EQ(ConfirmBox(1), MbNo); // unanswered: the preselected button
    EXPECT_EQ(ConfirmBox(2), MbYes);
    // A scripted answer overrides the preselection, so the third call returns Cancel.
    dialogs.answers = {MbCancel};
    EXPECT_EQ(ConfirmBox(2), MbCancel);

    ASSERT_EQ(dialogs.messages.size(), 3u);
    const MessageRequest& del = dialogs.messages[0];
    EXPECT_EQ(del.text, QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?"));
    EXPECT_EQ(del.buttons, MbYes | MbNo);
    EXPECT_EQ(del.defaultButton, MbNo);
    const MessageRequest& save = dialogs.messages[1];
    EXPECT_EQ(save.text, QStringLiteral("Kart üzerindeki değişiklikleri kaydetmek ister misiniz?"));
    EXPECT_EQ(save.buttons, MbYes | MbNo | MbCancel);
    EXPECT_EQ(save.defaultButton, MbYes);
    for (const auto& m : dialogs.messages) {
        EXPECT_EQ(m.caption, QStringLiteral("Soru"));
        EXPECT_EQ(m.icon, MsgIcon::Question);
    }
    EXPECT_THROW(ConfirmBox(3), std::invalid_argument);
}

// QuestionBox preselects Yes unless its second argument is true, which preselects No. With no
// script, the fake hands back that preselection.
TEST(Messages, QuestionBoxPreselection)
{
    FakeFrontEnd dialogs;
    const QString q = QStringLiteral("Araç çubuğu sıfırlanacak. Devam etmek istiyor musunuz");
    EXPECT_EQ(QuestionBox(q), MbYes);
    EXPECT_EQ(QuestionBox(q, true), MbNo);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, q);
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("Soru"));
    EXPECT_EQ(dialogs.messages[1].buttons, MbYes | MbNo);
    EXPECT_EQ(dialogs.messages[1].defaultButton, MbNo);
}

TEST(Messages, QuestionBoxHandsBackTheAnswerGiven)
{
    FakeFrontEnd dialogs;
    // Answers are taken from the front, one per box, whatever the preselection.
    dialogs.answers = {MbNo, MbYes};
    EXPECT_EQ(QuestionBox(QStringLiteral("Devam?")), MbNo);
    EXPECT_EQ(QuestionBox(QStringLiteral("Devam?"), true), MbYes);
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

} // namespace
