#pragma once
// The record navigator of the card screens: a row of flat tool buttons of one size, each with
// its hint, a standard icon and the screen's action.
#include <QStyle>

#include <functional>
#include <vector>

class QToolButton;
class QWidget;

struct NavigatorButton {
    QToolButton** member; // receives the button
    const char* name;     // objectName
    const char* hint;     // tool tip, UTF-8
    QStyle::StandardPixmap icon;
    std::function<void()> click;
};

// The bar, named "DBNavigator1", with the buttons in order and a stretch after them.
QWidget* BuildNavigatorBar(QWidget* parent, const std::vector<NavigatorButton>& buttons, int buttonWidth);
