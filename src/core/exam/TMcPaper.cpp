/*
 * Draws the four-part exam paper and reads counts, question numbers and scores from it. Plan fixes
 * each part's label, points per question, grouping and amount. Draw builds the four empty parts
 * from Plan, then fills parts 1 and 2 through DrawQuestions and parts 3 and 4 through DrawGroups.
 * Each helper calls a TDrawStyle callback once per style of the part's group, and the callback
 * forwards to a generator. One testCounter is passed by reference to every generator call across
 * all four parts.
 */
#include "TMcPaper.h"

#include <QStringList>
#include <algorithm>
#include <functional>

#include "core/catalog/TTestStyle.h"
#include "core/paper/TCreateTest_A3TEST.h"
#include "core/paper/TCreateTest_ATEST.h"
#include "core/paper/TCreateTest_XTEST.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The examination's fixed amounts: questions in parts 1 and 2, groups in parts 3 and 4.
constexpr int ChoiceAmount = 10;
constexpr int GroupAmount = 2;

// Draws count questions (or groups) of one style into the array given.
using TDrawStyle = std::function<void(const TTestStyleRec &style, int count, TMcTestDataArr &drawn)>;

// Moves each drawn record onto the end of tests rather than copying it; the reserve makes room for
// all of them in one allocation.
void Append(TMcTestDataArr &tests, TMcTestDataArr &drawn)
{
    tests.reserve(tests.size() + drawn.size());
    for (TMcTestDataRec &test : drawn)
        tests.append(std::move(test));
}

// Parts 1 and 2: the amount split evenly over the styles, the shortfall
// (rounding, small styles) made up from the first style. Separate draws are
// not compared, so the top-up may repeat a question.
TMcTestDataArr DrawQuestions(const TTestStyleArr &styles, const TDrawStyle &draw)
{
    TMcTestDataArr tests;
    if (styles.isEmpty())
        return tests;
    // Integer division, so the remainder is left to the top-up: with 3 styles each is asked for 3
    // (9 in all) and the first style then supplies 1. With more than 10 styles per is 0, and all
    // 10 come from the first style.
    const int per = ChoiceAmount / int(styles.size());
    TMcTestDataArr drawn;
    for (const TTestStyleRec &style : styles) {
        draw(style, per, drawn);
        Append(tests, drawn);
    }
    // Compares the questions actually obtained, so a style holding fewer than per is also made up
    // here. There is only this one top-up, so the part stays short when the first style cannot
    // cover the gap.
    if (tests.size() < ChoiceAmount) {
        draw(styles.first(), ChoiceAmount - int(tests.size()), drawn);
        Append(tests, drawn);
    }
    return tests;
}

// Parts 3 and 4: at least one group per style until the amount of groups
// is asked for; the tally counts groups asked for, not groups obtained.
TMcTestDataArr DrawGroups(const TTestStyleArr &styles, const TDrawStyle &draw)
{
    TMcTestDataArr tests;
    if (styles.isEmpty())
        return tests;
    // At least one group per style. With 1 style it is asked for 2. With 2 styles each is asked
    // for 1. With 3 or more styles each is asked for 1, and the loop stops after the second style,
    // so later styles are never drawn from.
    const int per = std::max(1, GroupAmount / int(styles.size()));
    int asked = 0;
    TMcTestDataArr drawn;
    for (const TTestStyleRec &style : styles) {
        draw(style, per, drawn);
        Append(tests, drawn);
        asked += per;
        if (asked >= GroupAmount)
            break;
    }
    if (asked < GroupAmount) {
        draw(styles.first(), GroupAmount - asked, drawn);
        Append(tests, drawn);
    }
    return tests;
}

}  // namespace

// Besides naming the parts, these keys select the questions: Draw passes each part's Label to
// GetGroupStyles.
const QString TMcPaper::SingleChoice = u"单选题"_s;
const QString TMcPaper::MultipleChoice = u"多选题"_s;
const QString TMcPaper::SharedStem = u"共用题干单选题"_s;
const QString TMcPaper::CaseAnalysis = u"案例分析题"_s;

const QList<TMcPaper::TPartPlan> &TMcPaper::Plan()
{
    // Built once on first call. Multiple choice scores 2 per question and the others 1. The
    // amounts count questions for the first two parts and groups for the last two.
    static const QList<TPartPlan> plan = {
        {SingleChoice, 1.0, false, ChoiceAmount},
        {MultipleChoice, 2.0, false, ChoiceAmount},
        {SharedStem, 1.0, true, GroupAmount},
        {CaseAnalysis, 1.0, true, GroupAmount},
    };
    return plan;
}

