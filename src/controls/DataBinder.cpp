/*
 * Keeps widgets in two-way sync with fields of one Dataset. Each bind call records a Link and
 * shows the current value. Widget signals feed userChanged, which puts the dataset into edit and
 * stores the value, and dataset signals (row, state, open, close, field change) call show to
 * redraw. m_updating stops show's own widget updates from echoing back into the dataset, and
 * m_typing keeps the widget being typed into from being overwritten when edit() redraws. Text
 * widgets get a length limit from the field's text column when the dataset opens. Date edits are
 * checked while typing, on focus out and, through a hook chained into beforePost, before posting.
 */
#include "controls/DataBinder.h"

#include "controls/TextLimit.h"

#include "core/Messages.h"
#include "core/SilentAbort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <algorithm>

DataBinder::DataBinder(Dataset* ds, QObject* parent) : QObject(parent), m_ds(ds)
{
    connect(ds, &Dataset::currentChanged, this, &DataBinder::refreshControls);
    connect(ds, &Dataset::stateChanged, this, &DataBinder::refreshControls);
    // Connected before refreshControls, so the limits are in place by the time the opened signal
    // redraws the controls.
    connect(ds, &Dataset::opened, this, [this] {
        for (const Link& l : m_links)
            applyLimit(l);
    });
    connect(ds, &Dataset::opened, this, &DataBinder::refreshControls);
    connect(ds, &Dataset::closed, this, &DataBinder::refreshControls);
    connect(ds, &Dataset::fieldChanged, this, [this](const QString& name) {
        for (const Link& l : m_links)
            if (l.field.compare(name, Qt::CaseInsensitive) == 0)
                show(l);
    });
}

void DataBinder::enterEdit(const Link& link)
{
    // Going into edit redraws the controls from the row; the one being typed into must keep
    // its text (a refused edit shows the row again).
    m_typing = link.widget;
    // If edit() throws, the widget is redrawn from the row and the exception passes on to the
    // caller.
    try {
        m_ds->edit();
    } catch (...) {
        m_typing = nullptr;
        show(link);
        throw;
    }
    m_typing = nullptr;
}

void DataBinder::userChanged(const Link& link, const QVariant& value)
{
    // m_updating drops the change signals raised by show itself, and nothing is stored while the
    // dataset is closed.
    if (m_updating || !m_ds->active())
        return;
    if (!m_ds->isEditing())
        enterEdit(link);
    // Set around setValue so that the fieldChanged it raises does not redraw the widget; it is
    // reset on both paths, so a throwing setValue leaves the binder usable.
    m_updating = true;
    try {
        m_ds->setValue(link.field, value);
    } catch (...) {
        m_updating = false;
        throw;
    }
    m_updating = false;
}

int DataBinder::columnWidth(const QString& field) const
{
    const int i = m_ds->active() ? m_ds->fieldIndex(field) : -1;
    if (i < 0)
        return 0;
    const DatasetField& f = m_ds->field(i);
    // Only stored text columns give a size; calculated or non-text fields give 0, meaning no
    // limit.
    return f.type == fb::SqlType::Text && !f.calculated ? f.size : 0;
}

void DataBinder::applyLimit(const Link& l)
{
    if (!l.widget)
        return;
    const int column = columnWidth(l.field);
    if (column <= 0)
        return; // not known yet, or no text column: the edit keeps what it has
    // A narrower limit of the form's own stays.
    const int limit = l.ownLimit > 0 ? std::min(l.ownLimit, column) : column;
    switch (l.kind) {
    case Kind::Line:
        SetTextLimit(static_cast<QLineEdit*>(l.widget.data()), limit);
        break;
    case Kind::Memo:
        SetTextLimit(static_cast<QPlainTextEdit*>(l.widget.data()), limit);
        break;
    case Kind::Combo:
        if (QLineEdit* e = static_cast<QComboBox*>(l.widget.data())->lineEdit())
            SetTextLimit(e, limit);
        break;
    default:
        break;
    }
}

namespace {
int ownLimit(const QLineEdit* edit) { return edit ? TextLimit(edit) : 0; }
} // namespace

void DataBinder::bind(QLineEdit* edit, const QString& field)
{
    m_links.push_back({edit, field, Kind::Line, {}, {}, ownLimit(edit)});
    // The lambdas capture this copy, so later push_backs that reallocate m_links cannot leave them
    // with a dangling reference.
    const Link l = m_links.back();
    applyLimit(l);
    connect(edit, &QLineEdit::textEdited, this,
            [this, l](const QString& t) { userChanged(l, t.isEmpty() ? QVariant() : QVariant(t)); });
    show(l);
}

