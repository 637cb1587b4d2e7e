// The computer-based exam's draws and its four-part paper on fixture banks
// whose content is known: numbering across draws and parts, the group
// variants, the per-style split and top-up, the scoring rows.
#include <QtTest>

#include <QRegularExpression>
#include <QSet>
#include <memory>

#include "FixtureBank.h"
#include "core/context/TGlobe.h"
#include "core/exam/TMcPaper.h"
#include "core/paper/TCreateTest_A3TEST.h"
#include "core/paper/TCreateTest_ATEST.h"
#include "core/paper/TCreateTest_XTEST.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Styles of the fixture bank.
constexpr int SingleA = 1;          // 4 single-choice questions
constexpr int SingleB = 2;          // 8 single-choice questions
constexpr int Multiple = 3;         // 12 multiple-choice questions
constexpr int SharedStem = 4;       // groups 40 (3 sub-questions) and 41 (4), one-letter answers, 5 options
constexpr int CaseA = 5;            // group 50: 6 options, answers AC, B, ACD
constexpr int CaseB = 6;            // group 60: 8 options, answers of two or more letters only
constexpr int CaseC = 7;            // group 70
constexpr int Mixed = 8;            // group 80: one sub-question of each kind
// Group AllTest ids run from 4040 to 4080, apart from the question ids 101 to 312, so a group row
// and a question row never share an AllTestID.
constexpr int FirstGroupID = 4000;  // AllTestID of group g: FirstGroupID + g

// The id fills AllTestID, EplID and OrderID, so the Explain row written under the same id pairs
// with it. For example, (101,'ATEST',101,1) gives VALUES (101,'ATEST',101,1,1,1,1,101,0,101,0).
QString InsertAllTest(int id, const QString &table, int tableID, int style)
{
    return u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,EplID,ImgID,OrderID,"
           "TestedNum) VALUES (%1,'%2',%3,%4,1,1,1,%1,0,%1,0)"_s.arg(id)
               .arg(table)
               .arg(tableID)
               .arg(style);
}

// An empty text becomes SQL NULL, which is how absent options and sub-question slots are stored.
QString Text(const QString &text)
{
    return text.isEmpty() ? u"NULL"_s : u"'"_s + text + u"'"_s;
}

// A single- or multiple-choice question with its explanation row.
QStringList Choice(const QString &table, int id, int style, const QStringList &options, const QString &answer)
{
    // The columns are id, title, six option slots, the answer and the option count.
    // options.value(i) gives an empty string past the list's end, so unused slots are NULL.
    QStringList values{QString::number(id), Text(u"题%1"_s.arg(id))};
    for (int i = 0; i < 6; ++i)
        values.append(Text(options.value(i)));
    // The count is the list's size, empty slots included, so question 101 stores 4.
    values += {Text(answer), QString::number(options.size())};
    // The explanation text '解析<id>' is what the draw tests look for in each question's HTML.
    return {InsertAllTest(id, table, id, style), u"INSERT INTO %1 VALUES (%2)"_s.arg(table, values.join(u',')),
            u"INSERT INTO Explain VALUES (%1,'解析%1')"_s.arg(id)};
}

// The questions get ids firstID to firstID + count - 1, each with the same five options and
// answer.
QStringList Choices(const QString &table, int firstID, int count, int style, const QString &answer)
{
    QStringList rows;
    for (int id = firstID; id < firstID + count; ++id)
        rows += Choice(table, id, style, {u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s, u"戊"_s}, answer);
    return rows;
}

struct Item
{
    int options;
    QString answer;
};

