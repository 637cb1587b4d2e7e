/*
 * Builds whole test papers from a small keyed bank and checks the text of each page. Every test
 * gets a fresh FixtureBank from init, filled with the same rows and with its context built;
 * cleanup drops it. Each test calls one paper builder and checks which markers and headings
 * appear, how many times, and in what order, using At. AbortMessage turns a builder that stops
 * with EAbort into the message the user would have seen.
 */
#include <QtTest>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "core/assembly/TCreateTest_Chapter.h"
#include "core/assembly/TCreateTest_FavTest.h"
#include "core/assembly/TCreateTest_FilterTest.h"
#include "core/assembly/TCreateTest_FindTest.h"
#include "core/assembly/TCreateTest_History.h"
#include "core/assembly/TCreateTest_RandTest.h"
#include "core/assembly/TCreateTest_SQL.h"
#include "core/util/Errors.h"

// Whole papers from a small keyed bank: one chapter with a shared-stem group
// (its style sorted first), three single-choice questions and a true/false one.
class TestAssembly : public QObject
{
    Q_OBJECT

private:
    // Recreated by init before each test and released by cleanup, so no test sees another's
    // changes.
    std::unique_ptr<FixtureBank> m_bank;

    // The reply-colour marker of a question without child rows; for example 101 and 1 give
    // ID_101_NoChildTable_0_1_Color.
    static QString SingleMarker(int allTestID, int styleID)
    {
        return QStringLiteral("ID_%1_NoChildTable_0_%2_Color").arg(allTestID).arg(styleID);
    }

    // Position of text in page, -1 when absent; asserts nothing.
    static qsizetype At(const QString &page, const QString &text) { return page.indexOf(text); }

    // The sink is created before build runs so that it records the message shown before the abort.
    // Only the first message is returned; an abort with no message gives an empty string.
    // Exceptions other than EAbort propagate to the test.
    static QString AbortMessage(const std::function<void()> &build)
    {
        RecordingMessageSink sink;
        try {
            build();
        } catch (const EAbort &) {
            return sink.messages.value(0);
        }
        return QStringLiteral("<no abort>");
    }

private slots:
    // Style 2, the shared-stem type, has Sortid 1 and so sorts before style 1. Chapter 11 has no
    // AllTest rows, and AllTest 120 in chapter 12 points at an ATEST row that does not exist. Only
    // 103 (tested, right) and 301 (tested, wrong) have been tried.
    void init()
    {
        m_bank = std::make_unique<FixtureBank>();
        m_bank->Exec(QStringList{
            QStringLiteral("INSERT INTO Source VALUES (1,'来源甲',1),(3,'来源丙',3),(7,'来源丁',7)"),
            QStringLiteral("INSERT INTO Subject VALUES (1,'科目一',1)"),
            QStringLiteral(
                "INSERT INTO Chapter VALUES (10,1,1,'第一章 总论',1,0),(11,1,1,'第二章',2,0),(12,1,1,'第三章',3,0)"),
            QStringLiteral(
                "INSERT INTO Style VALUES (1,'单选题',1,'单选说明','ATEST',2),(2,'共用题干题',2,'共用题干说明','A3TEST',1),"
                "(3,'判断题',1,'判断说明','PDTEST',3),(4,'单选题二',1,'单选二说明','ATEST',4)"),
            QStringLiteral("INSERT INTO ATEST (ATestID,Maintitle,A,B,Answer,ItemNum) VALUES (1,'甲题','对','错','A',2),"
                           "(2,'乙题','对','错','B',2),(3,'丙题','对','错','A',2),(4,'丁题','对','错','A',2)"),
            QStringLiteral("INSERT INTO A3TEST VALUES (1,'共用题干文字')"),
            QStringLiteral(
                "INSERT INTO A3TestItem (A3TestItemID,A3TestID,Maintitle,ItemOrder,A,B,Answer,ItemNum) VALUES "
                "(1,1,'小题一',1,'是','否','A',2),(2,1,'小题二',2,'是','否','B',2)"),
            QStringLiteral("INSERT INTO PDTEST VALUES (1,'判断题干','正确','错误','A')"),
            QStringLiteral(
                "INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,OrderID,TestedNum,IsRight) VALUES "
                "(101,'ATEST',1,1,10,1,1,1,0,'FALSE'),(102,'ATEST',2,1,10,1,1,2,0,'FALSE'),"
                "(103,'ATEST',3,1,10,1,3,3,2,'TRUE'),(201,'A3TEST',1,2,10,1,1,1,0,'FALSE'),"
                "(301,'PDTEST',1,3,10,1,1,1,1,'FALSE'),(120,'ATEST',999,4,12,1,1,1,0,'FALSE')"),
        });
        m_bank->BuildGlobe();
    }

