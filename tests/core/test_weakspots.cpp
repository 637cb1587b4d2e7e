// The weak-spot paper of the simulated exam: what it draws per style from a
// keyed bank with memory states, the score it predicts, and the prediction
// beside the actual score on the result page.
#include <QtTest>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "core/assembly/TCreateTest_WeakSpots.h"
#include "core/grading/TDealTest.h"
#include "core/review/TMemoryStates.h"
#include "core/review/TReviewPlan.h"
#include "core/review/TUnseenRecall.h"
#include "core/util/Errors.h"

using namespace Qt::StringLiterals;

namespace {

const QDate Today(2026, 3, 1);

// Single choice (1 point): chapter 10 holds 1, 2, 3 and, in subject 2, 7;
// chapter 20 holds 4, 5; chapter 30 holds 6. Shared stems (2 points an item):
// group 20 with three items, group 21 with two. Days since the last review
// (stability 10 for all) make the recall: 2 weakest, then 20, 3, 4, 21, 1, 5;
// 6 and 7 were never answered.
std::unique_ptr<FixtureBank> WeakSpotBank()
{
    auto bank = std::make_unique<FixtureBank>();
    bank->Exec(QStringList{
        u"INSERT INTO Source VALUES (1,'来源甲',1)"_s,
        u"INSERT INTO Subject VALUES (1,'科目一',1),(2,'科目二',2)"_s,
        u"INSERT INTO Chapter VALUES (10,1,1,'第一章',1,0),(20,1,1,'第二章',2,0),(30,1,1,'第三章',3,0)"_s,
        u"INSERT INTO Style VALUES (1,'单选题',1,'单选说明','ATEST',1),(2,'共用题干题',2,'共用题干说明','A3TEST',2)"_s,
        u"INSERT INTO ATEST (ATestID,Maintitle,A,B,Answer,ItemNum) VALUES (1,'问一','对','错','A',2),"
        "(2,'问二','对','错','A',2),(3,'问三','对','错','A',2),(4,'问四','对','错','A',2),"
        "(5,'问五','对','错','A',2),(6,'问六','对','错','A',2),(7,'问七','对','错','A',2)"_s,
        u"INSERT INTO A3TEST VALUES (20,'题干甲'),(21,'题干乙')"_s,
        u"INSERT INTO A3TestItem (A3TestItemID,A3TestID,Maintitle,ItemOrder,A,B,Answer,ItemNum) VALUES "
        "(1,20,'甲小题一',1,'是','否','A',2),(2,20,'甲小题二',2,'是','否','A',2),(3,20,'甲小题三',3,'是','否','A',2),"
        "(4,21,'乙小题一',1,'是','否','A',2),(5,21,'乙小题二',2,'是','否','A',2)"_s,
        u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,OrderID) VALUES "
        "(1,'ATEST',1,1,10,1,1,1),(2,'ATEST',2,1,10,1,1,2),(3,'ATEST',3,1,10,1,1,3),(4,'ATEST',4,1,20,1,1,4),"
        "(5,'ATEST',5,1,20,1,1,5),(6,'ATEST',6,1,30,1,1,6),(7,'ATEST',7,1,10,2,1,7),"
        "(20,'A3TEST',20,2,10,1,1,1),(21,'A3TEST',21,2,20,1,1,2)"_s,
    });
    return bank;
}

// Chosen memory states over the table the reply log made, its stamp kept.
void SetStates(const FixtureBank &bank)
{
    TMemoryStates(bank.DbFile()).RecomputeAll();
    const int day = int(Today.toJulianDay());
    const QList<QPair<int, int>> daysAgo = {{2, 40}, {20, 30}, {3, 20}, {4, 10}, {21, 5}, {1, 2}, {5, 1}};
    QStringList sql{u"DELETE FROM MemoryState"_s};
    for (const auto &[id, ago] : daysAgo)
        sql << u"INSERT INTO MemoryState VALUES (%1,10,5,%2,1,0,1,1)"_s.arg(id).arg(day - ago);
    bank.Exec(sql);
}

