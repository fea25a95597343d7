#include <gtest/gtest.h>

#include "ModalDialogs.h"
#include "shell/StartUp.h"
#include "ui/DialogService.h"

#include <QApplication>

namespace {

// An act waiting for a window that never came must not act on a window of the next test.
class DropPendingActs : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { testenv::dropPendingActs(); }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // As the program starts: the Turkish locale and Qt's Turkish texts, so that tests see the
    // standard dialogs' buttons as a user does.
    UseTurkishLanguage(app);
    DialogService::setInstance(nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DropPendingActs);
    return RUN_ALL_TESTS();
}
