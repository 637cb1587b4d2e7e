#pragma once

#include <QApplication>
#include <functional>

// The application object. Its notify guard keeps exceptions from unwinding
// through Qt's event loop: EAbort (its message was already shown) ends the
// operation silently, any other exception is shown in the general error
// report, and the program goes on.
class TQuizoraApplication : public QApplication
{
    Q_OBJECT
public:
    TQuizoraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The general error report: a critical box captioned "提示"; a failure of
    // the engine or the disk is explained in words, its text under the
    // details. A test's reporter gets the text as thrown. Also for
    // asynchronous callbacks that run outside an event.
    static void ReportError(const QString &text);

    using TErrorReporter = std::function<void(const QString &text)>;
    // Replaces the report (tests record it); an empty one restores the box.
    // Returns the previous one.
    static TErrorReporter SetErrorReporter(TErrorReporter reporter);

    // Qt's own Chinese texts for the application; false when they are not
    // installed on the system.
    static bool InstallQtTranslations();

    // Runs action, reporting what it throws as notify does; false if it threw.
    static bool Guard(const std::function<void()> &action);

private:
    // Reports the exception being handled; call only inside a catch block.
    static void ReportCurrentException();
};
