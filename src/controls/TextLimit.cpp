#include "controls/TextLimit.h"

#include "controls/ButtonEdit.h"
#include "core/Messages.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kQtNoLimit = 32767; // QLineEdit's maxLength when nobody set one
const QString kGuardName = QStringLiteral("TextLimitGuard");

// Watches one field's keys, pastes, drops and input method: everything that can put text in.
class TextLimitGuard : public QObject {
public:
    explicit TextLimitGuard(QWidget* field) : QObject(field), m_field(field)
    {
        setObjectName(kGuardName);
        field->installEventFilter(this);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
            memo->viewport()->installEventFilter(this); // mouse, drops and the menu arrive there
    }
    int memoLimit = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool key(QKeyEvent* event);
    bool checkInsert(const QString& text);
    bool contextMenu(QContextMenuEvent* event);

    QWidget* m_field;
};

TextLimitGuard* guardOf(const QWidget* field)
{
    return static_cast<TextLimitGuard*>(field->findChild<QObject*>(kGuardName, Qt::FindDirectChildrenOnly));
}

TextLimitGuard* ensureGuard(QWidget* field)
{
    TextLimitGuard* g = guardOf(field);
    return g ? g : new TextLimitGuard(field);
}

bool isZyEdit(const QWidget* field) { return qobject_cast<const ButtonEditBase*>(field) != nullptr; }

bool readOnly(const QWidget* field)
{
    if (auto* e = qobject_cast<const QLineEdit*>(field))
        return e->isReadOnly();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(field))
        return m->isReadOnly();
    return true;
}

// Characters the field holds outside its selection (the selection is replaced by what comes).
int keptLength(const QWidget* field)
{
    if (auto* e = qobject_cast<const QLineEdit*>(field))
        return int(e->text().length() - e->selectedText().length());
    if (auto* m = qobject_cast<const QPlainTextEdit*>(field))
        return int(m->toPlainText().length() - m->textCursor().selectedText().length());
    return 0;
}

// The text as the field will hold it. A line edit inserts it as it is (the maker's edits strip
// line breaks only from their own pastes, which they check themselves); a memo makes blocks of
// its lines, one character per break.
QString asInserted(const QWidget* field, const QString& text)
{
    if (!qobject_cast<const QPlainTextEdit*>(field))
        return text;
    QTextDocument doc;
    QTextCursor(&doc).insertText(text);
    return doc.toPlainText();
}

bool TextLimitGuard::checkInsert(const QString& text) { return PasteFits(m_field, asInserted(m_field, text)); }

bool TextLimitGuard::key(QKeyEvent* event)
{
    const int limit = TextLimit(m_field);
    if (event->matches(QKeySequence::Paste)) {
        // The maker's edits check their own pastes, after taking out the line breaks.
        return !isZyEdit(m_field) && !checkInsert(QGuiApplication::clipboard()->text());
    }
    const bool memo = qobject_cast<QPlainTextEdit*>(m_field) != nullptr;
    QString typed = event->text();
    if (memo && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        typed = QStringLiteral("\n");
    else if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    const int room = limit - keptLength(m_field);
    if (room <= typed.length())
        ShowTextLimitHint(m_field); // full now, or with this key
    // A line edit stops at its maxLength by itself; a memo has none.
    return memo && room < typed.length();
}

bool TextLimitGuard::contextMenu(QContextMenuEvent* event)
{
    QMenu* menu = nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(m_field))
        menu = e->createStandardContextMenu();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(m_field))
        menu = m->createStandardContextMenu();
    if (!menu)
        return false;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* a = FindPasteAction(menu)) {
        disconnect(a, &QAction::triggered, nullptr, nullptr);
        QWidget* field = m_field;
        connect(a, &QAction::triggered, field, [this, field] {
            if (!checkInsert(QGuiApplication::clipboard()->text()))
                return;
            if (auto* e = qobject_cast<QLineEdit*>(field))
                e->paste();
            else if (auto* m = qobject_cast<QPlainTextEdit*>(field))
                m->paste();
        });
    }
    menu->popup(event->globalPos());
    return true;
}

