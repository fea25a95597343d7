#pragma once
// Windows-1254, the Turkish code page of the database and of files older installations wrote.
#include <QByteArray>
#include <QString>

#include <stdexcept>

// A character the code page cannot hold.
class EncodingError : public std::runtime_error {
public:
    explicit EncodingError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

QString fromWin1254(const char* data, int size);
inline QString fromWin1254(const QByteArray& bytes) { return fromWin1254(bytes.constData(), int(bytes.size())); }

// Throws EncodingError naming the first character that Windows-1254 cannot hold.
QByteArray toWin1254(const QString& text);

// True when every character of text can be written in Windows-1254.
bool fitsWin1254(const QString& text);
