/*
 * A push button that shows a hand cursor, stays off the dialog's default-button handling, passes
 * its ModalResult through ClickWithModalResult on each click, and emits OnClick from the callback
 * given to that function.
 */
#include "controls/HoverButton.h"

#include "controls/ModalResult.h"

HoverButton::HoverButton(QWidget* parent) : HoverButton(QString(), parent) {}

HoverButton::HoverButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setCursor(Qt::PointingHandCursor);
    // Enter belongs to the form's fields, not to a default button.
    setAutoDefault(false);
    // The OnClick signal is emitted from inside the callback, so ClickWithModalResult decides when
    // it fires relative to applying the result.
    connect(this, &QPushButton::clicked, this,
            [this] { ClickWithModalResult(this, m_modalResult, [this] { emit OnClick(); }); });
}

void HoverButton::setBold(bool bold)
{
    // Only the weight of the current font changes; family and size stay.
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void HoverButton::enterEvent(QEnterEvent* event)
{
    setBold(true);
    QPushButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event)
{
    setBold(false);
    QPushButton::leaveEvent(event);
}
