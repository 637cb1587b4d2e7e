// The computer-based exam's screens under a real window manager (openbox, on
// a screen of the size run-under-wm gives): each covers the whole screen
// without a frame, every control lies on the screen and shows its whole
// text, and Alt+F4 asks before it ends an exam. Every check leaves a
// screenshot of the whole screen.
#include <QtTest>

#include <QAbstractScrollArea>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "WmSupport.h"
#include "core/context/TGlobe.h"
#include "ui/exam/TfrmMachineTest.h"
#include "ui/exam/TfrmMachineTest_Msg.h"
#include "ui/exam/TfrmMachineTest_login.h"
#include "ui/exam/TfrmMachineTest_login2.h"
#include "ui/html/THtmlView.h"

using namespace Qt::StringLiterals;
using UiTestSupport::Child;
using UiTestSupport::WaitFor;
using WmSupport::Describe;
using WmSupport::SaveScreen;
using WmSupport::ScreenRect;

namespace {

bool CoversTheScreen(const QWidget &window)
{
    return window.isVisible() && window.geometry() == ScreenRect() && window.frameGeometry() == ScreenRect();
}

// Shows the window and waits until the window manager has it covering the
// screen, its frame included, and active.
void ShowCoveringTheScreen(QWidget &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, UiTestSupport::Patience));
    QVERIFY2(WaitFor([&] { return CoversTheScreen(window); }),
             qPrintable(u"window %1, frame %2, screen %3"_s.arg(
                 Describe(window.geometry()), Describe(window.frameGeometry()), Describe(ScreenRect()))));
    QVERIFY(QTest::qWaitForWindowActive(&window, UiTestSupport::Patience));
}

// The named controls that are shown but not wholly on the screen: cut by
// the screen's or a parent's edge, or narrower than their text. What lies
// inside a scroll area or the page is the scroll area's and the page's own.
QStringList Hidden(QWidget &window)
{
    QStringList hidden;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (control->objectName().isEmpty() || !control->isVisibleTo(&window))
            continue;
        const QRect own(control->mapTo(&window, QPoint(0, 0)), control->size());
        QRect shown = own & window.rect();
        bool scrolled = false;
        for (QWidget *outer = control->parentWidget(); outer && outer != &window; outer = outer->parentWidget()) {
            scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(outer) || qobject_cast<THtmlView *>(outer);
            shown &= QRect(outer->mapTo(&window, QPoint(0, 0)), outer->size());
        }
        if (scrolled)
            continue;
        const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
        const auto *label = qobject_cast<QLabel *>(control);
        const bool cut = shown != own || !ScreenRect().contains(global)
                         || (label && !label->text().isEmpty() && label->width() < label->sizeHint().width());
        if (cut)
            hidden << u"%1 (%2)"_s.arg(control->objectName(), Describe(global));
    }
    return hidden;
}

// Alt+F4 as the keyboard sends it, to the active window through the window manager.
void PressAltF4()
{
    QCOMPARE(QProcess::execute(u"xdotool"_s, {u"key"_s, u"--clearmodifiers"_s, u"alt+F4"_s}), 0);
}

}  // namespace

class TestWmExam : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { TGlobe::Destroy(); }

    void loginScreenCoversTheScreen();
    void candidateScreenCoversTheScreen();
    void examCoversTheScreen();
    void altF4AsksBeforeTheExamEnds();

private:
    QTemporaryDir m_dir;
};

void TestWmExam::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    QVERIFY(m_dir.isValid());
    TGlobe::Build(TestSupport::CopyRuntimeFolder(m_dir.path()));
}

void TestWmExam::loginScreenCoversTheScreen()
{
    TfrmMachineTest_login screen;
    ShowCoveringTheScreen(screen);
    const QStringList hidden = Hidden(screen);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u", "_s)));
    SaveScreen(u"login"_s);
}

void TestWmExam::candidateScreenCoversTheScreen()
{
    TfrmMachineTest_login2 screen(u"1001"_s);
    ShowCoveringTheScreen(screen);
    const QStringList hidden = Hidden(screen);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u", "_s)));
    for (const QString &button : {u"gkys1"_s, u"csdl1"_s, u"ksks1"_s})
        QVERIFY(Child<QWidget>(screen, button)->isVisible());
    // The screen's parts are centred.
    const QRect parts = Child<QWidget>(screen, u"Panel2"_s)->geometry()
                        | Child<QWidget>(screen, u"Panel1"_s)->geometry()
                        | Child<QWidget>(screen, u"Panel3"_s)->geometry();
    QVERIFY2(qAbs(parts.center().x() - screen.rect().center().x()) <= 1, qPrintable(Describe(parts)));
    SaveScreen(u"candidate"_s);
}

void TestWmExam::examCoversTheScreen()
{
    DialogAnswers dialogs;  // the opening notices
    TfrmMachineTest exam(u"1001"_s);
    ShowCoveringTheScreen(exam);
    QVERIFY(WaitFor([&] { return exam.IsIdle(); }));
    QVERIFY(exam.Navigator().Current());
    const QStringList hidden = Hidden(exam);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u", "_s)));
    // The strip of times and counts at the bottom, whole.
    for (const QString &name : {u"Label5"_s, u"lblTime"_s, u"pbTime"_s, u"lblTimeBFB"_s, u"lblAllTestCount"_s,
                                u"lblTestedCount"_s, u"pbTestedCount"_s, u"lblTestedBFB"_s, u"syt1"_s, u"jj1"_s}) {
        QWidget *control = Child<QWidget>(exam, name);
        QVERIFY2(control->isVisible(), qPrintable(name));
    }
    const QWidget *strip = Child<QWidget>(exam, u"pnlBottom"_s);
    QCOMPARE(strip->mapToGlobal(QPoint(0, strip->height())).y(), ScreenRect().bottom() + 1);
    SaveScreen(u"exam"_s);
}

void TestWmExam::altF4AsksBeforeTheExamEnds()
{
    DialogAnswers dialogs;
    TfrmMachineTest exam(u"1001"_s);
    ShowCoveringTheScreen(exam);
    QVERIFY(WaitFor([&] { return exam.IsIdle(); }));

    // No: the exam goes on, its clock running.
    QStringList asked;
    dialogs.On<TfrmMachineTest_Msg>([&](TfrmMachineTest_Msg &box) {
        asked << Child<QPlainTextEdit>(box, u"mmoMSG"_s)->toPlainText();
        box.show();
        if (QTest::qWaitForWindowExposed(&box, UiTestSupport::Patience) && asked.size() == 1)
            SaveScreen(u"exam-close"_s);
        return int(QDialog::Rejected);
    });
    PressAltF4();
    QVERIFY(WaitFor([&] { return asked.size() == 1 && exam.IsIdle(); }));
    QCOMPARE(asked.first(), u"考试尚未交卷，退出后本次作答将不会保留，是否退出？"_s);
    QVERIFY(exam.isVisible());
    QVERIFY(Child<QTimer>(exam, u"Timer1"_s)->isActive());

    // Yes: it closes.
    dialogs.On<TfrmMachineTest_Msg>([&](TfrmMachineTest_Msg &box) {
        asked << Child<QPlainTextEdit>(box, u"mmoMSG"_s)->toPlainText();
        return int(QDialog::Accepted);
    });
    QVERIFY(QTest::qWaitForWindowActive(&exam, UiTestSupport::Patience));
    PressAltF4();
    QVERIFY(WaitFor([&] { return !exam.isVisible(); }));
    QCOMPARE(asked.size(), 2);
    QCOMPARE(exam.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestWmExam)
#include "test_wm_exam.moc"
