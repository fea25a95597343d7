/*
 * Builds the panel's labels from a menu group and keeps one keyboard selection across them.
 * MenuOlustur clears the panel, walks up to three levels of entries and creates a label for each
 * shown one through addLabel and NewLabel, numbered 1..N in creation order. The hidden
 * MenuPanelSearchEdit holds the focus and passes keys to handleKey, which moves the selection with
 * numberAfterKey or clicks the selected label. Pressing a label focuses that edit and selects the
 * label. Each label paints itself highlighted by asking its panel whether it is the selected one
 * and whether the selection is shown.
 */
#include "controls/MenuPanel.h"

#include "controls/ControlPainting.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

namespace {

// An action without a "Tag" property reads as 0.
int tagOf(const QAction* a) { return a->property("Tag").toInt(); }

// An entry whose text is exactly "-" counts as a separator as well.
bool isSeparatorEntry(const QAction* a) { return a->isSeparator() || a->text() == QLatin1String("-"); }

// Visible, not a separator and not kept off the panel with Tag -1.
bool isShown(const QAction* a) { return a->isVisible() && !isSeparatorEntry(a) && tagOf(a) != -1; }

// Empty when the entry opens no submenu.
QList<QAction*> entriesOf(const QAction* a) { return a->menu() ? a->menu()->actions() : QList<QAction*>(); }

QFont timesBold16()
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(16);
    f.setBold(true);
    return f;
}

} // namespace

// ---- MenuPanelLabel ----

MenuPanelLabel::MenuPanelLabel(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void MenuPanelLabel::setTransParent(bool on)
{
    m_transparent = on;
    update();
}

void MenuPanelLabel::click()
{
    // A slot on OnLabelClick may destroy the label; OnClick then runs only while it still exists.
    QPointer<MenuPanelLabel> self(this);
    emit OnLabelClick(this);
    if (self && OnClick)
        OnClick(this);
}

void MenuPanelLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Highlighted only while the panel shows its selection and this is its selected label; the
    // highlight covers just the caption's text rectangle, not the glyph.
    const bool selected = m_menu && m_menu->selectionShown() && m_menu->selectedLabel() == this;
    const QFont f = selected ? m_menu->SelectedFont : font();
    if (!m_transparent)
        p.fillRect(rect(), palette().color(QPalette::Window));
    int x = 0;
    if (!m_glyph.isNull()) {
        p.drawPixmap(0, 0, m_glyph);
        // The caption starts 10 pixels past the glyph: a 16-pixel icon puts it at x = 26.
        x = m_glyph.deviceIndependentSize().toSize().width() + 10;
    }
    const QFontMetrics fm(f);
    const QRect text(x, (height() - fm.height()) / 2, fm.horizontalAdvance(m_caption), fm.height());
    if (selected)
        p.fillRect(text, m_menu->SelectedColor);
    p.setFont(f);
    p.setPen(selected ? m_menu->SelectedFontColor : m_fontColor);
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, m_caption);
}

// The panel first moves focus to its edit and selects this label; the guard stops handling if that
// destroyed the label.
void MenuPanelLabel::mousePressEvent(QMouseEvent* event)
{
    QPointer<MenuPanelLabel> self(this);
    if (m_menu)
        m_menu->labelPressed(this);
    if (!self)
        return;
    if (event->button() == Qt::LeftButton)
        m_down = true;
    emit OnMouseDown(this, event->button());
}

void MenuPanelLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<MenuPanelLabel> self(this);
    // A click needs a left press and release both inside the label; releasing after dragging out
    // cancels it.
    const bool clicked = event->button() == Qt::LeftButton && m_down && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_down = false;
    emit OnMouseUp(this, event->button());
    if (self && clicked)
        click();
}

void MenuPanelLabel::enterEvent(QEnterEvent* event)
{
    emit OnMouseEnter(this);
    QWidget::enterEvent(event);
}

void MenuPanelLabel::leaveEvent(QEvent* event)
{
    emit OnMouseLeave(this);
    QWidget::leaveEvent(event);
}

