#pragma once
// What screens, dialogs and controls may use of the main window without depending on it: the
// window to parent to and centre on, a menu item by name and the pictures every screen copies.
// The main window registers itself; where there is none (tests, tavrion-cli) all of it is empty.
#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>

class QAction;
class QWidget;

// The pictures FormAyar copies onto every screen.
struct FormLook {
    QPixmap headerBanner;      // ImageBASLIK1
    QPixmap headerTree;        // ImageBaslik2
    QList<QPixmap> largeIcons; // ImageList32
};

struct MainWindowAccess {
    QWidget* window = nullptr;
    std::function<QAction*(const QString& name)> menuItem;
    std::function<FormLook()> look;
};

// The registered main window; an empty access when there is none.
const MainWindowAccess& MainWindowAccessPoint();
void SetMainWindowAccess(MainWindowAccess access);

// Shortcuts: the main window widget (nullptr when there is none) and a menu item by name
// (nullptr when unknown).
QWidget* MainWindowWidget();
QAction* MainMenuItem(const QString& name);
