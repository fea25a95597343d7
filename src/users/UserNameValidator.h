#pragma once
// The key filter of the users screen's user-name and password edits, as a validator so that
// pasted text passes through it too: every character goes through UpperAsciiKey, the password
// is then forced to lower case.
// Formerly TUserNameValidator.
#include <QValidator>

class UserNameValidator : public QValidator {
    Q_OBJECT
public:
    UserNameValidator(bool lowerCase, QObject* parent = nullptr);
    // The text as the filter leaves it.
    static QString filtered(const QString& text, bool lowerCase);
    State validate(QString& input, int& pos) const override;

private:
    bool m_lower;
};