// ---- MenuPanelSearchEdit ----

MenuPanelSearchEdit::MenuPanelSearchEdit(QWidget* parent) : QLineEdit(parent)
{
    // Outside the visible area: it only receives the keys.
    setGeometry(-1000, 20, 10, sizeHint().height());
}

// Each setter calls the other only when the link is missing, so linking from either side stops
// after one round.
void MenuPanelSearchEdit::setMenuPanel(MenuPanel* menu)
{
    m_menu = menu;
    if (menu && menu->searchEdit() != this)
        menu->setSearchEdit(this);
}

void MenuPanelSearchEdit::keyPressEvent(QKeyEvent* event)
{
    // Keys the panel handles are used up; the rest reach the line edit as typing.
    if (m_menu && m_menu->handleKey(event))
        return;
    QLineEdit::keyPressEvent(event);
}

void MenuPanelSearchEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_menu)
        m_menu->editFocused(event->reason());
}

void MenuPanelSearchEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Losing focus to a popup keeps the highlight; any other focus loss hides it.
    if (m_menu && event->reason() != Qt::PopupFocusReason)
        m_menu->showSelection(false);
}

// ---- MenuPanel ----

MenuPanel::MenuPanel(QWidget* parent) : QScrollArea(parent)
{
    // All three fonts start as 16-pixel bold Times New Roman.
    MenuFont = RaporFont = SelectedFont = timesBold16();
    // The content widget gets its minimum size from updateContentSize, which is what lets the
    // scroll area scroll.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ZYOzelMenuContent"));
    setWidget(content);
    setWidgetResizable(true);
}

MenuPanel::~MenuPanel()
{
    // Labels may sit on a parent other than the panel; they are the panel's all the same.
    const QList<MenuPanelLabel*> labels = m_labels;
    // The list is copied and cleared first so that nothing reads it while the labels are deleted.
    m_labels.clear();
    for (MenuPanelLabel* l : labels) {
        disconnect(l, nullptr, this, nullptr);
        delete l;
    }
}

void MenuPanel::setSearchEdit(MenuPanelSearchEdit* edit)
{
    m_edit = edit;
    if (edit && edit->menuPanel() != this)
        edit->setMenuPanel(this);
}

MenuPanelLabel* MenuPanel::NewLabel(QWidget* parent)
{
    auto* l = new MenuPanelLabel(parent ? parent : widget());
    // The number equals the label's position in m_labels right after the append.
    const int number = int(m_labels.size()) + 1;
    l->setTag(number);
    l->setObjectName(QStringLiteral("ZYOzelLabel%1").arg(number));
    l->m_menu = this;
    m_labels.append(l);
    // A label destroyed from outside is dropped from the list.
    connect(l, &QObject::destroyed, this, [this, l] { m_labels.removeOne(l); });
    connect(l, &MenuPanelLabel::OnMouseEnter, this, &MenuPanel::OnLabelMouseEnter);
    connect(l, &MenuPanelLabel::OnMouseLeave, this, &MenuPanel::OnLabelMouseLeave);
    connect(l, &MenuPanelLabel::OnMouseDown, this, &MenuPanel::OnLabelMouseDown);
    connect(l, &MenuPanelLabel::OnMouseUp, this, &MenuPanel::OnLabelMouseUp);
    connect(l, &MenuPanelLabel::OnLabelClick, this, &MenuPanel::OnLabelClick);
    return l;
}

void MenuPanel::MenuTemizle()
{
    const QList<MenuPanelLabel*> labels = m_labels;
    m_labels.clear();
    // Deferred: the label being clicked may be the one that asked for a rebuild.
    for (MenuPanelLabel* l : labels) {
        disconnect(l, nullptr, this, nullptr);
        l->m_menu = nullptr;
        l->hide();
        l->deleteLater();
    }
    // With no label selected, the next focus on the edit selects label 1.
    m_selected = 1;
    m_leftCount = 0;
    m_rightCount = 0;
    m_selectedLabel = nullptr;
    updateContentSize();
}

