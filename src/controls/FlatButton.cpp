/*
 * A widget-based push button that paints itself and tracks two states. m_held is set while the
 * left mouse button is down after a press on it; m_pressed says whether the face shows pushed.
 * Mouse, keyboard (Space, Enter, the caption's mnemonic shortcut) and focus changes set and clear
 * these two. Each path that completes a press ends in click, which resets them, passes ModalResult
 * on via ClickWithModalResult and fires OnClick. paintEvent picks the face, frame and raise
 * highlight from the state, and paintContent places picture and caption through layoutContent.
 */
#include "controls/FlatButton.h"

#include "controls/ModalResult.h"
#include "controls/ControlPainting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

using zypaint::edges;

FlatButton::FlatButton(QWidget* parent) : QWidget(parent)
{
    resize(100, 30);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    f.setBold(true);
    setFont(f);
    m_grayedFont = f;
    // A focus change anywhere in the window ends a press (a popup taking the focus does not).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == window() && (m_pressed || m_held))
            resetStates();
    });
}

FlatButton::~FlatButton() = default;

void FlatButton::setCaption(const QString& caption)
{
    m_caption = caption;
    // The old mnemonic is released before the new one is grabbed, so only the current caption's
    // letter reaches the Shortcut branch in event.
    if (m_shortcutId)
        releaseShortcut(m_shortcutId);
    m_shortcutId = grabShortcut(QKeySequence::mnemonic(caption));
    update();
}

void FlatButton::setFontColor(const QColor& c)
{
    m_fontColor = c;
    update();
}

QColor FlatButton::Color() const { return palette().color(QPalette::Window); }

void FlatButton::setColor(const QColor& c)
{
    // The face colour lives in the palette's Window role, so until setColor is called it is
    // whatever the palette inherits.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
    update();
}

void FlatButton::setRaiseCol(const QColor& c)
{
    m_raiseCol = c;
    update();
}
void FlatButton::setOverCol(const QColor& c)
{
    m_overCol = c;
    update();
}
void FlatButton::setGlpyh(const QPixmap& glyph)
{
    m_glyph = glyph;
    update();
}
void FlatButton::setGlphyAlign(TPicPos align)
{
    m_align = align;
    update();
}
void FlatButton::setGrayedFontColor(const QColor& c)
{
    m_grayedColor = c;
    update();
}
void FlatButton::setShowCaption(bool on)
{
    m_showCaption = on;
    update();
}
void FlatButton::setGradient(GradientStyle g)
{
    m_gradient = g;
    update();
}
void FlatButton::setGradStartCl(const QColor& c)
{
    m_gradStart = c;
    update();
}
void FlatButton::setGradEndCl(const QColor& c)
{
    m_gradEnd = c;
    update();
}

void FlatButton::setImages(ImageList* images)
{
    // Drops the old list's connections so its changes no longer repaint this button; the new
    // list's changed signal repaints it.
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = images;
    if (images)
        connect(images, &ImageList::changed, this, qOverload<>(&QWidget::update));
    update();
}

void FlatButton::setImageIndex(int index)
{
    m_imageIndex = index;
    update();
}

// Picture and caption are centred as a group with a 5-pixel gap (poLeft, poRight) or stacked
// (poTop, poBottom), and both are shifted right and down by d. Example: a 100x30 button, a 16x16
// picture, a 40x12 caption, poLeft, d = 0 gives px = 50 - 28 - 1 = 21, py = 15 - 8 = 7, cx = 21 +
// 16 + 5 = 42, cy = 15 - 6 = 9.
FlatButton::ContentLayout FlatButton::layoutContent(QSize size, QSize pic, QSize cap, TPicPos align, int d)
{
    const int W = size.width(), H = size.height();
    const int gw = pic.width(), gh = pic.height(), tw = cap.width(), th = cap.height();
    const bool hasPic = !pic.isEmpty(), hasCap = !cap.isEmpty();
    ContentLayout out;
    int px = 0, py = 0, cx = 0, cy = 0;
    if (hasPic && hasCap) {
        switch (align) {
        case poLeft:
            px = d + W / 2 - (gw + tw) / 2 - 1;
            py = d + H / 2 - gh / 2;
            cx = px + gw + 5;
            cy = d + H / 2 - th / 2;
            break;
        case poRight:
            cx = d + W / 2 - (gw + tw) / 2 - 1;
            cy = d + H / 2 - th / 2;
            px = cx + tw + 5;
            py = d + H / 2 - gh / 2;
            break;
        case poTop:
            px = d + W / 2 - gw / 2;
            py = d + H / 2 - (gh + th) / 2 - 2;
            cx = d + W / 2 - tw / 2;
            cy = py + gh + 3;
            break;
        case poBottom:
            cx = d + W / 2 - tw / 2;
            cy = d + H / 2 - (gh + th) / 2 - 1;
            px = d + W / 2 - gw / 2;
            py = cy + th;
            break;
        }
        out.picture = QRect(px, py, gw, gh);
        out.caption = QRect(cx, cy, tw, th);
    } else if (hasPic) {
        out.picture = QRect(d + W / 2 - gw / 2, d + H / 2 - gh / 2, gw, gh);
    } else if (hasCap) {
        out.caption = QRect(d + W / 2 - tw / 2, d + H / 2 - th / 2, tw, th);
    }
    return out;
}

