#pragma once
// Helpers of the accessories' window tests: acting on the next modal dialog (ModalDialogs.h), and a
// dialog service that also records the addresses handed to the desktop.
#include "ModalDialogs.h"
#include "TestSupport.h"

#include <QUrl>

#include <vector>

using testenv::onNextModal;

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
