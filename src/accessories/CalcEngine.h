#pragma once
// The adding machine behind the calculator window: entry, left operand, operator, tape and
// memory, driven by the characters and keys the window passes on. No widgets.
#include <QString>
#include <QStringList>

#include <functional>

class CalcEngine {
public:
    enum Mode { Typing = 0, AfterOperation = 1, Error = 2 };
    // The keys that are not characters.
    enum Key { Delete, ResetAll, MemoryAdd, MemorySubtract, MemoryRecall, MemoryClear };
    // What Esc asks of the window.
    enum EscResult { EscHandled, EscClose };

    static constexpr int MaxLength = 15;

    // "1234567,5" -> "1.234.567,5"; "0" and the part from the "," on stay as they are.
    static QString formatNumber(const QString& entry);
    // A result with up to 15 significant digits, "," as decimal separator, no exponent; empty
    // when its integer part cannot be shown in 15 characters.
    static QString resultText(double value);

    CalcEngine();

    // Digits, ",", '\b' (Backspace), '@' (square root), '+', '-', '*', '/', '%', '\r' (Enter).
    // Ignored in the error mode.
    void pressChar(QChar c);
    EscResult pressEscape();
    void pressKey(Key key);
    // Entry and previous "0", typing mode, no operator.
    void reset();
    // reset() and an empty tape (Shift+Delete, the window's opening).
    void resetAll();

    QString entry() const { return m_entry; }
    QString display() const { return m_entry == QLatin1String("Hata") ? m_entry : formatNumber(m_entry); }
    const QStringList& tape() const { return m_tape; }
    Mode mode() const { return m_mode; }
    double memory() const { return m_memory; }
    bool memoryUsed() const { return m_memoryUsed; }
    void clearMemory();

    // Called with the entry's text after every operation key while ClipBoardCopy is on.
    void setClipboardCopy(std::function<void(const QString&)> copy) { m_copy = std::move(copy); }

private:
    void setEntry(const QString& text);
    void startNumberIfNeeded();
    void operation(QChar k);
    void fail();
    double entryValue(bool* ok = nullptr) const;

    QString m_entry;
    QString m_previous;
    QChar m_operator; // null: none
    Mode m_mode = Typing;
    double m_memory = 0;
    bool m_memoryUsed = false;
    QStringList m_tape;
    std::function<void(const QString&)> m_copy;
};
