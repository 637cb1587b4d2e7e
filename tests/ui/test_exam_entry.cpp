// The way into the computer-based exam: the login and candidate screens and
// the loop between them, the exam's message box, its calculator, and the
// examination name the bank gives the screens.
#include <QtTest>

#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <functional>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/cipher/KeySettings.h"
#include "core/context/TGlobe.h"
#include "core/exam/TMcNavigator.h"
#include "ui/exam/TCalculator.h"
#include "ui/exam/TMachineTestFlow.h"
#include "ui/exam/TfrmCalculator.h"
#include "ui/exam/TfrmMachineTest.h"
#include "ui/exam/TfrmMachineTest_Msg.h"
#include "ui/exam/TfrmMachineTest_login.h"
#include "ui/exam/TfrmMachineTest_login2.h"
#include "ui/forms/TErrorReport.h"
#include "ui/widgets/TPictureButton.h"

using namespace Qt::StringLiterals;
using UiTestSupport::Child;

namespace {

// These are the class names DialogAnswers records in shown, used to check the order in which the
// screens appear.
const QString Login = u"TfrmMachineTest_login"_s;
const QString Candidate = u"TfrmMachineTest_login2"_s;
const QString Exam = u"TfrmMachineTest"_s;

// How the user leaves the candidate screen, and answers the message box.
using TCandidateAction = std::function<void(TfrmMachineTest_login2 &)>;
using TMsgAnswer = std::function<void(TfrmMachineTest_Msg &)>;

// The candidate screen's keys are driven here by key releases.
void ReleaseKey(QWidget &window, Qt::Key key)
{
    QTest::keyRelease(&window, key);
}

void Click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

TPictureButton *ScreenButton(QWidget &window, const QString &name)
{
    return Child<TPictureButton>(window, name);
}

void SendEnter(QWidget *widget)
{
    // The enter event carries the centre in widget, window and global coordinates. It is sent
    // synchronously, so State() is updated before the next check.
    const QPointF centre = QRectF(widget->rect()).center();
    QEnterEvent enter(centre, widget->mapTo(widget->window(), centre), widget->mapToGlobal(centre));
    QCoreApplication::sendEvent(widget, &enter);
}

void SendLeave(QWidget *widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

}  // namespace

// QTest data columns need these std::function types registered as metatypes.
Q_DECLARE_METATYPE(TCandidateAction)
Q_DECLARE_METATYPE(TMsgAnswer)

class TestExamEntry : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureBank> m_bank;

    // The login screen answered by typing the number and pressing Enter.
    static void LogInWith(DialogAnswers &dialogs, const QString &typed)
    {
        // typed is copied into the handler, because the handler runs later, when the flow opens
        // the screen.
        dialogs.On<TfrmMachineTest_login>([typed](TfrmMachineTest_login &screen) {
            auto *edit = Child<QLineEdit>(screen, u"Edit1"_s);
            edit->setText(typed);
            // Return in the edit submits the login, just as BitBtn1 does.
            QTest::keyClick(edit, Qt::Key_Return);
            return screen.result();
        });
    }

private slots:
    void init()
    {
        // Each test gets a fresh bank, because some tests change AppInfo or delete an image file
        // from it.
        m_bank = std::make_unique<FixtureBank>();
        m_bank->BuildGlobe();
    }

    void cleanup() { m_bank.reset(); }

    void loginTakesTheTrimmedAdmissionNumber()
    {
        DialogAnswers dialogs;
        QString seenDefault;
        int maxLength = 0;
        dialogs.On<TfrmMachineTest_login>([&](TfrmMachineTest_login &screen) {
            auto *edit = Child<QLineEdit>(screen, u"Edit1"_s);
            seenDefault = edit->text();
            maxLength = edit->maxLength();
            // Only the ends are trimmed: "  A-2026 07 " becomes "A-2026 07", and the inner space
            // is kept.
            edit->setText(u"  A-2026 07 "_s);
            Click(Child<QPushButton>(screen, u"BitBtn1"_s));
            return screen.result();
        });
        QString number;
        QVERIFY(TfrmMachineTest_login::Login(number, nullptr));
        QCOMPARE(number, u"A-2026 07"_s);
        // The edit starts with 1001 and accepts up to 255 characters.
        QCOMPARE(seenDefault, u"1001"_s);
        QCOMPARE(maxLength, 255);

        // Closing the screen is no login and leaves the number alone.
        dialogs.On<TfrmMachineTest_login>([](TfrmMachineTest_login &screen) {
            // A rejected login returns false and leaves the number from the previous successful
            // login.
            screen.reject();
            return screen.result();
        });
        QVERIFY(!TfrmMachineTest_login::Login(number, nullptr));
        QCOMPARE(number, u"A-2026 07"_s);
    }

