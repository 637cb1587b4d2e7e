// The computer-based exam window, offscreen with the real HTML view: keys sent
// to the application, message boxes answered and recorded, the clock
// advanced. Papers are built by hand (known pages and answers) or drawn from
// fixture banks through Open.
#include <QtTest>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "FixtureBank.h"
#include "UiTestSupport.h"
#include "core/util/TClock.h"
#include "ui/exam/TfrmCalculator.h"
#include "ui/exam/TfrmMachineTest.h"
#include "ui/exam/TfrmMachineTest_Msg.h"
#include "ui/html/THtmlView.h"
#include "ui/practice/TfrmTest_Result.h"
#include "ui/widgets/TPictureButton.h"

using namespace Qt::StringLiterals;
using UiTestSupport::Child;
using UiTestSupport::Evaluate;

namespace {

// Panel colours the tests expect. While answering, Blue marks an answered question, Orange the
// current one and Grey an unanswered one. In review, Blue marks a right answer, Orange a wrong one
// and Grey an unanswered one, with LightBlue on the question being shown.
const QColor Blue(37, 157, 218);
const QColor Orange(255, 97, 0);
const QColor Grey(224, 224, 224);
const QColor LightBlue(166, 202, 240);

// A question page: its options, a hidden input holding the answer (which
// letters must never tick) and the answer span the review shows.
TMcTestDataRec Question(int testNo, int subNo, bool grouped, bool multiple, int options, const QString &answer)
{
    TMcTestDataRec test;
    test.TestNo = testNo;
    test.SubNo = subNo;
    test.Answer = answer;
    test.ItemNum = options;
    // The page id is "6_2" for sub-question 2 of group 6 and "4" for an ungrouped question. It
    // prefixes every element id, so grouped pages are told apart by sub-number.
    const QString id = grouped ? u"%1_%2"_s.arg(testNo).arg(subNo) : QString::number(testNo);
    // The hidden input carries the right letters as its value, e.g. value="ACD" for questions 4
    // and 5.
    QString html = u"<p id=\"q\">题%1</p><input type=\"hidden\" name=\"Ans%1\" value=\"%2\">"_s.arg(id, answer);
    for (int i = 0; i < options; ++i) {
        // Options run from A upwards, so the 8-option questions of part 4 offer A to H and the
        // 5-option ones A to E.
        const QChar letter(u'A' + i);
        html +=
            u"<input type=\"%1\" id=\"R%2_%3\" name=\"R%2\" value=\"%3\"/><label for=\"R%2_%3\">%3</label><br />"_s.arg(
                multiple ? u"checkbox"_s : u"radio"_s, id, QString(letter));
    }
    // This span starts hidden; handInReviewAndClose checks that review clears its display so the
    // right answer shows.
    html += u"<span id=\"Answer%1\" style=\"display:none\">正确答案:%2</span>"_s.arg(id, answer);
    test.TestHTML = html;
    return test;
}

// Part 1: questions 1-3 (answers A, B, C); part 2: 4 and 5 (ACD); part 3:
// group 6 with 6.1-6.6 (B); part 4: group 7 with 7.1 and 7.2 (8 options, BF).
TMcPaper HandPaper()
{
    // Each part is a title, a score per question, a grouped flag and an empty list filled below.
    // The paper holds 3 + 2 + 6 + 2 = 13 questions, the total the window reports.
    TMcPaper paper;
    paper.Parts = {{u"单选题"_s, 1.0, false, {}},
                   {u"多选题"_s, 2.0, false, {}},
                   {u"共用题干单选题"_s, 1.0, true, {}},
                   {u"案例分析题"_s, 1.0, true, {}}};
    for (int no = 1; no <= 3; ++no)
        paper.Parts[0].Tests << Question(no, no, false, false, 5, QString(QChar(u'A' + no - 1)));
    for (int no = 4; no <= 5; ++no)
        paper.Parts[1].Tests << Question(no, no, false, true, 5, u"ACD"_s);
    for (int sub = 1; sub <= 6; ++sub)
        paper.Parts[2].Tests << Question(6, sub, true, false, 5, u"B"_s);
    for (int sub = 1; sub <= 2; ++sub)
        paper.Parts[3].Tests << Question(7, sub, true, true, 8, u"BF"_s);
    return paper;
}

// Keys go to the application, as the keyboard's do.
void Key(int key)
{
    // Only keys from Space to Z carry text, the character with the same code. Key_B gives "B" and
    // Key_3 gives "3", while Key_Right gets none.
    const QString text = key >= Qt::Key_Space && key <= Qt::Key_Z ? QString(QChar(key)) : QString();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // Press and release are sent to the application object rather than a focused widget, so only
    // handling at application level, such as an event filter on the application, sees them.
    QCoreApplication::sendEvent(qApp, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(qApp, &release);
}

// One recorded message box: its title label and the plain text of its memo.
struct TBox
{
    QString title;
    QString text;
};

// A question panel's colour is the Window role of the named label's palette.
QColor ColourOf(TfrmMachineTest &window, const QString &panel)
{
    return Child<QLabel>(window, panel)->palette().color(QPalette::Window);
}

// Asks the page script for the ticked letters. The result is "" with nothing ticked and "AD" with
// A and D ticked.
QString Reply(TfrmMachineTest &window)
{
    return Evaluate(*window.View(), u"window.quizora.selectedValues()"_s).toString();
}

// Reads the page's question paragraph, e.g. "题6_1" for sub-question 6.1.
QString PageQuestion(TfrmMachineTest &window)
{
    return Evaluate(*window.View(), u"document.getElementById('q').innerText"_s).toString();
}

QString Text(TfrmMachineTest &window, const QString &label)
{
    return Child<QLabel>(window, label)->text();
}

// Vertical position of a named child inside its parent, used to check how the sections stack.
int Top(TfrmMachineTest &window, const QString &name)
{
    return Child<QWidget>(window, name)->y();
}

// A no-XTEST bank: 12 single-choice questions answered A, two shared-stem
// groups of 3 and 4 sub-questions answered B.
QStringList SingleAndSharedStemBank()
{
    // Style 1 keeps its questions in ATEST and style 4 in A3TEST. No style for multiple choice is
    // defined.
    QStringList rows{u"INSERT INTO Style VALUES (1,'单选题',1,'','ATEST',1)"_s,
                     u"INSERT INTO Style VALUES (4,'共用题干单选题',1,'','A3TEST',2)"_s};
    // AllTestID, EplID and OrderID all take the same id, so the Explain row keyed by that id
    // belongs to that question.
    const auto allTest = [](int id, const QString &table, int tableID, int style) {
        return u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,EplID,ImgID,OrderID,"
               "TestedNum) VALUES (%1,'%2',%3,%4,1,1,1,%1,0,%1,0)"_s.arg(id)
                   .arg(table)
                   .arg(tableID)
                   .arg(style);
    };
    // Twelve single-choice rows, each with five options and right answer A.
    for (int id = 1; id <= 12; ++id) {
        rows << allTest(id, u"ATEST"_s, id, 1)
             << u"INSERT INTO ATEST VALUES (%1,'题%1','甲','乙','丙','丁','戊',NULL,'A',5)"_s.arg(id)
             << u"INSERT INTO Explain VALUES (%1,'解析%1')"_s.arg(id);
    }
    // Groups 40 and 41 get AllTestIDs 1040 and 1041, with stems 病例40 and 病例41.
    for (int g : {40, 41}) {
        rows << allTest(1000 + g, u"A3TEST"_s, g, 4) << u"INSERT INTO A3TEST VALUES (%1,'病例%1')"_s.arg(g)
             << u"INSERT INTO Explain VALUES (%1,'组解析')"_s.arg(1000 + g);
        // Group 40 gets 3 sub-questions and group 41 gets 4.
        for (int k = 1; k <= (g == 40 ? 3 : 4); ++k) {
            // Sub-question ids are g * 10 + k, e.g. 401 to 403 and 411 to 414. Each row carries
            // its group, its text and its order k.
            QStringList values{QString::number(g * 10 + k), QString::number(g), u"'问%1'"_s.arg(k), QString::number(k)};
            // Fifteen option columns: the first five are filled and the other ten are NULL.
            for (int i = 0; i < 15; ++i)
                values << (i < 5 ? u"'项%1'"_s.arg(i) : u"NULL"_s);
            values << u"'B'"_s << u"5"_s << u"-1"_s << u"-1"_s << u"0"_s;
            rows << u"INSERT INTO A3TestItem VALUES (%1)"_s.arg(values.join(u','));
        }
    }
    return rows;
}

}  // namespace

class TestExamWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The fixture bank lives for the whole run. Each test only resets the window, the dialog
    // answers and the clock.
    void cleanupTestCase() { m_bank.reset(); }

