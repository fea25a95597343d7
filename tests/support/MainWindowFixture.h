#pragma once
// The main window's tests: a program folder of their own, the scripted dialog service and the
// data module, with the login state empty before and after each test; logIn() runs the window's
// first activation through the real login form as the administrator.
#include "ModalDialogs.h"
#include "TestSupport.h"

#include "data/DataModule.h"
#include "data/LoginState.h"
#include "shell/ErrorHandler.h"
#include "shell/MainWindow.h"

#include <gtest/gtest.h>

#include <functional>

// On the login form: types the password and presses "Tamam", or presses "Vazgeç".
void typePasswordAndConfirm(QWidget* loginForm, const QString& password);
void pressCancel(QWidget* loginForm);
// Runs act on the login form once it is on screen.
void whenLoginShows(std::function<void(QWidget*)> act);

template <class Dialogs = FakeDialogService> class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override { Login() = LoginState(); }
    void TearDown() override
    {
        Login() = LoginState();
        ErrorHandler::install(nullptr);
    }

    // Shows w and waits until its first activation has logged in as the administrator.
    void logIn(MainWindow& w)
    {
        w.setArguments({QStringLiteral("tavrion")});
        whenLoginShows([](QWidget* form) { typePasswordAndConfirm(form, QStringLiteral("parola")); });
        w.show();
        ASSERT_TRUE(testenv::waitUntil([&] { return w.firstActivationDone(); }));
        ASSERT_TRUE(dm.connected());
    }

    TempHome home;
    Dialogs dialogs;
    DataModule dm;
};
