#pragma once
// An operation refused for a reason the user must read. Logic without a window throws it; the
// screen that started the operation shows the text and goes on as after a silent abort.
#include <QString>

#include <stdexcept>

class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
