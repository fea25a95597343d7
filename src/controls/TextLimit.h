#pragma once
// Text fields no longer than their column: an edit takes at most its limit of characters, says
// so near the field when the user reaches it, and refuses a paste or drop that does not fit
// with a message instead of cutting the text.
#include <QString>

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QWidget;

// "En fazla N karakter".
QString TextLimitHint(int limit);
// Why a paste of length characters into a field of limit characters with room left was refused.
QString PasteTooLongText(int limit, int room, int length);

// Sets the edit's maxLength and guards it; limit <= 0 lifts the limit.
void SetTextLimit(QLineEdit* edit, int limit);
// A memo has no maximum of its own: the guard keeps it to limit characters (<= 0: none).
void SetTextLimit(QPlainTextEdit* memo, int limit);
// Guards an edit by whatever maxLength it is given later (the maker's edits do this for
// themselves).
void GuardTextLimit(QLineEdit* edit);
// The limit of a line edit or guarded memo; 0 when it has none.
int TextLimit(const QWidget* field);

// Whether text fits into the field in place of its selection. When it does not, the user is
// told (naming the limit) and the result is false.
bool PasteFits(QWidget* field, const QString& text);
// The "Paste" entry of a line edit's or memo's standard context menu; nullptr when none.
QAction* FindPasteAction(const QMenu* menu);

// Shows TextLimitHint just below the field for a few seconds, in a tooltip-like label of the
// field's window named kTextLimitHintName; it takes no focus.
inline const QString kTextLimitHintName = QStringLiteral("TextLimitHint");
void ShowTextLimitHint(QWidget* field);
