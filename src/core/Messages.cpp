/*
 * Fills a MessageRequest for each standard box and passes it to FrontEnd::instance().message().
 * ConfirmBox and QuestionBox return the button that call reports, while ShowInfo and ShowMessage
 * ignore it. ShowWriteFailureOnce builds on ShowInfo.
 */
#include "core/Messages.h"

#include <QDir>
#include <QSet>

#include <stdexcept>

void ShowInfo(const QString& text)
{
    MessageRequest r;
    // Before start-up sets the title this is the default one, as the single-instance box expects.
    r.caption = FrontEnd::instance().applicationTitle() + QStringLiteral(" - Bilgi");
    r.text = text;
    r.icon = MsgIcon::Information;
    r.buttons = MbOk;
    r.defaultButton = MbOk;
    FrontEnd::instance().message(r);
}

void ShowMessage(const QString& caption, const QString& text, MsgIcon icon)
{
    MessageRequest r;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = MbOk;
    r.defaultButton = MbOk;
    FrontEnd::instance().message(r);
}

MsgButton ConfirmBox(int kind)
{
    MessageRequest r;
    r.caption = QStringLiteral("Soru");
    r.icon = MsgIcon::Question;
    switch (kind) {
    case 1:
        r.text = QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?");
        r.buttons = MbYes | MbNo;
        r.defaultButton = MbNo;
        break;
    case 2:
        r.text = QStringLiteral("Kart üzerindeki değişiklikleri kaydetmek ister misiniz?");
        r.buttons = MbYes | MbNo | MbCancel;
        r.defaultButton = MbYes;
        break;
    default:
        // Any kind other than 1 or 2 throws std::invalid_argument before a box is shown.
        throw std::invalid_argument("ConfirmBox: unknown kind " + std::to_string(kind));
    }
    return FrontEnd::instance().message(r);
}

MsgButton QuestionBox(const QString& text, bool noPreselected)
{
    MessageRequest r;
    r.caption = QStringLiteral("Soru");
    r.text = text;
    r.icon = MsgIcon::Question;
    r.buttons = MbYes | MbNo;
    r.defaultButton = noPreselected ? MbNo : MbYes;
    return FrontEnd::instance().message(r);
}

void ShowWriteFailureOnce(const QString& what, const QString& path, const QString& reason)
{
    // Lives for the whole process and is keyed by the exact path text, so the same file spelled
    // another way is reported again.
    static QSet<QString> told;
    if (told.contains(path))
        return;
    told.insert(path);
    // The reason goes on its own line after a CR LF and is left out entirely when empty.
    ShowInfo(what + QStringLiteral(" yazılamadı: ") + QDir::toNativeSeparators(path)
             + (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason));
}
