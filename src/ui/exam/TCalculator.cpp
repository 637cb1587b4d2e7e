/*
 * A pocket-calculator state machine. Press hands each key to one handler, and the handlers share
 * five fields: m_display (the entry or the last result), m_accumulator, m_pending, m_startNew and
 * m_error. A pending operator is applied only when the next operator or '=' arrives, so 2+3*4=
 * gives (2+3)*4 = 20. After an error the display keeps its message and m_error stays set until a
 * digit, C or back space clears it; operators and '=' are ignored in between.
 */
#include "TCalculator.h"

#include <cmath>
#include <utility>

namespace {

constexpr int MaxDigits = 15;  // what a double holds exactly

}  // namespace

bool TCalculator::Press(QChar key)
{
    // Only ASCII digits are taken, because isDigit alone would also accept the digits of other
    // scripts.
    if (key.isDigit() && key.unicode() < 128) {
        Digit(key);
    } else if (key == u'.') {
        Digit(key);
    } else if (key == u'+' || key == u'-' || key == u'*' || key == u'/') {
        Operator(key);
    } else if (key == u'=') {
        Equals();
    } else if (key == u'C') {
        Clear();
    } else if (key == u'B') {
        BackSpace();
    } else {
        return false;
    }
    return true;
}

void TCalculator::PressAll(const QString &keys)
{
    for (const QChar key : keys)
        Press(key);
}

void TCalculator::Digit(QChar digit)
{
    // After an error, the first digit starts over from a cleared state.
    if (m_error)
        Clear();
    if (m_startNew) {
        m_display = QStringLiteral("0");
        m_startNew = false;
    }
    if (digit == u'.') {
        if (!m_display.contains(u'.'))
            m_display += digit;
        return;
    }
    // Only digits count toward the limit, not the sign or the point: "-1.5" counts as 2 digits.
    int digits = 0;
    for (const QChar c : std::as_const(m_display))
        digits += c.isDigit() ? 1 : 0;
    if (digits >= MaxDigits)
        return;
    // A lone zero is replaced rather than extended, so 0 then 7 gives "7", not "07". A lone "-0"
    // keeps its sign.
    if (m_display == QLatin1String("0"))
        m_display = digit;
    else if (m_display == QLatin1String("-0"))
        m_display = QStringLiteral("-") + digit;
    else
        m_display += digit;
}

void TCalculator::Operator(QChar op)
{
    if (m_error)
        return;
    // A second operator in a row only replaces the first.
    if (!m_pending.isNull() && !m_startNew) {
        // With an operator pending and a fresh entry typed, the pending one is applied first: 2 +
        // 3 then * shows 5 and keeps 5 as the accumulator.
        if (!Apply())
            return;
    } else if (m_pending.isNull()) {
        // The first operator of a chain takes the shown text as the left operand. After '=',
        // m_pending is null, so the result carries on: 5 = then + 1 = gives 6.
        m_accumulator = m_display.toDouble();
    }
    m_pending = op;
    m_startNew = true;
}

void TCalculator::Equals()
{
    // '=' with nothing pending does nothing, so pressing it again does not repeat the last
    // operation.
    if (m_error || m_pending.isNull())
        return;
    if (!Apply())
        return;
    m_pending = QChar();
    m_startNew = true;
}

bool TCalculator::Apply()
{
    const double entry = m_display.toDouble();
    double result = m_accumulator;
    switch (m_pending.unicode()) {
    case u'+':
        result += entry;
        break;
    case u'-':
        result -= entry;
        break;
    case u'*':
        result *= entry;
        break;
    case u'/':
        if (entry == 0) {
            m_display = ErrorText();
            m_error = true;
            m_pending = QChar();
            m_accumulator = 0;
            m_startNew = true;
            return false;
        }
        result /= entry;
        break;
    default:
        break;
    }
    // This catches results past a double's range, such as 1e200 * 1e200, which become infinity.
    if (!std::isfinite(result)) {
        m_display = OverflowText();
        m_error = true;
        m_pending = QChar();
        m_accumulator = 0;
        m_startNew = true;
        return false;
    }
    m_accumulator = result;
    ShowNumber(result);
    return true;
}

void TCalculator::ShowNumber(double value)
{
    // -2 * 0 yields -0.0, which compares equal to 0, so this assignment stores +0.0 instead.
    if (value == 0)
        value = 0;  // no "-0"
    // 'g' with 15 significant digits drops trailing zeros and switches to exponent form for very
    // large values: 1e20 shows as "1e+20".
    m_display = QString::number(value, 'g', MaxDigits);
}

void TCalculator::Clear()
{
    m_display = QStringLiteral("0");
    m_accumulator = 0;
    m_pending = QChar();
    m_startNew = true;
    m_error = false;
}

void TCalculator::BackSpace()
{
    if (m_error) {
        Clear();
        return;
    }
    // A shown result, or the display while an operator waits for a new entry, is not edited.
    if (m_startNew)
        return;
    m_display.chop(1);
    // Deleting the last digit of "-7" leaves "-", which becomes "0".
    if (m_display.isEmpty() || m_display == QLatin1String("-"))
        m_display = QStringLiteral("0");
}