bool TextLimitGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (TextLimit(m_field) <= 0 || readOnly(m_field))
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return watched == m_field && key(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod: {
        auto* im = static_cast<QInputMethodEvent*>(event);
        const QString commit = asInserted(m_field, im->commitString());
        if (commit.isEmpty() || keptLength(m_field) + commit.length() <= TextLimit(m_field))
            return false;
        ShowTextLimitHint(m_field);
        return true;
    }
    case QEvent::ContextMenu:
        // The maker's edits have a menu of their own with a checked paste.
        return !isZyEdit(m_field) && contextMenu(static_cast<QContextMenuEvent*>(event));
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData() || !drop->mimeData()->hasText() || checkInsert(drop->mimeData()->text()))
            return false;
        drop->ignore();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // X11 pastes the selection with the middle button.
        auto* mouse = static_cast<QMouseEvent*>(event);
        QClipboard* clip = QGuiApplication::clipboard();
        if (mouse->button() != Qt::MiddleButton || !clip->supportsSelection())
            return false;
        return !checkInsert(clip->text(QClipboard::Selection));
    }
    default:
        return false;
    }
}

} // namespace

QString TextLimitHint(int limit) { return QStringLiteral("En fazla %1 karakter").arg(limit); }

QString PasteTooLongText(int limit, int room, int length)
{
    return QStringLiteral("Bu alana en fazla %1 karakter girilebilir. Yapıştırılan metin %2 karakter, alanda %3 "
                          "karakterlik yer kaldı; metin kesilmesin diye yapıştırılmadı.")
        .arg(limit)
        .arg(length)
        .arg(room);
}

QAction* FindPasteAction(const QMenu* menu)
{
    // Text edits name their actions; Qt 6.4's line edit does not, but its caption is the
    // same translated text.
    const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste") || a->text().section(QLatin1Char('\t'), 0, 0) == caption)
            return a;
    return nullptr;
}

void SetTextLimit(QLineEdit* edit, int limit)
{
    edit->setMaxLength(limit > 0 ? limit : kQtNoLimit);
    ensureGuard(edit);
}

void SetTextLimit(QPlainTextEdit* memo, int limit) { ensureGuard(memo)->memoLimit = std::max(limit, 0); }

void GuardTextLimit(QLineEdit* edit) { ensureGuard(edit); }

int TextLimit(const QWidget* field)
{
    if (auto* e = qobject_cast<const QLineEdit*>(field))
        return e->maxLength() < kQtNoLimit ? e->maxLength() : 0;
    if (qobject_cast<const QPlainTextEdit*>(field)) {
        const TextLimitGuard* g = guardOf(field);
        return g ? g->memoLimit : 0;
    }
    return 0;
}

bool PasteFits(QWidget* field, const QString& text)
{
    const int limit = TextLimit(field);
    if (limit <= 0)
        return true;
    const int room = limit - keptLength(field);
    if (text.length() <= room)
        return true;
    ShowInfo(PasteTooLongText(limit, std::max(room, 0), int(text.length())));
    return false;
}

void ShowTextLimitHint(QWidget* field)
{
    const int limit = TextLimit(field);
    if (limit <= 0)
        return;
    // Not a QToolTip: that one hides at the release of the very key that brought it.
    QWidget* window = field->window();
    auto* hint = window->findChild<QLabel*>(kTextLimitHintName, Qt::FindDirectChildrenOnly);
    if (!hint) {
        hint = new QLabel(window, Qt::ToolTip | Qt::FramelessWindowHint);
        hint->setObjectName(kTextLimitHintName);
        hint->setAttribute(Qt::WA_ShowWithoutActivating); // typing goes on in the field
        hint->setPalette(QToolTip::palette());
        hint->setForegroundRole(QPalette::ToolTipText);
        hint->setBackgroundRole(QPalette::ToolTipBase);
        hint->setAutoFillBackground(true);
        hint->setFrameShape(QFrame::Box);
        hint->setMargin(2);
        auto* timer = new QTimer(hint);
        timer->setObjectName(QStringLiteral("HideTimer"));
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, hint, &QWidget::hide);
    }
    hint->setText(TextLimitHint(limit));
    hint->adjustSize();
    hint->move(field->mapToGlobal(QPoint(0, field->height() + 1)));
    hint->show();
    hint->raise();
    hint->findChild<QTimer*>(QStringLiteral("HideTimer"))->start(3000);
}
