// The computer-based exam's movement rules and countdown, on hand-built
// papers: free movement in parts 1 and 2, forward only in parts 3 and 4, no
// return to a part once left, and review mode lifting every rule.
#include <QtTest>

#include "core/exam/TMcCountdown.h"
#include "core/exam/TMcNavigator.h"
#include "core/util/TClock.h"

using namespace Qt::StringLiterals;

namespace {

// The four part labels exactly as the paper carries them; Paper's without list, the confirm titles
// and the expected notices are all compared against these strings.
const QString Single = u"单选题"_s;
const QString Multiple = u"多选题"_s;
const QString SharedStem = u"共用题干单选题"_s;
const QString CaseAnalysis = u"案例分析题"_s;

// Only the numbers and the correct answer are set; every other field keeps the record's default,
// and tests give replies later through AnswerPart, direct assignment or RecordReply.
TMcTestDataRec Question(int testNo, int subNo, const QString &answer)
{
    TMcTestDataRec test;
    test.TestNo = testNo;
    test.SubNo = subNo;
    test.Answer = answer;
    return test;
}

// Part 1: questions 1-5; part 2: 6-8; part 3: group 9 with 9.1-9.3; part 4:
// group 10 with 10.1 and 10.2. Parts listed in without are left empty.
TMcPaper Paper(const QStringList &without = {})
{
    // Each part holds its label, a score per question, a flag set only for parts 3 and 4 (the
    // forward-only ones in this file's rules) and an empty test list filled below.
    TMcPaper paper;
    paper.Parts = {{Single, 1.0, false, {}},
                   {Multiple, 2.0, false, {}},
                   {SharedStem, 1.0, true, {}},
                   {CaseAnalysis, 1.0, true, {}}};
    for (int no = 1; no <= 5; ++no)
        paper.Parts[0].Tests << Question(no, no, u"A"_s);
    for (int no = 6; no <= 8; ++no)
        paper.Parts[1].Tests << Question(no, no, u"ACD"_s);
    // Group questions share one TestNo and count up SubNo, which is how the notices come to name
    // questions such as 9.3 or 10.2.
    for (int sub = 1; sub <= 3; ++sub)
        paper.Parts[2].Tests << Question(9, sub, u"B"_s);
    for (int sub = 1; sub <= 2; ++sub)
        paper.Parts[3].Tests << Question(10, sub, u"BF"_s);
    // Parts are emptied after filling instead of dropped, so part indices stay fixed: without the
    // multiple-choice part, part 2 is still the shared-stem one.
    for (TMcPartRec &part : paper.Parts) {
        if (without.contains(part.Label))
            part.Tests.clear();
    }
    return paper;
}

// Any non-empty reply makes a question answered for navigation, even a wrong one such as "A" in
// part 3, whose answer is "B".
void AnswerPart(TMcPaper &paper, int part, const QString &reply = u"A"_s)
{
    for (TMcTestDataRec &test : paper.Parts[part].Tests)
        test.UserReply = reply;
}

// Puts the navigator on a question, as earlier moves would have.
void Place(TMcNavigator &nav, int part, int index)
{
    // The move is built here rather than asked of the navigator, so no leaving rule applies; a
    // failing QVERIFY returns only from this helper, not from the calling test.
    TMcMove move;
    move.Allowed = true;
    move.Part = part;
    move.Index = index;
    QVERIFY(nav.Go(move));
}

}  // namespace

class TestMcNavigator : public QObject
{
    Q_OBJECT

private slots:
    // Only the countdown test fixes the clock, and resetting after each test keeps that fixed time
    // from reaching the others.
    void cleanup() { TClock::Reset(); }

    void leavingDependsOnThePartAndTheReply_data();
    void leavingDependsOnThePartAndTheReply();
    void forwardOnlyPartsRefuseSkipsAndReturns();
    void partsAreEnteredOnceAfterConfirmation();
    void cancelledEntryKeepsEverything();
    void paperWithoutPart2();
    void firstQuestionAndEmptyPaper();
    void reviewLiftsEveryRuleAndColoursByResult();
    void recordReply();
    void closingBeforeHandInIsAsked();
    void instructionsGiveThePartsAsDrawnAndScored();
    void countdownComesFromTheClock();
};

