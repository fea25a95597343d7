/*
 * Asks at which zoom a diagram picture is saved and holds that zoom on a tree panel for a scope.
 * SaveZoomScope sets the panel's save zoom when made and resets it to 0 when destroyed, so only
 * saves inside the scope use the chosen zoom.
 */
#include "diagrams/DiagramSaveZoom.h"

#include "core/FrontEnd.h"
#include "diagrams/TreePanel.h"
#include "ui/DialogService.h"

std::optional<int> AskSaveZoom(QWidget* parent, int screenZoom)
{
    // At 100 % both answers would be the same, so no question is asked.
    if (screenZoom == 100)
        return 100;
    MessageRequest r;
    r.caption = QStringLiteral("Soru");
    const QString shown = QStringLiteral("%") + QString::number(screenZoom);
    r.text = QStringLiteral("Şema ekranda ") + shown
             + QStringLiteral(" büyüklükte gösteriliyor. Hangi büyüklükte kaydedilsin?\r\n\r\n")
             + QStringLiteral("Evet: %100 (gerçek boyut)\r\nHayır: ") + shown + QStringLiteral(" (ekrandaki gibi)");
    r.icon = MsgIcon::Question;
    r.buttons = MbYes | MbNo | MbCancel;
    r.defaultButton = MbYes;
    switch (DialogService::instance().message(parent, r)) {
    case MbYes:
        return 100;
    case MbNo:
        return screenZoom;
    // Cancel, and any other result of the box, gives nullopt.
    default:
        return std::nullopt;
    }
}

SaveZoomScope::SaveZoomScope(TreePanel& panel, int percent) : m_panel(panel) { panel.setSaveZoom(percent); }

// 0 makes TreePanel::setSaveZoom drop its separate save layout.
SaveZoomScope::~SaveZoomScope() { m_panel.setSaveZoom(0); }
