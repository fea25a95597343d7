#pragma once
// Acting on a window that a modal run (exec(), a menu's popup) opens while the test itself waits
// inside that run: the act runs from the event loop once the window is on screen. Nothing here
// gives up after a time, which a slow machine would turn into a failure or an exec() left
// hanging: a window that never comes fails the test by its own checks (the act never ran) or by
// the test's timeout, and the acts still waiting when a test ends are dropped.
#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class PersonCard;

namespace testenv {

// Runs act once, from the event loop, as soon as ready() holds (looked at every 10 ms); never
// once context, when given, is gone.
void when(std::function<bool()> ready, std::function<void()> act, QObject* context = nullptr);
// Drops the acts still waiting; the test main calls it after every test.
void dropPendingActs();
// Closes a window that an act left open after a fatal failure, so that its exec() returns.
void closeAfterFatalFailure(QWidget* window);

// The visible top-level window of that object name, or null.
QWidget* visibleTopLevel(const QString& name);
// Runs act on the top-level window of that object name once it is visible.
void whenShows(const QString& name, std::function<void(QWidget*)> act);

// The active modal widget when it is of class T, visible and the active window (so that its
// shortcuts take keys); null otherwise.
template <class T> T* activeModal()
{
    T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() && dialog->isActiveWindow() ? dialog : nullptr;
}

// Runs act on the next modal window of class T once activeModal<T>() gives it; the window must
// be closed by act. With a context, never once the context is gone.
template <class T> void onNextModal(std::function<void(T*)> act, QObject* context = nullptr)
{
    when([] { return activeModal<T>() != nullptr; },
         [act] {
             T* dialog = activeModal<T>();
             QPointer<QWidget> shown(dialog);
             act(dialog);
             closeAfterFatalFailure(shown);
         },
         context);
}

// Rejects the next modal person card once it is on screen, after during (when given) ran on it.
// The value it returns at once is filled then with the key of the card's person.
std::shared_ptr<QVariant> rejectNextPersonCard(std::function<void(PersonCard&)> during = {});

} // namespace testenv
