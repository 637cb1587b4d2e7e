#pragma once

#include <QString>
#include <functional>

// The general error report, for the application's notify guard and for every
// window: EAbort (its message was already shown) ends an operation silently,
// any other exception is shown, and the program goes on.
class TErrorReport
{
public:
    // A critical box captioned "提示"; a failure of the engine or the disk is
    // explained in words, its text under the details. A test's reporter gets
    // the text as thrown. Also for asynchronous callbacks that run outside an
    // event.
    static void ReportError(const QString &text);

    using TErrorReporter = std::function<void(const QString &text)>;
    // Replaces the report (tests record it); an empty one restores the box.
    // Returns the previous one.
    static TErrorReporter SetErrorReporter(TErrorReporter reporter);

    // Runs action, reporting what it throws; false if it threw.
    static bool Guard(const std::function<void()> &action);

    // Reports the exception being handled; call only inside a catch block.
    static void ReportCurrentException();
};
