/*
 * Serves the current time and a steady millisecond count, either live or from two frozen values
 * that tests set; Set and Advance freeze both, and Reset releases both.
 */
#include "TClock.h"

#include <QElapsedTimer>
#include <optional>

namespace {

// Set only by tests, from the thread that runs them.
std::optional<QDateTime> g_frozenAt;
std::optional<qint64> g_frozenMonotonic;

qint64 SteadyMs()
{
    // Started on the first call, so Monotonic counts from then.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

}  // namespace

QDateTime TClock::Now()
{
    return g_frozenAt ? *g_frozenAt : QDateTime::currentDateTime();
}

qint64 TClock::Monotonic()
{
    return g_frozenMonotonic ? *g_frozenMonotonic : SteadyMs();
}

QDate TClock::Today()
{
    return Now().date();
}

void TClock::Set(const QDateTime &now)
{
    g_frozenAt = now;
    if (!g_frozenMonotonic)
        g_frozenMonotonic = SteadyMs();
}

void TClock::Advance(qint64 seconds)
{
    // A running clock freezes at its live values first: Advance(90) gives now plus 90 s, and the
    // steady count plus 90000 ms.
    g_frozenAt = Now().addSecs(seconds);
    g_frozenMonotonic = Monotonic() + seconds * 1000;
}

void TClock::Reset()
{
    g_frozenAt.reset();
    g_frozenMonotonic.reset();
}
