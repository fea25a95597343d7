#pragma once
// Small routines the screens share: modal screens, Enter as Tab.
#include <utility>

class QWidget;

// Creates a screen, keeps it in ref while it runs modally, then frees it and clears ref, so the
// next opening creates a fresh screen. Returns the dialog's result code.
template <class T, class... Args> int ShowModalForm(T*& ref, Args&&... args)
{
    struct Release {
        T*& ref;
        ~Release()
        {
            delete ref;
            ref = nullptr;
        }
    };
    ref = nullptr;
    Release release{ref};
    ref = new T(std::forward<Args>(args)...);
    return ref->exec();
}

// Posts a Tab key press to the form's focused control, so the focus moves on once it is handled.
// False when the form has no focused control.
bool FocusNextControl(QWidget* form);
