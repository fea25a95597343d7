#pragma once
// A front end for tests without a window: records every request and answers from a script.
#include "core/FrontEnd.h"

#include <QString>
#include <QUrl>

#include <deque>
#include <vector>

// Installs itself for its lifetime. An unscripted message gets the button nobody-chooses would
// get (PreselectedButton), as a box closed with Enter does.
class FakeFrontEnd : public FrontEnd {
public:
    FakeFrontEnd() { FrontEnd::setInstance(this); }
    ~FakeFrontEnd() override { FrontEnd::setInstance(nullptr); }
    FakeFrontEnd(const FakeFrontEnd&) = delete;
    FakeFrontEnd& operator=(const FakeFrontEnd&) = delete;

    std::vector<MessageRequest> messages;
    std::deque<MsgButton> answers;
    QString title; // empty: the base class's title
    std::vector<QUrl> opened;
    bool openAnswer = true;
    int busyDepth = 0;
    int busyCalls = 0;

    MsgButton message(const MessageRequest& request) override
    {
        messages.push_back(request);
        if (answers.empty())
            return PreselectedButton(request);
        const MsgButton b = answers.front();
        answers.pop_front();
        return b;
    }
    QString applicationTitle() const override { return title.isEmpty() ? FrontEnd::applicationTitle() : title; }
    bool openUrl(const QUrl& url) override
    {
        opened.push_back(url);
        return openAnswer;
    }
    void beginBusy() override
    {
        ++busyDepth;
        ++busyCalls;
    }
    void endBusy() override { --busyDepth; }
};
