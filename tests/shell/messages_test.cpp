// The standard boxes through the program's dialogs: the title start-up sets, the real box.
#include "TestSupport.h"

#include "core/FrontEnd.h"

#include "core/Messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
    // The real box, answered by pressing Enter; a guard closes it should Enter not do so.
    bool pressed = false;
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            pressed = true;
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    guard.start(3000);
    const MsgButton answer = QuestionBox(QStringLiteral("Devam?"), true);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(answer, MbNo);
}
