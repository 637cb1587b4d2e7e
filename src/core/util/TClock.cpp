#include "TClock.h"

#include <optional>

namespace {

// Set only by tests, from the thread that runs them.
std::optional<QDateTime> g_frozenAt;

}  // namespace

QDateTime TClock::Now()
{
    return g_frozenAt ? *g_frozenAt : QDateTime::currentDateTime();
}

QDate TClock::Today()
{
    return Now().date();
}

void TClock::Set(const QDateTime &now)
{
    g_frozenAt = now;
}

void TClock::Advance(qint64 seconds)
{
    g_frozenAt = Now().addSecs(seconds);
}

void TClock::Reset()
{
    g_frozenAt.reset();
}
