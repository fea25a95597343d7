/*
 * Dresses a screen from the main window's look. It sets the caption and fills the labels named
 * ImageBASLIK1, ImageBASLIK2 and ImageTOP when the form has them. Built-in header pictures are
 * used wherever the main window supplies none.
 */
#include "ui/FormAyar.h"

#include "core/Routines.h"
#include "ui/MainWindowAccess.h"
#include "ui/ProgramArt.h"

#include <QLabel>
#include <QWidget>

namespace {
QLabel* picture(QWidget* form, const char* name) { return form->findChild<QLabel*>(QString::fromLatin1(name)); }

QPixmap orFallback(const QPixmap& pm, QPixmap (*fallback)()) { return pm.isNull() ? fallback() : pm; }
} // namespace

void FormAyar(QWidget* form, int index)
{
    if (!form)
        return;
    form->setWindowTitle(MainWindowCaption());
    const auto& source = MainWindowAccessPoint().look;
    const FormLook look = source ? source() : FormLook();
    if (QLabel* p = picture(form, "ImageBASLIK1"))
        p->setPixmap(orFallback(look.headerBanner, &HeaderPicture1));
    if (QLabel* p = picture(form, "ImageBASLIK2"))
        p->setPixmap(orFallback(look.headerTree, &HeaderPicture2));
    if (QLabel* p = picture(form, "ImageTOP")) {
        // Index -1 gives the program icon; any other index outside the icon list leaves ImageTOP
        // as it was.
        if (index == -1) {
            p->setPixmap(ProgramIconPixmap(32));
        } else if (index >= 0 && index < look.largeIcons.size()) {
            p->setPixmap(look.largeIcons.at(index));
        }
    }
}
