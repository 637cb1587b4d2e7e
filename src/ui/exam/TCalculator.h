#pragma once

#include <QString>

// The arithmetic of the exam's calculator, without a window: digits build the
// entry, an operator applies the pending one (left to right, as a pocket
// calculator does), "=" finishes. Division by zero shows ErrorText (a result
// too large OverflowText) and the next digit starts over.
class TCalculator
{
public:
    // Keys: '0'-'9', '.', '+', '-', '*', '/', '=', 'C' (clear), 'B' (back space).
    // Other keys do nothing; returns whether the key was one of these.
    bool Press(QChar key);
    // Presses every key of the text in turn.
    void PressAll(const QString &keys);

    QString Display() const { return m_display; }

    static QString ErrorText() { return QStringLiteral("除数不能为零"); }
    // A result too large for the calculator.
    static QString OverflowText() { return QStringLiteral("结果超出范围"); }

private:
    void Digit(QChar digit);
    void Operator(QChar op);
    void Equals();
    void Clear();
    void BackSpace();
    // Applies the pending operator to the accumulator and the entry; false
    // after a division by zero.
    bool Apply();
    void ShowNumber(double value);

    QString m_display = QStringLiteral("0");
    double m_accumulator = 0;
    QChar m_pending;         // null: no operator waiting
    bool m_startNew = true;  // the next digit starts a new entry
    bool m_error = false;
};