// A shared-stem group g (A3TEST row g, AllTest row FirstGroupID + g); its
// sub-questions get the ids g * 10 + 1, g * 10 + 2, ...
QStringList Group(int g, int style, const QList<Item> &items)
{
    // The stem text '病例g' and the explanation '组解析g' (stored under FirstGroupID + g) both show up
    // in the HTML of every sub-question.
    QStringList rows{InsertAllTest(FirstGroupID + g, u"A3TEST"_s, g, style),
                     u"INSERT INTO A3TEST VALUES (%1,'病例%1')"_s.arg(g),
                     u"INSERT INTO Explain VALUES (%1,'组解析%2')"_s.arg(FirstGroupID + g).arg(g)};
    for (int k = 0; k < items.size(); ++k) {
        // The columns are sub-question id, group id, text '问k+1' and order k+1. For group 41 these
        // give ids 411 to 414.
        QStringList values{QString::number(g * 10 + k + 1), QString::number(g), Text(u"问%1"_s.arg(k + 1)),
                           QString::number(k + 1)};
        // There are fifteen option slots: the first `options` are '项i' and the rest are NULL.
        for (int i = 0; i < 15; ++i)
            values.append(Text(i < items.at(k).options ? u"项%1"_s.arg(i) : QString()));
        // After the answer and option count come three fixed trailing values.
        values += {Text(items.at(k).answer), QString::number(items.at(k).options), u"-1"_s, u"-1"_s, u"0"_s};
        rows.append(u"INSERT INTO A3TestItem VALUES (%1)"_s.arg(values.join(u',')));
    }
    return rows;
}

QString Style(int id, const QString &name, double score, const QString &type)
{
    // The sort value is the style id, and the description is the name followed by '说明'.
    return u"INSERT INTO Style VALUES (%1,'%2',%3,'%2说明','%4',%1)"_s.arg(id).arg(name).arg(score).arg(type);
}

// The scores differ by style (1, 1.5, 2, ...), which lets a test tell which Style row a drawn
// score came from.
QStringList FullBank()
{
    QStringList rows{
        Style(SingleA, u"单选题"_s, 1, u"ATEST"_s),      Style(SingleB, u"单选题二"_s, 1.5, u"ATEST"_s),
        Style(Multiple, u"多选题"_s, 2, u"XTEST"_s),     Style(SharedStem, u"共用题干单选题"_s, 1, u"A3TEST"_s),
        Style(CaseA, u"案例分析题"_s, 3, u"A3TEST"_s),   Style(CaseB, u"案例分析题二"_s, 3, u"A3TEST"_s),
        Style(CaseC, u"案例分析题三"_s, 3, u"A3TEST"_s), Style(Mixed, u"混合题"_s, 1, u"A3TEST"_s)};
    // Question 101 has no option C: letters keep their stored names.
    rows += Choice(u"ATEST"_s, 101, SingleA, {u"甲"_s, u"乙"_s, QString(), u"丁"_s}, u"B"_s);
    // Ids 102 to 104 join 101, so SingleA holds exactly 4 questions.
    rows += Choices(u"ATEST"_s, 102, 3, SingleA, u"A"_s);
    // Ids 201 to 208, so SingleB holds 8.
    rows += Choices(u"ATEST"_s, 201, 8, SingleB, u"C"_s);
    // Ids 301 to 312, so Multiple holds 12.
    rows += Choices(u"XTEST"_s, 301, 12, Multiple, u"ACD"_s);
    const Item one{5, u"A"_s};
    rows += Group(40, SharedStem, {one, one, one});
    rows += Group(41, SharedStem, {one, one, one, one});
    rows += Group(50, CaseA, {{6, u"AC"_s}, {6, u"B"_s}, {6, u"ACD"_s}});
    rows += Group(60, CaseB, {{8, u"AB"_s}, {8, u"CDE"_s}});
    rows += Group(70, CaseC, {{6, u"AB"_s}});
    rows += Group(80, Mixed, {{5, u"A"_s}, {6, u"BC"_s}});
    return rows;
}

// A paper drawn from a bank of its own; the context is the test case's bank again afterwards.
TMcPaper DrawFrom(const QStringList &rows, FixtureBank &caseBank)
{
    // The draw reads whatever bank the context was built on, so the temporary bank must be built
    // before Draw and the case bank rebuilt after it. Later tests rely on the full bank being
    // current.
    FixtureBank bank;
    bank.Exec(rows);
    TGlobe::Build(bank.AppPath());
    TMcPaper paper = TMcPaper::Draw();
    caseBank.BuildGlobe();
    return paper;
}

// Projects one int member from each record, in record order, so numbering can be compared as a
// whole list.
QList<int> Field(const TMcTestDataArr &tests, int TMcTestDataRec::*field)
{
    QList<int> values;
    for (const TMcTestDataRec &test : tests)
        values.append(test.*field);
    return values;
}

// An inclusive range; it is empty when first > last.
QList<int> Numbers(int first, int last)
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.append(n);
    return numbers;
}

