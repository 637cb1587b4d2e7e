#pragma once

#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "core/records/THistoryRec.h"
#include "ui/forms/TfrmBaseForm.h"
#include "ui/html/TFontStepper.h"

class QMenu;
class QShortcut;
class QToolButton;
class THtmlView;
class TPictureButton;

// Shows one question page, grades it and stores the attempt. It is docked
// into a host panel (the chapter window's or the main window's) and reused
// for every paper of that host.
class TfrmTest : public TfrmBaseForm
{
    Q_OBJECT
public:
    explicit TfrmTest(QWidget *parent = nullptr);
    ~TfrmTest() override;

    // Shows the page with its attempt, docked into hostPanel (filling it).
    // contextMenu allows text selection and the copy menu.
    void ShowPaper(const QString &html, const THistoryRec &attempt, bool contextMenu, QWidget *hostPanel);

    // Whether the paper shown may give way to another: answer(true) at once
    // when no paper is shown, after the page says it holds no ungraded
    // replies, or when the user agrees to lose them. A request made while an
    // earlier one still waits for the page takes its place (the earlier one
    // is never answered); one made while the question is open is refused.
    void AskToReplacePaper(std::function<void(bool agreed)> answer);

    THtmlView *View() const { return WebBrowser1; }
    const THistoryRec &Attempt() const { return m_attempt; }
    TPictureButton *ToolButton(const QString &name) const;
    // The tool bar's menu button with the commands that do not fit.
    QToolButton *MoreButton() const { return m_more; }
    int FontStep() const;

signals:
    void attemptSaved();    // an attempt was stored
    void closeRequested();  // the hosted window was asked to close

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Toolbar actions.
    void ShowHTMLSetting();
    void Print();
    void FilterPaper();
    void ShowAllAnswers(bool show);
    void ShowAnswersInPage(bool show);
    void ShowAnswerButtons(bool answersShown);
    void Redo();
    void Grade();
    void SetFullScreen(bool on);

    bool BeforeNavigate(const QString &address, const QByteArray &postedData);
    void GradePostedReplies(const QByteArray &postedData);
    bool RunPageCommand(const QString &rawAddress);
    void ReportError(int allTestID);
    void StartClock();
    void UpdateElapsedCaption();
    void BuildToolBar();
    // Whether the window's state offers the command (answers shown or not,
    // full window or not, an edition without printing).
    bool IsToolOffered(const QString &name) const { return !m_toolsOff.contains(name); }
    // Shows the offered commands in the bar's width: with captions, as
    // icons, or the trailing ones in the menu button.
    void FitToolBar();

    THtmlView *WebBrowser1 = nullptr;
    QWidget *m_toolBar = nullptr;
    QList<TPictureButton *> m_tools;  // in the bar's order
    QSet<QString> m_toolsOff;
    QToolButton *m_more = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QShortcut *m_leaveFullScreen = nullptr;  // Esc, only while full window
    QTimer tmrTestTime;

    THistoryRec m_attempt;
    // The replies of a re-opened attempt, put into its page once it has loaded.
    QVariantMap m_earlierReplies;
    bool m_gradingMode = false;
    bool m_hosted = false;
    // Page answers arrive later; they act only for the request and the page
    // they were asked for, and never once the window is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_replaceRequest = 0;
    bool m_replaceAsking = false;
    int m_paperSerial = 0;
    bool m_gradeCheckPending = false;
};
