/*
 * Shows a fixed-size splash that is centred, frameless and kept on top, and paints its own rounded
 * gradient background. RunWithSplash then moves a three-step gauge while it calls the two creation
 * callbacks in order. SplashInstance points at the window only while RunWithSplash runs. A local
 * guard resets it on every exit, including exceptions, and the unique_ptr frees the window
 * afterwards. step pumps events so the gauge visibly advances while start-up code blocks the event
 * loop.
 */
#include "shell/Splash.h"

#include "core/ProgramIdentity.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <memory>

SplashWindow* SplashInstance = nullptr;

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashF"));
    // The rounded corners outside the drawn background stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // The fixed size matches the hard-coded coordinates used by the labels, the gauge and
    // paintEvent.
    setFixedSize(442, 200);

    LabelPrg = new QLabel(ProgramIdentity::ProductName, this);
    LabelPrg->setObjectName(QStringLiteral("LabelPrg"));
    QFont big(QStringLiteral("Liberation Serif"), 34, QFont::Bold);
    LabelPrg->setFont(big);
    LabelPrg->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    LabelPrg->setGeometry(28, 42, 386, 60);

    LabelSrm = new QLabel(ProgramIdentity::displayVersion(), this);
    LabelSrm->setObjectName(QStringLiteral("LabelSrm"));
    LabelSrm->setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    LabelSrm->setStyleSheet(QStringLiteral("color: #dde7f5; background: transparent;"));
    LabelSrm->setGeometry(30, 104, 386, 20);

    startupProgressBar = new QProgressBar(this);
    startupProgressBar->setObjectName(QStringLiteral("Gauge1"));
    startupProgressBar->setRange(0, 3);
    startupProgressBar->setValue(0);
    startupProgressBar->setTextVisible(false);
    startupProgressBar->setGeometry(30, 166, 382, 10);
    startupProgressBar->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid #9fb6d6; border-radius: 4px; background: #17335c; }"
                       "QProgressBar::chunk { border-radius: 3px; background: #f0c060; }"));

    // Centres the window on the primary screen: on a 1920x1080 screen at the origin it lands at
    // (739, 440).
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}

void SplashWindow::step()
{
    startupProgressBar->setValue(startupProgressBar->value() + 1);
    repaint();
    // Start-up work runs on the GUI thread without returning to the event loop, so pending events
    // are handled here by hand.
    QCoreApplication::processEvents();
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-pixel frame stroke drawn at the end fully inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(r, 14, 14);

    QLinearGradient bg(0, 0, width(), height());
    bg.setColorAt(0.0, QColor(0x1d, 0x4e, 0x89));
    bg.setColorAt(1.0, QColor(0x0b, 0x24, 0x47));
    p.fillPath(frame, bg);

    // A few faint branches behind the name: the family-tree motif.
    p.save();
    // Clipping to the rounded frame keeps the branches from spilling into the transparent corners.
    p.setClipPath(frame);
    p.setPen(QPen(QColor(255, 255, 255, 38), 2));
    const QPointF root(372, 150);
    const QPointF mid[] = {{340, 96}, {404, 96}};
    for (const QPointF& m : mid) {
        p.drawLine(root, m);
        p.drawLine(m, m + QPointF(-22, -48));
        p.drawLine(m, m + QPointF(22, -48));
        // The brush only fills the ellipses; it stays set after the loop, so the root circle is
        // filled the same way.
        p.setBrush(QColor(255, 255, 255, 30));
        p.drawEllipse(m + QPointF(-22, -48), 7, 7);
        p.drawEllipse(m + QPointF(22, -48), 7, 7);
    }
    p.drawEllipse(root, 9, 9);
    p.restore();

    p.setPen(QPen(QColor(0xf0, 0xc0, 0x60), 2));
    p.drawLine(QPointF(30, 132), QPointF(250, 132));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawPath(frame);
}

void RunWithSplash(const std::function<void()>& createDataModule, const std::function<void()>& createMainWindow,
                   int pauseMs)
{
    std::unique_ptr<SplashWindow> splash(new SplashWindow);
    SplashInstance = splash.get();
    // Declared after splash, so it is destroyed first and SplashInstance is already null when the
    // window is deleted, on a normal return or an exception.
    struct Clear {
        ~Clear() { SplashInstance = nullptr; }
    } clear;

    splash->show();
    splash->repaint();
    // The gauge reads 1 before the data module is created, 2 before the main window is created,
    // and 3 (full) once both are done.
    splash->step();
    if (createDataModule)
        createDataModule();
    splash->step();
    if (createMainWindow)
        createMainWindow();
    splash->step();

    // A pauseMs of zero or less skips the wait and hides the splash at once.
    if (pauseMs > 0) {
        // Keeps the splash painted while it waits; input waits for the main window.
        QEventLoop loop;
        QTimer::singleShot(pauseMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Hidden before the unique_ptr deletes the window at the end of the scope.
    splash->hide();
}