void MenuPanel::MenuOlustur(QWidget* parent, QMenuBar* mainMenu, QAction* menuItem)
{
    // With OSVista the panel stays hidden while it is rebuilt.
    if (OSVista)
        hide();
    MenuTemizle();
    m_leftRow = 0;
    m_rightRow = 0;
    QWidget* target = (!parent || parent == this) ? widget() : parent;

    // Left-column entries are shown ones whose Tag is not RaporTag. An entry with no submenu
    // becomes one label; otherwise each shown child does, and a child that is not shown has its
    // own children tried instead. Shown children with submenus are labelled themselves, and their
    // children are not.
    auto shownLeft = [this](const QAction* a) { return isShown(a) && tagOf(a) != RaporTag; };
    const QList<QAction*> subEntries = menuItem ? entriesOf(menuItem) : QList<QAction*>();
    for (QAction* s : subEntries) {
        if (shownLeft(s)) {
            const QList<QAction*> children = entriesOf(s);
            if (children.isEmpty())
                addLabel(target, mainMenu, s, Column::Left);
            for (QAction* c : children) {
                if (shownLeft(c)) {
                    addLabel(target, mainMenu, c, Column::Left);
                    continue;
                }
                for (QAction* g : entriesOf(c))
                    if (shownLeft(g))
                        addLabel(target, mainMenu, g, Column::Left);
            }
        } else if (s->isVisible() && !isSeparatorEntry(s) && tagOf(s) == RaporTag) {
            const QList<QAction*> children = entriesOf(s);
            if (children.isEmpty())
                addLabel(target, mainMenu, s, Column::Right);
            for (QAction* c : children) {
                if (isShown(c)) {
                    addLabel(target, mainMenu, c, Column::Right);
                    continue;
                }
                for (QAction* g : entriesOf(c))
                    if (isShown(g))
                        addLabel(target, mainMenu, g, Column::Right);
            }
        }
    }
    updateContentSize();
    if (OSVista)
        show();
}

void MenuPanel::addLabel(QWidget* parent, QMenuBar* mainMenu, QAction* entry, Column column)
{
    const bool left = column == Column::Left;
    MenuPanelLabel* l = NewLabel(parent);
    // Font and colour come from the column: the Menu settings on the left, the Rapor settings on
    // the right.
    const QFont font = left ? MenuFont : RaporFont;
    l->setFont(font);
    l->setFontColor(left ? MenuFontColor : RaporFontColor);
    l->setCaption(zypaint::removeFirstAmpersand(entry->text()));
    l->setMenuAction(entry);
    // The action is held through a guarded pointer, so a click after the action is deleted does
    // nothing.
    l->OnClick = [action = QPointer<QAction>(entry)](MenuPanelLabel*) {
        if (action)
            action->trigger();
    };
    // Icons are used only when a main menu is passed, as the header states.
    if (mainMenu && !entry->icon().isNull())
        l->setGlpyh(entry->icon().pixmap(IconSize));

    const QFontMetrics fm(font);
    const int tw = fm.horizontalAdvance(l->Caption());
    // Text only: width + 2 by font height + 2. With a glyph the height comes from the glyph alone:
    // a 16×16 icon and an 80-pixel caption give 108×18.
    QSize size(tw + 2, fm.height() + 2);
    if (!l->Glpyh().isNull()) {
        const QSize g = l->Glpyh().deviceIndependentSize().toSize();
        size = QSize(g.width() + 10 + tw + 2, g.height() + 2);
    }
    int& row = left ? m_leftRow : m_rightRow;
    // Each column counts its own rows, so both start at the top: with the defaults the third left
    // label sits at (10, 76), a right one at x = 300.
    l->setGeometry(left ? MenuLeft : RaporLeft, DikeyAralik * row + LabelTop, size.width(), size.height());
    ++row;
    ++(left ? m_leftCount : m_rightCount);
    l->show();
}