void TestMcNavigator::leavingDependsOnThePartAndTheReply_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("replyLength");
    // replyLength is the length of the reply on screen, passed to the navigator rather than read
    // from the paper: one letter is refused in the multiple-choice part, and none is refused in
    // the forward-only parts.
    QTest::addColumn<QString>("notice");  // empty: the move goes ahead

    const QString multiple = u"当前题型为多选题，必须选择两个及以上或者不选才能进入下一题。"_s;
    const QString forward = u"当前题型为不可回退，此题还未答，不能进入下一题。"_s;
    QTest::newRow("single, unanswered") << 0 << 0 << QString();
    QTest::newRow("multiple, none") << 1 << 0 << QString();
    QTest::newRow("multiple, one") << 1 << 1 << multiple;
    QTest::newRow("multiple, two") << 1 << 2 << QString();
    QTest::newRow("shared stem, unanswered") << 2 << 0 << forward;
    QTest::newRow("shared stem, answered") << 2 << 1 << QString();
    QTest::newRow("case analysis, unanswered") << 3 << 0 << forward;
}

void TestMcNavigator::leavingDependsOnThePartAndTheReply()
{
    QFETCH(int, part);
    QFETCH(int, replyLength);
    QFETCH(QString, notice);

    TMcPaper paper = Paper();
    TMcNavigator nav(paper);
    Place(nav, part, 0);
    // CanLeave alone gives the verdict; the moves below must agree with it.
    QCOMPARE(nav.CanLeave(replyLength).Allowed, notice.isEmpty());
    if (notice.isEmpty()) {
        const TMcMove next = nav.Next(replyLength);
        QVERIFY(next.Allowed);
        // Index 1 is the next question in the same part, since every part of Paper has at least
        // two questions.
        QCOMPARE(next.Index, 1);
        return;
    }
    // Every kind of move tests leaving first.
    for (const TMcMove &move :
         {nav.Next(replyLength), nav.Previous(replyLength), nav.PanelClick(part, 1, replyLength)}) {
        QVERIFY(!move.Allowed);
        QCOMPARE(move.Notice, notice);
        QVERIFY(!nav.Go(move));
    }
    QCOMPARE(nav.CurPart(), part);
    QCOMPARE(nav.CurIndex(), 0);
}

void TestMcNavigator::forwardOnlyPartsRefuseSkipsAndReturns()
{
    TMcPaper paper = Paper();
    // Parts 1 and 2 are answered so that only the forward-only rules of part 3 can refuse the
    // moves below.
    AnswerPart(paper, 0);
    AnswerPart(paper, 1, u"AC"_s);
    TMcNavigator nav(paper);
    Place(nav, 2, 0);

    // Skipping ahead names the question skipped to.
    TMcMove move = nav.PanelClick(2, 2, 1);
    QVERIFY(!move.Allowed);
    QCOMPARE(move.Notice, u"第9.3题前还有未答的题，不能进入该题！"_s);
    // Its own panel: refused without a word.
    move = nav.PanelClick(2, 0, 1);
    QVERIFY(!move.Allowed);
    QVERIFY(move.Notice.isEmpty());

    move = nav.Next(1);
    QVERIFY(move.Allowed);
    QVERIFY(!move.Confirm);
    QVERIFY(nav.Go(move));
    QCOMPARE(nav.CurIndex(), 1);

    // Back: names the question it would return to.
    for (const TMcMove &back : {nav.Previous(1), nav.PanelClick(2, 0, 1)}) {
        QVERIFY(!back.Allowed);
        QCOMPARE(back.Notice, u"第9.1题已答完整不允许查看"_s);
    }

    // Part 4 is entered at its first question only.
    AnswerPart(paper, 2);
    move = nav.PanelClick(3, 1, 1);
    QVERIFY(!move.Allowed);
    QCOMPARE(move.Notice, u"第10.2题前还有未答的题，不能进入该题！"_s);
    move = nav.PanelClick(3, 0, 1);
    QVERIFY(move.Allowed);
    QVERIFY(move.Confirm);
    QCOMPARE(move.ConfirmTitle, CaseAnalysis);
}

