/*
 * Keeps one TfrmTest docked, hidden at first, in a given panel, and passes its signals on. m_test
 * is a QPointer, so it becomes null once the window is deleted, and ShowPaperNow then creates a
 * new one. ReplacePaper lets the current test window agree to or refuse a replacement before the
 * caller's action runs. The static AskUngraded asks every visible test window under a root,
 * collects their asynchronous answers and reports one result.
 */
#include "TPaperHost.h"

#include <QPointer>
#include <QWidget>
#include <memory>

#include "ui/html/THtmlView.h"
#include "ui/practice/TfrmTest.h"

TPaperHost::TPaperHost(QWidget &panel, QObject *parent) : QObject(parent), m_panel(panel)
{
    CreateTestWindow();
}

TPaperHost::~TPaperHost()
{
    // If the window is already gone, data() is null and the delete does nothing.
    delete m_test.data();
}

void TPaperHost::CreateTestWindow()
{
    // The window is a child of the panel, hidden until a paper is shown.
    m_test = new TfrmTest(&m_panel);
    m_test->hide();
    connect(m_test, &TfrmTest::attemptSaved, this, &TPaperHost::attemptSaved);
    // Queued: the test window is still inside its own close handler.
    connect(m_test, &TfrmTest::closeRequested, this, &TPaperHost::closeRequested, Qt::QueuedConnection);
    connect(m_test, &TfrmTest::fullWindowRequested, this, &TPaperHost::fullWindowRequested);
}

void TPaperHost::ShowPaper(const QString &html, const THistoryRec &attempt, bool contextMenu)
{
    ReplacePaper([this, html, attempt, contextMenu] { ShowPaperNow(html, attempt, contextMenu); });
}

void TPaperHost::ReplacePaper(std::function<void()> replace, std::function<void()> kept)
{
    // With no test window there is nothing to lose: replace runs at once, and kept is never
    // called.
    if (!m_test) {
        replace();
        return;
    }
    m_test->AskToReplacePaper([replace = std::move(replace), kept = std::move(kept)](bool agreed) {
        if (agreed)
            replace();
        else if (kept)
            kept();
    });
}

void TPaperHost::AskUngraded(QWidget &root, std::function<void(bool ungraded)> answer)
{
    // A test window holds a paper while it is not hidden itself, also when
    // its host window is.
    QList<TfrmTest *> papers;
    // findChildren searches the whole tree under root, so test windows of every host are found.
    for (TfrmTest *test : root.findChildren<TfrmTest *>()) {
        if (!test->isHidden())
            papers.append(test);
    }
    if (papers.isEmpty()) {
        answer(false);
        return;
    }
    struct TTally
    {
        qsizetype pending = 0;
        bool ungraded = false;
        std::function<void(bool)> answer;
    };
    // Each callback holds the shared tally, so the answer is given exactly once, when the last
    // reply comes in. With two papers answering true and then false, pending goes 2 to 1 to 0 and
    // answer(true) runs.
    auto tally = std::make_shared<TTally>(TTally{papers.size(), false, std::move(answer)});
    for (TfrmTest *test : std::as_const(papers)) {
        test->View()->HasReplies(true, [tally, test = QPointer<TfrmTest>(test)](bool answered) {
            // A test window deleted before its reply counts as holding no ungraded replies.
            tally->ungraded = tally->ungraded || (test && answered);
            if (--tally->pending == 0)
                tally->answer(tally->ungraded);
        });
    }
}

void TPaperHost::ShowPaperNow(const QString &html, const THistoryRec &attempt, bool contextMenu)
{
    if (!m_test)
        CreateTestWindow();
    m_test->ShowPaper(html, attempt, contextMenu, &m_panel);
}

void TPaperHost::Close()
{
    // Freed later, but the pointer is cleared at once so TestWindow reports nullptr right away.
    if (m_test)
        m_test->deleteLater();
    m_test = nullptr;
}
