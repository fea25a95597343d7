/*
 * Implements the calculator's arithmetic as a small state machine. pressChar() and pressKey() edit
 * the entry text. operation() folds the entry into the left operand under the pending operator,
 * appends a tape line and calls the clipboard callback. Numbers are kept as text with "," as the
 * decimal separator and become doubles only for a computation. resultText() turns a double back
 * into entry text, and returns empty when the result does not fit. An empty result or a division
 * by zero puts the engine in the error mode, and only reset() leaves that mode.
 */
#include "accessories/CalcEngine.h"

#include <cmath>

namespace {

const QString kError = QStringLiteral("Hata");

bool isOperation(QChar c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'%' || c == u'\r'; }

// A result cut to the entry's length: no dangling "," and no "-0".
QString fitted(QString s)
{
    // Truncation can leave nothing but zeros. For example, -1e-20 arrives as
    // "-0,00000000000000000001", is cut to "-0,000000000000" and is returned as "0".
    s.truncate(CalcEngine::MaxLength);
    if (s.endsWith(u','))
        s.chop(1);
    bool ok = false;
    // Only the copy gets a "." so it can be parsed. Testing it for zero catches both "-0" and
    // "0,000…" while s keeps its comma.
    if (QString(s).replace(u',', u'.').toDouble(&ok) == 0 && ok)
        return QStringLiteral("0");
    return s;
}

// The memory field keeps ten decimal places.
double roundMemory(double v) { return std::round(v * 1e10) / 1e10; }

} // namespace

QString CalcEngine::formatNumber(const QString& entry)
{
    if (entry == QLatin1String("0"))
        return entry;
    const int comma = entry.indexOf(u',');
    QString whole = comma < 0 ? entry : entry.left(comma);
    const QString rest = comma < 0 ? QString() : entry.mid(comma);
    QString sign;
    // The sign comes off before grouping; otherwise "-123" would become "-.123".
    if (whole.startsWith(u'-')) {
        sign = QStringLiteral("-");
        whole.remove(0, 1);
    }
    // Inserting from the right keeps the lower positions valid. "1234567" gets a "." at 4 and then
    // at 1, giving "1.234.567".
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, u'.');
    return sign + whole + rest;
}

