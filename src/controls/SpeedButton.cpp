/*
 * Keeps a flat tool button's icon in step with one image of an ImageList. Setting the list,
 * setting the index, or the list's changed signal all end in takeGlyph, which reloads the pixmap
 * and resizes the icon to it.
 */
#include "controls/SpeedButton.h"

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void SpeedButton::setImageList(ImageList* list)
{
    // Drops every connection from the previous list, so its changes no longer replace this
    // button's glyph.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    if (list) {
        connect(list, &ImageList::changed, this, &SpeedButton::takeGlyph);
        // The glyph stays as it was when the list goes away.
        connect(list, &QObject::destroyed, this, [this] { m_list = nullptr; });
    }
    takeGlyph();
}

void SpeedButton::setImageIndex(int index)
{
    m_index = index;
    takeGlyph();
}

void SpeedButton::takeGlyph()
{
    m_glyph = QPixmap();
    // With no list or the default index of -1, the glyph stays null and the icon is cleared.
    if (m_list && m_index >= 0)
        m_glyph = m_list->image(m_index);
    setIcon(m_glyph.isNull() ? QIcon() : QIcon(m_glyph));
    if (!m_glyph.isNull())
        setIconSize(m_glyph.deviceIndependentSize().toSize());
}
