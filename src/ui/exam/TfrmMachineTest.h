#pragma once

#include <QList>
#include <functional>

#include "core/exam/TMcCountdown.h"
#include "core/exam/TMcNavigator.h"
#include "core/exam/TMcPaper.h"
#include "ui/forms/TfrmBaseModalForm.h"

class QBoxLayout;
class QFrame;
class QLabel;
class QProgressBar;
class QTimer;
class QToolButton;
class THtmlView;
class TMcNumberPanel;
class TPictureButton;

// The computer-based exam: a four-part timed paper, full screen and modal.
// The rules live in TMcNavigator; the window asks it and shows the answers.
// Work that reads or changes the page runs as steps, one at a time in the
// order asked, so a quick key never sees a half-shown question.
class TfrmMachineTest : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    // Draws a fresh paper from the context's bank.
    explicit TfrmMachineTest(const QString &admissionNumber, QWidget *parent = nullptr);
    // Sits the given paper.
    TfrmMachineTest(const QString &admissionNumber, TMcPaper paper, QWidget *parent = nullptr);
    ~TfrmMachineTest() override;

    // Creates the window, runs it modally and frees it.
    static void Open(const QString &admissionNumber, QWidget *parent);

    const TMcNavigator &Navigator() const { return m_nav; }
    THtmlView *View() const { return WebBrowser1; }
    // No step running or waiting.
    bool IsIdle() const { return !m_stepRunning && m_steps.isEmpty(); }
    // Every way of closing the window ends here (the title bar, Alt+F4,
    // close()); before hand-in it asks first.
    void reject() override;

signals:
    // The current question's page has loaded with its reply restored.
    void questionShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct TSection
    {
        QFrame *Title = nullptr;
        QToolButton *Toggle = nullptr;
        QFrame *Numbers = nullptr;
        QList<TMcNumberPanel *> Panels;
    };

    void BuildWindow(const QString &admissionNumber);
    void BuildPanel2();
    void BuildPanel1(const QString &admissionNumber);
    void FillSections();
    void StackSections();
    void ToggleSection(int part);
    void LayoutPanel1();

    // Steps: run one at a time; a step that waits for the page calls Await()
    // and goes on in StepPart from the callback.
    using TStep = std::function<void()>;
    void Enqueue(TStep step);
    void RunSteps();
    void StepPart(const TStep &body);
    void Await() { m_stepAsync = true; }
    void Later(const TStep &body);  // the rest of the step, from a page callback

    void ShowQuestion();
    void PageLoaded();
    void MoveStep(std::function<TMcMove(int replyLength)> plan);
    void Perform(const TMcMove &move);
    void LetterStep(QChar letter);
    void HandIn();
    void CloseStep();
    void StartReview();
    void ShowHelp();
    void ShowCalculatorWindow();
    void ShowInstructions();

    void RecordReply(const QString &reply);
    void ShowAnsweredCount();
    void ColourPanel(int part, int index);
    void Tick();
    bool KeysAreOurs() const;

    TMcPaper m_paper;
    TMcNavigator m_nav;
    TMcCountdown m_countdown;
    QTimer *Timer1 = nullptr;
    QString ImagePath;

    // Panel2: the legend and the four sections.
    QFrame *Panel2 = nullptr;
    QWidget *pnlSections = nullptr;
    QFrame *Panel4 = nullptr;
    QFrame *Panel5 = nullptr;
    QFrame *Panel6 = nullptr;
    QLabel *lblYD = nullptr;
    QLabel *lblZD = nullptr;
    QLabel *lblWD = nullptr;
    TSection m_sections[4];

    // Panel1: the candidate lines, the page, the buttons and the bottom bar.
    QFrame *m_panel1 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    THtmlView *WebBrowser1 = nullptr;
    QList<TPictureButton *> m_buttons;
    QFrame *pnlBottom = nullptr;
    QBoxLayout *m_stripRows = nullptr;
    QFrame *pnlTime = nullptr;
    QFrame *Panel3 = nullptr;
    QLabel *lblTime = nullptr;
    QProgressBar *pbTime = nullptr;
    QLabel *lblTimeBFB = nullptr;
    QLabel *lblTestedCount = nullptr;
    QProgressBar *pbTestedCount = nullptr;
    QLabel *lblTestedBFB = nullptr;
    QLabel *lblAllTestCount = nullptr;

    QList<TStep> m_steps;
    bool m_stepRunning = false;
    bool m_stepAsync = false;
    bool m_awaitingPage = false;
    bool m_pageShown = false;  // the current question's page is loaded and restored
    bool m_timedOut = false;
    bool m_shownOnce = false;
    bool m_filtering = false;
};
