/*
 * Implements the button edits. EditButton supplies the built-in folder glyph. ButtonEditBase keeps
 * its EditButton pinned inside the right frame edge and sends every paste, from keys or the
 * context menu, through one guarded paste(). The two subclasses add line-break stripping for typed
 * text (ButtonEdit) or a DataBinder link to a dataset field (DataButtonEdit). A button width
 * change re-reserves the text margin and re-places the button; resizes and style changes re-place
 * it too. Before inserting, paste() calls the virtual beforePaste(), which DataButtonEdit uses to
 * put its dataset into edit.
 */
#include "controls/ButtonEdit.h"

#include "controls/DataBinder.h"
#include "controls/TextLimit.h"
#include "data/Dataset.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
QString withoutLineBreaks(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}
} // namespace

// ---- EditButton ----

EditButton::EditButton(QWidget* parent) : FlatButton(parent)
{
    setObjectName(QStringLiteral("EditButton"));
    setCaption(QString());
}

void EditButton::setGlyphKind(TGlyphKind kind)
{
    m_kind = kind;
    // Choosing gkDefault puts the folder picture in. Choosing another kind clears the glyph only
    // while it is still that picture, compared by cache key, so a custom glyph set meanwhile is
    // kept.
    if (kind == gkDefault)
        setGlpyh(OpenDirBitmap());
    else if (Glpyh().cacheKey() == OpenDirBitmap().cacheKey())
        setGlpyh(QPixmap());
}

QPixmap EditButton::OpenDirBitmap()
{
    // Drawn once into a static on first call; every later call returns the same pixmap, and that
    // shared cache key is what setGlyphKind compares against.
    static const QPixmap folder = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        const QColor edge(128, 96, 0), back(230, 190, 60), front(255, 224, 120);
        // The back of the folder with its tab.
        p.setPen(edge);
        p.setBrush(back);
        p.drawPolygon(
            QPolygon({QPoint(1, 3), QPoint(5, 3), QPoint(6, 4), QPoint(11, 4), QPoint(11, 13), QPoint(1, 13)}));
        // The opened front leaf, tilted forward.
        p.setBrush(front);
        p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(12, 13), QPoint(1, 13)}));
        return pm;
    }();
    return folder;
}

// ---- ButtonEditBase ----

ButtonEditBase::ButtonEditBase(QWidget* parent) : QLineEdit(parent), m_button(new EditButton(this))
{
    // Clicking the button leaves the focus in the edit.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setColor(palette().color(QPalette::Button));
    connect(m_button, &FlatButton::OnClick, this, &ButtonEditBase::OnBtnClick);
    // With width 21 the button is visible and the text gets 23 pixels of right margin.
    applyButtonWidth(21);
    GuardTextLimit(this); // whatever maxLength the edit is given
}

void ButtonEditBase::applyButtonWidth(int width)
{
    m_buttonWidth = width;
    // A width of 0 or 1 hides the button, yet a width of 1 still reserves 3 pixels of margin.
    m_button->setVisible(width > 1);
    // The text stops 2 pixels before the button (a negative width counts as none).
    setTextMargins(0, 0, qMax(width, 0) + 2, 0);
    placeButton();
}

void ButtonEditBase::placeButton()
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    // The button sits inside the frame: an edit 100x24 with frame width 1 and button width 21
    // places it at x=78, y=1, sized 21x22.
    const int fw = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this) : 0;
    const int w = qMax(m_buttonWidth, 0);
    m_button->setGeometry(width() - fw - w, fw, w, qMax(height() - 2 * fw, 0));
}

void ButtonEditBase::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeButton();
}

void ButtonEditBase::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        placeButton();
}

void ButtonEditBase::paste()
{
    // QLineEdit::paste() would insert even into a read-only edit; only its key handling guards it.
    if (isReadOnly())
        return;
    // Line breaks are removed before PasteFits sees the text, so a multi-line clipboard is judged
    // by its joined length.
    const QString text = withoutLineBreaks(QGuiApplication::clipboard()->text());
    // Cut to the edit's maxLength the text would lose its end unseen: refused with a word.
    if (!PasteFits(this, text))
        return;
    // The hook runs only once the paste is accepted, so a refused paste never reaches a subclass's
    // beforePaste.
    beforePaste();
    insert(text);
}

void ButtonEditBase::keyPressEvent(QKeyEvent* event)
{
    // The paste shortcut goes through paste() so that the line-break and length rules apply; for a
    // read-only edit the key falls through to QLineEdit.
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        paste();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The edit's own handlers see it (returnPressed), then it goes no further.
        QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ButtonEditBase::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Keyboard focus (Tab, shortcut, programmatic) selects all or clears the selection according
    // to AutoSelect; a mouse click, a closing popup and window activation keep what QLineEdit set.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        break;
    default:
        if (m_autoSelect)
            selectAll();
        else
            deselect();
    }
}

void ButtonEditBase::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* a = FindPasteAction(menu)) {
        // The standard menu's Paste is rewired to paste() so that the context menu obeys the same
        // rules; WA_DeleteOnClose frees the menu once it closes.
        disconnect(a, &QAction::triggered, nullptr, nullptr);
        connect(a, &QAction::triggered, this, &ButtonEditBase::paste);
    }
    menu->popup(event->globalPos());
}

// ---- ButtonEdit ----

ButtonEdit::ButtonEdit(QWidget* parent) : ButtonEditBase(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
            return;
        // The cursor moves left by the breaks before it: "ab\ncd" with cursor 4 becomes "abcd"
        // with cursor 3. The setText below emits textChanged again, which returns early because no
        // breaks remain.
        const int cursor = cursorPosition();
        const int removedBefore =
            int(text.left(cursor).count(QLatin1Char('\r')) + text.left(cursor).count(QLatin1Char('\n')));
        setText(withoutLineBreaks(text));
        setCursorPosition(cursor - removedBefore);
    });
}

// ---- DataButtonEdit ----

DataButtonEdit::DataButtonEdit(QWidget* parent) : ButtonEditBase(parent) {}

DataButtonEdit::~DataButtonEdit() = default;

Dataset* DataButtonEdit::DataSource() const { return m_dataset; }

void DataButtonEdit::setDataSource(Dataset* dataset)
{
    // Drops every connection from the old dataset to this edit, including its destroyed handler,
    // so only the current source can delete the binder.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        // The binder talks to the dataset directly; it must not outlive it.
        connect(dataset, &QObject::destroyed, this, [this] {
            delete m_binder;
            m_binder = nullptr;
        });
    }
    rebind();
}

void DataButtonEdit::setDataField(const QString& field)
{
    m_field = field;
    rebind();
}

void DataButtonEdit::rebind()
{
    // Any change of source or field discards the old binder; a new one, owned by this edit, is
    // made only when both a dataset and a non-empty field are set.
    delete m_binder;
    m_binder = nullptr;
    if (m_dataset && !m_field.isEmpty()) {
        m_binder = new DataBinder(m_dataset, this);
        m_binder->bind(this, m_field);
    }
}

void DataButtonEdit::beforePaste()
{
    // Only an open dataset that is not already editing is switched into edit before the text is
    // inserted.
    if (m_dataset && m_dataset->active() && !m_dataset->isEditing())
        m_dataset->edit();
}
