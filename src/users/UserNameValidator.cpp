/*
 * Passes every character through UpperAsciiKey and drops null and backspace results, lowering the
 * rest when asked. validate rewrites the text in place and always accepts.
 */
#include "users/UserNameValidator.h"

#include "core/Routines.h"

UserNameValidator::UserNameValidator(bool lowerCase, QObject* parent) : QValidator(parent), m_lower(lowerCase) {}

QString UserNameValidator::filtered(const QString& text, bool lowerCase)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const QChar k = UpperAsciiKey(c);
        if (!k.isNull() && k != QLatin1Char('\b'))
            out += lowerCase ? k.toLower() : k;
    }
    return out;
}

QValidator::State UserNameValidator::validate(QString& input, int& pos) const
{
    const QString before = input.left(pos);
    input = filtered(input, m_lower);
    // The cursor is refiltered from the text before it, so dropped characters ahead of it pull it
    // left.
    pos = int(filtered(before, m_lower).size());
    return Acceptable;
}