QPixmap FlatButton::picture(bool& fromImages) const
{
    fromImages = false;
    // An explicit glyph wins over the image list. fromImages tells paintContent which source was
    // used, since only list images are drawn etched when disabled.
    if (!m_glyph.isNull())
        return m_glyph;
    if (m_images && m_images->has(m_imageIndex)) {
        fromImages = true;
        return m_images->image(m_imageIndex);
    }
    return QPixmap();
}

void FlatButton::paintContent(QPainter& p, int d, const QColor& color, bool captionOnly)
{
    bool fromImages = false;
    const QPixmap pic = picture(fromImages);
    // The caption is measured without the mnemonic ampersands but drawn from m_caption with
    // TextShowMnemonic, so the marked letter is underlined.
    const QString text = zypaint::stripMnemonics(m_caption);
    const bool withCaption = m_showCaption && !text.isEmpty();
    const QFontMetrics fm(font());
    const QSize capSize = withCaption ? QSize(fm.horizontalAdvance(text), fm.height()) : QSize();
    const QSize picSize = pic.isNull() ? QSize() : pic.deviceIndependentSize().toSize();
    const ContentLayout l = layoutContent(size(), picSize, capSize, m_align, d);

    if (!captionOnly && !pic.isNull()) {
        // A disabled list image is drawn as a light silhouette offset by one pixel, under a dark
        // one, giving an etched look.
        if (fromImages && !isEnabled()) {
            p.drawPixmap(l.picture.topLeft() + QPoint(1, 1),
                         zypaint::silhouette(pic, palette().color(QPalette::Light)));
            p.drawPixmap(l.picture.topLeft(), zypaint::silhouette(pic, palette().color(QPalette::Dark)));
        } else {
            p.drawPixmap(l.picture.topLeft(), zypaint::withBackground(pic, Color()));
        }
    }
    if (withCaption) {
        p.setPen(isEnabled() ? color : m_grayedColor);
        p.drawText(l.caption,
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine,
                   m_caption);
    }
}

void FlatButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const int W = width(), H = height();
    const QRect face = edges(1, 1, W - 1, H - 1);
    auto fillFace = [&] {
        switch (m_gradient) {
        case grNone:
            p.fillRect(face, Color());
            break;
        case grTopToBottom:
            zypaint::fillGradient(p, face, m_gradStart, m_gradEnd, GradientDirection::TopToBottom);
            break;
        case grBottomToTop:
            zypaint::fillGradient(p, face, m_gradStart, m_gradEnd, GradientDirection::BottomToTop);
            break;
        case grLeftToRight:
            zypaint::fillGradient(p, face, m_gradStart, m_gradEnd, GradientDirection::LeftToRight);
            break;
        case grRightToLeft:
            zypaint::fillGradient(p, face, m_gradStart, m_gradEnd, GradientDirection::RightToLeft);
            break;
        }
    };

    // Raised: face, two black frames, content in the hover or font colour, then the raise colour
    // as 2-pixel bands along the top and left. Pressed: face, content shifted by 2 in OverCol, one
    // frame, no highlight.
    if (!m_pressed) {
        fillFace();
        zypaint::frameRect(p, edges(0, 0, W, H), Qt::black);
        zypaint::frameRect(p, edges(0, 0, W - 1, H - 1), Qt::black);
        paintContent(p, 0, m_hover ? m_overCol : m_fontColor, false);
        p.fillRect(edges(0, 0, 2, H - 1), m_raiseCol);
        p.fillRect(edges(0, 0, W - 1, 2), m_raiseCol);
    } else {
        fillFace();
        paintContent(p, 2, m_overCol, false);
        zypaint::frameRect(p, edges(0, 0, W, H), Qt::black);
    }

    // Only buttons that take Tab focus show it: a dotted rectangle 3 pixels inside. When raised,
    // the caption is repainted in OverCol over the earlier one.
    if (hasFocus() && (focusPolicy() & Qt::TabFocus)) {
        zypaint::frameRect(p, edges(0, 0, W, H), Qt::black);
        QPen dotted(Qt::black, 0, Qt::DotLine);
        p.setPen(dotted);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(3, 3, W - 7, H - 7));
        if (!m_pressed && m_showCaption)
            paintContent(p, 0, m_overCol, true);
    }
}