    void opensWithInstructionsAndTheFirstQuestion();
    void keysSelectToggleAndMove();
    void partEntryAndRefusals();
    void handInReviewAndClose();
    void closingBeforeHandInAsks_data();
    void closingBeforeHandInAsks();
    void timeOut_data();
    void timeOut();
    void collapsingRestacksTheSections();
    void drawnPapers();

private:
    // Shows the window on the paper and waits for its first question.
    bool Start(TMcPaper paper);
    // Waits until the window reports it is idle, i.e. the page has loaded and the reply is
    // applied. Checks made before that could read a stale page.
    bool Settled()
    {
        return UiTestSupport::WaitFor([this] { return m_window->IsIdle(); });
    }
    void Press(int key)
    {
        // A failing QVERIFY here only leaves this helper; the calling test goes on.
        Key(key);
        QVERIFY(Settled());
    }
    void Click(const QString &panel)
    {
        QTest::mouseClick(Child<QWidget>(*m_window, panel), Qt::LeftButton);
        QVERIFY(Settled());
    }
    // Gives an empty title and text when no box has been shown yet, so comparisons fail instead of
    // reading past the list.
    TBox LastBox() const { return m_boxes.isEmpty() ? TBox{} : m_boxes.last(); }
    // Box texts are compared after the message form's own ShownText conversion, the same one
    // applied when the box fills its memo.
    static QString Shown(const QString &text) { return TfrmMachineTest_Msg::ShownText(text); }
    void EnterPart2();