// The values of the inputs of a fragment, with their type and name.
QStringList Inputs(const QString &html)
{
    // Each match needs type, id, name and value in that order, with a one-character value, and is
    // returned as "type name value", e.g. "radio ID_101_NoChildTable_0_1_Reply A".
    static const QRegularExpression input(u"<input type=\"(\\w+)\" id=\"[^\"]*\" name=\"([^\"]*)\" value=\"(\\w)\""_s);
    QStringList inputs;
    for (auto it = input.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        inputs.append(match.captured(1) + u' ' + match.captured(2) + u' ' + match.captured(3));
    }
    return inputs;
}

// Only the numbering, the answer and the reply are set, which is all the counting and scoring
// functions are given here.
TMcTestDataRec Answered(int testNo, int subNo, const QString &answer, const QString &reply)
{
    TMcTestDataRec test;
    test.TestNo = testNo;
    test.SubNo = subNo;
    test.Answer = answer;
    test.UserReply = reply;
    return test;
}

}  // namespace

class TestMcPaper : public QObject
{
    Q_OBJECT

private:
    // The full bank, built once for the whole case. DrawFrom switches away from it and back.
    std::unique_ptr<FixtureBank> m_bank;

private slots:
    void initTestCase();
    void cleanupTestCase();

    void choiceDrawNumbersOnFromCounter_data();
    void choiceDrawNumbersOnFromCounter();
    void choiceDrawOfEmptyStyle();
    void groupDrawNumbersGroupsAndSubQuestions();
    void groupVariantsPickTheirGroups_data();
    void groupVariantsPickTheirGroups();

    void paperSplitsStylesAndNumbersOn();
    void paperWithoutMultipleChoice();
    void paperOfEmptyBank();

    void resultRowsAndUnansweredList();
};

void TestMcPaper::initTestCase()
{
    m_bank = std::make_unique<FixtureBank>();
    m_bank->Exec(FullBank());
    m_bank->BuildGlobe();
}

void TestMcPaper::cleanupTestCase()
{
    // Released only after every test has run, since the context points into this bank.
    m_bank.reset();
}

void TestMcPaper::choiceDrawNumbersOnFromCounter_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");
    // SingleA holds 4, so asking for 10 yields 4.
    QTest::newRow("single, more asked than held") << false << 10 << 4;
    // Multiple holds 12, so asking for 5 yields exactly 5.
    QTest::newRow("multiple, fewer asked than held") << true << 5 << 5;
}

