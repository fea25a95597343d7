/*
 * Builds the frameless, always-on-top please-wait window and holds the one global pointer to it.
 * The constructor stacks a coloured caption strip over a large centred message and then disables
 * the whole window. The setVisible override runs before each show: it refreshes the caption from
 * MainWindowCaption and centres the window on the primary screen, then passes the call on to
 * QWidget.
 */
#include "ui/PleaseWaitWindow.h"

#include "core/Routines.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

// Stays null until it is assigned outside this file, so any code that shows or hides the window
// has to check it first.
PleaseWaitWindow* PleaseWaitInstance = nullptr;

// WindowDoesNotAcceptFocus lets the window appear without taking keyboard focus from the window
// that is active.
PleaseWaitWindow::PleaseWaitWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("IslemF"));
    setFixedSize(286, 131);
    setAutoFillBackground(true);
    // The ID selector matches only the object name set above, so the background and border apply
    // to this window and not to its labels.
    setStyleSheet(QStringLiteral("#IslemF { background: #f4f6fa; border: 1px solid #1f3f7a; }"));

    auto* layout = new QVBoxLayout(this);
    // The one-pixel margin leaves the stylesheet's border visible around the children.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    captionLabel = new QLabel(this);
    captionLabel->setObjectName(QStringLiteral("Label1"));
    captionLabel->setFixedHeight(24);
    captionLabel->setContentsMargins(8, 0, 8, 0);
    captionLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // Fixed colours in every state: the window is disabled on purpose.
    captionLabel->setStyleSheet(QStringLiteral("background: #1f4f9a; color: white; font-weight: bold;"));
    layout->addWidget(captionLabel);

    pleaseWaitLabel = new QLabel(QStringLiteral("Lütfen Bekleyiniz..."), this);
    pleaseWaitLabel->setObjectName(QStringLiteral("Label2"));
    pleaseWaitLabel->setAlignment(Qt::AlignCenter);
    QFont f = pleaseWaitLabel->font();
    f.setPointSize(12);
    f.setBold(true);
    pleaseWaitLabel->setFont(f);
    pleaseWaitLabel->setStyleSheet(QStringLiteral("color: #000080;"));
    layout->addWidget(pleaseWaitLabel, 1);

    // It only informs; clicks and keys go nowhere.
    setEnabled(false);
}

void PleaseWaitWindow::setVisible(bool visible)
{
    if (visible) {
        captionLabel->setText(MainWindowCaption());
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect g = screen->geometry();
            // The geometry's origin is added so the centring also works on a screen that does not
            // start at 0,0. On a 1920x1080 screen at 0,0, the 286x131 window moves to 817,474,
            // because (1920-286)/2 is 817 and the integer result of (1080-131)/2 is 474.
            move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
        }
    }
    // The base call comes last so that the caption and position are set before the window appears.
    // Hiding skips both steps.
    QWidget::setVisible(visible);
}
