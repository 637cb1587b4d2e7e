#pragma once

#include <QDate>
#include <QDateTime>

// "Now" for the whole program; tests can set it.
class TClock
{
public:
    static QDateTime Now();  // local time, or the time a test set
    static QDate Today();
    // Milliseconds on a steady clock, for measuring durations; tests freeze
    // and advance it together with Now().
    static qint64 Monotonic();
    static void Set(const QDateTime &now);  // tests: freezes the clock at now (the steady one where it is)
    static void Advance(qint64 seconds);    // tests: moves a frozen clock on (a running one freezes first)
    static void Reset();                    // tests: back to the system clock
};