void TestMcPaper::choiceDrawNumbersOnFromCounter()
{
    QFETCH(bool, multiple);
    QFETCH(int, count);
    QFETCH(int, expected);
    const int style = multiple ? Multiple : SingleA;
    const QString table = multiple ? u"XTEST"_s : u"ATEST"_s;
    const QString type = multiple ? u"checkbox"_s : u"radio"_s;

    TMcTestDataArr tests{TMcTestDataRec()};  // emptied by the draw
    // The counter holds the last number used: the first question drawn gets 6, and for 4 questions
    // the counter ends at 9.
    int counter = 5;
    if (multiple)
        TCreateTest_XTEST().CreateMcTests(style, count, tests, counter, 2.0);
    else
        TCreateTest_ATEST().CreateMcTests(style, count, tests, counter, 2.0);

    QCOMPARE(tests.size(), expected);
    QCOMPARE(counter, 5 + expected);
    QCOMPARE(Field(tests, &TMcTestDataRec::TestNo), Numbers(6, 5 + expected));
    // A choice question's SubNo equals its TestNo.
    QCOMPARE(Field(tests, &TMcTestDataRec::SubNo), Numbers(6, 5 + expected));
    QSet<int> ids;
    for (const TMcTestDataRec &test : std::as_const(tests)) {
        ids.insert(test.AllTestID);
        QCOMPARE(test.TableName, table);
        QCOMPARE(test.TableID, test.AllTestID);
        QCOMPARE(test.ItemTableName, QString());
        QCOMPARE(test.ItemID, 0);
        // Question 101 answers B and 102 to 104 answer A, as FullBank stores them.
        QCOMPARE(test.Answer, multiple ? u"ACD"_s : (test.AllTestID == 101 ? u"B"_s : u"A"_s));
        QCOMPARE(test.StyleName, multiple ? u"多选题"_s : u"单选题"_s);
        QCOMPARE(test.StyleID, style);
        // The score is the 2.0 passed in, not the Style row's score (1 for SingleA).
        QCOMPARE(test.StyleScore, 2.0);
        QVERIFY(test.UserReply.isEmpty());

        // Inputs, colour span and answer span all share this id: AllTestID, then NoChildTable_0,
        // then the style.
        const QString id = u"ID_%1_NoChildTable_0_%2"_s.arg(test.AllTestID).arg(style);
        // The title is the question number, a full-width space, then the stored question text.
        QVERIFY2(test.TestHTML.contains(
                     u"<SPAN id=\"%1_Color\">第%2题　题%3</SPAN>"_s.arg(id).arg(test.TestNo).arg(test.AllTestID)),
                 qPrintable(test.TestHTML));
        QVERIFY(test.TestHTML.contains(u"<span id=\"%1_Answer\" style=\"display:none\">"_s.arg(id)));
        QVERIFY(test.TestHTML.contains(u"正确答案:"_s + test.Answer));
        QVERIFY(test.TestHTML.contains(u"解析%1"_s.arg(test.AllTestID)));
        // Shown alone in the exam window: no tool bar, no posted answer.
        QVERIFY(!test.TestHTML.contains(u"ToolBar"_s));
        QVERIFY(!test.TestHTML.contains(u"hidden"_s));
        // Question 101 stored C as NULL, so it has inputs only for A, B and D, and D is still
        // named D.
        const QStringList letters = test.AllTestID == 101 ? QStringList{u"A"_s, u"B"_s, u"D"_s}
                                                          : QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};
        QStringList inputs;
        for (const QString &letter : letters)
            inputs.append(type + u' ' + id + u"_Reply "_s + letter);
        // The whole list is compared, so the test checks the count, the order and the
        // radio/checkbox type of each input.
        QCOMPARE(Inputs(test.TestHTML), inputs);
    }
    QCOMPARE(ids.size(), expected);  // one draw never repeats a question
}

void TestMcPaper::choiceDrawOfEmptyStyle()
{
    // The draw empties the list even when it finds nothing.
    TMcTestDataArr tests{TMcTestDataRec()};
    int counter = 7;
    TCreateTest_XTEST().CreateMcTests(SingleA, 10, tests, counter, 1.0);  // no XTEST question in that style
    QVERIFY(tests.isEmpty());
    // The counter moves only for questions actually drawn.
    QCOMPARE(counter, 7);
    // A count of 0 on a style that does hold questions draws nothing either.
    TCreateTest_ATEST().CreateMcTests(SingleA, 0, tests, counter, 1.0);
    QVERIFY(tests.isEmpty());
    QCOMPARE(counter, 7);
}

void TestMcPaper::groupDrawNumbersGroupsAndSubQuestions()
{
    TMcTestDataArr tests;
    int counter = 10;
    // Five groups are asked for, but only 40 and 41 have this style and kind.
    TCreateTest_A3TEST().CreateMcTests(TMcGroupKind::SingleAnswer, SharedStem, 5, tests, counter, 1.5);

    // The counter advances once per group, not per sub-question: 10 becomes 12 for 7 records.
    QCOMPARE(counter, 12);
    // Sub-questions share their group's number, and SubNo restarts at 1 in each group.
    QCOMPARE(Field(tests, &TMcTestDataRec::TestNo), (QList<int>{11, 11, 11, 12, 12, 12, 12}));
    QCOMPARE(Field(tests, &TMcTestDataRec::SubNo), (QList<int>{1, 2, 3, 1, 2, 3, 4}));
    QCOMPARE(Field(tests, &TMcTestDataRec::TableID), (QList<int>{40, 40, 40, 41, 41, 41, 41}));
    // The ItemIDs are the sub-question ids g * 10 + k + 1 written by Group.
    QCOMPARE(Field(tests, &TMcTestDataRec::ItemID), (QList<int>{401, 402, 403, 411, 412, 413, 414}));

    const TMcTestDataRec &second = tests.at(1);
    QCOMPARE(second.AllTestID, FirstGroupID + 40);
    QCOMPARE(second.TableName, u"A3TEST"_s);
    QCOMPARE(second.ItemTableName, u"A3TESTITEM"_s);
    QCOMPARE(second.Answer, u"A"_s);
    QCOMPARE(second.ItemNum, 5);
    QCOMPARE(second.StyleName, u"共用题干单选题"_s);
    QCOMPARE(second.StyleID, SharedStem);
    // The score again comes from the argument, not from the Style row.
    QCOMPARE(second.StyleScore, 1.5);
    // Every sub-question of a group is shown alone under the group's identity.
    const QString id = u"ID_%1_NoChildTable_0_%2"_s.arg(FirstGroupID + 40).arg(SharedStem);
    // The title carries the group number, the stem, the sub-question's order and its own text.
    QVERIFY2(second.TestHTML.contains(u"<SPAN id=\"%1_Color\">第11题　病例40<br>第2问　问2</SPAN>"_s.arg(id)),
             qPrintable(second.TestHTML));
    // Five stored options give five radio inputs for a single-answer group.
    QCOMPARE(Inputs(second.TestHTML).size(), 5);
    QCOMPARE(Inputs(second.TestHTML).first(), u"radio %1_Reply A"_s.arg(id));
    QVERIFY(second.TestHTML.contains(u"<span id=\"%1_Answer\""_s.arg(id)));
    QVERIFY(second.TestHTML.contains(u"正确答案:A"_s));
    QVERIFY(second.TestHTML.contains(u"组解析40"_s));
    QVERIFY(!second.TestHTML.contains(u"ToolBar"_s));
    QVERIFY(!second.TestHTML.contains(u"hidden"_s));
}