    void cleanup() { m_bank.reset(); }

    void chapterPaperNumbersStylesAndQuestionsOn()
    {
        // Chapter 10 holds the two-item group, 101 to 103 of style 1, and 301 of style 3.
        const QString page = TCreateTest_Chapter::CreateTestPage(10);
        QVERIFY(page.contains(QStringLiteral("第一章 总论")));
        // Styles in Sortid order, numbered 一、二、三、; questions numbered on from the group.
        QVERIFY(At(page, QStringLiteral("一、共用题干说明")) >= 0);
        // The group's two items take numbers 1 and 2, so the single-choice questions of the next
        // style start at 3 and the true/false one is 6.
        QVERIFY(At(page, QStringLiteral("一、共用题干说明")) < At(page, QStringLiteral("（1-2题共用题干）")));
        QVERIFY(At(page, QStringLiteral("（1-2题共用题干）")) < At(page, QStringLiteral("二、单选说明")));
        QVERIFY(At(page, QStringLiteral("二、单选说明")) < At(page, QStringLiteral("3．甲题")));
        QVERIFY(At(page, QStringLiteral("3．甲题")) < At(page, QStringLiteral("5．丙题")));
        QVERIFY(At(page, QStringLiteral("5．丙题")) < At(page, QStringLiteral("三、判断说明")));
        QVERIFY(At(page, QStringLiteral("6．判断题干")) > 0);
        QVERIFY(page.contains(QStringLiteral("<form")));
        // No template placeholder may be left in the finished page.
        QVERIFY(!page.contains(QStringLiteral("[AllTestHTML]")));
    }

    // All three cases stop with the same message.
    void chapterWithoutQuestionsStops_data()
    {
        QTest::addColumn<int>("cptID");
        QTest::newRow("no rows") << 11;
        QTest::newRow("index rows without question rows") << 12;
        QTest::newRow("no such chapter") << 999;
    }

    void chapterWithoutQuestionsStops()
    {
        QFETCH(int, cptID);
        QCOMPARE(AbortMessage([&] { TCreateTest_Chapter::CreateTestPage(cptID); }), QStringLiteral("此章节暂无试题。"));
    }

    // Conditions are joined as " AND (...)" in the order sources, subjects, range, whatever order
    // the flags were set in.
    void conditionTexts()
    {
        TSimulateExamRec exam;
        exam.Sources = {{3, QStringLiteral("来源丙")}, {7, QStringLiteral("来源丁")}};
        exam.TestRange = TestRangeNew;
        exam.Conditions = ConditionSources | ConditionRange;
        QCOMPARE(TCreateTest_SQL::GetSimulateExamSQL(exam),
                 QStringLiteral(" AND ([SrcID] IN (3,7)) AND (TestedNum=0)"));

        exam.Subjects = {{1, QStringLiteral("科目一"), 0}};
        exam.Conditions |= ConditionSubjects;
        exam.TestRange = TestRangeWrong;
        QCOMPARE(
            TCreateTest_SQL::GetSimulateExamSQL(exam),
            QStringLiteral(" AND ([SrcID] IN (3,7)) AND ([SbjID] IN (1)) AND ((IsRight='FALSE') AND (TestedNum>0))"));

        TTestFilter filter;
        // Only the first field, the StyleID, counts for the IN list.
        filter.Styles = {TTestStyleRec{5, {}, {}, 1, {}}, TTestStyleRec{12, {}, {}, 1, {}}};
        filter.TestRange = TestRangeFavourites;
        filter.Conditions = ConditionStyles | ConditionRange;
        QCOMPARE(TCreateTest_SQL::GetFilterSQL(filter),
                 QStringLiteral(" AND ([StyleID] IN (5,12)) AND (IsFav='TRUE')"));

        // A range value with no mapping aborts and names the value.
        filter.TestRange = 9;
        QCOMPARE(AbortMessage([&] { TCreateTest_SQL::GetFilterSQL(filter); }), QStringLiteral("不能处理ATestRang=9"));
    }