void TestMcNavigator::partsAreEnteredOnceAfterConfirmation()
{
    TMcPaper paper = Paper();
    AnswerPart(paper, 0);
    // Question 4 of part 1 left empty blocks leaving the part even from its last question.
    paper.Parts[0].Tests[3].UserReply.clear();
    TMcNavigator nav(paper);
    Place(nav, 0, 4);

    TMcMove move = nav.Next(1);
    QVERIFY(!move.Allowed);
    QCOMPARE(move.Notice, u"当前题型[单选题]还有未答完的题，不能进入[多选题]！"_s);

    paper.Parts[0].Tests[3].UserReply = u"B"_s;
    move = nav.Next(1);
    QVERIFY(move.Allowed);
    QVERIFY(move.Confirm);
    QCOMPARE(move.ConfirmTitle, Multiple);
    QCOMPARE(
        move.ConfirmText,
        u"提示：进入此部分后不能修改上一部分已答题目。\r多选题（每题2个得分点）：以下每道考题有五个备选答案，每题至少有两个正确答案，多选、少选、漏选均不得分。\r您是否进入多选题部分？"_s);
    // The second argument is the user's answer to the confirmation; cancelledEntryKeepsEverything
    // passes false and nothing changes. LeftParts gathers the left parts' labels in brackets, in
    // the order they were left.
    QVERIFY(nav.Go(move, true));
    QCOMPARE(nav.CurPart(), 1);
    QCOMPARE(nav.CurIndex(), 0);
    QCOMPARE(nav.LeftParts(), u"[单选题]"_s);

    // Part 2 answered: part 1 stays closed, by panel and by ←.
    AnswerPart(paper, 1, u"AB"_s);
    for (const TMcMove &back : {nav.PanelClick(0, 2, 2), nav.Previous(2)}) {
        QVERIFY(!back.Allowed);
        // Once left, part 1 is refused the same way by panel click and by Previous, even with part
        // 2 fully answered.
        QCOMPARE(back.Notice, u"[单选题]不可回退，不允许查看已答题，不能进入[单选题]！"_s);
    }

    // The texts of the later parts.
    Place(nav, 1, 2);
    move = nav.Next(2);
    QCOMPARE(move.ConfirmTitle, SharedStem);
    QCOMPARE(
        move.ConfirmText,
        u"提示：进入此部分后不能修改上一部分已答题目；本部分在答题过程中不能回退。\r共用题干单选题（每个提问有1个得分点）：以下每道考题有2～6个提问，每个提问有五个备选答案，请选择一个最佳答案。\r您是否进入共用题干单选题部分？"_s);
    // Go with one argument goes ahead on this confirm move.
    QVERIFY(nav.Go(move));
    QCOMPARE(nav.LeftParts(), u"[单选题][多选题]"_s);
    AnswerPart(paper, 2);
    Place(nav, 2, 2);
    move = nav.Next(1);
    QCOMPARE(
        move.ConfirmText,
        u"提示：进入此部分后不能修改上一部分已答题目；本部分在答题过程中不能回退。\r案例分析题：请从11个案例中任选8个案例作答。每个案例至少有3个提问，每个提问有6～12个备选答案，其中正确答案有1个或几个，每选择一个正确答案得1个得分点，每选择一个错误答案扣1个得分点，扣至本提问得分点为0。\r您是否进入案例分析题部分？"_s);
    QVERIFY(nav.Go(move));
    // The last question: → leads nowhere.
    Place(nav, 3, 1);
    // Next on the last question of the last part is refused with no notice.
    QVERIFY(!nav.Next(2).Allowed);
    QVERIFY(nav.Next(2).Notice.isEmpty());
}

void TestMcNavigator::cancelledEntryKeepsEverything()
{
    TMcPaper paper = Paper();
    AnswerPart(paper, 0);
    TMcNavigator nav(paper);
    Place(nav, 0, 4);
    const TMcMove move = nav.Next(1);
    QVERIFY(move.Confirm);
    QVERIFY(!nav.Go(move, false));
    QCOMPARE(nav.CurPart(), 0);
    QCOMPARE(nav.CurIndex(), 4);
    QVERIFY(nav.LeftParts().isEmpty());
    // Still free inside part 1.
    const TMcMove back = nav.PanelClick(0, 1, 1);
    QVERIFY(back.Allowed);
    QVERIFY(!back.Confirm);
}

void TestMcNavigator::paperWithoutPart2()
{
    TMcPaper paper = Paper({Multiple});
    AnswerPart(paper, 0);
    TMcNavigator nav(paper);
    Place(nav, 0, 4);
    TMcMove move = nav.Next(1);
    QVERIFY(move.Confirm);
    QCOMPARE(move.ConfirmTitle, SharedStem);
    // The move skips the emptied part 2 and targets part 2's index in the paper, the shared-stem
    // part, at its first question.
    QCOMPARE(move.Part, 2);
    QCOMPARE(move.Index, 0);
    QVERIFY(nav.Go(move));

    // ← at part 3's first question targets part 1.
    paper.Parts[2].Tests[0].UserReply = u"B"_s;
    // Going back is checked in two steps: first the current part must be fully answered, then the
    // target part must not have been left; answering the rest of part 3 turns the first refusal
    // into the second.
    move = nav.Previous(1);
    QVERIFY(!move.Allowed);
    QCOMPARE(move.Notice, u"当前题型[共用题干单选题]还有未答完的题，不能进入[单选题]！"_s);
    AnswerPart(paper, 2);
    move = nav.Previous(1);
    QVERIFY(!move.Allowed);
    QCOMPARE(move.Notice, u"[单选题]不可回退，不允许查看已答题，不能进入[单选题]！"_s);
}