void TestMcPaper::groupVariantsPickTheirGroups_data()
{
    QTest::addColumn<bool>("caseAnalysis");
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<int>>("groups");
    // Every sub-question of groups 40 and 41 has a one-letter answer, so only the single variant
    // takes them.
    QTest::newRow("single answers, single variant") << false << SharedStem << QList<int>{40, 41};
    QTest::newRow("single answers, case variant") << true << SharedStem << QList<int>{};
    // Every answer in group 60 has two or more letters, so only the case variant takes it.
    QTest::newRow("longer answers, single variant") << false << CaseB << QList<int>{};
    QTest::newRow("longer answers, case variant") << true << CaseB << QList<int>{60};
    // One sub-question of the kind is enough.
    QTest::newRow("mixed, single variant") << false << Mixed << QList<int>{80};
    QTest::newRow("mixed, case variant") << true << Mixed << QList<int>{80};
}

void TestMcPaper::groupVariantsPickTheirGroups()
{
    QFETCH(bool, caseAnalysis);
    QFETCH(int, style);
    QFETCH(QList<int>, groups);
    TMcTestDataArr tests;
    int counter = 0;
    TCreateTest_A3TEST().CreateMcTests(caseAnalysis ? TMcGroupKind::CaseAnalysis : TMcGroupKind::SingleAnswer, style, 5,
                                       tests, counter, 1.0);
    QList<int> drawn;
    for (const TMcTestDataRec &test : std::as_const(tests)) {
        if (!drawn.contains(test.TableID))
            drawn.append(test.TableID);
        // The label follows the kind asked for, not the Style row: style 8, named 混合题, still shows
        // one of these two labels.
        QCOMPARE(test.StyleName, caseAnalysis ? u"案例分析题"_s : u"共用题干单选题"_s);
        for (const QString &input : Inputs(test.TestHTML))
            QVERIFY(input.startsWith(caseAnalysis ? u"checkbox "_s : u"radio "_s));
    }
    QCOMPARE(drawn, groups);
    // One number per group drawn, so the counter equals the number of groups.
    QCOMPARE(counter, int(groups.size()));
}