QString CalcEngine::resultText(double value)
{
    if (!std::isfinite(value))
        return QString();
    QString s = QString::number(value, 'g', 15);
    // With 15 significant digits, "g" uses an exponent from 1e15 upward and below 1e-4. Small
    // values are rewritten in fixed notation with trailing zeros stripped; large ones cannot be
    // shown.
    if (s.contains(u'e')) {
        if (std::fabs(value) >= 1)
            return QString(); // more digits before the comma than the entry can hold
        s = QString::number(value, 'f', 20);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    s.replace(u'.', u',');
    const int comma = s.indexOf(u',');
    // The minus sign counts toward the limit. -123456789012345 prints without an exponent as 16
    // characters, so it gives an empty result.
    if ((comma < 0 ? s.size() : comma) > MaxLength)
        return QString();
    return fitted(s);
}

CalcEngine::CalcEngine() { reset(); }

void CalcEngine::reset()
{
    m_entry = QStringLiteral("0");
    m_previous = QStringLiteral("0");
    m_operator = QChar();
    m_mode = Typing;
}

void CalcEngine::resetAll()
{
    reset();
    m_tape.clear();
}

void CalcEngine::clearMemory()
{
    m_memory = 0;
    m_memoryUsed = false;
}

void CalcEngine::setEntry(const QString& text) { m_entry = text.left(MaxLength); }

void CalcEngine::startNumberIfNeeded()
{
    // After an operator, the result stays shown until a digit, comma or backspace starts a fresh
    // "0" entry.
    if (m_mode == AfterOperation) {
        m_mode = Typing;
        m_entry = QStringLiteral("0");
    }
}

double CalcEngine::entryValue(bool* ok) const
{
    QString s = m_entry;
    s.replace(u',', u'.');
    // "12," parses as "12.0". The error text fails to parse and reads as 0 with *ok false.
    if (s.endsWith(u'.'))
        s += u'0';
    bool parsed = false;
    const double v = s.toDouble(&parsed);
    if (ok)
        *ok = parsed;
    return parsed ? v : 0;
}

void CalcEngine::fail()
{
    m_entry = kError;
    m_mode = Error;
}

void CalcEngine::pressChar(QChar c)
{
    if (m_mode == Error)
        return;
    if (c == u'=')
        c = u'\r';
    // Only ASCII digits count, since QChar::isDigit() also accepts digits of other scripts. A lone
    // "0" is replaced rather than extended.
    if (c.isDigit() && c.unicode() < 128) {
        startNumberIfNeeded();
        if (m_entry == QLatin1String("0"))
            m_entry.clear();
        setEntry(m_entry + c);
    } else if (c == u',') {
        startNumberIfNeeded();
        if (!m_entry.contains(u','))
            setEntry(m_entry + c);
    } else if (c == u'\b') {
        startNumberIfNeeded();
        // The test uses the grouped display. An entry of "-5" shows two characters and drops to
        // "-", which becomes "0".
        if (display().size() > 1) {
            QString s = m_entry.left(m_entry.size() - 1);
            setEntry(s.isEmpty() || s == QLatin1String("-") ? QStringLiteral("0") : s);
        } else {
            setEntry(QStringLiteral("0"));
        }
    } else if (c == u'@') {
        const double v = entryValue();
        const QString root = v < 0 ? QString() : resultText(std::sqrt(v));
        if (root.isEmpty())
            fail();
        else
            setEntry(root);
    } else if (isOperation(c)) {
        operation(c);
    }
}

void CalcEngine::operation(QChar k)
{
    if (m_mode == Typing) {
        m_mode = AfterOperation;
        const double prev = QString(m_previous).replace(u',', u'.').toDouble();
        // With 200 + 10 %, the entry becomes 200*10/100 = 20 and the pending "+" gives 220. With
        // 50 * 10 %, the entry becomes 0,1 and the result 5.
        if (k == u'%') {
            QString pct;
            if (m_operator == u'*' || m_operator == u'/')
                pct = resultText(entryValue() / 100);
            else if (m_operator == u'+' || m_operator == u'-')
                pct = resultText(prev * entryValue() / 100);
            if (!pct.isEmpty())
                setEntry(pct);
        }
        // The pending operator is used here, not k. With none, "%" or Enter pending, nothing is
        // computed and the entry simply becomes the left operand. A second operator pressed in
        // AfterOperation mode only replaces the pending one.
        const QChar op = m_operator;
        if (op == u'+' || op == u'-' || op == u'*' || op == u'/') {
            const double b = entryValue();
            double r = 0;
            bool bad = false;
            switch (op.unicode()) {
            case u'+':
                r = prev + b;
                break;
            case u'-':
                r = prev - b;
                break;
            case u'*':
                r = prev * b;
                break;
            default:
                bad = b == 0;
                r = bad ? 0 : prev / b;
            }
            const QString result = bad ? QString() : resultText(r);
            if (result.isEmpty()) {
                fail();
            } else {
                m_tape << formatNumber(m_previous) + u' ' + op + u' ' + formatNumber(m_entry) + QStringLiteral(" = ")
                              + formatNumber(result);
                setEntry(result);
            }
        }
    }
    m_previous = m_entry;
    m_operator = k;
    if (m_copy)
        m_copy(m_entry);
}

CalcEngine::EscResult CalcEngine::pressEscape()
{
    // When something is shown, Esc clears everything, including the tape. It asks to close only
    // when the display is already "0".
    if (display() != QLatin1String("0")) {
        resetAll();
        return EscHandled;
    }
    return EscClose;
}

void CalcEngine::pressKey(Key key)
{
    switch (key) {
    case Delete:
        setEntry(QStringLiteral("0"));
        break;
    case ResetAll:
        resetAll();
        break;
    case MemoryAdd:
    case MemorySubtract: {
        bool ok = false;
        const double v = entryValue(&ok);
        if (!ok)
            return; // "Hata" is not a number to keep
        m_memory = roundMemory(key == MemoryAdd ? m_memory + v : m_memory - v);
        m_memoryUsed = true;
        break;
    }
    case MemoryRecall: {
        // Ten decimals match roundMemory(). A tiny negative memory that prints as "-0" is shown as
        // "0".
        QString s = QString::number(m_memory, 'f', 10);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
        s.replace(u'.', u',');
        setEntry(s == QLatin1String("-0") ? QStringLiteral("0") : s);
        break;
    }
    case MemoryClear:
        clearMemory();
        break;
    }
}