void MenuPanel::updateContentSize()
{
    // Only labels on the content widget count. The minimum size is their bounding rectangle plus
    // MenuLeft on the right and LabelTop below; it is zero when there are none.
    QRect used;
    for (MenuPanelLabel* l : m_labels)
        if (l->parentWidget() == widget())
            used |= l->geometry();
    widget()->setMinimumSize(used.isEmpty() ? QSize(0, 0)
                                            : QSize(used.right() + 1 + MenuLeft, used.bottom() + 1 + LabelTop));
}

void MenuPanel::selectNumber(int n)
{
    // Numbers outside 1..N are ignored. Both the old and the new label are redrawn, and the view
    // scrolls only for labels on the content widget.
    if (n < 1 || n > m_labels.size())
        return;
    MenuPanelLabel* old = m_selectedLabel;
    m_selected = n;
    m_selectedLabel = m_labels[n - 1];
    if (old && old != m_selectedLabel)
        old->update();
    m_selectedLabel->update();
    if (m_selectedLabel->parentWidget() == widget())
        ensureWidgetVisible(m_selectedLabel, 0, 0);
}

void MenuPanel::showSelection(bool shown)
{
    m_shown = shown;
    if (m_selectedLabel)
        m_selectedLabel->update();
}

void MenuPanel::editFocused(Qt::FocusReason)
{
    // With no labels nothing changes; otherwise the selection is shown, and label 1 is picked when
    // none is selected.
    if (m_labels.isEmpty())
        return;
    m_shown = true;
    if (m_selectedLabel)
        m_selectedLabel->update();
    else
        selectNumber(1);
}

void MenuPanel::labelPressed(MenuPanelLabel* label)
{
    if (m_edit)
        m_edit->setFocus(Qt::MouseFocusReason);
    // indexOf gives -1 for a label not in the list, so n is 0 and nothing is selected.
    const int n = int(m_labels.indexOf(label)) + 1;
    if (n > 0)
        selectNumber(n);
}

int MenuPanel::numberAfterKey(int key, Qt::KeyboardModifiers modifiers) const
{
    // Numbers 1..l are taken as the left column and l+1..n as the right. Down and Up wrap around
    // the whole list.
    const int n = int(m_labels.size());
    const int l = m_leftCount;
    const int r = n - l;
    const int s = m_selected;
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Down:
        return s >= n ? 1 : s + 1;
    case Qt::Key_Up:
        return s <= 1 ? n : s - 1;
    case Qt::Key_Right:
        // Right goes to the same row of the right column, or to its first label when that column
        // is shorter: with l = 5 and n = 8, s = 2 gives 7 and s = 4 gives 6.
        if (s <= l && r > 0)
            return l + s <= n ? l + s : l + 1;
        return s;
    case Qt::Key_Left:
        // Left goes back by l, capped at the last left label: s = 8 with l = 5 gives 3.
        if (s > l && l > 0)
            return qMin(l, s - l);
        return s;
    case Qt::Key_Home:
        // Home goes to the top of the current column, or to 1 with Ctrl; End goes to the column's
        // last label, or to n with Ctrl.
        return ctrl || s <= l ? 1 : l + 1;
    case Qt::Key_End:
        return ctrl ? n : (s <= l ? l : n);
    default:
        return s;
    }
}

bool MenuPanel::handleKey(QKeyEvent* event)
{
    // With nothing selected every key is left to the edit.
    if (!m_selectedLabel)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter and Return are used up even when the label has no handler to click.
        if (m_selectedLabel->OnClick)
            m_selectedLabel->click();
        event->accept();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Left:
    case Qt::Key_Home:
    case Qt::Key_End: {
        const int n = numberAfterKey(event->key(), event->modifiers());
        // Arrow, Home and End keys are used up even when the selection stays where it is.
        if (n != m_selected)
            selectNumber(n);
        event->accept();
        return true;
    }
    default:
        return false;
    }
}
