#pragma once

#include <QString>
#include <functional>

class QWidget;

// Runs long work on a thread of its own while the windows stay painted and a
// progress dialog (shown once the work has lasted long enough to be noticed)
// says what is going on. What the user types or clicks meanwhile waits until
// the work is over, so nothing else touches the bank while it runs.
class TWorkProgress
{
public:
    // The work must use only objects it creates itself (its own database
    // connections). Its messages are shown on the UI thread; what it throws
    // is thrown again here, on the caller's thread.
    static void Run(const QString &text, QWidget *parent, const std::function<void()> &work);
};