void TestMcPaper::paperSplitsStylesAndNumbersOn()
{
    // Drawn from the full bank the case built in initTestCase.
    const TMcPaper paper = TMcPaper::Draw();

    // The four parts come in a fixed order with fixed labels, whatever styles the bank holds.
    QCOMPARE(paper.Parts.size(), 4);
    const TMcPartRec &singles = paper.Parts.at(0);
    const TMcPartRec &multiples = paper.Parts.at(1);
    const TMcPartRec &stems = paper.Parts.at(2);
    const TMcPartRec &cases = paper.Parts.at(3);
    QCOMPARE(singles.Label, u"单选题"_s);
    QCOMPARE(multiples.Label, u"多选题"_s);
    QCOMPARE(stems.Label, u"共用题干单选题"_s);
    QCOMPARE(cases.Label, u"案例分析题"_s);
    QCOMPARE((QList<double>{singles.Points, multiples.Points, stems.Points, cases.Points}),
             (QList<double>{1.0, 2.0, 1.0, 1.0}));
    QCOMPARE((QList<bool>{singles.Grouped, multiples.Grouped, stems.Grouped, cases.Grouped}),
             (QList<bool>{false, false, true, true}));

    // Two single-choice styles: 5 asked of each, the first holds only 4, so
    // the missing one comes from the first style again.
    QCOMPARE(Field(singles.Tests, &TMcTestDataRec::StyleID),
             (QList<int>{SingleA, SingleA, SingleA, SingleA, SingleB, SingleB, SingleB, SingleB, SingleB, SingleA}));
    // The fifth record is the first SingleB question, and it carries its Style row's 1.5 even
    // though the part's points are 1.0.
    QCOMPARE(singles.Tests.at(4).StyleScore, 1.5);
    QCOMPARE(Field(singles.Tests, &TMcTestDataRec::TestNo), Numbers(1, 10));
    // Numbering goes on across parts: ten of the twelve multiple-choice questions follow the ten
    // single-choice ones.
    QCOMPARE(Field(multiples.Tests, &TMcTestDataRec::TestNo), Numbers(11, 20));
    QCOMPARE(Field(multiples.Tests, &TMcTestDataRec::SubNo), Numbers(11, 20));
    // One shared-stem style gives both groups; of four case-analysis styles
    // (the mixed one among them) the first two give one group each.
    QCOMPARE(Field(stems.Tests, &TMcTestDataRec::TestNo), (QList<int>{21, 21, 21, 22, 22, 22, 22}));
    // Groups 70 and 80 are not drawn, since the first two case styles already gave the part its
    // groups.
    QCOMPARE(Field(cases.Tests, &TMcTestDataRec::TableID), (QList<int>{50, 50, 50, 60, 60}));
    QCOMPARE(Field(cases.Tests, &TMcTestDataRec::TestNo), (QList<int>{23, 23, 23, 24, 24}));
    QCOMPARE(Field(cases.Tests, &TMcTestDataRec::SubNo), (QList<int>{1, 2, 3, 1, 2}));

    // Sub-questions count one each: 10 + 10 + 7 + 5 = 32.
    QCOMPARE(paper.TotalCount(), 32);
    QCOMPARE(paper.AnsweredCount(), 0);
    QVERIFY(!paper.IsEmpty());
    // In a grouped part a record is numbered TestNo.SubNo; in an ungrouped part it is just TestNo.
    QCOMPARE(TMcPaper::NumberText(cases, cases.Tests.at(4)), u"24.2"_s);
    QCOMPARE(TMcPaper::NumberText(singles, singles.Tests.at(2)), u"3"_s);
}

void TestMcPaper::paperWithoutMultipleChoice()
{
    // The bank has no multiple-choice or case style.
    QStringList rows{Style(SingleA, u"单选题"_s, 1, u"ATEST"_s), Style(SharedStem, u"共用题干"_s, 1, u"A3TEST"_s)};
    rows += Choices(u"ATEST"_s, 101, 4, SingleA, u"A"_s);
    rows += Group(40, SharedStem, {{5, u"A"_s}, {5, u"B"_s}});
    const TMcPaper paper = DrawFrom(rows, *m_bank);

    // 4 of the 10 asked, then one more draw of the missing 6 brings the 4 again.
    QCOMPARE(Field(paper.Parts.at(0).Tests, &TMcTestDataRec::TestNo), Numbers(1, 8));
    QSet<int> ids;
    for (const TMcTestDataRec &test : paper.Parts.at(0).Tests)
        ids.insert(test.AllTestID);
    QCOMPARE(ids.size(), 4);
    // Parts with nothing drawn stay in the paper, empty.
    QVERIFY(paper.Parts.at(1).Tests.isEmpty());
    // The group gets 9 because numbering continues after the eighth single-choice question.
    QCOMPARE(Field(paper.Parts.at(2).Tests, &TMcTestDataRec::TestNo), (QList<int>{9, 9}));
    QVERIFY(paper.Parts.at(3).Tests.isEmpty());
    // Grouped records are listed as TestNo.SubNo, the others by TestNo, joined by commas.
    QCOMPARE(paper.UnansweredList(), u"1,2,3,4,5,6,7,8,9.1,9.2"_s);
    const TTestResultArr result = paper.ResultRows();
    // Each of the two non-empty parts gets a row, plus the totals row.
    QCOMPARE(result.size(), 3);
    QCOMPARE(result.at(0).StyleName, u"单选题"_s);
    // The row takes the part's label, not the stored style name 共用题干.
    QCOMPARE(result.at(1).StyleName, u"共用题干单选题"_s);
    QCOMPARE(result.at(2).StyleName, u"合计"_s);
}