TMcPaper TMcPaper::Draw()
{
    TMcPaper paper;
    // Parts are appended in Plan order, so indices 0 to 3 below match the plan's parts.
    for (const TPartPlan &part : Plan())
        paper.Parts.append({part.Label, part.Points, part.Grouped, {}});

    int testCounter = 0;
    TTestStyle styles;
    {
        TCreateTest_ATEST generator;
        paper.Parts[0].Tests =
            DrawQuestions(styles.GetGroupStyles(paper.Parts[0].Label),
                          [&](const TTestStyleRec &style, int count, TMcTestDataArr &drawn) {
                              generator.CreateMcTests(style.StyleID, count, drawn, testCounter, style.Score);
                          });
    }
    {
        TCreateTest_XTEST generator;
        paper.Parts[1].Tests =
            DrawQuestions(styles.GetGroupStyles(paper.Parts[1].Label),
                          [&](const TTestStyleRec &style, int count, TMcTestDataArr &drawn) {
                              generator.CreateMcTests(style.StyleID, count, drawn, testCounter, style.Score);
                          });
    }
    // One generator serves both grouped parts; the kind tells it whether to draw shared-stem
    // groups (part 3) or case-analysis groups (part 4).
    TCreateTest_A3TEST groups;
    const TMcGroupKind kinds[] = {TMcGroupKind::SingleAnswer, TMcGroupKind::CaseAnalysis};
    for (int i = 0; i < 2; ++i) {
        TMcPartRec &part = paper.Parts[2 + i];
        const TMcGroupKind kind = kinds[i];
        part.Tests = DrawGroups(styles.GetGroupStyles(part.Label),
                                [&](const TTestStyleRec &style, int count, TMcTestDataArr &drawn) {
                                    groups.CreateMcTests(kind, style.StyleID, count, drawn, testCounter, style.Score);
                                });
    }
    return paper;
}

int TMcPaper::TotalCount() const
{
    int count = 0;
    for (const TMcPartRec &part : Parts)
        count += int(part.Tests.size());
    return count;
}

int TMcPaper::AnsweredCount() const
{
    int count = 0;
    for (const TMcPartRec &part : Parts)
        count += int(std::count_if(part.Tests.cbegin(), part.Tests.cend(),
                                   [](const TMcTestDataRec &test) { return test.IsAnswered(); }));
    return count;
}

// For a grouped part, TestNo 3 with SubNo 2 gives "3.2"; for an ungrouped part, TestNo 3 gives
// "3".
QString TMcPaper::NumberText(const TMcPartRec &part, const TMcTestDataRec &test)
{
    return part.Grouped ? QStringLiteral("%1.%2").arg(test.TestNo).arg(test.SubNo) : QString::number(test.TestNo);
}

QString TMcPaper::UnansweredList() const
{
    QStringList numbers;
    for (const TMcPartRec &part : Parts) {
        for (const TMcTestDataRec &test : part.Tests) {
            if (!test.IsAnswered())
                numbers.append(NumberText(part, test));
        }
    }
    // For example "4,7,2.1": numbers alone cannot tell which part a plain number belongs to.
    return numbers.join(u',');
}

TTestResultArr TMcPaper::ResultRows() const
{
    TTestResultArr rows;
    TTestResultRec total;
    total.StyleName = u"合计"_s;
    for (const TMcPartRec &part : Parts) {
        if (part.Tests.isEmpty())
            continue;
        TTestResultRec row;
        row.StyleID = -1;
        row.StyleName = part.Label;
        row.TestCount = int(part.Tests.size());
        row.TestCount_Right = int(std::count_if(part.Tests.cbegin(), part.Tests.cend(),
                                                [](const TMcTestDataRec &test) { return test.IsRight(); }));
        // Every question of a part weighs the same, for example 10 multiple-choice questions with
        // 7 right give AllScore 20 and UserScore 14.
        row.AllScore = row.TestCount * part.Points;
        row.UserScore = row.TestCount_Right * part.Points;
        total.TestCount += row.TestCount;
        total.TestCount_Right += row.TestCount_Right;
        total.AllScore += row.AllScore;
        total.UserScore += row.UserScore;
        rows.append(row);
    }
    // The total row is appended even when every part was skipped, and is then the only row.
    rows.append(total);
    return rows;
}
