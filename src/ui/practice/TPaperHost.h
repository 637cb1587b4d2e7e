#pragma once

#include <QObject>
#include <QPointer>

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
    // it was closed), docked and filling the panel. contextMenu allows text
    // selection and the copy menu.
    void ShowPaper(const QString &html, const THistoryRec &attempt, bool contextMenu = false);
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
