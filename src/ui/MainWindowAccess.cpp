/*
 * Holds one process-wide MainWindowAccess in a function-local static. Setting it replaces the
 * whole record, and the shortcuts return nullptr while the matching field is empty.
 */
#include "ui/MainWindowAccess.h"

#include <QPointer>
#include <QWidget>

namespace {
MainWindowAccess& stored()
{
    static MainWindowAccess access;
    return access;
}
} // namespace

const MainWindowAccess& MainWindowAccessPoint() { return stored(); }

void SetMainWindowAccess(MainWindowAccess access) { stored() = std::move(access); }

QWidget* MainWindowWidget() { return stored().window; }

QAction* MainMenuItem(const QString& name) { return stored().menuItem ? stored().menuItem(name) : nullptr; }
