/*
 * Lets window tests wait on the UI thread. Each wait runs a local event loop that ends on the
 * awaited callback or signal, or on a timer after Patience or the given timeout. StartMainWindow
 * builds and shows the main window and waits for startupFinished. DialogAnswers and ReportedErrors
 * each swap in a hook on construction and restore the one they replaced on destruction, routing
 * modal dialogs and error reports to the test. UrlRecorder registers itself as the handler for its
 * schemes and removes those handlers when it goes.
 */
#include "UiTestSupport.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QMetaObject>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "ui/html/THtmlView.h"
#include "ui/main/TfrmMain.h"

namespace UiTestSupport {

QVariant Evaluate(THtmlView &view, const QString &script)
{
    QVariant result;
    bool finished = false;
    QEventLoop loop;
    // The callback may run before RunScript returns; a quit() before exec() has no effect, so
    // finished guards the exec below to avoid waiting for the full timer.
    view.RunScript(script, [&](const QVariant &value) {
        result = value;
        finished = true;
        loop.quit();
    });
    // The timer uses loop as its context, so it is dropped if the loop is gone before it fires.
    QTimer::singleShot(Patience, &loop, &QEventLoop::quit);
    if (!finished)
        loop.exec();
    // After a timeout the result stays an invalid QVariant, and the caller goes on with only a
    // warning.
    if (!finished)
        qWarning("script did not finish: %s", qPrintable(script));
    return result;
}

bool WaitForDocument(THtmlView &view, int timeoutMs)
{
    bool loaded = false;
    QEventLoop loop;
    // Only a DocumentComplete emitted after this connect counts; a document finished before the
    // call is not seen.
    QObject::connect(&view, &THtmlView::DocumentComplete, &loop, [&] {
        loaded = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return loaded;
}

bool WaitFor(const std::function<bool()> &condition, int timeoutMs)
{
    // Processes events and rechecks condition until it holds or timeoutMs passes.
    return QTest::qWaitFor(condition, timeoutMs);
}

void Wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

QStringList TabCaptions(const QTabBar &tabs)
{
    QStringList captions;
    for (int index = 0; index < tabs.count(); ++index)
        captions.append(tabs.tabText(index));
    return captions;
}

std::unique_ptr<TfrmMain> StartMainWindow(const QString &appPath, QSize size)
{
    auto window = std::make_unique<TfrmMain>(appPath);
    // Returns at once when the context could not be built, so nothing is shown or awaited.
    if (!window->IsReady())
        return nullptr;
    // A small virtual screen would cap the size.
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(size);
    QEventLoop loop;
    QObject::connect(window.get(), &TfrmMain::startupFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(Patience, &loop, &QEventLoop::quit);
    window->show();
    // startupFinished may already have come during show(), so IsStarted is checked before waiting
    // for it.
    if (!window->IsStarted())
        loop.exec();
    // A window that did not start is destroyed here and null returned.
    return window->IsStarted() ? std::move(window) : nullptr;
}

}  // namespace UiTestSupport

DialogAnswers::DialogAnswers()
{
    // SetAnswerHook returns the hook it replaced; it is kept so the destructor can put it back.
    m_previous = TfrmBaseModalForm::SetAnswerHook([this](TfrmBaseModalForm &dialog) { return Answer(dialog); });
}

DialogAnswers::~DialogAnswers()
{
    TfrmBaseModalForm::SetAnswerHook(m_previous);
}

int DialogAnswers::Answer(TfrmBaseModalForm &dialog)
{
    // Every dialog is recorded by class name, whether it has an answer or not.
    shown << QString::fromLatin1(dialog.metaObject()->className());
    const auto answer = m_answers.constFind(dialog.metaObject());
    // Lookup is by the exact meta-object, so a subclass of a registered class does not match and
    // is rejected.
    return answer == m_answers.constEnd() ? int(QDialog::Rejected) : answer.value()(dialog);
}

ReportedErrors::ReportedErrors()
{
    m_previous = TErrorReport::SetErrorReporter([this](const QString &text) { texts << text; });
}

ReportedErrors::~ReportedErrors()
{
    TErrorReport::SetErrorReporter(m_previous);
}

UrlRecorder::UrlRecorder(const QStringList &schemes) : m_schemes(schemes)
{
    // QDesktopServices calls the slot named "open" on this object for each URL of these schemes.
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlRecorder::~UrlRecorder()
{
    // Removes the handler of each scheme this object set.
    for (const QString &scheme : std::as_const(m_schemes))
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlRecorder::open(const QUrl &url)
{
    urls.append(url.toString());
}