    // → and ksks1 start the exam alike, with the number typed at login.
    void startingOpensTheExamWithTheTypedNumber_data()
    {
        QTest::addColumn<TCandidateAction>("action");
        QTest::newRow("key →") << TCandidateAction([](TfrmMachineTest_login2 &s) { ReleaseKey(s, Qt::Key_Right); });
        QTest::newRow("ksks1") << TCandidateAction(
            [](TfrmMachineTest_login2 &s) { Click(ScreenButton(s, u"ksks1"_s)); });
    }

    void startingOpensTheExamWithTheTypedNumber()
    {
        QFETCH(TCandidateAction, action);
        DialogAnswers dialogs;
        // The spaces typed around the number are trimmed before the candidate screen shows it in
        // lblZKZH.
        LogInWith(dialogs, u" 3120260007 "_s);
        QString shownNumber;
        int code = 0;
        dialogs.On<TfrmMachineTest_login2>([&](TfrmMachineTest_login2 &screen) {
            screen.show();
            shownNumber = Child<QLabel>(screen, u"lblZKZH"_s)->text();
            action(screen);
            code = screen.ResultCode();
            return screen.result();
        });
        QString candidateLine;
        dialogs.On<TfrmMachineTest>([&](TfrmMachineTest &exam) {
            candidateLine = Child<QLabel>(exam, u"Label7"_s)->text();
            // Rejecting the exam window ends the flow, so the test stops after the three screens.
            return int(QDialog::Rejected);
        });
        TMachineTestFlow::Run(nullptr);
        QCOMPARE(dialogs.shown, (QStringList{Login, Candidate, Exam}));
        QCOMPARE(shownNumber, u"3120260007"_s);
        QCOMPARE(code, int(TfrmMachineTest_login2::StartExam));
        QVERIFY2(candidateLine.contains(u"3120260007"_s), qPrintable(candidateLine));
    }

    // ← and csdl1 go back to the login screen; closing it ends the way, and
    // logging in again shows the candidate screen with the new number.
    void backToLoginLoops_data()
    {
        QTest::addColumn<TCandidateAction>("action");
        QTest::newRow("key ←") << TCandidateAction([](TfrmMachineTest_login2 &s) { ReleaseKey(s, Qt::Key_Left); });
        QTest::newRow("csdl1") << TCandidateAction(
            [](TfrmMachineTest_login2 &s) { Click(ScreenButton(s, u"csdl1"_s)); });
    }

    void backToLoginLoops()
    {
        QFETCH(TCandidateAction, action);
        {
            DialogAnswers dialogs;
            int logins = 0;
            dialogs.On<TfrmMachineTest_login>([&logins](TfrmMachineTest_login &screen) {
                // The first login goes through, and the action returns to the login screen. The
                // second login is rejected, which ends the flow after three screens.
                if (++logins == 2)
                    screen.reject();  // the title-bar button
                else
                    screen.LogIn();
                return screen.result();
            });
            dialogs.On<TfrmMachineTest_login2>([&action](TfrmMachineTest_login2 &screen) {
                screen.show();
                action(screen);
                return screen.result();
            });
            TMachineTestFlow::Run(nullptr);
            QCOMPARE(dialogs.shown, (QStringList{Login, Candidate, Login}));
        }
        {
            DialogAnswers dialogs;
            int logins = 0;
            dialogs.On<TfrmMachineTest_login>([&logins](TfrmMachineTest_login &screen) {
                // Each login types a new number, 1001 and then 1002, to show that the candidate
                // screen is rebuilt with the latest one.
                Child<QLineEdit>(screen, u"Edit1"_s)->setText(u"100%1"_s.arg(++logins));
                screen.LogIn();
                return screen.result();
            });
            QStringList numbers;
            dialogs.On<TfrmMachineTest_login2>([&](TfrmMachineTest_login2 &screen) {
                screen.show();
                numbers << Child<QLabel>(screen, u"lblZKZH"_s)->text();
                // Going back only on the first visit keeps the loop finite. The second candidate
                // screen is closed, which ends the flow.
                if (numbers.size() == 1)
                    action(screen);
                else
                    screen.reject();  // closed without a choice
                return screen.result();
            });
            TMachineTestFlow::Run(nullptr);
            QCOMPARE(dialogs.shown, (QStringList{Login, Candidate, Login, Candidate}));
            QCOMPARE(numbers, (QStringList{u"1001"_s, u"1002"_s}));
        }
    }

