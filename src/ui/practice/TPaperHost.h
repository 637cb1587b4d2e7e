#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "core/records/THistoryRec.h"

class QWidget;
class TfrmTest;

// Owns the test window docked into one host panel and its connections, for
// every window that shows papers: the chapter window in its own panel, the
// main window in its panel for the papers of the other modules.
class TPaperHost : public QObject
{
    Q_OBJECT
public:
    // The test window is created at once, hidden, as a child of panel.
    explicit TPaperHost(QWidget &panel, QObject *parent = nullptr);
    ~TPaperHost() override;

    // Shows the page with its attempt in the test window (created again if
    // it was closed), docked and filling the panel, once the paper shown may
    // give way (see ReplacePaper). contextMenu allows text selection and the
    // copy menu: on by default, as no paper of the test window is an exam in
    // progress.
    void ShowPaper(const QString &html, const THistoryRec &attempt, bool contextMenu = true);
    // Runs replace once the paper shown may give way to another paper or to
    // another window of the panel (which hides it for good): at once when none is
    // shown, else after the test window asked the page and, when it holds
    // ungraded replies, the user (TfrmTest::AskToReplacePaper). kept runs
    // when the user keeps the paper.
    void ReplacePaper(std::function<void()> replace, std::function<void()> kept = {});
    // answer gets whether a paper of any test window under root holds replies
    // that were not graded: the papers quitting would lose.
    static void AskUngraded(QWidget &root, std::function<void(bool ungraded)> answer);
    // Shows the page without asking, for a replace of ReplacePaper.
    void ShowPaperNow(const QString &html, const THistoryRec &attempt, bool contextMenu = true);
    // The test window; nullptr once closed.
    TfrmTest *TestWindow() const { return m_test; }
    // Frees the test window (later, as it may be inside one of its handlers).
    void Close();

signals:
    void attemptSaved();
    void closeRequested();
    void fullWindowRequested(bool on);

private:
    void CreateTestWindow();

    QWidget &m_panel;
    QPointer<TfrmTest> m_test;
};