namespace {
// A date edit's text with no digit in it (blank, or only the mask's points) is no date.
bool blankDate(const QString& t)
{
    return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}
} // namespace

QDate DataBinder::typedDate(const QString& text, bool* ok)
{
    // Text without digits counts as an accepted blank (ok, invalid QDate, stored as null); text
    // with digits must parse fully as dd.MM.yyyy.
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    *ok = blankDate(text) || d.isValid();
    return d;
}

void DataBinder::bindDate(QLineEdit* edit, const QString& field)
{
    m_links.push_back({edit, field, Kind::Date, {}, {}});
    const Link l = m_links.back();
    connect(edit, &QLineEdit::textEdited, this, [this, l, edit] {
        // The first keystroke since this edit was last shown or left records the field's current
        // value, which a refused focus-out puts back.
        if (m_dateEdit != edit) {
            // Typing stores every whole date on the way; a refusal goes back to this one.
            m_dateEdit = edit;
            const bool has =
                m_ds->active() && m_ds->fieldIndex(l.field) >= 0 && (m_ds->recNo() >= 0 || m_ds->isEditing());
            m_dateBefore = has ? m_ds->value(l.field) : QVariant();
        }
        bool ok = false;
        const QDate d = typedDate(edit->displayText(), &ok);
        if (!ok) {
            // A half-typed date stores nothing yet; the row is being edited all the same.
            if (!m_ds->isEditing() && m_ds->active())
                enterEdit(l);
            return;
        }
        // A whole date is stored at once; a blank text stores null.
        userChanged(l, d.isValid() ? QVariant(d) : QVariant());
    });
    edit->installEventFilter(this);
    // The beforePost hook is installed at most once per binder, at the first change into Edit or
    // Insert after a date binding.
    if (!m_guardHooked) {
        m_guardHooked = true;
        // The guard goes in front of whatever the owner sets before its first edit.
        connect(m_ds, &Dataset::stateChanged, this, [this](Dataset::State s) {
            if (m_postGuard || (s != Dataset::State::Edit && s != Dataset::State::Insert))
                return;
            m_postGuard = true;
            QPointer<DataBinder> self(this);
            // The new hook runs the date check first, then any hook already in place; self turns
            // the check off once the binder is gone while the dataset still holds the lambda.
            m_ds->beforePost = [self, next = m_ds->beforePost](Dataset& d) {
                if (self)
                    self->checkDates();
                if (next)
                    next(d);
            };
        });
    }
    show(l);
}

QLineEdit* DataBinder::invalidDateEdit() const
{
    // Returns the first bound date edit, in binding order, whose text is neither blank nor a whole
    // date.
    for (const Link& l : m_links) {
        if (l.kind != Kind::Date || !l.widget)
            continue;
        auto* e = static_cast<QLineEdit*>(l.widget.data());
        bool ok = false;
        typedDate(e->displayText(), &ok);
        if (!ok)
            return e;
    }
    return nullptr;
}

void DataBinder::checkDates()
{
    // The row never goes out with the old date behind a date the user sees typed.
    if (QLineEdit* e = invalidDateEdit()) {
        // Runs inside beforePost: the message and the focus move come before Abort().
        ShowInfo(kGecersizTarih + e->displayText());
        e->setFocus();
        Abort();
    }
}

bool DataBinder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched->isWidgetType()) {
        for (const Link& l : m_links) {
            if (l.kind != Kind::Date || l.widget != watched)
                continue;
            auto* e = static_cast<QLineEdit*>(l.widget.data());
            bool ok = false;
            typedDate(e->displayText(), &ok);
            // A popup (the edit's calendar) taking the focus is no leaving.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Losing focus to a popup or to another window is skipped. Any other leaving with a
            // half-typed date stores back the value from before the typing, if this edit's typing
            // began it and the row is still being edited, then redraws and tells the user.
            if (!ok && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                const QString typed = e->displayText();
                if (m_dateEdit == e && m_ds->active() && m_ds->isEditing())
                    userChanged(l, m_dateBefore);
                show(l); // refused: the date from before the typing shows again
                ShowInfo(kGecersizTarih + typed);
            }
            // Leaving the edit always ends the typing, so the next keystroke records a fresh
            // earlier value.
            m_dateEdit = nullptr;
            break;
        }
    }
    // The event is never consumed; the edit still gets its focus-out.
    return QObject::eventFilter(watched, event);
}