void FlatButton::resetStates()
{
    m_pressed = false;
    m_held = false;
    update();
}

void FlatButton::click()
{
    resetStates();
    // States are reset before the click is delivered, so a handler that opens a modal dialog
    // returns to a raised button.
    ClickWithModalResult(this, m_modalResult, [this] { emit OnClick(); });
}

void FlatButton::openDropDown()
{
    // exec blocks until the menu closes; the menu opens one pixel below the button's bottom-left
    // corner.
    if (m_dropDown)
        m_dropDown->exec(mapToGlobal(QPoint(1, height() + 1)));
}

// What a left button up does: both states end, and a button still pressed clicks.
void FlatButton::finishPress()
{
    const bool wasPressed = m_pressed;
    resetStates();
    if (wasPressed)
        click();
}

void FlatButton::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    if (event->button() == Qt::LeftButton) {
        if (focusPolicy() & Qt::TabFocus)
            setFocus(Qt::MouseFocusReason);
        m_held = true;
        m_pressed = true;
        // A slot on OnMouseDown may destroy the button, so self is checked before any member is
        // touched again.
        QPointer<FlatButton> self(this);
        emit OnMouseDown(event->button(), event->modifiers(), event->position().toPoint());
        if (!self)
            return;
        update();
        // With a drop-down menu, the press lasts only while the menu is open. finishPress then
        // clicks only if nothing, such as a leave or a focus change, cleared m_pressed in the
        // meantime.
        if (m_dropDown) {
            openDropDown();
            if (self)
                finishPress();
        }
    } else if (event->button() == Qt::RightButton && m_popup) {
        m_popup->popup(event->globalPosition().toPoint());
    }
}

void FlatButton::mouseMoveEvent(QMouseEvent* event)
{
    // The press follows the mouse while the button is held: out is released, back in is pressed.
    if (m_held) {
        const bool inside = rect().contains(event->position().toPoint());
        if (inside != m_pressed) {
            m_pressed = inside;
            update();
        }
    }
}

void FlatButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_held)
        return;
    // Clicks only if the press survived and the release point is inside. A release outside, after
    // dragging away, just clears the states.
    const bool wasPressed = m_pressed && rect().contains(event->position().toPoint());
    resetStates();
    if (wasPressed)
        click();
}

void FlatButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        // Space pushes the face on press and clicks on release in keyReleaseEvent; auto-repeats
        // are ignored. With a drop-down menu, the menu opens here and the release does not click.
        if (!event->isAutoRepeat()) {
            m_pressed = true;
            update();
            if (m_dropDown) {
                QPointer<FlatButton> self(this);
                openDropDown();
                if (self)
                    resetStates();
            }
        }
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_dropDown)
            openDropDown();
        else
            click();
        event->accept();
        return;
    default:
        // Any other key cancels a Space press in progress, so the later Space release finds
        // m_pressed false and does not click.
        if (m_pressed) {
            m_pressed = false;
            update();
        }
        QWidget::keyPressEvent(event);
    }
}

void FlatButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        if (m_pressed && !m_dropDown)
            click();
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void FlatButton::enterEvent(QEnterEvent* event)
{
    if (isEnabled() && isVisible()) {
        m_hover = true;
        // Coming back in with the button still held re-presses the face. leaveEvent clears only
        // m_pressed, not m_held.
        if (m_held && (QGuiApplication::mouseButtons() & Qt::LeftButton))
            m_pressed = true;
        update();
    }
    QWidget::enterEvent(event);
}

void FlatButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    m_pressed = false;
    update();
    QWidget::leaveEvent(event);
}

void FlatButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Disabling mid-press drops all three states, so a later re-enable never shows a stale
        // press.
        if (!isEnabled()) {
            m_hover = false;
            m_pressed = m_held = false;
        }
        update();
    }
    QWidget::changeEvent(event);
}

bool FlatButton::event(QEvent* event)
{
    // Only this button's own mnemonic id is handled here. That event is consumed even while the
    // button is disabled, without a click.
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->shortcutId() == m_shortcutId) {
        if (isEnabled()) {
            if (focusPolicy() & Qt::TabFocus)
                setFocus(Qt::ShortcutFocusReason);
            click();
        }
        return true;
    }
    return QWidget::event(event);
}