    // gkys1 and V record "stay", show the examination's instructions and
    // leave the screen open; closing it then starts no exam.
    void stayingThenClosingStartsNoExam_data()
    {
        QTest::addColumn<TCandidateAction>("action");
        QTest::newRow("key V") << TCandidateAction([](TfrmMachineTest_login2 &s) { ReleaseKey(s, Qt::Key_V); });
        QTest::newRow("gkys1") << TCandidateAction(
            [](TfrmMachineTest_login2 &s) { Click(ScreenButton(s, u"gkys1"_s)); });
    }

    void stayingThenClosingStartsNoExam()
    {
        QFETCH(TCandidateAction, action);
        DialogAnswers dialogs;
        LogInWith(dialogs, u"1001"_s);
        QStringList boxes;
        dialogs.On<TfrmMachineTest_Msg>([&boxes](TfrmMachineTest_Msg &box) {
            // Records the title, the text and whether BitBtn2 is hidden, with "1" meaning a
            // one-button notice.
            boxes << Child<QLabel>(box, u"lblTitle"_s)->text() << Child<QPlainTextEdit>(box, u"mmoMSG"_s)->toPlainText()
                  << QString::number(Child<QPushButton>(box, u"BitBtn2"_s)->isHidden());
            return int(QDialog::Accepted);
        });
        bool stillOpen = false;
        int code = 0;
        dialogs.On<TfrmMachineTest_login2>([&](TfrmMachineTest_login2 &screen) {
            screen.show();
            action(screen);
            // Staying leaves the candidate screen visible with result code Stay. Only the close
            // that follows ends it, and no exam window opens.
            stillOpen = screen.isVisible();
            code = screen.ResultCode();
            screen.close();
            return screen.result();
        });
        TMachineTestFlow::Run(nullptr);
        QVERIFY(stillOpen);
        QCOMPARE(code, int(TfrmMachineTest_login2::Stay));
        QCOMPARE(dialogs.shown, (QStringList{Login, Candidate, u"TfrmMachineTest_Msg"_s}));
        // The examination's instructions, in a notice of the exam's own.
        QCOMPARE(boxes, (QStringList{u"考试须知"_s, TfrmMachineTest_Msg::ShownText(TMcNavigator::ExamInstructions()),
                                     u"1"_s}));
    }

    void closingTheLoginScreenEndsTheWay()
    {
        // The login screen comes back rejected, so the flow shows nothing after it.
        DialogAnswers dialogs;  // unanswered dialogs are rejected
        TMachineTestFlow::Run(nullptr);
        QCOMPARE(dialogs.shown, QStringList{Login});
    }

    // The buttons show 1.jpg, 2.jpg under the mouse, 3.jpg once pressed
    // until the mouse leaves.
    void candidateButtonsShowTheirThreeStates()
    {
        DialogAnswers dialogs;  // the instructions gkys1 shows
        // Built directly, without the flow. Releasing the mouse on gkys1 records Stay, and the
        // instructions box it opens is rejected by the DialogAnswers above.
        TfrmMachineTest_login2 screen(u"1001"_s);
        screen.show();
        TPictureButton *gkys = ScreenButton(screen, u"gkys1"_s);
        QCOMPARE(gkys->State(), TPictureButton::Normal);
        SendEnter(gkys);
        QCOMPARE(gkys->State(), TPictureButton::Hovered);
        QTest::mousePress(gkys, Qt::LeftButton);
        QCOMPARE(gkys->State(), TPictureButton::Pressed);
        QTest::mouseRelease(gkys, Qt::LeftButton);
        // Releasing the mouse keeps the pressed picture; only the mouse leaving brings back the
        // normal one.
        QCOMPARE(gkys->State(), TPictureButton::Pressed);
        SendLeave(gkys);
        QCOMPARE(gkys->State(), TPictureButton::Normal);
        QCOMPARE(screen.ResultCode(), int(TfrmMachineTest_login2::Stay));
    }