    std::unique_ptr<FixtureBank> m_bank;
    std::unique_ptr<DialogAnswers> m_answers;
    // Created by Start in each test and destroyed in cleanup.
    std::unique_ptr<TfrmMachineTest> m_window;
    QList<TBox> m_boxes;
    // Decides whether every TfrmMachineTest_Msg box is accepted or rejected.
    bool m_confirm = true;
    // Counts how many times the result dialog was shown.
    int m_results = 0;
    // What the result dialog returns. Accepted goes to review; Rejected closes the exam, as
    // handInReviewAndClose shows.
    int m_resultReply = QDialog::Rejected;
};

void TestExamWindow::initTestCase()
{
    m_bank = std::make_unique<FixtureBank>();
    // Builds the global context from the shared bank. drawnPapers rebuilds it from this bank after
    // swapping in others.
    m_bank->BuildGlobe();
}

void TestExamWindow::init()
{
    // Recording state is reset so that counts and last boxes never carry over between tests.
    m_boxes.clear();
    m_confirm = true;
    m_results = 0;
    m_resultReply = QDialog::Rejected;
    // The countdown moves only when a test says so.
    TClock::Set(QDateTime(QDate(2026, 5, 20), QTime(9, 0)));
    m_answers = std::make_unique<DialogAnswers>();
    // Every exam message box is recorded with its lblTitle text and mmoMSG text, then answered
    // according to m_confirm at the moment it opens.
    m_answers->On<TfrmMachineTest_Msg>([this](TfrmMachineTest_Msg &box) {
        m_boxes << TBox{Child<QLabel>(box, u"lblTitle"_s)->text(),
                        Child<QPlainTextEdit>(box, u"mmoMSG"_s)->toPlainText()};
        return m_confirm ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    // The result dialog is only counted and answered; its content is not checked.
    m_answers->On<TfrmTest_Result>([this](TfrmTest_Result &) {
        ++m_results;
        return m_resultReply;
    });
}

void TestExamWindow::cleanup()
{
    // The window goes first, while the dialog answers and the fixed clock are still in place, then
    // the clock returns to real time.
    m_window.reset();
    m_answers.reset();
    TClock::Reset();
}

bool TestExamWindow::Start(TMcPaper paper)
{
    // "2046" comes back as the 准考证号 in the candidate line (Label7).
    m_window = std::make_unique<TfrmMachineTest>(u"2046"_s, std::move(paper));
    m_window->show();
    return Settled();
}

void TestExamWindow::opensWithInstructionsAndTheFirstQuestion()
{
    QVERIFY(Start(HandPaper()));
    TfrmMachineTest &window = *m_window;
    QCOMPARE(window.windowTitle(), u"人机对话"_s);
    QVERIFY(window.isModal());
    QVERIFY(window.windowState() & Qt::WindowFullScreen);
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(Text(window, u"Label7"_s), u"姓名：测试考生　性别：男　准考证号：2046　报考专业：测试专业"_s);
    QCOMPARE(Text(window, u"lblAllTestCount"_s), u"试题总数: 13"_s);
    // Times are shown as h:m:s without padding: 30 minutes reads "0:30:0".
    QCOMPARE(Text(window, u"lblTime"_s), u"剩余时间: 0:30:0"_s);
    QCOMPARE(Text(window, u"Label5"_s), u"考试时间: 0:30:0"_s);
    QCOMPARE(Text(window, u"lblTestedCount"_s), u"已答0题"_s);
    // Each picture button must have loaded a non-empty pixmap.
    for (const QString &name : {u"syt1"_s, u"xyt1"_s, u"jsq1"_s, u"bz1"_s, u"jj1"_s})
        QVERIFY(Child<TPictureButton>(window, name)->pixmap().width() > 0);

    // Opening shows exactly two boxes: the paper description listing the four parts, then part 1's
    // instructions.
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(m_boxes[0].title, u"试卷描述"_s);
    QCOMPARE(m_boxes[0].text,
             Shown(u"第一部分  单选题\r第二部分  多选题\r第三部分  共用题干单选题\r第四部分  案例分析题"_s));
    QCOMPARE(m_boxes[1].title, u"单选题"_s);
    QCOMPARE(m_boxes[1].text, u"单选题（每题1个得分点）：以下每道考题有五个备选答案，请选择一个最佳答案。"_s);
    QCOMPARE(PageQuestion(window), u"题1"_s);

    // Captions, colours, places; parts 3 and 4 as many panels as they need.
    const struct
    {
        const char16_t *panel;
        const char16_t *caption;
        int left;
        int top;
    } panels[] = {{u"thATest1", u"1", 15, 5},     {u"thATest3", u"3", 94, 5},     {u"thXTest2", u"5", 55, 5},
                  {u"thA3Test5", u"6.5", 173, 5}, {u"thA3Test6", u"6.6", 15, 41}, {u"th2A3Test2", u"7.2", 55, 5}};
    for (const auto &panel : panels) {
        auto *label = Child<QLabel>(window, QString::fromUtf16(panel.panel));
        QCOMPARE(label->text(), QString::fromUtf16(panel.caption));
        QCOMPARE(label->pos(), QPoint(panel.left, panel.top));
        QCOMPARE(label->size(), QSize(33, 33));
    }
    // Part 1 has three questions, so no fourth panel is created.
    QVERIFY(!window.findChild<QLabel *>(u"thATest4"_s));
    QCOMPARE(ColourOf(window, u"thATest1"_s), Orange);
    QCOMPARE(ColourOf(window, u"thXTest1"_s), Grey);
    QCOMPARE(Child<QWidget>(window, u"pnlATest"_s)->height(), 5 + 2 * 36 + 1);
    // Group 6 needs two rows: 5 + 2 * 36 + 1 = 78 pixels. Group 7 fits in one row: 5 + 36 + 1 =
    // 42.
    QCOMPARE(Child<QWidget>(window, u"pnlA3Test"_s)->height(), 5 + 2 * 36 + 1);
    QCOMPARE(Child<QWidget>(window, u"pnlA3Test2"_s)->height(), 5 + 36 + 1);
    QCOMPARE(Text(window, u"lblYD"_s), u"已答"_s);
    // Legend colours: Panel4 matches answered (Blue), Panel5 current (Orange) and Panel6
    // unanswered (Grey).
    QCOMPARE(Child<QWidget>(window, u"Panel4"_s)->palette().color(QPalette::Window), Blue);
    QCOMPARE(Child<QWidget>(window, u"Panel5"_s)->palette().color(QPalette::Window), Orange);
    QCOMPARE(Child<QWidget>(window, u"Panel6"_s)->palette().color(QPalette::Window), Grey);
    QCOMPARE(Child<QWidget>(window, u"Panel1"_s)->palette().color(QPalette::Window), QColor(50, 167, 228));
}

void TestExamWindow::keysSelectToggleAndMove()
{
    QVERIFY(Start(HandPaper()));
    TfrmMachineTest &window = *m_window;
    const int boxesBefore = int(m_boxes.size());

    Press(Qt::Key_B);
    QCOMPARE(Reply(window), u"B"_s);
    QCOMPARE(window.Navigator().Current()->UserReply, u"B"_s);
    QCOMPARE(Text(window, u"lblTestedCount"_s), u"已答1题"_s);
    // One of 13 answered shows 7. Since 100 / 13 ≈ 7.7, the percentage is cut down, not rounded.
    QCOMPARE(Child<QProgressBar>(window, u"pbTestedCount"_s)->value(), 7);
    QCOMPARE(Text(window, u"lblTestedBFB"_s), u"7%"_s);
    Press(Qt::Key_A);  // a single choice: the new letter replaces the old
    QCOMPARE(Reply(window), u"A"_s);
    // Question 1 has only options A to E, so P ticks nothing. Up is then checked to leave the
    // reply alone as well.
    Press(Qt::Key_P);  // no such option: nothing
    Press(Qt::Key_Up);
    QCOMPARE(Reply(window), u"A"_s);

    Press(Qt::Key_Right);
    QCOMPARE(PageQuestion(window), u"题2"_s);
    // Leaving answered question 1 turns it Blue; the new current question turns Orange.
    QCOMPARE(ColourOf(window, u"thATest1"_s), Blue);
    QCOMPARE(ColourOf(window, u"thATest2"_s), Orange);
    QCOMPARE(Reply(window), QString());
    Press(Qt::Key_Left);
    QCOMPARE(PageQuestion(window), u"题1"_s);
    QCOMPARE(Reply(window), u"A"_s);  // restored
    // Question 2 was left unanswered, so its panel falls back to Grey.
    QCOMPARE(ColourOf(window, u"thATest2"_s), Grey);

    // A click in the page records the reply.
    Evaluate(*window.View(), u"document.getElementById('R1_C').click()"_s);
    // A click inside the page reaches the navigator asynchronously, so the test polls for
    // UserReply instead of checking at once.
    QVERIFY(UiTestSupport::WaitFor([&] { return window.Navigator().Current()->UserReply == u"C"_s; }));

    // Key 3 opens help with the exam instructions and adds exactly one box.
    Press(Qt::Key_3);
    QCOMPARE(LastBox().title, u"帮助"_s);
    QCOMPARE(LastBox().text, Shown(TMcNavigator::ExamInstructions()));
    QCOMPARE(m_boxes.size(), boxesBefore + 1);

    // Key 2 opens the calculator. It is closed here so that it does not outlive this test.
    Press(Qt::Key_2);
    QTRY_VERIFY_WITH_TIMEOUT(TfrmCalculator::Current(), UiTestSupport::Patience);
    QVERIFY(TfrmCalculator::Current()->isVisible());
    TfrmCalculator::Current()->close();
}

void TestExamWindow::partEntryAndRefusals()
{
    QVERIFY(Start(HandPaper()));
    TfrmMachineTest &window = *m_window;
    const TMcNavigator &nav = window.Navigator();

    // Answer 1, then go to 2, then to 3. The third Right would enter part 2, but questions 2 and 3
    // are unanswered, so it is refused and the index stays at 2, question 3 counting from zero.
    for (int key : {Qt::Key_A, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right})
        Press(key);
    QCOMPARE(LastBox().title, u"提示"_s);
    QCOMPARE(LastBox().text, u"当前题型[单选题]还有未答完的题，不能进入[多选题]！"_s);
    QCOMPARE(nav.CurIndex(), 2);

    // Answers 3 with C, goes back by panel to answer 2 with B, then returns to 3. Part 1 is now
    // complete.
    Press(Qt::Key_C);
    Click(u"thATest2"_s);
    Press(Qt::Key_B);
    Click(u"thATest3"_s);

    // Cancelled: still in part 1, free to move in it.
    m_confirm = false;
    // Leaving a complete part asks for confirmation. Declining keeps part 0 current, lists no left
    // part, and leaves its panels usable.
    Press(Qt::Key_Right);
    QCOMPARE(LastBox().title, u"多选题"_s);
    QCOMPARE(
        LastBox().text,
        Shown(
            u"提示：进入此部分后不能修改上一部分已答题目。\r多选题（每题2个得分点）：以下每道考题有五个备选答案，每题至少有两个正确答案，多选、少选、漏选均不得分。\r您是否进入多选题部分？"_s));
    QCOMPARE(nav.CurPart(), 0);
    QVERIFY(nav.LeftParts().isEmpty());
    Click(u"thATest1"_s);
    QCOMPARE(PageQuestion(window), u"题1"_s);

    m_confirm = true;
    // Clicking a part-2 panel and confirming enters part 2 at question 4, and part 1 is recorded
    // as left.
    Click(u"thXTest1"_s);
    QCOMPARE(PageQuestion(window), u"题4"_s);
    QCOMPARE(nav.LeftParts(), u"[单选题]"_s);

    // Multiple choice: letters toggle; one option may not be left.
    Press(Qt::Key_A);
    // A multiple-choice reply of one letter may not be left; the page stays on question 4.
    Press(Qt::Key_Right);
    QCOMPARE(LastBox().text, u"当前题型为多选题，必须选择两个及以上或者不选才能进入下一题。"_s);
    QCOMPARE(PageQuestion(window), u"题4"_s);
    // On a checkbox page letters toggle: C, D, C leaves A and D ticked.
    for (int key : {Qt::Key_C, Qt::Key_D, Qt::Key_C})
        Press(key);
    QCOMPARE(Reply(window), u"AD"_s);
    Press(Qt::Key_C);
    // Pressing C again gives "ACD", stored in letter order and not in the order pressed.
    QCOMPARE(nav.Current()->UserReply, u"ACD"_s);

    // While question 5 is unanswered the refusal names the unfinished current part.
    Click(u"thATest1"_s);
    QCOMPARE(LastBox().text, u"当前题型[多选题]还有未答完的题，不能进入[单选题]！"_s);
    Press(Qt::Key_Right);
    Press(Qt::Key_A);
    Press(Qt::Key_B);
    Click(u"thATest1"_s);
    // Once part 2 is complete, the refusal instead says the left part 1 cannot be revisited.
    QCOMPARE(LastBox().text, u"[单选题]不可回退，不允许查看已答题，不能进入[单选题]！"_s);

    // Part 3: forward only.
    Press(Qt::Key_Right);
    QCOMPARE(LastBox().title, u"共用题干单选题"_s);
    QCOMPARE(PageQuestion(window), u"题6_1"_s);
    Press(Qt::Key_Right);
    // In part 3 an unanswered question blocks moving forward.
    QCOMPARE(LastBox().text, u"当前题型为不可回退，此题还未答，不能进入下一题。"_s);
    Press(Qt::Key_B);
    // Clicking 6.3 skips the unanswered 6.2 and is refused.
    Click(u"thA3Test3"_s);
    QCOMPARE(LastBox().text, u"第6.3题前还有未答的题，不能进入该题！"_s);
    Press(Qt::Key_Right);
    Press(Qt::Key_B);
    // Going back to the answered 6.1 is refused too; the page stays on 6.2.
    Press(Qt::Key_Left);
    QCOMPARE(LastBox().text, u"第6.1题已答完整不允许查看"_s);
    QCOMPARE(PageQuestion(window), u"题6_2"_s);
    QCOMPARE(nav.LeftParts(), u"[单选题][多选题]"_s);
}

void TestExamWindow::handInReviewAndClose()
{
    QVERIFY(Start(HandPaper()));
    TfrmMachineTest &window = *m_window;
    // Question 1's answer is A, so this reply is right. Question 2's answer is B, so its reply A
    // below is wrong.
    Press(Qt::Key_A);  // right
    Press(Qt::Key_Right);
    Press(Qt::Key_A);  // wrong: B

    m_confirm = false;
    // Key 4 hands in. With questions open, it first asks and lists them, sub-questions as 6.1 and
    // so on. Declining shows no result and keeps answering mode.
    Press(Qt::Key_4);
    QCOMPARE(LastBox().title, u"提示"_s);
    QCOMPARE(
        LastBox().text,
        Shown(u"您还存在未答完的题:3,4,5,6.1,6.2,6.3,6.4,6.5,6.6,7.1,7.2\r您确定要交卷吗，交卷以后不能再继续答题？"_s));
    QCOMPARE(m_results, 0);
    QVERIFY(!window.Navigator().ReviewMode());

    m_confirm = true;
    m_resultReply = QDialog::Accepted;  // "查看答题情况"
    Press(Qt::Key_4);
    // Confirming shows the result once. Its Accepted reply switches the window to review on
    // question 1, with the legend relabelled for right, wrong and unanswered.
    QCOMPARE(m_results, 1);
    QVERIFY(window.Navigator().ReviewMode());
    QCOMPARE(Text(window, u"lblYD"_s), u"答对"_s);
    QCOMPARE(Text(window, u"lblZD"_s), u"答错"_s);
    QCOMPARE(Text(window, u"lblWD"_s), u"未答"_s);
    QCOMPARE(PageQuestion(window), u"题1"_s);
    // Question 1 is current and LightBlue, wrong question 2 is Orange, and unanswered question 3
    // is Grey.
    QCOMPARE(ColourOf(window, u"thATest1"_s), LightBlue);
    QCOMPARE(ColourOf(window, u"thATest2"_s), Orange);
    QCOMPARE(ColourOf(window, u"thATest3"_s), Grey);
    // The right-answer span's display goes from "none" to "", so the answer is visible.
    QCOMPARE(Evaluate(*window.View(), u"document.getElementById('Answer1').style.display"_s).toString(), QString());

    // Anywhere, in any order, without a word; letters change nothing.
    const int boxes = int(m_boxes.size());
    // Review allows any panel to be opened without a box, even 7.2 of the last part.
    Click(u"th2A3Test2"_s);
    QCOMPARE(PageQuestion(window), u"题7_2"_s);
    // Question 1 stops being current and shows its right answer in Blue.
    QCOMPARE(ColourOf(window, u"thATest1"_s), Blue);
    QCOMPARE(ColourOf(window, u"th2A3Test2"_s), LightBlue);
    // Letters are ignored in review: nothing is ticked and UserReply stays empty.
    Press(Qt::Key_B);
    QCOMPARE(Reply(window), QString());
    QVERIFY(window.Navigator().Current()->UserReply.isEmpty());
    Click(u"thATest2"_s);
    // Reopening question 2 shows its stored wrong reply A.
    QCOMPARE(Reply(window), u"A"_s);

    // Hand-in again: the result once more, no question; "关闭" closes.
    m_resultReply = QDialog::Rejected;
    // A second hand-in from review shows the result again without any question. Its Rejected reply
    // hides the window, yet the window's own result is Accepted.
    QTest::mouseClick(Child<QWidget>(window, u"jj1"_s), Qt::LeftButton);
    QVERIFY(Settled());
    QCOMPARE(m_results, 2);
    QCOMPARE(m_boxes.size(), boxes);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void TestExamWindow::closingBeforeHandInAsks_data()
{
    // handedIn reaches review before closing. confirm answers the exit question. closed is whether
    // the window ends hidden.
    QTest::addColumn<bool>("handedIn");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("closed");
    QTest::newRow("before hand-in, No") << false << false << false;
    QTest::newRow("before hand-in, Yes") << false << true << true;
    QTest::newRow("reviewing after hand-in") << true << false << true;
}

// The window manager's close (title bar, Alt+F4) arrives as a close event.
void TestExamWindow::closingBeforeHandInAsks()
{
    QFETCH(bool, handedIn);
    QFETCH(bool, confirm);
    QFETCH(bool, closed);
    QVERIFY(Start(HandPaper()));
    TfrmMachineTest &window = *m_window;
    Press(Qt::Key_A);
    Press(Qt::Key_Right);
    Press(Qt::Key_B);
    if (handedIn) {
        m_resultReply = QDialog::Accepted;  // "查看答题情况"
        Press(Qt::Key_4);
        QVERIFY(window.Navigator().ReviewMode());
    }
    // Esc and Ctrl+W never end the exam, nor ask.
    const int boxes = int(m_boxes.size());
    // These keys go straight to the window, unlike Key, and must neither close it nor open a box.
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(Settled());
    QCOMPARE(m_boxes.size(), boxes);
    QVERIFY(window.isVisible());

    m_confirm = confirm;
    // The clock moves 60 s before closing, so the No row can show the countdown went on: 0:30:0
    // becomes 0:29:0.
    TClock::Advance(60);
    // close() reports false in every row. The event is refused and any closing happens afterwards,
    // which is why visibility is checked only after Settled.
    QVERIFY(!window.close());
    QVERIFY(Settled());
    QCOMPARE(window.isVisible(), !closed);
    if (handedIn) {
        // After hand-in, closing leaves without asking.
        QCOMPARE(m_boxes.size(), boxes);
        return;
    }
    QCOMPARE(m_boxes.size(), boxes + 1);
    QCOMPARE(LastBox().title, u"提示"_s);
    QCOMPARE(LastBox().text, u"考试尚未交卷，退出后本次作答将不会保留，是否退出？"_s);
    if (closed) {
        // Leaving without hand-in ends the dialog as Rejected.
        QCOMPARE(window.result(), int(QDialog::Rejected));
        return;
    }
    // No: the exam as it was, its clock running.
    QVERIFY(Child<QTimer>(window, u"Timer1"_s)->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(Text(window, u"lblTime"_s), u"剩余时间: 0:29:0"_s, UiTestSupport::Patience);
    QCOMPARE(PageQuestion(window), u"题2"_s);
    QCOMPARE(Reply(window), u"B"_s);
    QCOMPARE(window.Navigator().Paper().AnsweredCount(), 2);
    Press(Qt::Key_C);
    QCOMPARE(window.Navigator().Current()->UserReply, u"C"_s);
}

void TestExamWindow::timeOut_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("unanswered questions, cancelled") << false;
    QTest::newRow("everything answered") << true;
}

void TestExamWindow::timeOut()
{
    QFETCH(bool, answered);
    TMcPaper paper = HandPaper();
    if (answered) {
        // Every reply is preset to its answer, so the paper starts fully answered.
        for (TMcPartRec &part : paper.Parts) {
            for (TMcTestDataRec &test : part.Tests)
                test.UserReply = test.Answer;
        }
    }
    QVERIFY(Start(std::move(paper)));
    TfrmMachineTest &window = *m_window;
    const int boxes = int(m_boxes.size());

    // This leaves 303 s, which is 5 min 3 s, so the label reads "0:5:3".
    TClock::Advance(1800 - 303);
    QTRY_COMPARE_WITH_TIMEOUT(Text(window, u"lblTime"_s), u"剩余时间: 0:5:3"_s, UiTestSupport::Patience);
    // Elapsed 1497 of 1800 s is 83.2%, shown as 83.
    QCOMPARE(Child<QProgressBar>(window, u"pbTime"_s)->value(), 83);
    QCOMPARE(Text(window, u"lblTimeBFB"_s), u"83%"_s);

    m_confirm = false;
    // The remaining 303 s run out. The timer must stop, and the labels settle at 0:0:0 and 100%.
    TClock::Advance(303);
    auto *timer = Child<QTimer>(window, u"Timer1"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), UiTestSupport::Patience);
    QVERIFY(Settled());
    QCOMPARE(Text(window, u"lblTime"_s), u"剩余时间: 0:0:0"_s);
    QCOMPARE(Child<QProgressBar>(window, u"pbTime"_s)->value(), 100);
    // With nothing unanswered, time-out hands in without any box: the result is shown once and the
    // window closes.
    if (answered) {
        QCOMPARE(m_boxes.size(), boxes);
        QCOMPARE(m_results, 1);
        QVERIFY(!window.isVisible());
        return;
    }
    // Cancelled: the exam goes on at 0:0:0, with no further time-out.
    QCOMPARE(m_boxes.size(), boxes + 1);
    // With open questions, time-out asks as a manual hand-in does. Declining keeps the exam open
    // and answerable at 0:0:0.
    QVERIFY(LastBox().text.startsWith(u"您还存在未答完的题:1,2,3,4,5,6.1"_s));
    QCOMPARE(m_results, 0);
    QVERIFY(window.isVisible());
    Press(Qt::Key_A);
    QCOMPARE(window.Navigator().Current()->UserReply, u"A"_s);
}

void TestExamWindow::collapsingRestacksTheSections()
{
    QVERIFY(Start(HandPaper()));
    TfrmMachineTest &window = *m_window;
    const auto bottom = [&](const QString &name) {
        const QWidget *widget = Child<QWidget>(window, name);
        return widget->y() + widget->height();
    };
    // The first section title is 8 pixels from the top. Each numbers panel overlaps its title by 1
    // pixel, and the next title starts 8 pixels below.
    QCOMPARE(Top(window, u"pnlATestTitle"_s), 8);
    QCOMPARE(Top(window, u"pnlATest"_s), bottom(u"pnlATestTitle"_s) - 1);
    QCOMPARE(Top(window, u"pnlXTestTitle"_s), bottom(u"pnlATest"_s) + 8);
    const QStringList later{u"pnlXTestTitle"_s, u"pnlXTest"_s,        u"pnlA3TestTitle"_s,
                            u"pnlA3Test"_s,     u"pnlA3TestTitle2"_s, u"pnlA3Test2"_s};
    QList<int> tops;
    for (const QString &name : later)
        tops << Top(window, name);

    auto *toggle = Child<QToolButton>(window, u"spdATest"_s);
    QCOMPARE(toggle->text(), u"︽"_s);
    toggle->click();
    QCOMPARE(toggle->text(), u"︾"_s);
    QVERIFY(Child<QWidget>(window, u"pnlATest"_s)->isHidden());
    QCOMPARE(Top(window, u"pnlXTestTitle"_s), bottom(u"pnlATestTitle"_s) + 8);
    // Hiding pnlATest moves the next title from bottom(numbers) + 8 to bottom(title) + 8. That is
    // the numbers' height less the 1-pixel overlap, e.g. 78 - 1 = 77.
    const int shift = tops.first() - Top(window, u"pnlXTestTitle"_s);
    QVERIFY(shift > 0);
    // Every later title and panel moves up by the same amount.
    for (int i = 0; i < later.size(); ++i)
        QCOMPARE(Top(window, later[i]), tops[i] - shift);

    toggle->click();
    QCOMPARE(toggle->text(), u"︽"_s);
    QVERIFY(!Child<QWidget>(window, u"pnlATest"_s)->isHidden());
    // Expanding again puts every section back at its first position.
    for (int i = 0; i < later.size(); ++i)
        QCOMPARE(Top(window, later[i]), tops[i]);
}

void TestExamWindow::drawnPapers()
{
    // Open runs the window itself and waits for it, so the handlers only record what they see
    // here, and the checks come after Open returns.
    struct
    {
        QString total;
        bool panelsShown = true;
        int boxes = -1;
        int results = -1;
        bool partTwoShown = true;
        int part = -1;
        int subNo = -1;
        QString firstReply;
        QString entryTitle;
        QString partThreeTitleTop;
    } seen;
    // Works on the window Open made, not m_window, which no test here creates.
    const auto settle = [](TfrmMachineTest &window) { return UiTestSupport::WaitFor([&] { return window.IsIdle(); }); };

    // An empty bank: nothing to answer, nothing asked.
    {
        FixtureBank empty;
        empty.BuildGlobe();
        m_answers->On<TfrmMachineTest>([&](TfrmMachineTest &window) {
            window.show();
            settle(window);
            seen.total = Text(window, u"lblAllTestCount"_s);
            seen.panelsShown = !Child<QWidget>(window, u"pnlATestTitle"_s)->isHidden();
            // On an empty paper, hand-in, Right and A all do nothing and show neither a box nor a
            // result.
            for (int key : {Qt::Key_4, Qt::Key_Right, Qt::Key_A}) {
                Key(key);
                settle(window);
            }
            seen.boxes = int(m_boxes.size());
            seen.results = m_results;
            return int(QDialog::Rejected);
        });
        // A null parent is passed, with "1001" as the candidate number. The TfrmMachineTest
        // handler ends the dialog by returning Rejected.
        TfrmMachineTest::Open(u"1001"_s, nullptr);
    }
    QCOMPARE(seen.total, u"试题总数: 0"_s);
    QVERIFY(!seen.panelsShown);
    QCOMPARE(seen.boxes, 0);
    QCOMPARE(seen.results, 0);

    // No multiple-choice styles: part 3 follows part 1.
    {
        FixtureBank bank;
        // The rows are written before BuildGlobe, so the global context reads this bank's styles
        // and questions.
        bank.Exec(SingleAndSharedStemBank());
        bank.BuildGlobe();
        m_answers->On<TfrmMachineTest>([&](TfrmMachineTest &window) {
            window.show();
            settle(window);
            seen.total = Text(window, u"lblAllTestCount"_s);
            seen.partTwoShown = !Child<QWidget>(window, u"pnlXTestTitle"_s)->isHidden();
            const QWidget *numbers = Child<QWidget>(window, u"pnlATest"_s);
            // With no multiple-choice part, part 2's title stays hidden and part 3's title sits 8
            // pixels below part 1's numbers.
            seen.partThreeTitleTop =
                Child<QWidget>(window, u"pnlA3TestTitle"_s)->y() == numbers->y() + numbers->height() + 8
                    ? u"below part 1"_s
                    : u"elsewhere"_s;
            // Each round answers A and presses Right. Ending at sub-question 1 of part 3 after ten
            // rounds means the drawn part 1 held ten questions; with the 3 + 4 sub-questions that
            // gives the 17 counted.
            for (int question = 0; question < 10; ++question) {
                Key(Qt::Key_A);
                settle(window);
                if (question == 0)
                    seen.firstReply = window.Navigator().Current()->UserReply;
                Key(Qt::Key_Right);
                settle(window);
            }
            seen.entryTitle = LastBox().title;
            seen.part = window.Navigator().CurPart();
            seen.subNo = window.Navigator().Current() ? window.Navigator().Current()->SubNo : -1;
            return int(QDialog::Rejected);
        });
        TfrmMachineTest::Open(u"1001"_s, nullptr);
    }
    // The local bank is gone, so the global context is rebuilt from the shared bank for any test
    // after this one.
    m_bank->BuildGlobe();
    QCOMPARE(seen.total, u"试题总数: 17"_s);
    QVERIFY(!seen.partTwoShown);
    QCOMPARE(seen.partThreeTitleTop, u"below part 1"_s);
    QCOMPARE(seen.firstReply, u"A"_s);
    QCOMPARE(seen.entryTitle, u"共用题干单选题"_s);
    QCOMPARE(seen.part, 2);
    QCOMPARE(seen.subNo, 1);
}

QTEST_MAIN(TestExamWindow)
#include "test_exam_window.moc"
