#include "TWorkProgress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <exception>
#include <memory>

#include "core/util/Messages.h"

namespace {

// Work shorter than this shows no dialog at all.
constexpr int ShowAfterMs = 300;

// Hands the messages of the work's thread to the sink installed before, on
// the UI thread, and waits for the answer; installed while the work runs.
class UiThreadSink : public MessageSink
{
public:
    UiThreadSink() : m_target(CurrentMessageSink()) { SetMessageSink(this); }
    ~UiThreadSink() override { SetMessageSink(m_target); }
    UiThreadSink(const UiThreadSink &) = delete;
    UiThreadSink &operator=(const UiThreadSink &) = delete;

    void info(const QString &text) override
    {
        OnUiThread([&] { m_target->info(text); });
    }

    bool yesNo(const QString &text) override
    {
        bool yes = false;
        OnUiThread([&] { yes = m_target->yesNo(text); });
        return yes;
    }

private:
    void OnUiThread(const std::function<void()> &call)
    {
        if (QThread::currentThread() == m_context.thread())
            call();
        else
            QMetaObject::invokeMethod(&m_context, call, Qt::BlockingQueuedConnection);
    }

    MessageSink *m_target;
    QObject m_context;  // lives on the UI thread
};

}  // namespace

void TWorkProgress::Run(const QString &text, QWidget *parent, const std::function<void()> &work)
{
    QProgressDialog dialog(text, QString(), 0, 0, parent);
    dialog.setObjectName(QStringLiteral("dlgProgress"));
    dialog.setWindowTitle(text);
    dialog.setWindowModality(Qt::ApplicationModal);
    // No cancel: a half-done operation is rolled back by failures only.
    dialog.setCancelButton(nullptr);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(ShowAfterMs);

    std::exception_ptr failure;
    {
        const UiThreadSink sink;
        QEventLoop loop;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        }));
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
        thread->start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        thread->wait();
    }
    if (failure)
        std::rethrow_exception(failure);
}
