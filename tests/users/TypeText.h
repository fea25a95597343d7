#pragma once
// Types text the way a keyboard delivers it, one key event per character (Turkish letters too).
#include <QTest>
#include <QWidget>

inline void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
    }
}
