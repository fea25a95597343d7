// The standard boxes through the program's dialogs: the title start-up sets, the real box.
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "core/FrontEnd.h"

#include "core/Messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

TEST(Messages, ShowInfoCaptionFollowsTheApplicationTitle)
{
    FakeDialogService dialogs;
    const QString before = ApplicationTitle();
    ShowInfo(QStringLiteral("Listede Kayıt Yok !"));
    SetApplicationTitle(QStringLiteral("MERVATON Tavrion"));
    ShowInfo(QStringLiteral("İkinci"));
    SetApplicationTitle(QString());
    EXPECT_EQ(ApplicationTitle(), before);

    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].caption, before + QStringLiteral(" - Bilgi"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Listede Kayıt Yok !"));
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("MERVATON Tavrion - Bilgi"));
    for (const auto& m : dialogs.messages) {
        EXPECT_EQ(m.icon, MsgIcon::Information);
        EXPECT_EQ(m.buttons, int(MbOk));
    }
}

TEST(Messages, EnterOnRealQuestionWithNoPreselectedAnswersNo)
{
    // The real box, answered by pressing Enter once it takes keys; a box Enter did not close is
    // closed after the check.
    bool pressed = false;
    testenv::onNextModal<QMessageBox>([&](QMessageBox* box) {
        pressed = true;
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(box->isVisible()) << "Enter did not close the box";
        if (box->isVisible())
            box->reject();
    });
    const MsgButton answer = QuestionBox(QStringLiteral("Devam?"), true);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(answer, MbNo);
}
