#pragma once

#include <QString>

// The examination's countdown. What it shows comes from the program's
// monotonic clock (TClock::Monotonic), never from counting timer ticks, so a
// late or skipped tick cannot make it lie.
class TMcCountdown
{
public:
    explicit TMcCountdown(int limitSeconds);

    void Restart();
    int Elapsed() const;  // whole seconds since the start, at most the limit
    int Remaining() const { return m_limit - Elapsed(); }
    int Percent() const { return Elapsed() * 100 / m_limit; }
    // "剩余时间: 0:%d:%d", minutes and seconds without leading zeros.
    static QString RemainingText(int remainingSeconds);

private:
    int m_limit;
    qint64 m_startMs = 0;
};