    void simulatedExamDrawsUpToTheCountsUnderTheCondition()
    {
        TSimulateExamRec exam;
        // Pairs of StyleID and count. Two of the three singles are drawn, and the group counts as
        // one unit.
        exam.StyleNums = {{1, 2}, {2, 1}, {3, 0}};
        const QString page = TCreateTest_RandTest::CreateTestPage(exam);
        QVERIFY(page.contains(QStringLiteral("模拟考试")));
        const int singles = int(page.count(QStringLiteral("_NoChildTable_0_1_Color")));
        QCOMPARE(singles, 2);
        // Here the single-choice style comes first even though its Sortid is 2. Its two questions
        // push the group to numbers 3 and 4.
        QVERIFY(At(page, QStringLiteral("二、共用题干说明")) > At(page, QStringLiteral("一、单选说明")));
        QVERIFY(page.contains(QStringLiteral("（3-4题共用题干）")));
        QVERIFY(!page.contains(QStringLiteral("判断说明")));  // count 0 leaves the style out

        // Answered wrongly: of the single-choice questions none qualifies; the true/false one does.
        exam.StyleNums = {{1, 5}, {3, 5}};
        exam.TestRange = TestRangeWrong;
        exam.Conditions = ConditionRange;
        const QString wrong = TCreateTest_RandTest::CreateTestPage(exam);
        QVERIFY(wrong.contains(SingleMarker(301, 3)));
        QVERIFY(At(wrong, QStringLiteral("一、判断说明")) >= 0);
        QVERIFY(!wrong.contains(QStringLiteral("单选说明")));

        // With style 1 alone nothing remains, and the builder aborts instead of showing an empty
        // exam.
        exam.StyleNums = {{1, 5}};
        QCOMPARE(AbortMessage([&] { TCreateTest_RandTest::CreateTestPage(exam); }),
                 QStringLiteral("没有试题可以显示，请重新设置模拟考试的条件。"));
    }

    void filterKeepsTheChosenStylesAndRange()
    {
        TTestFilter filter;
        filter.Styles = {TTestStyleRec{1, {}, {}, 1, {}}};
        filter.Conditions = ConditionStyles;
        // Numbering restarts at 1 once the group's style is filtered out.
        const QString page = TCreateTest_FilterTest::CreateTestPage(10, filter);
        QVERIFY(page.contains(QStringLiteral("一、单选说明")));
        QVERIFY(page.contains(QStringLiteral("1．甲题")));
        QVERIFY(!page.contains(QStringLiteral("共用题干说明")));

        filter.TestRange = TestRangeNew;
        filter.Conditions = ConditionStyles | ConditionRange;
        // Under TestRangeNew, 101 (TestedNum 0) stays and 103 (TestedNum 2) goes.
        const QString fresh = TCreateTest_FilterTest::CreateTestPage(10, filter);
        QVERIFY(fresh.contains(SingleMarker(101, 1)));
        QVERIFY(!fresh.contains(SingleMarker(103, 1)));

        // Nothing left is an empty page, not an error.
        filter.TestRange = TestRangeFavourites;
        // No question is a favourite, yet the page keeps its chapter title.
        const QString empty = TCreateTest_FilterTest::CreateTestPage(10, filter);
        QVERIFY(empty.contains(QStringLiteral("第一章 总论")));
        QVERIFY(!empty.contains(QStringLiteral("_Color")));
    }

