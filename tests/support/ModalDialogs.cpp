/*
 * Runs test acts from the event loop by polling: each when() call gets its own 10 ms timer under
 * one process-wide owner, and once its condition holds the timer stops, deletes itself and runs
 * the act. whenShows and rejectNextPersonCard build on it for top-level windows by name and for
 * the next modal person card. Both close a window that an act left open after a fatal failure.
 */
#include "ModalDialogs.h"

#include "persons/PersonCard.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace testenv {

namespace {

// Owner of the timers of the acts still waiting; kept to the end of the process.
QObject& pendingActs()
{
    static QObject* owner = new QObject;
    return *owner;
}

} // namespace

void when(std::function<bool()> ready, std::function<void()> act, QObject* context)
{
    auto* timer = new QTimer(&pendingActs());
    timer->setInterval(10);
    if (context)
        QObject::connect(context, &QObject::destroyed, timer, [timer] {
            timer->stop();
            timer->deleteLater();
        });
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ready = std::move(ready), act = std::move(act)] {
        if (!ready())
            return;
        // Stopping before the act keeps it from running twice when the act itself enters a nested
        // event loop such as exec().
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start();
}

void dropPendingActs()
{
    const auto timers = pendingActs().findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
    for (QTimer* timer : timers)
        if (timer->isActive())
            delete timer;
}

void closeAfterFatalFailure(QWidget* window)
{
    if (!window || !window->isVisible() || !::testing::Test::HasFatalFailure())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

QWidget* visibleTopLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

void whenShows(const QString& name, std::function<void(QWidget*)> act)
{
    when([name] { return visibleTopLevel(name) != nullptr; },
         [name, act = std::move(act)] {
             // The QPointer becomes null if the act destroys the window, so the close step never
             // touches a deleted widget.
             QPointer<QWidget> shown(visibleTopLevel(name));
             act(shown);
             closeAfterFatalFailure(shown);
         });
}

std::shared_ptr<QVariant> rejectNextPersonCard(std::function<void(PersonCard&)> during)
{
    auto shown = std::make_shared<QVariant>();
    onNextModal<PersonCard>([shown, during = std::move(during)](PersonCard* card) {
        *shown = card->KISI_DS.value(QStringLiteral("BLKISIKODU"));
        if (during)
            during(*card);
        card->reject();
    });
    return shown;
}

} // namespace testenv
