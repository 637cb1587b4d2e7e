/*
 * Times an exam against a limit in seconds. The start is a monotonic-clock reading in
 * milliseconds, and Elapsed works out the time again on each call.
 */
#include "TMcCountdown.h"

#include <algorithm>

#include "core/util/TClock.h"

TMcCountdown::TMcCountdown(int limitSeconds) : m_limit(limitSeconds)
{
    Restart();
}

void TMcCountdown::Restart()
{
    m_startMs = TClock::Monotonic();
}

int TMcCountdown::Elapsed() const
{
    const qint64 seconds = (TClock::Monotonic() - m_startMs) / 1000;
    // Whole seconds are truncated and clamped. For example, 125900 ms gives 125, and any overrun
    // stops at the limit.
    return int(std::clamp<qint64>(seconds, 0, m_limit));
}

QString TMcCountdown::RemainingText(int remainingSeconds)
{
    return QStringLiteral("剩余时间: 0:%1:%2").arg(remainingSeconds / 60).arg(remainingSeconds % 60);
}
