/*
 * Provides a fixed-size raised frame with a large navy "Lütfen Bekleyiniz." label, and a pair of
 * functions that put it over a host widget and take it away. The panel is found by its object name
 * among the host's direct children only. Show and Hide must therefore get the same host, and the
 * same action list, since only visible actions are disabled and re-enabled.
 */
#include "ui/BusyPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kPanelName = QStringLiteral("PanelFILTRE");

QObject* ownedPanel(QWidget* host) { return host->findChild<QObject*>(kPanelName, Qt::FindDirectChildrenOnly); }
} // namespace

BusyPanel::BusyPanel(QWidget* parent) : QFrame(parent)
{
    setFixedSize(300, 74);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral(" "));

    m_label = new QLabel(QStringLiteral("Lütfen Bekleyiniz."), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont f = m_label->font();
    f.setPointSize(14);
    m_label->setFont(f);
    // The host is disabled while the panel shows; the text keeps its navy colour all the same.
    QPalette pal = m_label->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::WindowText, QColor(0, 0, 128));
    m_label->setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
}

void ShowBusyPanel(QWidget* host, const QList<QAction*>& actions)
{
    if (!host)
        return;
    try {
        if (!ownedPanel(host)) {
            auto* panel = new BusyPanel;
            panel->hide();
            panel->setObjectName(kPanelName);
            panel->setParent(host);
            // The panel is centred in the host: a host 800 wide puts the 300-wide panel at x 250.
            panel->move((host->width() - panel->width()) / 2, (host->height() - panel->height()) / 2);
            panel->raise();
            panel->show();
        }
        host->setEnabled(false);
        for (QAction* a : actions)
            if (a && a->isVisible())
                a->setEnabled(false);
        // Lets the panel paint before the caller's long work blocks the event loop.
        QCoreApplication::processEvents();
    } catch (...) {}
}

void HideBusyPanel(QWidget* host, const QList<QAction*>& actions)
{
    if (!host)
        return;
    try {
        // Each delete removes the child from the host, so the loop ends once no panel with that
        // name is left.
        while (QObject* panel = ownedPanel(host))
            delete panel;
        for (QAction* a : actions)
            if (a && a->isVisible())
                a->setEnabled(true);
        host->setEnabled(true);
    } catch (...) {}
}