TSimulateExamRec Exam(const TStyleNumArr &counts, bool firstSubjectOnly)
{
    TSimulateExamRec exam;
    exam.StyleNums = counts;
    exam.TestRange = TestRangeWeakSpots;
    exam.Subjects = {{1, u"科目一"_s, 1}};
    exam.Sources = {{1, u"来源甲"_s}};
    exam.Conditions = firstSubjectOnly ? ConditionSubjects : 0;
    return exam;
}

QString Sections(const TWeakSpotDraw &draw)
{
    QStringList parts;
    for (const TWeakSpotSection &section : draw.Sections) {
        QStringList ids;
        for (const int id : section.AllTestIDs)
            ids << QString::number(id);
        parts << u"%1:%2"_s.arg(section.StyleID).arg(ids.join(u','));
    }
    return parts.join(u' ');
}

}  // namespace

class TestWeakSpots : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { m_bank.reset(); }

    // Counts per style kept; never answered first, then the weakest of every
    // chapter the count allows, then the weakest of the rest; the subject
    // filter of the other ranges; a group drawn as one.
    void drawsTheWeakestOfEveryChapter_data()
    {
        QTest::addColumn<TStyleNumArr>("counts");
        QTest::addColumn<bool>("firstSubjectOnly");
        QTest::addColumn<QString>("sections");
        QTest::newRow("fewer than the chapters") << TStyleNumArr{{1, 2}} << true << u"1:6,2"_s;
        QTest::newRow("every chapter, then the weakest") << TStyleNumArr{{1, 4}} << true << u"1:6,2,4,3"_s;
        QTest::newRow("more than there are") << TStyleNumArr{{1, 9}} << true << u"1:6,2,4,3,1,5"_s;
        QTest::newRow("other subject admitted") << TStyleNumArr{{1, 3}} << false << u"1:6,7,4"_s;
        QTest::newRow("groups by count, style order kept") << TStyleNumArr{{2, 1}, {1, 1}} << true << u"2:20 1:6"_s;
        QTest::newRow("a style asked for nothing") << TStyleNumArr{{1, 0}, {2, 5}} << true << u"2:20,21"_s;
    }

    void drawsTheWeakestOfEveryChapter()
    {
        QFETCH(TStyleNumArr, counts);
        QFETCH(bool, firstSubjectOnly);
        m_bank = WeakSpotBank();
        SetStates(*m_bank);
        m_bank->BuildGlobe();
        QTEST(Sections(TCreateTest_WeakSpots::Draw(Exam(counts, firstSubjectOnly), Today, TReviewSettings())),
              "sections");
    }

    // A question never answered counts at the chance of a guess at each of
    // its scored units while its style has no reply, then moves towards the
    // share of right first replies of its style (a group's sub-questions one
    // by one; later replies and empty ones do not count); never at full
    // recall. One of each kind is drawn, never answered.
    void neverAnsweredCountAtAGuessThenAtTheFirstReplies_data()
    {
        QTest::addColumn<bool>("history");
        QTest::addColumn<double>("predicted");
        const double w = TUnseenRecall::GuessWeight;
        QTest::newRow("fresh bank") << false
                                    << 1.0 / 4        // single choice of four
                                           + 2.0 / 7  // two points on the exact set of three options
                                           + 2.0 / 3  // shared stem: one of three; the set of two
                                           + 2.0 / 5  // two items on one of five shared options
                                           + 1.0 / 2  // true or false
                                           + 0.0      // fill-in and short answer: nothing to guess
                                           + 0.0;
        QTest::newRow("with a history") << true
                                        << (1 + w / 4) / (2 + w)            // one of two first replies right
                                               + 2.0 / 7                    // no reply of the style yet
                                               + 2 * (1 + w / 3) / (2 + w)  // one of the answered group's two
                                               + 2.0 / 5                    //
                                               + (1 + w / 2) / (1 + w)      // the only first reply right
                                               + (1 + 0.0) / (1 + w)        // the only first reply right
                                               + 0.0;                       // no reply of the style yet
    }

    void neverAnsweredCountAtAGuessThenAtTheFirstReplies()
    {
        QFETCH(bool, history);
        QFETCH(double, predicted);
        m_bank = std::make_unique<FixtureBank>();
        m_bank->Exec(QStringList{
            u"INSERT INTO Source VALUES (1,'来源甲',1)"_s,
            u"INSERT INTO Subject VALUES (1,'科目一',1)"_s,
            u"INSERT INTO Chapter VALUES (10,1,1,'第一章',1,0)"_s,
            u"INSERT INTO Style VALUES (1,'单选题',1,'','ATEST',1),(2,'多选题',2,'','XTEST',2),"
            "(3,'共用题干题',1,'','A3TEST',3),(4,'共用备选答案题',1,'','BTEST',4),(5,'判断题',1,'','PDTEST',5),"
            "(6,'填空题',1,'','TKTEST',6),(7,'简答题',5,'','JDTEST',7)"_s,
            u"INSERT INTO ATEST (ATestID,Maintitle,A,B,C,D,Answer,ItemNum) VALUES (1,'问一','甲','乙','丙','丁','A',4),"
            "(2,'问二','甲','乙','丙','丁','A',4),(3,'问三','甲','乙','丙','丁','A',4)"_s,
            u"INSERT INTO XTEST (XTestID,Maintitle,A,B,C,Answer,ItemNum) VALUES (11,'多问','甲','乙','丙','AB',3)"_s,
            u"INSERT INTO A3TEST VALUES (21,'题干甲'),(22,'题干乙')"_s,
            u"INSERT INTO A3TestItem (A3TestItemID,A3TestID,Maintitle,ItemOrder,A,B,C,Answer,ItemNum) VALUES "
            "(1,21,'甲一',1,'是','否','不知','A',3),(2,21,'甲二',2,'是','否','','AB',2),"
            "(3,22,'乙一',1,'是','否','不知','A',3),(4,22,'乙二',2,'是','否','不知','B',3)"_s,
            u"INSERT INTO BTEST (BTESTID,MainTitle,A,B,C,D,E,ItemNum) VALUES (31,'共用','一','二','三','四','五',5)"_s,
            u"INSERT INTO BTESTItem (BTESTItemID,BTESTID,BTitle,ItemOrder,Answer) VALUES (1,31,'小一',1,'A'),"
            "(2,31,'小二',2,'B')"_s,
            u"INSERT INTO PDTEST VALUES (41,'判一','对','错','A'),(42,'判二','对','错','B')"_s,
            u"INSERT INTO TKTEST VALUES (51,'填一','甲'),(52,'填二','乙')"_s,
            u"INSERT INTO JDTEST VALUES (61,'简一','甲')"_s,
            u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,OrderID) VALUES "
            "(1,'ATEST',1,1,10,1,1,1),(2,'ATEST',2,1,10,1,1,2),(3,'ATEST',3,1,10,1,1,3),(11,'XTEST',11,2,10,1,1,4),"
            "(21,'A3TEST',21,3,10,1,1,5),(22,'A3TEST',22,3,10,1,1,6),(31,'BTEST',31,4,10,1,1,7),"
            "(41,'PDTEST',41,5,10,1,1,8),(42,'PDTEST',42,5,10,1,1,9),(51,'TKTEST',51,6,10,1,1,10),"
            "(52,'TKTEST',52,6,10,1,1,11),(61,'JDTEST',61,7,10,1,1,12)"_s,
        });
        if (history) {
            m_bank->Exec(QStringList{
                u"INSERT INTO History VALUES (1,'a',6,3,'2026-01-01 08:00:00','2026-01-01 08:10:00',-1,-1,2,6,3,'2026-01-01')"_s,
                u"INSERT INTO History VALUES (2,'b',2,1,'2026-01-05 08:00:00','2026-01-05 08:10:00',-1,-1,2,2,1,'2026-01-05')"_s,
                u"INSERT INTO ReplyLog VALUES (1,1,2,'ATEST',2,'A','A',1,1,'TRUE')"_s,
                u"INSERT INTO ReplyLog VALUES (2,1,3,'ATEST',3,'A','B',1,0,'FALSE')"_s,
                u"INSERT INTO ReplyLog VALUES (3,1,22,'A3TESTITEM',3,'A','A',1,1,'TRUE')"_s,
                u"INSERT INTO ReplyLog VALUES (4,1,22,'A3TESTITEM',4,'B','A',1,0,'FALSE')"_s,
                u"INSERT INTO ReplyLog VALUES (5,1,42,'PDTEST',42,'B','B',1,1,'TRUE')"_s,
                u"INSERT INTO ReplyLog VALUES (6,1,52,'TKTEST',52,'乙','乙',1,1,'TRUE')"_s,
                u"INSERT INTO ReplyLog VALUES (7,1,1,'ATEST',1,'A','',1,0,'FALSE')"_s,
                u"INSERT INTO ReplyLog VALUES (8,2,2,'ATEST',2,'A','B',1,0,'FALSE')"_s,
                u"INSERT INTO ReplyLog VALUES (9,2,3,'ATEST',3,'A','A',1,1,'TRUE')"_s,
            });
        }
        m_bank->BuildGlobe();
        const TWeakSpotDraw draw = TCreateTest_WeakSpots::Draw(
            Exam({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}, false), Today, TReviewSettings());
        QCOMPARE(Sections(draw), u"1:1 2:11 3:21 4:31 5:41 6:51 7:61"_s);
        QCOMPARE(draw.FullScore, 1 + 2 + 2 + 2 + 1 + 1 + 5.0);
        QVERIFY2(qAbs(draw.PredictedScore - predicted) < 1e-9,
                 qPrintable(QString::number(draw.PredictedScore, 'g', 12)));
    }

    // A question whose own rows are missing keeps its points, at no recall.
    void questionWithoutItsRowsKeepsItsPoints()
    {
        m_bank = std::make_unique<FixtureBank>();
        m_bank->Exec(QStringList{
            u"INSERT INTO Source VALUES (1,'来源甲',1)"_s,
            u"INSERT INTO Subject VALUES (1,'科目一',1)"_s,
            u"INSERT INTO Chapter VALUES (10,1,1,'第一章',1,0)"_s,
            u"INSERT INTO Style VALUES (1,'单选题',2,'','ATEST',1)"_s,
            u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,OrderID) VALUES "
            "(1,'ATEST',99,1,10,1,1,1)"_s,
        });
        m_bank->BuildGlobe();
        const TWeakSpotDraw draw = TCreateTest_WeakSpots::Draw(Exam({{1, 1}}, false), Today, TReviewSettings());
        QCOMPARE(draw.FullScore, 2.0);
        QCOMPARE(draw.PredictedScore, 0.0);
    }

    // However many first replies were right, a question never answered is
    // not known for certain.
    void neverFullRecall()
    {
        QCOMPARE(TUnseenRecall::Recall(0.25, 0, 0), 0.25);
        QVERIFY(TUnseenRecall::Recall(0.25, 1, 1) < 0.5);
        QVERIFY(TUnseenRecall::Recall(0.25, 1000, 1000) < 1);
        QVERIFY(TUnseenRecall::Recall(0.25, 1000, 0) > 0);
        QCOMPARE(TUnseenRecall::GuessChance(TUnseenRecall::MultipleChoice, 5), 1.0 / 31);
    }

    // The prediction is every drawn question's points times its recall, a
    // group's points its items times the style's score; the page holds the drawn groups
    // whole and nothing else.
    void predictsPointsTimesRecall()
    {
        m_bank = WeakSpotBank();
        m_bank->Exec(QStringList{
            u"INSERT INTO History VALUES (1,'a',1,1,'2026-01-01 08:00:00','2026-01-01 08:10:00',-1,-1,2,1,1,'2026-01-01')"_s,
            u"INSERT INTO ReplyLog VALUES (1,1,1,'ATEST',1,'A','A',1,1,'TRUE')"_s,
        });
        SetStates(*m_bank);
        m_bank->BuildGlobe();
        QHash<int, double> recall;
        for (const TReviewItem &item : TReviewPlan().Items(Today))
            recall.insert(item.AllTestID, item.Recall);
        QVERIFY(recall.value(20) > 0 && recall.value(20) < recall.value(4));

        const TSimulateExamRec exam = Exam({{1, 3}, {2, 1}}, true);
        const TWeakSpotDraw draw = TCreateTest_WeakSpots::Draw(exam, Today, TReviewSettings());
        QCOMPARE(Sections(draw), u"1:6,2,4 2:20"_s);
        QCOMPARE(draw.FullScore, 3 * 1 + 3 * 2.0);
        const double expected = (1 + TUnseenRecall::GuessWeight / 2)
                                    / (1 + TUnseenRecall::GuessWeight) /* one right first reply, two options */
                                + recall.value(2) + recall.value(4) + 3 * 2 * recall.value(20);
        QVERIFY2(qAbs(draw.PredictedScore - expected) < 1e-9, qPrintable(QString::number(draw.PredictedScore)));

        const TWeakSpotPaper paper = TCreateTest_WeakSpots::CreateTestPage(exam, Today, TReviewSettings());
        QCOMPARE(paper.PredictedScore, draw.PredictedScore);
        for (const QString &text : {u"问六"_s, u"问二"_s, u"问四"_s, u"甲小题一"_s, u"甲小题二"_s, u"甲小题三"_s})
            QVERIFY2(paper.Page.contains(text), qPrintable(text));
        for (const QString &text : {u"问一"_s, u"问三"_s, u"问五"_s, u"问七"_s, u"乙小题"_s})
            QVERIFY2(!paper.Page.contains(text), qPrintable(text));

        QCOMPARE(TCreateTest_WeakSpots::PredictionText(7.04, 9), u"根据记忆模型，本卷预计得分约 7 分（满分 9 分）。"_s);
        QCOMPARE(TCreateTest_WeakSpots::PredictionText(12.46, 22.5),
                 u"根据记忆模型，本卷预计得分约 12.5 分（满分 22.5 分）。"_s);
    }

    // Nothing to draw says so as the random draw does.
    void emptyDrawAborts()
    {
        m_bank = WeakSpotBank();
        m_bank->BuildGlobe();
        RecordingMessageSink sink;
        QVERIFY_THROWS_EXCEPTION(EAbort,
                                 TCreateTest_WeakSpots::CreateTestPage(Exam({{1, 0}}, true), Today, TReviewSettings()));
        QCOMPARE(sink.messages, QStringList{u"没有试题可以显示，请重新设置模拟考试的条件。"_s});
    }

    // The prediction sits beside the actual and full score of the total row,
    // inside the page after the result table.
    void resultPageShowsPredictedBesideActual()
    {
        m_bank = WeakSpotBank();
        m_bank->BuildGlobe();
        TTestResultArr rows(2);
        rows[0].StyleName = u"单选题"_s;
        rows[1].StyleName = u"合计"_s;
        rows[1].AllScore = 9;
        rows[1].UserScore = 4;
        const QString plain = TDealTest::BuildResultPage(rows);
        const QString page = TDealTest::AddPrediction(plain, 6.25, rows);
        const qsizetype card = page.indexOf(u"<th>预计得分</th><th>实际得分</th><th>总分</th>"_s);
        QVERIFY(card > page.indexOf(u"</table>"_s));
        QVERIFY(card < page.lastIndexOf(u"</div>"_s));
        QVERIFY(page.indexOf(u">6.25</td><td align=\"center\" class=\"table2\">4.00</td>"_s) > card);
        QVERIFY(!plain.contains(u"预计得分"_s));
    }

private:
    std::unique_ptr<FixtureBank> m_bank;
};

QTEST_GUILESS_MAIN(TestWeakSpots)
#include "test_weakspots.moc"
