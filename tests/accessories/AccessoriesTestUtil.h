#pragma once
// Helpers of the accessories' window tests: acting on the next modal dialog, and a dialog
// service that also records the addresses handed to the desktop.
#include "TestSupport.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

// Runs act on the next modal dialog (of class T) once it is shown and active, so that its
// shortcuts take keys; the dialog must be closed by act. No time limit: a dialog that never
// comes fails the test by the test's own timeout rather than by a guess at the machine's speed.
template <class T>
void onNextModal(std::function<void(T*)> act)
{
    auto timer = std::make_shared<QTimer>();
    timer->setInterval(10);
    QObject::connect(timer.get(), &QTimer::timeout, [timer, act] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !dialog->isActiveWindow())
            return;
        timer->stop();
        act(dialog);
    });
    timer->start();
}

class RecordingDialogs : public FakeDialogService {
public:
    std::vector<QUrl> urls;
    bool openUrlResult = true;
    bool openUrl(const QUrl& url) override
    {
        urls.push_back(url);
        return openUrlResult;
    }
};