    void searchRowsGroupByStyleInTextOrder()
    {
        const TFavTestArr rows = {TFavTestRec{1, 101, {}, 12, {}}, TFavTestRec{2, 102, {}, 3, {}},
                                  TFavTestRec{3, 103, {}, 12, {}}};
        // Groups are formed in the order a StyleID first appears: 12, then 3. Rows 101 and 103
        // join one group although 102 lies between them.
        const TStyleID_AllTestIDsArr groups = TCreateTest_FindTest::GetStyleIDAllTestIDs(rows);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).StyleID, 12);
        QCOMPARE(groups.at(0).AllTestIDs, (QList<int>{101, 103}));
        QCOMPARE(groups.at(1).StyleID, 3);
        QCOMPARE(groups.at(1).AllTestIDs, QList<int>{102});
    }

    void searchAndFavouritePapers()
    {
        // The rows come in the order 103, 301, 101. The page still puts 101 (OrderID 1) before 103
        // (OrderID 3).
        const TFavTestArr rows = {TFavTestRec{1, 103, {}, 1, {}}, TFavTestRec{2, 301, {}, 3, {}},
                                  TFavTestRec{3, 101, {}, 1, {}}};
        const QString page = TCreateTest_FindTest::CreateTestPage(rows, QStringLiteral("包含“题”的试题"));
        QVERIFY(page.contains(QStringLiteral("包含“题”的试题")));
        // Questions of a style follow OrderID, whatever the row order.
        QVERIFY(At(page, SingleMarker(101, 1)) < At(page, SingleMarker(103, 1)));
        QVERIFY(At(page, SingleMarker(103, 1)) < At(page, SingleMarker(301, 3)));
        // The favourites page uses its own fixed caption.
        QVERIFY(TCreateTest_FavTest::CreateTestPage(rows).contains(QStringLiteral("精华试题")));
    }

    void attemptShownAgain()
    {
        // The first attempt is of chapter 10, stored with padded caption text. The second is an
        // exam with CptID -1 and two reply rows for 102.
        m_bank->Exec(QStringList{
            QStringLiteral(
                "INSERT INTO History VALUES (1,'  第一章 总论  ',1,1,'2026-12-01 08:00:00','2026-12-01 08:10:00',-1,10,1,1,1,'2026-12-01')"),
            QStringLiteral(
                "INSERT INTO History VALUES (2,'模拟考试',3,1,'2026-12-02 08:00:00','2026-12-02 08:10:00',-1,-1,2,3,1,'2026-12-02')"),
            QStringLiteral("INSERT INTO ReplyLog VALUES (1,1,101,'NoChildTable',0,'A','A',1,1,'TRUE')"),
            QStringLiteral(
                "INSERT INTO ReplyLog VALUES (2,2,102,'NoChildTable',0,'B','A',1,0,'FALSE'),"
                "(3,2,102,'NoChildTable',0,'B','A',1,0,'FALSE'),(4,2,301,'NoChildTable',0,'A','A',1,1,'TRUE')"),
            // The chapter gains a question after the attempt.
            QStringLiteral("INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,OrderID) VALUES "
                           "(104,'ATEST',4,1,10,1,1,4)"),
        });

        // A chapter attempt shows the chapter as it is now. That includes 104, added later, and
        // 102, which the attempt never answered.
        const QString chapter = TCreateTest_History::CreateTestPage(1);
        // The padding is gone, so the title touches its tag on one side.
        QVERIFY(chapter.contains(QStringLiteral("第一章 总论</")) || chapter.contains(QStringLiteral(">第一章 总论")));
        QVERIFY(chapter.contains(SingleMarker(104, 1)));
        QVERIFY(chapter.contains(SingleMarker(102, 1)));

        const QString exam = TCreateTest_History::CreateTestPage(2);
        // An exam attempt shows only the questions it replied to, each once, however many reply
        // rows it has.
        QCOMPARE(exam.count(SingleMarker(102, 1)), 1);
        QVERIFY(exam.contains(SingleMarker(301, 3)));
        QVERIFY(!exam.contains(SingleMarker(101, 1)));
        QVERIFY(At(exam, QStringLiteral("一、单选说明")) < At(exam, QStringLiteral("二、判断说明")));
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestAssembly)
#include "test_assembly.moc"