    void missingPictureKeepsTheScreenClosed()
    {
        // Deleting one of the candidate screen's pictures makes building that screen fail.
        QVERIFY(QFile::remove(m_bank->AppPath() + u"Menu/images/frmMachineTest_login2/ksks3.jpg"_s));
        DialogAnswers dialogs;
        LogInWith(dialogs, u"1001"_s);
        ReportedErrors errors;
        // Guard catches the failure and reports it once. The candidate screen is never recorded as
        // shown, and the report names the missing file.
        TErrorReport::Guard([] { TMachineTestFlow::Run(nullptr); });
        QCOMPARE(dialogs.shown, QStringList{Login});
        QCOMPARE(errors.texts.size(), 1);
        QVERIFY2(errors.texts.first().contains(u"ksks3.jpg"_s), qPrintable(errors.texts.first()));
    }

    // From 800 x 600 up every control of the candidate screen lies wholly
    // inside the window and its panel, and the panels are centred.
    void candidateScreenFitsEverySize_data()
    {
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(800, 600), QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)})
            QTest::newRow(qPrintable(u"%1x%2"_s.arg(size.width()).arg(size.height()))) << size;
    }

    void candidateScreenFitsEverySize()
    {
        QFETCH(QSize, size);
        TfrmMachineTest_login2 screen(u"1001"_s);
        // Without leaving full screen, the resize below would not take effect.
        screen.setWindowState(Qt::WindowNoState);  // full screen it would take the test screen's size
        screen.show();
        screen.resize(size);
        QCoreApplication::processEvents();
        QCOMPARE(screen.size(), size);
        QStringList outside;
        for (QWidget *control : screen.findChildren<QWidget *>()) {
            // Unnamed helper widgets and hidden controls are skipped.
            if (control->objectName().isEmpty() || !control->isVisibleTo(&screen))
                continue;
            const QRect own(control->mapTo(&screen, QPoint(0, 0)), control->size());
            // geometry() is relative to the parent, so it is checked against the parent's own
            // rect. The mapped rect is checked against the window.
            if (!screen.rect().contains(own) || !control->parentWidget()->rect().contains(control->geometry()))
                outside << control->objectName();
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u", "_s)));
        QRect parts;
        for (const QString &name : {u"Panel1"_s, u"Panel2"_s, u"Panel3"_s})
            parts |= Child<QWidget>(screen, name)->geometry();
        // Panel1 to Panel3 are joined into one rect, whose centre must lie within one pixel of the
        // window's centre.
        QVERIFY2(qAbs(parts.center().x() - screen.rect().center().x()) <= 1, qPrintable(QString::number(parts.x())));
        const QWidget *title = Child<QWidget>(screen, u"Label1"_s);
        QVERIFY(qAbs(title->geometry().center().x() - screen.rect().center().x()) <= 1);
        QVERIFY(title->geometry().bottom() < parts.top());
        // Where the design fits, it is kept and centred on the height too.
        if (size.height() >= 768) {
            QCOMPARE(parts.size(), QSize(900, 560));
            // parts.bottom() is the last row inside the panels, so screen.height() -
            // parts.bottom() - 1 is the gap below them, which must equal the gap above the title.
            QVERIFY(qAbs(title->y() - (screen.height() - parts.bottom() - 1)) <= 1);
        }
    }

    void entryScreensCoverTheScreen()
    {
        // Both screens are checked as constructed, without being shown.
        TfrmMachineTest_login login;
        TfrmMachineTest_login2 candidate(u"1001"_s);
        for (QWidget *screen : std::initializer_list<QWidget *>{&login, &candidate}) {
            QVERIFY(screen->windowFlags().testFlag(Qt::FramelessWindowHint));
            QVERIFY(screen->windowState().testFlag(Qt::WindowFullScreen));
            QCOMPARE(screen->geometry(), QGuiApplication::primaryScreen()->geometry());
        }
    }

    // The title is centred and the panels move with it; the top line keeps
    // to the left edge.
    void loginScreenCentresItsTitle()
    {
        TfrmMachineTest_login screen;
        screen.setWindowState(Qt::WindowNoState);  // full screen it would take the test screen's size
        screen.show();
        for (const int width : {1400, 900, 800}) {
            screen.resize(width, 700);
            QCoreApplication::processEvents();
            QCOMPARE(screen.width(), width);
            auto *title = Child<QLabel>(screen, u"Label1"_s);
            // The title's x is the integer half of the spare width. Panel1 keeps the same offset
            // from the title at every width, so the panels move with it.
            QCOMPARE(title->x(), (screen.width() - title->width()) / 2);
            QCOMPARE(Child<QWidget>(screen, u"Panel1"_s)->x() - title->x(), 352 - (1024 - title->width()) / 2);
            // Label10 stays 20 pixels from the left edge whatever the width.
            QCOMPARE(Child<QWidget>(screen, u"Label10"_s)->x(), 20);
        }
    }

    void noticeHasOneButtonAndConfirmNeedsOk_data()
    {
        QTest::addColumn<TMsgAnswer>("answer");
        QTest::addColumn<bool>("confirmed");
        using TAnswer = TMsgAnswer;
        const auto button = [](const QString &name) {
            return TAnswer([name](TfrmMachineTest_Msg &box) { Click(Child<QPushButton>(box, name)); });
        };
        const auto key = [](Qt::Key key) {
            return TAnswer([key](TfrmMachineTest_Msg &box) { QTest::keyClick(&box, key); });
        };
        // Only BitBtn1, Y and Return confirm. BitBtn2, N, Esc and closing the box all count as
        // refusal.
        QTest::newRow("确定") << button(u"BitBtn1"_s) << true;
        QTest::newRow("取消") << button(u"BitBtn2"_s) << false;
        QTest::newRow("Y") << key(Qt::Key_Y) << true;
        QTest::newRow("Enter") << key(Qt::Key_Return) << true;
        QTest::newRow("N") << key(Qt::Key_N) << false;
        QTest::newRow("Esc") << key(Qt::Key_Escape) << false;
        QTest::newRow("closed") << TAnswer([](TfrmMachineTest_Msg &box) { box.close(); }) << false;
    }

    void noticeHasOneButtonAndConfirmNeedsOk()
    {
        QFETCH(TMsgAnswer, answer);
        QFETCH(bool, confirmed);
        DialogAnswers dialogs;
        dialogs.On<TfrmMachineTest_Msg>([&answer](TfrmMachineTest_Msg &box) {
            box.show();
            answer(box);
            return box.result();
        });
        // McMsgConfirm returns true only when the box ends accepted.
        QCOMPARE(TfrmMachineTest_Msg::McMsgConfirm(u"提示"_s, u"确定要交卷吗？"_s, nullptr), confirmed);
    }

    void messageBoxLooksTheSame()
    {
        // The last argument false makes a notice: BitBtn2 and Panel1 are hidden.
        TfrmMachineTest_Msg notice(u"提示"_s, u"第一行\r第二行\r\n第三行"_s, false);
        notice.show();
        QCOMPARE(notice.size(), QSize(501, 306));
        QVERIFY(notice.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(Child<QLabel>(notice, u"lblTitle"_s)->text(), u"提示"_s);
        // Both \r and \r\n in the text become plain line breaks.
        QCOMPARE(Child<QPlainTextEdit>(notice, u"mmoMSG"_s)->toPlainText(), u"第一行\n第二行\n第三行"_s);
        QCOMPARE(Child<QPushButton>(notice, u"BitBtn1"_s)->text(), u"确定(&Y)"_s);
        QVERIFY(Child<QPushButton>(notice, u"BitBtn1"_s)->isVisible());
        QVERIFY(!Child<QPushButton>(notice, u"BitBtn2"_s)->isVisible());
        QVERIFY(!Child<QWidget>(notice, u"Panel1"_s)->isVisible());

        // Passing true makes a confirmation, which shows BitBtn2 as 取消(&N).
        TfrmMachineTest_Msg confirm(u"提示"_s, u"?"_s, true);
        confirm.show();
        QCOMPARE(Child<QPushButton>(confirm, u"BitBtn2"_s)->text(), u"取消(&N)"_s);
        QVERIFY(Child<QPushButton>(confirm, u"BitBtn2"_s)->isVisible());
    }

    // A bank names its examination; an older bank or one without a name
    // shows the default.
    void examNameComesFromTheBank_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        // The name is stored enciphered, and the globe shows it as plain text.
        QTest::newRow("named") << u"UPDATE AppInfo SET ExamName='%1'"_s.arg(
            KeySettings::EncipherAppText(u"项目管理专业资格考试"_s))
                               << u"项目管理专业资格考试"_s;
        // A NULL name and a bank without the column both give the same default text.
        QTest::newRow("empty") << u"UPDATE AppInfo SET ExamName=NULL"_s << u"卫生专业技术资格考试"_s;
        QTest::newRow("bank without the column")
            << u"ALTER TABLE AppInfo DROP COLUMN ExamName"_s << u"卫生专业技术资格考试"_s;
    }

    void examNameComesFromTheBank()
    {
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        // The globe is destroyed and rebuilt around the change, so AppInfo is read again from the
        // altered bank.
        TGlobe::Destroy();
        m_bank->Exec(statement);
        m_bank->BuildGlobe();
        QCOMPARE(Globe().AppInfo.ExamName, expected);
        TfrmMachineTest_login login;
        // Both screens take Label1's text from the globe's examination name when they are
        // constructed.
        QCOMPARE(Child<QLabel>(login, u"Label1"_s)->text(), expected);
        TfrmMachineTest_login2 candidate(u"1001"_s);
        QCOMPARE(Child<QLabel>(candidate, u"Label1"_s)->text(), expected);
    }

    void calculatorComputes_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::newRow("sum") << u"12+3="_s << u"15"_s;
        // Operators apply left to right with no precedence: (2+3)*4 gives 20.
        QTest::newRow("left to right") << u"2+3*4="_s << u"20"_s;
        // Pressing an operator shows the result so far: 2+3 shows 5.
        QTest::newRow("running result") << u"2+3*"_s << u"5"_s;
        QTest::newRow("fraction") << u"10/4="_s << u"2.5"_s;
        // The second point is ignored, so 1.5*2 gives 3.
        QTest::newRow("decimal point once") << u"1..5*2="_s << u"3"_s;
        QTest::newRow("leading point") << u".5+1="_s << u"1.5"_s;
        QTest::newRow("negative") << u"9-12="_s << u"-3"_s;
        // An operator pressed right after another replaces it: 5-3 gives 2.
        QTest::newRow("second operator replaces") << u"5+-3="_s << u"2"_s;
        QTest::newRow("back space") << u"123B"_s << u"12"_s;
        QTest::newRow("clear") << u"7+8C"_s << u"0"_s;
        QTest::newRow("division by zero") << u"7/0="_s << TCalculator::ErrorText();
        // An operator pressed after the error leaves the error showing. A digit instead starts a
        // fresh number: 5+1 gives 6.
        QTest::newRow("operator after the error") << u"7/0=+"_s << TCalculator::ErrorText();
        QTest::newRow("digit after the error") << u"7/0=5+1="_s << u"6"_s;
        // Digits after the fifteenth are dropped: seventeen typed, fifteen shown.
        QTest::newRow("too many digits") << u"12345678901234567"_s << u"123456789012345"_s;
    }

    void calculatorComputes()
    {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        TCalculator calculator;
        calculator.PressAll(keys);
        QCOMPARE(calculator.Display(), display);
    }

    void calculatorIsOneWindowOnTop()
    {
        QWidget owner;
        // Calling ShowCalculator again reuses the window that Current() returns, so the owner
        // keeps exactly one calculator child.
        TfrmCalculator::ShowCalculator(&owner);
        TfrmCalculator *calculator = TfrmCalculator::Current();
        QVERIFY(calculator);
        TfrmCalculator::ShowCalculator(&owner);
        QCOMPARE(TfrmCalculator::Current(), calculator);
        QCOMPARE(owner.findChildren<TfrmCalculator *>().size(), 1);
        QCOMPARE(calculator->windowTitle(), u"计算器"_s);
        QVERIFY(calculator->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(calculator->isVisible());

        // Keys typed into the window go through the same calculator, and edtDisplay mirrors
        // Display().
        QTest::keyClicks(calculator, u"6*7"_s);
        QTest::keyClick(calculator, Qt::Key_Return);
        QCOMPARE(calculator->Display(), u"42"_s);
        QCOMPARE(Child<QLineEdit>(*calculator, u"edtDisplay"_s)->text(), u"42"_s);
        // The on-screen buttons are named btnKey followed by their key.
        Click(Child<QPushButton>(*calculator, u"btnKey/"_s));
        Click(Child<QPushButton>(*calculator, u"btnKey0"_s));
        Click(Child<QPushButton>(*calculator, u"btnKey="_s));
        QCOMPARE(calculator->Display(), TCalculator::ErrorText());

        // Delete clears the error and shows 0.
        QTest::keyClick(calculator, Qt::Key_Delete);
        QCOMPARE(calculator->Display(), u"0"_s);
        QTest::keyClick(calculator, Qt::Key_Escape);  // closes, and frees, the window
        // Current() is polled, because the window may be freed only once events have been
        // processed.
        QTRY_VERIFY_WITH_TIMEOUT(!TfrmCalculator::Current(), UiTestSupport::Patience);
    }
};

QTEST_MAIN(TestExamEntry)
#include "test_exam_entry.moc"
