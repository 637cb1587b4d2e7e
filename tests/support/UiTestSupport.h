#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "ui/forms/TErrorReport.h"
#include "ui/forms/TfrmBaseModalForm.h"

class QMetaObject;
class QTabBar;
class THtmlView;
class TfrmMain;

// What the window tests, the window benchmarks and the screenshot tool share.
namespace UiTestSupport {

// How long a window test waits for something that must come. A busy machine
// can take many seconds to load a page; the suite's time limit is the real
// bound, so a wait never fails a test just for being slow.
inline constexpr int Patience = 240000;

// Processes events until condition holds; false after the timeout.
bool WaitFor(const std::function<bool()> &condition, int timeoutMs = Patience);

// The named child of the window; the test stops when there is none.
template <typename T>
T *Child(QWidget &window, const QString &name)
{
    T *child = window.findChild<T *>(name);
    if (!child)
        qFatal("no child %s", qPrintable(name));
    return child;
}

// Runs the script in the view's script world and waits for its result. Scripts
// run in call order, so this also waits for every operation started before.
QVariant Evaluate(THtmlView &view, const QString &script);
// Waits until the view reports its next loaded document; false after the timeout.
bool WaitForDocument(THtmlView &view, int timeoutMs = Patience);
// Processes events for the given time.
void Wait(int milliseconds);
// The captions of a tab bar, left to right.
QStringList TabCaptions(const QTabBar &tabs);

// A main window on the runtime folder appPath, shown at the given client
// size and started (its start module embedded); nullptr when the context
// could not be built or the start did not come.
std::unique_ptr<TfrmMain> StartMainWindow(const QString &appPath, QSize size = QSize(794, 545));

}  // namespace UiTestSupport

// Stands in for the system's browser while it lives: addresses of the given
// schemes that the program hands to QDesktopServices are recorded instead.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    explicit UrlRecorder(const QStringList &schemes);
    ~UrlRecorder() override;

    QStringList urls;  // as opened, in order

public slots:
    void open(const QUrl &url);

private:
    QStringList m_schemes;
};

// Answers the program's dialogs while it lives, instead of the user: each
// answer works the real dialog's controls and returns its result. Dialogs
// without an answer are rejected. Every dialog run is recorded.
class DialogAnswers
{
public:
    DialogAnswers();
    ~DialogAnswers();
    DialogAnswers(const DialogAnswers &) = delete;
    DialogAnswers &operator=(const DialogAnswers &) = delete;

    // Answers every later dialog of class TDialog until replaced.
    template <class TDialog>
    void On(std::function<int(TDialog &dialog)> answer)
    {
        m_answers.insert(&TDialog::staticMetaObject,
                         [answer](TfrmBaseModalForm &dialog) { return answer(static_cast<TDialog &>(dialog)); });
    }

    QStringList shown;  // class names of the dialogs run, in order

private:
    int Answer(TfrmBaseModalForm &dialog);

    QHash<const QMetaObject *, TfrmBaseModalForm::TAnswerHook> m_answers;
    TfrmBaseModalForm::TAnswerHook m_previous;
};

// Records what the general error report shows while it lives, instead of
// showing it.
class ReportedErrors
{
public:
    ReportedErrors();
    ~ReportedErrors();
    ReportedErrors(const ReportedErrors &) = delete;
    ReportedErrors &operator=(const ReportedErrors &) = delete;

    QStringList texts;

private:
    TErrorReport::TErrorReporter m_previous;
};
