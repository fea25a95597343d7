#pragma once
// The zoom a diagram is saved at: the screen may show it enlarged or reduced, and a file made
// at that zoom without a word surprises; the user chooses 100 % or the screen's zoom.
#include <optional>

class QWidget;
class TreePanel;

// Asks only when the screen is not at 100 %: "Evet" 100 %, "Hayır" the screen's zoom.
// nullopt when the user cancelled (nothing is saved then).
std::optional<int> AskSaveZoom(QWidget* parent, int screenZoom);

// The panel's pictures and files are made at the percent for as long as it lives.
class SaveZoomScope {
public:
    SaveZoomScope(TreePanel& panel, int percent);
    ~SaveZoomScope();
    SaveZoomScope(const SaveZoomScope&) = delete;
    SaveZoomScope& operator=(const SaveZoomScope&) = delete;

private:
    TreePanel& m_panel;
};
