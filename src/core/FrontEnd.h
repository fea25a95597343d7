#pragma once
// What the logic below the widgets needs of whoever faces the user: showing a message or
// question and handing a document or address to the desktop. The program's dialogs implement it
// (ui), tavrion-cli answers on the console, tests script it.
#include <QString>

class QUrl;

enum class MsgIcon { None, Information, Question, Warning, Critical };

// Button values can be or-ed together for the set of buttons a box shows.
enum MsgButton : int {
    MbNone = 0,
    MbOk = 1,
    MbCancel = 2,
    MbYes = 4,
    MbNo = 8,
};

struct MessageRequest {
    QString caption;
    QString text;
    MsgIcon icon = MsgIcon::None;
    int buttons = MbOk;
    MsgButton defaultButton = MbNone; // MbNone: the first of the buttons
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Returns the button pressed; MbCancel (or MbNo when there is no Cancel) when the box was
    // closed without a choice.
    virtual MsgButton message(const MessageRequest& request) = 0;
    // The title information boxes put before " - Bilgi": ApplicationTitle().
    virtual QString applicationTitle() const;
    // Hands an address to the desktop's default handler; false when there is none.
    virtual bool openUrl(const QUrl& url);
    // The wait cursor on and off; calls nest.
    virtual void beginBusy() {}
    virtual void endBusy() {}

    // The front end in use: the installed one, otherwise the console.
    static FrontEnd& instance();
    // Installs a front end (not owned); nullptr goes back to the console.
    static void setInstance(FrontEnd* frontEnd);
};

// Without a window: texts go to standard error, every question takes its preselected answer.
class ConsoleFrontEnd : public FrontEnd {
public:
    MsgButton message(const MessageRequest& request) override;
};

// The program's title, which start-up sets; until then the program file's name. Kept apart from
// Qt's application display name, which the desktop would append to every window title.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The button a box answers with when nobody chooses: the preselected one, else the first shown.
MsgButton PreselectedButton(const MessageRequest& request);

// The wait cursor for as long as it lives, also when the work inside throws.
class WaitCursor {
public:
    WaitCursor() { FrontEnd::instance().beginBusy(); }
    ~WaitCursor() { FrontEnd::instance().endBusy(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