void TestMcNavigator::firstQuestionAndEmptyPaper()
{
    TMcPaper paper = Paper({Single});
    TMcNavigator nav(paper);
    // With part 1 empty, the navigator starts on the first part that has questions.
    QCOMPARE(nav.FirstPart(), 1);
    QCOMPARE(nav.CurPart(), 1);
    QCOMPARE(nav.CurPartLabel(), Multiple);
    // ← on the first question: nothing, but leaving is still tested first.
    QVERIFY(!nav.Previous(2).Allowed);
    QVERIFY(nav.Previous(2).Notice.isEmpty());
    // Previous with a one-letter reply in the multiple-choice part still raises the
    // multiple-choice notice, so leaving is tested before finding there is nowhere to go.
    QVERIFY(!nav.Previous(1).Notice.isEmpty());

    TMcPaper empty = Paper({Single, Multiple, SharedStem, CaseAnalysis});
    TMcNavigator none(empty);
    QVERIFY(none.IsEmpty());
    // With no questions at all, CurPart is -1, Current is null and every move is refused silently.
    QCOMPARE(none.CurPart(), -1);
    QVERIFY(none.CurPartLabel().isEmpty());
    QVERIFY(!none.Current());
    for (const TMcMove &move : {none.Next(0), none.Previous(0), none.PanelClick(0, 0, 0)}) {
        QVERIFY(!move.Allowed);
        QVERIFY(move.Notice.isEmpty());
    }
    QVERIFY(!none.RecordReply(u"A"_s));
    none.StartReview();
    QCOMPARE(none.CurPart(), -1);
}

void TestMcNavigator::reviewLiftsEveryRuleAndColoursByResult()
{
    TMcPaper paper = Paper();
    AnswerPart(paper, 0);
    paper.Parts[0].Tests[1].UserReply = u"B"_s;  // wrong
    paper.Parts[0].Tests[2].UserReply.clear();   // unanswered
    paper.Parts[1].Tests[0].UserReply = u"ACD"_s;
    paper.Parts[1].Tests[1].UserReply = u"AC"_s;  // no partial credit
    TMcNavigator nav(paper);
    // Index 3 becomes current, shown Orange while answering; Blue marks answered questions, right
    // or wrong, and Grey marks unanswered ones.
    Place(nav, 0, 3);

    const struct
    {
        int part;
        int index;
        TMcPanelColour answering;
        TMcPanelColour review;
    } panels[] = {
        {0, 0, TMcPanelColour::Blue, TMcPanelColour::LightBlue},  // current once reviewing
        {0, 1, TMcPanelColour::Blue, TMcPanelColour::Orange},    {0, 2, TMcPanelColour::Grey, TMcPanelColour::Grey},
        {0, 3, TMcPanelColour::Orange, TMcPanelColour::Blue},  // current while answering
        {1, 0, TMcPanelColour::Blue, TMcPanelColour::Blue},      {1, 1, TMcPanelColour::Blue, TMcPanelColour::Orange},
        {2, 0, TMcPanelColour::Grey, TMcPanelColour::Grey},
    };
    for (const auto &panel : panels)
        QCOMPARE(int(nav.PanelColour(panel.part, panel.index)), int(panel.answering));

    // Review returns to the first question and colours by result: Blue right, Orange wrong
    // (including the partial multiple-choice reply), Grey unanswered and LightBlue the current
    // question.
    nav.StartReview();
    QVERIFY(nav.ReviewMode());
    QCOMPARE(nav.CurPart(), 0);
    QCOMPARE(nav.CurIndex(), 0);
    for (const auto &panel : panels)
        QCOMPARE(int(nav.PanelColour(panel.part, panel.index)), int(panel.review));

    // Any panel, in any order, without a question asked; replies stay.
    for (const auto &[part, index] : {std::pair{3, 1}, std::pair{2, 2}, std::pair{0, 2}, std::pair{3, 0}}) {
        const TMcMove move = nav.PanelClick(part, index, 1);
        QVERIFY(move.Allowed);
        QVERIFY(!move.Confirm);
        QVERIFY(nav.Go(move));
    }
    QVERIFY(nav.Previous(0).Allowed);
    QVERIFY(!nav.RecordReply(u"A"_s));
    QVERIFY(nav.LeftParts().isEmpty());
}