void TestMcPaper::paperOfEmptyBank()
{
    // With no rows at all, the paper still has its four labelled parts.
    const TMcPaper paper = DrawFrom({}, *m_bank);
    QCOMPARE(paper.Parts.size(), 4);
    QCOMPARE(paper.Parts.at(3).Label, u"案例分析题"_s);
    for (const TMcPartRec &part : paper.Parts)
        QVERIFY(part.Tests.isEmpty());
    QVERIFY(paper.IsEmpty());
    // When nothing was drawn, the unanswered list is an empty string.
    QCOMPARE(paper.UnansweredList(), QString());
}

void TestMcPaper::resultRowsAndUnansweredList()
{
    // Built by hand, with no draw, so scoring can be checked on known replies.
    TMcPaper paper;
    paper.Parts = {{u"单选题"_s, 1.0, false, {}},
                   {u"多选题"_s, 2.0, false, {}},
                   {u"共用题干单选题"_s, 1.0, true, {}},
                   {u"案例分析题"_s, 1.0, true, {}}};
    // 8 of 10 single-choice right, question 3 unanswered.
    for (int n = 1; n <= 10; ++n)
        paper.Parts[0].Tests.append(Answered(n, n, u"B"_s, n == 3 ? QString() : n <= 9 ? u"B"_s : u"C"_s));
    // 5 of 10 multiple-choice right; AC against ACD is wrong, question 17 unanswered.
    for (int n = 11; n <= 20; ++n)
        paper.Parts[1].Tests.append(Answered(n, n, u"ACD"_s, n == 17 ? QString() : n <= 15 ? u"ACD"_s : u"AC"_s));
    // Case analysis: exact matches only.
    paper.Parts[3].Tests = {Answered(21, 1, u"ACD"_s, u"ACD"_s), Answered(21, 2, u"ACD"_s, QString()),
                            Answered(21, 3, u"ACD"_s, u"AC"_s)};

    // 10 + 10 + 0 + 3 = 23 records, of which 3 are blank, so 20 are answered.
    QCOMPARE(paper.TotalCount(), 23);
    QCOMPARE(paper.AnsweredCount(), 20);
    QCOMPARE(paper.UnansweredList(), u"3,17,21.2"_s);

    const TTestResultArr rows = paper.ResultRows();
    QCOMPARE(rows.size(), 4);  // the empty part has no row
    struct Expected
    {
        QString name;
        int count, right;
        double all, user;
    };
    // The full score is count times the part's points, and the user's score is right answers times
    // points. For multiple choice that gives 10 * 2 = 20 and 5 * 2 = 10; the totals sum the rows:
    // 14 right, 33 and 19.
    const QList<Expected> expected{{u"单选题"_s, 10, 8, 10.0, 8.0},
                                   {u"多选题"_s, 10, 5, 20.0, 10.0},
                                   {u"案例分析题"_s, 3, 1, 3.0, 1.0},
                                   {u"合计"_s, 23, 14, 33.0, 19.0}};
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows.at(i).StyleName, expected.at(i).name);
        QCOMPARE(rows.at(i).TestCount, expected.at(i).count);
        QCOMPARE(rows.at(i).TestCount_Right, expected.at(i).right);
        QCOMPARE(rows.at(i).AllScore, expected.at(i).all);
        QCOMPARE(rows.at(i).UserScore, expected.at(i).user);
        // Only the per-part rows are checked for StyleID -1.
        if (i < 3)
            QCOMPARE(rows.at(i).StyleID, -1);
    }
}

QTEST_GUILESS_MAIN(TestMcPaper)
#include "test_mcpaper.moc"
