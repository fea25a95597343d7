/*
 * Makes a caption label under the given parent: centred bold text, a raised panel frame, the given
 * object name and a fixed 20-pixel height.
 */
#include "kinship/CaptionBar.h"

#include <QFrame>
#include <QLabel>

QLabel* CaptionBar(const char* name, const QString& text, QWidget* parent)
{
    auto* bar = new QLabel(text, parent);
    bar->setObjectName(QString::fromUtf8(name));
    bar->setAlignment(Qt::AlignCenter);
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    QFont f = bar->font();
    f.setBold(true);
    bar->setFont(f);
    bar->setFixedHeight(20);
    return bar;
}
