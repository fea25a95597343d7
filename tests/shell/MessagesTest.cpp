// The information box and the standard questions.
#include "TestSupport.h"

#include "core/Messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// ShowInfo reads the display name at each call, so the two captions differ. The name is put back
// before any assertion runs, so a failing check still leaves later tests with the name they
// started with.
TEST(Messages, ShowInfoCaptionFollowsTheApplicationTitle)
{
    // FakeDialogService records every request instead of showing a box. While its answers list is
    // empty, each question returns its preselected button.
    FakeDialogService dialogs;
    const QString before = QGuiApplication::applicationDisplayName();
    ShowInfo(QStringLiteral("Listede Kayıt Yok !"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("MERVATON Tavrion"));
    ShowInfo(QStringLiteral("İkinci"));
    QGuiApplication::setApplicationDisplayName(before);

    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].caption, before + QStringLiteral(" - Bilgi"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Listede Kayıt Yok !"));
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("MERVATON Tavrion - Bilgi"));
    for (const auto& m : dialogs.messages) {
        EXPECT_EQ(m.icon, MsgIcon::Information);
        // buttons is compared with int(MbOk), so the recorded field holds the combined flag value
        // rather than a single MsgButton.
        EXPECT_EQ(m.buttons, int(MbOk));
    }
}

TEST(Messages, ConfirmBoxKinds)
{
    FakeDialogService dialogs;
    EXPECT_EQ(ConfirmBox(1), MbNo); // unanswered: the preselected button
    EXPECT_EQ(ConfirmBox(2), MbYes);
    // The queued answer is consumed by the next question, so the three-button save question
    // returns Cancel instead of its default Yes.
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
    // Kind 3 is rejected with std::invalid_argument. The call comes after the size check, so
    // whether it records a request is left untested.
    EXPECT_THROW(ConfirmBox(3), std::invalid_argument);
}

TEST(Messages, QuestionBoxPreselection)
{
    FakeDialogService dialogs;
    const QString q = QStringLiteral("Araç çubuğu sıfırlanacak. Devam etmek istiyor musunuz");
    // Passing true moves the preselection from Yes to No. The one-argument call keeps Yes.
    EXPECT_EQ(QuestionBox(q), MbYes);
    EXPECT_EQ(QuestionBox(q, true), MbNo);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, q);
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("Soru"));
    EXPECT_EQ(dialogs.messages[1].buttons, MbYes | MbNo);
    EXPECT_EQ(dialogs.messages[1].defaultButton, MbNo);
}

// This test uses no FakeDialogService, so QuestionBox opens a real QMessageBox whose modal loop
// runs both timers.
TEST(Messages, EnterOnRealQuestionWithNoPreselectedAnswersNo)
{
    // The real box, answered by pressing Enter; a guard closes it should Enter not do so.
    bool pressed = false;
    // The single shot fires after the box has become the active modal widget. Return triggers the
    // preselected button, which must be No.
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            pressed = true;
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    // The guard rejects a box still open after 3 s, so a box that ignores Enter ends the test
    // instead of hanging it.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    guard.start(3000);
    const MsgButton answer = QuestionBox(QStringLiteral("Devam?"), true);
    // pressed shows the answer came from the key press and not from the guard.
    EXPECT_TRUE(pressed);
    EXPECT_EQ(answer, MbNo);
}
