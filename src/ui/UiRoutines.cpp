/*
 * Implements FocusNextControl. It posts the Tab press instead of sending it, and the event queue
 * takes ownership of the new event.
 */
#include "ui/UiRoutines.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

bool FocusNextControl(QWidget* form)
{
    if (!form)
        return false;
    QWidget* focused = form->focusWidget();
    if (!focused)
        return false;
    QCoreApplication::postEvent(focused, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    return true;
}
