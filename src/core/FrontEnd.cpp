/*
 * Holds the process-wide front end pointer and the program title, and supplies the console
 * fallback that prints messages to standard error and answers with the preselected button.
 */
#include "core/FrontEnd.h"

#include "core/ProgramIdentity.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

namespace {
FrontEnd* g_frontEnd = nullptr;

QString& storedTitle()
{
    static QString title;
    return title;
}
} // namespace

QString ApplicationTitle()
{
    if (!storedTitle().isEmpty())
        return storedTitle();
    const QString name = QCoreApplication::applicationName();
    // The lookup order is the title set at start-up, then Qt's application name, then the
    // ProgramIdentity constant.
    return name.isEmpty() ? ProgramIdentity::ApplicationTitle : name;
}

void SetApplicationTitle(const QString& title) { storedTitle() = title; }

QString FrontEnd::applicationTitle() const { return ApplicationTitle(); }

bool FrontEnd::openUrl(const QUrl&) { return false; }

FrontEnd& FrontEnd::instance()
{
    // Created on first use and returned whenever no front end is installed.
    static ConsoleFrontEnd console;
    return g_frontEnd ? *g_frontEnd : console;
}

void FrontEnd::setInstance(FrontEnd* frontEnd) { g_frontEnd = frontEnd; }

MsgButton PreselectedButton(const MessageRequest& r)
{
    // The default counts only when it is among the shown buttons. For example, MbOk|MbCancel with
    // default MbYes falls through to the loop, which returns MbOk.
    if (r.defaultButton != MbNone && (r.buttons & r.defaultButton))
        return r.defaultButton;
    for (MsgButton b : {MbYes, MbNo, MbOk, MbCancel})
        if (r.buttons & b)
            return b;
    // Reached when the button set holds none of the four buttons.
    return MbOk;
}

MsgButton ConsoleFrontEnd::message(const MessageRequest& r)
{
    const QByteArray text = (r.caption.isEmpty() ? r.text : r.caption + QStringLiteral(": ") + r.text).toUtf8();
    std::fprintf(stderr, "%s\n", text.constData());
    return PreselectedButton(r);
}