void TestMcNavigator::recordReply()
{
    TMcPaper paper = Paper();
    TMcNavigator nav(paper);
    Place(nav, 1, 2);
    // RecordReply writes through to the paper's current question: 300 letters are cut to 255, and
    // an empty reply makes the question unanswered again.
    QVERIFY(nav.RecordReply(u"ACE"_s));
    QCOMPARE(paper.Parts[1].Tests[2].UserReply, u"ACE"_s);
    QVERIFY(nav.RecordReply(QString(300, u'A')));
    QCOMPARE(paper.Parts[1].Tests[2].UserReply.size(), 255);
    QVERIFY(nav.RecordReply(QString()));
    QVERIFY(!paper.Parts[1].Tests[2].IsAnswered());
}

void TestMcNavigator::closingBeforeHandInIsAsked()
{
    TMcPaper paper = Paper();
    AnswerPart(paper, 0);
    TMcNavigator nav(paper);
    TMcClosing closing = nav.Closing();
    // Answers given and no review yet, so closing must be confirmed.
    QVERIFY(closing.Confirm);
    QCOMPARE(closing.ConfirmTitle, u"提示"_s);
    QCOMPARE(closing.ConfirmText, u"考试尚未交卷，退出后本次作答将不会保留，是否退出？"_s);

    // After hand-in the window stays open only for review.
    nav.StartReview();
    QVERIFY(!nav.Closing().Confirm);

    // Nothing to lose.
    TMcPaper empty = Paper({Single, Multiple, SharedStem, CaseAnalysis});
    QVERIFY(!TMcNavigator(empty).Closing().Confirm);
}

void TestMcNavigator::instructionsGiveThePartsAsDrawnAndScored()
{
    // The instructions are fixed text: five key lines, a blank line and one line per part, with
    // counts (10 questions, 2 groups) that do not come from the papers built here.
    const QStringList lines = TMcNavigator::ExamInstructions().split(u'\r');
    QCOMPARE(lines.mid(0, 5), TMcNavigator::KeyInstructions);
    QCOMPARE(lines.size(), 10);
    QVERIFY(lines.at(5).isEmpty());
    const QString starts[] = {u"第一部分  单选题：共10题，每题1分。"_s, u"第二部分  多选题：共10题，每题2分。"_s,
                              u"第三部分  共用题干单选题：共2组，每个提问1分。"_s,
                              u"第四部分  案例分析题：共2组，每个提问1分。"_s};
    for (int part = 0; part < 4; ++part)
        QVERIFY2(lines.at(6 + part).startsWith(starts[part]), qPrintable(lines.at(6 + part)));
}

void TestMcNavigator::countdownComesFromTheClock()
{
    // Hours, minutes and seconds, without zero padding: 303 s is 0 h 5 min 3 s.
    QCOMPARE(TMcCountdown::RemainingText(303), u"剩余时间: 0:5:3"_s);
    QCOMPARE(TMcCountdown::RemainingText(1800), u"剩余时间: 0:30:0"_s);
    QCOMPARE(TMcCountdown::RemainingText(0), u"剩余时间: 0:0:0"_s);

    TClock::Set(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    // The countdown reads TClock, so advancing the fixed clock moves it; the paper's time limit
    // gives 1800 s remaining at the start.
    TMcCountdown countdown(TMcPaper::TimeLimitSeconds);
    QCOMPARE(countdown.Elapsed(), 0);
    QCOMPARE(countdown.Remaining(), 1800);
    TClock::Advance(17);
    QCOMPARE(countdown.Elapsed(), 17);
    // Percent rounds down: 17 s of 1800 is 0.94 %, shown as 0, and 1799 s is 99.94 %, shown as 99.
    QCOMPARE(countdown.Percent(), 0);
    TClock::Advance(1782);
    QCOMPARE(countdown.Remaining(), 1);
    QCOMPARE(countdown.Percent(), 99);
    // However late the next look, it never goes below zero.
    TClock::Advance(600);
    QCOMPARE(countdown.Remaining(), 0);
    // After 2399 s, past the limit, Percent also stops at 100.
    QCOMPARE(countdown.Percent(), 100);
}

QTEST_GUILESS_MAIN(TestMcNavigator)
#include "test_mcnavigator.moc"