void DataBinder::bind(QPlainTextEdit* memo, const QString& field)
{
    m_links.push_back({memo, field, Kind::Memo, {}, {}, TextLimit(memo)});
    const Link l = m_links.back();
    applyLimit(l);
    connect(memo, &QPlainTextEdit::textChanged, this, [this, l, memo] {
        const QString t = memo->toPlainText();
        // textChanged also fires on show's setPlainText, which m_updating filters out.
        userChanged(l, t.isEmpty() ? QVariant() : QVariant(t));
    });
    show(l);
}

void DataBinder::bind(QComboBox* combo, const QString& field)
{
    m_links.push_back({combo, field, Kind::Combo, {}, {}, ownLimit(combo->lineEdit())});
    const Link l = m_links.back();
    applyLimit(l);
    connect(combo, &QComboBox::textActivated, this,
            [this, l](const QString& t) { userChanged(l, t.isEmpty() ? QVariant() : QVariant(t)); });
    // An editable combo also stores on every keystroke; a fixed one stores only when an item is
    // chosen.
    if (combo->isEditable())
        connect(combo, &QComboBox::editTextChanged, this,
                [this, l](const QString& t) { userChanged(l, t.isEmpty() ? QVariant() : QVariant(t)); });
    show(l);
}

void DataBinder::bind(QCheckBox* box, const QString& field, const QVariant& on, const QVariant& off)
{
    m_links.push_back({box, field, Kind::Check, on, off});
    const Link l = m_links.back();
    // A click stores the on or off value given at binding; show checks the box only when the
    // field's string equals on's.
    connect(box, &QCheckBox::clicked, this, [this, l](bool checked) { userChanged(l, checked ? l.on : l.off); });
    show(l);
}

void DataBinder::bind(QSpinBox* spin, const QString& field)
{
    m_links.push_back({spin, field, Kind::Spin, {}, {}});
    const Link l = m_links.back();
    // valueChanged also fires on show's setValue and is filtered out by m_updating.
    connect(spin, &QSpinBox::valueChanged, this, [this, l](int v) { userChanged(l, v); });
    show(l);
}

void DataBinder::refreshControls()
{
    for (const Link& l : m_links)
        show(l);
}

void DataBinder::show(const Link& l)
{
    // Skipped while a store is running, and for the widget whose edit() redraw is under way.
    if (!l.widget || m_updating || l.widget == m_typing)
        return;
    if (l.widget == m_dateEdit)
        m_dateEdit = nullptr; // the row shows anew: a new typing starts from it
    // A value is shown only when the dataset is open, has the field, and is on a row or editing;
    // otherwise the widget is cleared.
    const bool has = m_ds->active() && m_ds->fieldIndex(l.field) >= 0 && (m_ds->recNo() >= 0 || m_ds->isEditing());
    const QVariant v = has ? m_ds->value(l.field) : QVariant();
    m_updating = true;
    switch (l.kind) {
    case Kind::Line: {
        auto* edit = static_cast<QLineEdit*>(l.widget.data());
        edit->setText(has ? m_ds->text(l.field) : QString());
        // setText leaves the cursor at the end, which scrolls a text wider than the edit to its
        // end: a code or name shown only for reading would lack its beginning.
        if (edit->isReadOnly())
            edit->setCursorPosition(0);
        break;
    }
    case Kind::Date:
        static_cast<QLineEdit*>(l.widget.data())
            ->setText(v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd.MM.yyyy")));
        break;
    case Kind::Memo: {
        auto* memo = static_cast<QPlainTextEdit*>(l.widget.data());
        // Compared first, so an unchanged memo keeps its cursor and scroll position.
        if (memo->toPlainText() != v.toString())
            memo->setPlainText(v.toString());
        break;
    }
    case Kind::Combo: {
        auto* combo = static_cast<QComboBox*>(l.widget.data());
        // A text not in the list gives -1, which clears a non-editable combo's selection.
        const int i = combo->findText(v.toString());
        if (combo->isEditable())
            combo->setEditText(v.toString());
        else
            combo->setCurrentIndex(i);
        break;
    }
    case Kind::Check:
        static_cast<QCheckBox*>(l.widget.data())
            ->setChecked(v.isValid() && !v.isNull() && v.toString() == l.on.toString());
        break;
    case Kind::Spin:
        // A null value shows as 0.
        static_cast<QSpinBox*>(l.widget.data())->setValue(v.toInt());
        break;
    }
    m_updating = false;
}
