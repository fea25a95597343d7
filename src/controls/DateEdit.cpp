/*
 * A single-line date edit whose input mask shows blanks until filled, plus a drop button that
 * opens a calendar popup built on first use. The button, Alt+Down and any other caller all go
 * through showCalendar. A day picked in the calendar comes back through chooseDate, which closes
 * the popup, writes the text with setDate and emits textEdited so listeners treat it like typing.
 * The key and mouse handlers move the cursor to the start while the edit is empty. placeButton
 * keeps the button and the right text margin in step with the edit's size.
 */
#include "controls/DateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kFormat = QStringLiteral("dd.MM.yyyy");
}

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    // The blank character is a space, so an empty edit shows exactly kEmptyText, which isEmptyDate
    // compares against.
    setInputMask(QStringLiteral("99.99.9999; "));
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("DropButton"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setAutoRaise(true);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus); // the edit keeps the focus, so the form's keys still reach it
    m_button->setToolTip(QStringLiteral("Takvim (Alt+Aşağı)"));
    connect(m_button, &QToolButton::clicked, this, [this] { calendarVisible() ? hideCalendar() : showCalendar(); });
    placeButton();
}

// Parses the shown text, blanks included, so a half-typed date such as "12.0 .    " does not parse
// and yields an invalid QDate.
QDate DateEdit::date() const { return QDate::fromString(Text(), kFormat); }

void DateEdit::setDate(const QDate& date)
{
    if (date.isValid())
        setText(date.toString(kFormat));
    else
        clear();
}

QCalendarWidget* DateEdit::calendar() const { return m_calendar; }

bool DateEdit::calendarVisible() const { return m_popup && m_popup->isVisible(); }

void DateEdit::showCalendar()
{
    // A read-only or disabled edit never opens the popup, whichever way it is asked.
    if (isReadOnly() || !isEnabled())
        return;
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("CalendarPopup"));
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto* l = new QVBoxLayout(m_popup);
        l->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("Calendar"));
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setGridVisible(true);
        l->addWidget(m_calendar);
        // A click or Enter on a day chooses it; moving around with the arrow keys does not.
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::chooseDate);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::chooseDate);
    }
    // The calendar opens on the edit's own date, or on today when the text is not a valid date.
    const QDate current = date();
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    m_popup->adjustSize();
    // The popup goes under the edit's bottom-left corner. If that would pass the screen's bottom
    // it goes above the edit instead, and x is clamped so the right edge stays on screen, with the
    // left edge winning when the popup is wider than the screen.
    QPoint pos = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        if (pos.y() + m_popup->height() > area.bottom())
            pos.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() - m_popup->width())));
    }
    m_popup->move(pos);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateEdit::hideCalendar()
{
    if (m_popup)
        m_popup->hide();
}

void DateEdit::chooseDate(const QDate& date)
{
    hideCalendar();
    // The popup closes even when the day is ignored.
    if (!date.isValid() || isReadOnly())
        return;
    setDate(date);
    setFocus(Qt::PopupFocusReason);
    // To whoever listens for typing (a data binding), a chosen day is a typed one.
    emit textEdited(text());
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        showCalendar();
        return;
    }
    // An empty edit starts at the day, wherever the cursor was put.
    if (isEmptyDate() && !event->text().isEmpty() && event->text().at(0).isDigit())
        setCursorPosition(0);
    QLineEdit::keyPressEvent(event);
}

void DateEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (isEmptyDate())
        setCursorPosition(0);
}

void DateEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeButton();
}

void DateEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // Keeps the drop button disabled whenever the edit cannot change.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ReadOnlyChange)
        m_button->setEnabled(isEnabled() && !isReadOnly());
}

void DateEdit::placeButton()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // Example: a 24-pixel-high edit with a 2-pixel frame gives h = 20 and a button 18 wide. Below
    // 18 pixels of height the button is square.
    const int h = qMax(0, height() - 2 * frame);
    const int w = qMin(h, 18);
    m_button->setGeometry(width() - frame - w, frame, w, h);
    // Digits never run under the button.
    setTextMargins(0, 0, w, 0);
}
