// The mastery history: the memory states replayed to past days, against
// recalls worked out here with the memory model, the chapter × week grid and
// the weak questions of a chapter.
#include <QtTest>

#include <QDate>
#include <numeric>

#include "FixtureBank.h"
#include "core/review/TFsrsModel.h"
#include "core/review/TMasteryHistory.h"
#include "core/review/TMemoryStates.h"
#include "core/review/TReviewPlan.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QDate Today(2026, 3, 20);  // a Friday

const TFsrsModel &Model()
{
    return TMemoryStates::Model();
}

double Recall(double days, const TFsrsModel::TState &state)
{
    return Model().Retrievability(days, state.Stability);
}

TFsrsModel::TState Right()
{
    return Model().FirstReview(TFsrsModel::Good);
}

TFsrsModel::TState Wrong()
{
    return Model().FirstReview(TFsrsModel::Again);
}

// Subject 1: chapters 1, 2 and 4; subject 2: chapters 3 and 5 (5 never
// answered). Question 13 is a group whose first attempt was half wrong;
// question 12's second reply was left empty; question 21 was never answered.
void FillBank(const FixtureBank &bank)
{
    QStringList sql{
        u"INSERT INTO Subject VALUES (1,' 科目一 ',1),(2,'科目二',2)"_s,
        u"INSERT INTO Chapter VALUES (1,1,1,'第一章',1,0),(2,1,1,'第二章 ',2,0),(4,1,1,'第四章',3,0),"
        "(3,1,2,'第三章',1,0),(5,1,2,'第五章',2,0)"_s,
    };
    const QList<QList<int>> questions = {{10, 1, 1, 1}, {11, 1, 1, 1}, {12, 2, 1, 1}, {13, 2, 1, 2},
                                         {14, 4, 1, 1}, {16, 2, 1, 1}, {20, 3, 2, 1}, {21, 3, 2, 1}};
    for (const QList<int> &q : questions) {
        sql << u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID) "
               "VALUES (%1,'ATEST',%1,%4,%2,%3,1)"_s.arg(q[0])
                   .arg(q[1])
                   .arg(q[2])
                   .arg(q[3]);
    }
    const QStringList days = {u"2026-03-02"_s, u"2026-03-05"_s, u"2026-03-05"_s,
                              u"2026-03-10"_s, u"2026-03-03"_s, u"2026-03-19"_s};
    for (int h = 0; h < days.size(); ++h) {
        sql << u"INSERT INTO History VALUES (%1,'a',1,1,'%2 08:00:00','%2 08:10:00',-1,-1,6,1,1,'%2')"_s.arg(h + 1).arg(
            days[h]);
    }
    // history, question, reply ('' empty), right
    const struct
    {
        int history;
        int question;
        const char *reply;
        bool right;
    } replies[] = {
        {1, 10, "A", true}, {1, 11, "B", false}, {1, 12, "A", true}, {1, 13, "A", true}, {1, 13, "B", false},
        {2, 10, "A", true}, {2, 11, "B", false}, {2, 12, "", false}, {3, 11, "A", true}, {4, 14, "A", true},
        {5, 20, "A", true}, {6, 16, "A", true},  {6, 20, "A", true},
    };
    int id = 0;
    for (const auto &r : replies) {
        sql << u"INSERT INTO ReplyLog VALUES (%1,%2,%3,'ATEST',%3,'A','%4',1,%5,'%6')"_s.arg(++id)
                   .arg(r.history)
                   .arg(r.question)
                   .arg(QString::fromUtf8(r.reply))
                   .arg(int(r.right))
                   .arg(r.right ? u"TRUE"_s : u"FALSE"_s);
    }
    bank.Exec(sql);
}

// The states the fixture's questions have after all their reviews.
TFsrsModel::TState Q10()
{
    return Model().NextReview(Right(), 3, TFsrsModel::Good);
}

TFsrsModel::TState Q11()
{
    return Model().NextReview(Model().NextReview(Wrong(), 3, TFsrsModel::Again), 0, TFsrsModel::Good);
}

QList<int> Ids(const QList<TWeakQuestion> &weak)
{
    QList<int> ids;
    for (const TWeakQuestion &question : weak)
        ids << question.AllTestID;
    return ids;
}

}  // namespace

