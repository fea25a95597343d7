#pragma once
// Shared test helpers: a fresh program folder per test, the scripted dialog service, the
// local server's administrator password and scratch databases.
#include "ui/DialogService.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <deque>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// Points TAVRION_HOME at a fresh temporary folder for its lifetime.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const; // with trailing '/'
private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_hadOld;
};

// Records every dialog and answers from the scripted queues; an unscripted message is
// answered with its default button, an unscripted file dialog with an empty name.
class FakeDialogService : public DialogService {
public:
    FakeDialogService();
    ~FakeDialogService() override;

    std::vector<MessageRequest> messages;
    std::deque<MsgButton> answers;
    std::deque<QString> files;
    std::deque<QColor> colors;
    std::deque<bool> fonts;
    // Fonts and font colours the confirmed font dialogs return (none left: the one given).
    std::deque<QFont> fontChoices;
    std::deque<QColor> fontColors;
    // What the colour and font dialogs were started with.
    std::vector<QColor> colorRequests;
    std::vector<QFont> fontRequests;
    std::vector<QColor> fontColorRequests;
    // Runs before a message is answered (for example to check what is on screen).
    std::function<void(const MessageRequest&)> onMessage;

    MsgButton message(QWidget* parent, const MessageRequest& request) override;
    QString openFile(QWidget* parent, const FileRequest& request) override;
    QString saveFile(QWidget* parent, const FileRequest& request) override;
    QString chooseDirectory(QWidget* parent, const QString& caption, const QString& start) override;
    QColor chooseColor(QWidget* parent, const QColor& initial) override;
    bool chooseFont(QWidget* parent, QFont& font) override;
    bool chooseFont(QWidget* parent, QFont& font, QColor& color) override;

    QString lastText() const { return messages.empty() ? QString() : messages.back().text; }
    bool anyTextContains(const QString& fragment) const;
};

namespace testenv {
// Administrator password of the local server (build/fb-admin.env or TAVRION_FB_ADMIN_PASSWORD).
QString adminPassword();
// True when the server answers on 127.0.0.1:3050.
bool serverAvailable();
// A folder the server process (user firebird) may create files in; removed at exit.
QString serverScratchDir();
// Path of a file in the source tree (tests/fixtures/...).
QString sourcePath(const QString& relative);
// How long a wait on a state goes on before it reports the state never came: far beyond any
// stall of a loaded machine, and below the test's own timeout, so that a test that is stuck
// says where.
constexpr int kStateWaitMs = 5 * 60 * 1000;
// Lets the event loop run until done() holds; false when it has not held within ms.
bool waitUntil(const std::function<bool()>& done, int ms = kStateWaitMs);
// The window is exposed (shown on the screen), or active (it takes keys and focus).
bool waitExposed(QWidget* window);
bool waitActive(QWidget* window);
// Where a test keeps a picture of a window for a person to look at: the folder named by
// TAVRION_SHOTS, or else a temporary folder of the test program, removed when it ends.
QString shotPath(const QString& fileName);
bool saveShot(const QImage& image, const QString& fileName);
bool saveShot(QWidget* window, const QString& fileName);
// A picture of one colour as PNG bytes in hexadecimal, for a RESIM = x'...' literal.
QString pngHex(int width, int height, const QColor& colour);
// Runs statements on a database of their own connection, committing after each; with
// ignoreErrors a failing statement is rolled back and the rest still run.
void executeStatements(const QString& database, const QStringList& params, const QStringList& statements,
                       bool ignoreErrors = false);
// The first column of the first row of a select, read with a connection of its own (what another
// workstation sees); the text "<no row>" when there is none.
QVariant queryValue(const QString& database, const QStringList& params, const QString& sql);
} // namespace testenv
