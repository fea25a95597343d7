/*
 * Drives the login form through its child widgets, found by object name. The helpers type a
 * password and click the confirm button, click the cancel button, or schedule either act for when
 * the form named K_PasswordF becomes visible.
 */
#include "MainWindowFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

void typePasswordAndConfirm(QWidget* loginForm, const QString& password)
{
    auto* pass = loginForm->findChild<QLineEdit*>(QStringLiteral("EditPass"));
    auto* ok = loginForm->findChild<QPushButton*>(QStringLiteral("IQGrap1"));
    // A failed assertion returns from this helper with a fatal failure, which
    // closeAfterFatalFailure looks for after an act.
    ASSERT_TRUE(pass && ok);
    pass->clear();
    QTest::keyClicks(pass, password);
    QTest::mouseClick(ok, Qt::LeftButton);
}

void pressCancel(QWidget* loginForm)
{
    auto* cancel = loginForm->findChild<QPushButton*>(QStringLiteral("IQGrap2"));
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
}

void whenLoginShows(std::function<void(QWidget*)> act)
{
    testenv::whenShows(QStringLiteral("K_PasswordF"), std::move(act));
}