class TestMastery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_bank = std::make_unique<FixtureBank>();
        FillBank(*m_bank);
    }

    void cleanupTestCase() { m_bank.reset(); }

    void curveDays_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("step");
        QTest::newRow("today only") << Today << 1 << 1;
        QTest::newRow("daily up to the span")
            << Today.addDays(-TMasteryHistory::DailySpan) << TMasteryHistory::DailySpan + 1 << 1;
        // 200 days: today and every seventh day before it, then the first day.
        QTest::newRow("weekly beyond it") << Today.addDays(-200) << 200 / 7 + 2 << 7;
    }

    void curveDays()
    {
        QFETCH(QDate, first);
        QFETCH(int, points);
        QFETCH(int, step);
        const QList<QDate> days = TMasteryHistory::CurveDays(first, Today);
        QCOMPARE(days.size(), points);
        QCOMPARE(days.first(), first);
        QCOMPARE(days.last(), Today);
        for (qsizetype i = 2; i < days.size(); ++i)
            QCOMPARE(days[i - 1].daysTo(days[i]), step);
    }

    // Each point is the sum of the recalls of the questions answered by the
    // end of its day, each from the state of its reviews up to that day.
    void masteredIsTheSumOfRecalls()
    {
        const TMasteryReport subject = TMasteryHistory(m_bank->DbFile()).Read(1, Today);
        QCOMPARE(subject.Curve.size(), 19);  // 03-02 to 03-20
        QCOMPARE(subject.Curve.first().Day, QDate(2026, 3, 2));
        QCOMPARE(subject.Curve.last().Day, Today);

        // 03-04: every question of subject 1 has its first review only (13: one wrong review).
        const TMasteryPoint &early = subject.Curve[2];
        QCOMPARE(early.Day, QDate(2026, 3, 4));
        QCOMPARE(early.Answered, 4);
        QCOMPARE(early.Mastered, Recall(2, Right()) + Recall(2, Wrong()) + Recall(2, Right()) + Recall(2, Wrong()));

        // 03-05: the day's reviews count on that day (recall 1 right after them).
        QCOMPARE(subject.Curve[3].Mastered, 1 + 1 + Recall(3, Right()) + Recall(3, Wrong()));

        const TMasteryPoint &last = subject.Curve.last();
        QCOMPARE(last.Answered, 6);
        const double expected = Recall(15, Q10()) + Recall(15, Q11()) + Recall(18, Right()) + Recall(18, Wrong())
                                + Recall(10, Right()) + Recall(1, Right());
        QVERIFY2(qAbs(last.Mastered - expected) < 1e-12, qPrintable(QString::number(last.Mastered - expected)));

        // Across subjects question 20 joins from 03-03.
        const TMasteryReport all = TMasteryHistory(m_bank->DbFile()).Read(TMasteryHistory::AllSubjects, Today);
        QCOMPARE(all.Curve.size(), 19);
        QCOMPARE(all.Curve[2].Answered, 5);
        QCOMPARE(all.Curve[2].Mastered, early.Mastered + Recall(1, Right()));

        // The replay ends where the stored memory states stand.
        TMemoryStates states(m_bank->DbFile());
        states.RecomputeAll();
        const QList<TMemoryRec> stored = states.All();
        QCOMPARE(all.Questions.size(), size_t(stored.size()));
        for (qsizetype i = 0; i < stored.size(); ++i) {
            QCOMPARE(all.Questions[i].AllTestID, stored[i].AllTestID);
            QCOMPARE(all.Questions[i].Memory.State.Stability, stored[i].State.Stability);
            QCOMPARE(all.Questions[i].Memory.Reviews, stored[i].Reviews);
        }
    }

    // Rows are the subject's chapters, columns the last weeks; a cell is the
    // mean recall at the week's end (today for the current week) of what was
    // answered by then.
    void gridCellsAreMeanRecallsAtWeekEnds()
    {
        const TMasteryReport report = TMasteryHistory(m_bank->DbFile()).Read(1, Today, 3);
        QCOMPARE(report.WeekStarts, (QList<QDate>{QDate(2026, 3, 2), QDate(2026, 3, 9), QDate(2026, 3, 16)}));
        QCOMPARE(report.Chapters.size(), 3);
        const TChapterMastery &one = report.Chapters[0];
        const TChapterMastery &two = report.Chapters[1];
        const TChapterMastery &four = report.Chapters[2];
        QCOMPARE(one.CptID, 1);
        QCOMPARE(two.Chapter, u"第二章"_s);
        QCOMPARE(four.CptID, 4);

        QCOMPARE(one.Answered, (QList<int>{2, 2, 2}));
        QCOMPARE(one.Recall[0], (Recall(3, Q10()) + Recall(3, Q11())) / 2);  // Sunday 03-08
        QCOMPARE(one.Recall[2], (Recall(15, Q10()) + Recall(15, Q11())) / 2);
        QCOMPARE(two.Answered, (QList<int>{2, 2, 3}));
        QCOMPARE(two.Recall[2], (Recall(18, Right()) + Recall(18, Wrong()) + Recall(1, Right())) / 3);
        QCOMPARE(four.Answered, (QList<int>{0, 1, 1}));  // first answered on 03-10
        QCOMPARE(four.Recall[1], Recall(5, Right()));

        // Across subjects: only chapters with answers, named with their subject.
        QStringList names;
        for (const TChapterMastery &chapter : TMasteryHistory(m_bank->DbFile()).Read(-1, Today, 3).Chapters)
            names << chapter.Chapter;
        QCOMPARE(names,
                 (QStringList{u"科目一 - 第一章"_s, u"科目一 - 第二章"_s, u"科目一 - 第四章"_s, u"科目二 - 第三章"_s}));

        // A bank without replies: no curve, the chapters with empty cells.
        FixtureBank empty;
        empty.Exec(u"INSERT INTO Chapter VALUES (1,1,1,'第一章',1,0)"_s);
        const TMasteryReport none = TMasteryHistory(empty.DbFile()).Read(1, Today, 2);
        QVERIFY(none.Curve.isEmpty());
        QCOMPARE(none.Chapters.size(), 1);
        QCOMPARE(none.Chapters[0].Answered, (QList<int>{0, 0}));
    }

    // Never right ones first, then by recall; well remembered and unanswered
    // questions are left out.
    void weakQuestions_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<double>("retention");
        QTest::addColumn<int>("cap");
        QTest::addColumn<QList<int>>("ids");
        // 13 never right; 12 recall about 0.72; 16 answered yesterday, about 0.95.
        QTest::newRow("chapter 2") << 2 << 0.90 << 20 << QList<int>{13, 12};
        QTest::newRow("capped") << 2 << 0.90 << 1 << QList<int>{13};
        QTest::newRow("low retention") << 2 << 0.50 << 20 << QList<int>{13};
        QTest::newRow("high retention") << 2 << 0.97 << 20 << QList<int>{13, 12, 16};
        QTest::newRow("nothing weak") << 3 << 0.90 << 20 << QList<int>{};
        QTest::newRow("other chapter") << 99 << 0.90 << 20 << QList<int>{};
    }

    void weakQuestions()
    {
        QFETCH(int, chapter);
        QFETCH(double, retention);
        QFETCH(int, cap);
        QFETCH(QList<int>, ids);
        const TMasteryReport report = TMasteryHistory(m_bank->DbFile()).Read(-1, Today);
        const QList<TWeakQuestion> weak = report.WeakQuestions(chapter, retention, cap);
        QCOMPARE(Ids(weak), ids);
        if (!weak.isEmpty()) {
            QCOMPARE(weak.first().StyleID, 2);
            QVERIFY(weak.first().NeverRight);
        }
    }

    // The forecast of one subject counts its own questions; the subjects add
    // up to the whole bank's.
    void dueForecastPerSubject()
    {
        m_bank->BuildGlobe();
        const QList<int> all = TReviewPlan(0.9).DueForecast(Today, 30);
        const QList<int> one = TReviewPlan(0.9).DueForecast(Today, 30, 1);
        const QList<int> two = TReviewPlan(0.9).DueForecast(Today, 30, 2);
        QCOMPARE(all.size(), 30);
        QCOMPARE(std::accumulate(one.begin(), one.end(), 0), 6);
        QCOMPARE(std::accumulate(two.begin(), two.end(), 0), 1);
        for (int day = 0; day < 30; ++day)
            QCOMPARE(one[day] + two[day], all[day]);
    }

private:
    std::unique_ptr<FixtureBank> m_bank;  // FillBank's
};

QTEST_GUILESS_MAIN(TestMastery)
#include "test_mastery.moc"
