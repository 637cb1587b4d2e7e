#include <QtTest>

#include <QDate>
#include <QProcess>
#include <QScopeGuard>
#include <cmath>
#include <limits>

#include "FixtureBank.h"
#include "core/backup/TDataBackup.h"
#include "core/cipher/KeySettings.h"
#include "core/context/TGlobe.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/grading/TDealTest.h"
#include "core/records/THistoryRec.h"
#include "core/review/TFsrsModel.h"
#include "core/review/TMemoryFold.h"
#include "core/review/TMemoryStates.h"
#include "core/review/TReviewPlan.h"
#include "core/review/TReviewSettings.h"
#include "core/review/TWeakSpots.h"

using namespace Qt::Literals::StringLiterals;

using TReviews = QList<QPair<double, int>>;  // days since the review before, rating

// The memory model against values worked out separately from its published
// formulas and default parameters, and the memory states the program keeps
// from the reply log.
class TestReview : public QObject
{
    Q_OBJECT

private slots:
    void modelFollowsItsFormulas_data()
    {
        QTest::addColumn<TReviews>("reviews");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        using R = TReviews;
        QTest::newRow("first review, right") << R{{0, 3}} << 2.3065 << 2.1181039705;
        QTest::newRow("first review, wrong") << R{{0, 1}} << 0.212 << 6.4133;
        QTest::newRow("right again after 3 days") << R{{0, 3}, {3, 3}} << 13.8269036944 << 2.1112142358;
        QTest::newRow("a lapse after 10 days") << R{{0, 3}, {10, 1}} << 0.7591601630 << 7.3945027413;
        QTest::newRow("wrong, then right the same day") << R{{0, 1}, {0, 3}} << 0.2466891878 << 6.4021150693;
        QTest::newRow("long interval: 2 then 100 days")
            << R{{0, 3}, {2, 3}, {100, 3}} << 124.9059696819 << 2.1043313908;
        QTest::newRow("short intervals with a lapse") << R{{0, 3}, {1, 1}, {1, 3}} << 2.3411688486 << 7.3823366078;
    }

    void modelFollowsItsFormulas()
    {
        QFETCH(TReviews, reviews);
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        const TFsrsModel model;
        TFsrsModel::TState state = model.FirstReview(TFsrsModel::TRating(reviews.first().second));
        for (qsizetype i = 1; i < reviews.size(); ++i)
            state = model.NextReview(state, reviews[i].first, TFsrsModel::TRating(reviews[i].second));
        QVERIFY2(qAbs(state.Stability - stability) < 1e-6, qPrintable(QString::number(state.Stability, 'f', 10)));
        QVERIFY2(qAbs(state.Difficulty - difficulty) < 1e-6, qPrintable(QString::number(state.Difficulty, 'f', 10)));
    }

    void recallFallsAndIntervalsFollowTheRetention()
    {
        const TFsrsModel model;
        QVERIFY(qAbs(model.Retrievability(0, 5) - 1) < 1e-12);
        QVERIFY(qAbs(model.Retrievability(2.3065, 2.3065) - 0.9) < 1e-12);
        QVERIFY(qAbs(model.Retrievability(5, 2.3065) - 0.8388614268) < 1e-9);
        QVERIFY(qAbs(model.Interval(10, 0.9) - 10) < 1e-9);
        QVERIFY(qAbs(model.Interval(10, 0.8) - 33.1595978623) < 1e-6);
    }

    // However stable a memory and however low or high the retention, the
    // interval stays within a century and a due day is a real date after
    // the review.
    void intervalsStayWithinACentury_data()
    {
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("retention");
        QTest::addColumn<double>("interval");
        const double cap = TFsrsModel::MaxIntervalDays;
        const double endless = std::numeric_limits<double>::infinity();
        QTest::newRow("a stable memory at 90 %") << 1e6 << 0.9 << cap;
        QTest::newRow("huge stability") << 1e300 << 0.9 << cap;
        QTest::newRow("endless stability") << endless << 0.9 << cap;
        QTest::newRow("endless stability at full retention") << endless << 1.0 << cap;
        QTest::newRow("retention near nothing") << 10.0 << 1e-9 << cap;
        QTest::newRow("no retention at all") << 10.0 << 0.0 << cap;
        QTest::newRow("retention near full") << 10.0 << 1 - 1e-12 << 0.0;
        QTest::newRow("below the cap it is the formula") << 10.0 << 0.9 << 10.0;
    }

    void intervalsStayWithinACentury()
    {
        QFETCH(double, stability);
        QFETCH(double, retention);
        QFETCH(double, interval);
        const double days = TFsrsModel().Interval(stability, retention);
        QVERIFY2(qAbs(days - interval) < 1e-6, qPrintable(QString::number(days)));

        FixtureBank bank;
        const QDate today(2026, 3, 1);
        const int reviewed = int(today.toJulianDay()) - 5;
        bank.Exec(
            u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID) VALUES (1,'ATEST',1,1,1,1,1)"_s);
        TMemoryStates(bank.DbFile()).RecomputeAll();
        TSQLiteDatabase(bank.DbFile(), KeySettings::DatabaseKey())
            .RunStatement(u"INSERT INTO MemoryState VALUES (1,?,5,?,1,0,1,1)"_s, {stability, reviewed});
        bank.BuildGlobe();
        const QList<TReviewItem> items = TReviewPlan(retention).Items(today);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].DueDay, reviewed + std::max(1, int(std::lround(interval))));
        QVERIFY(QDate::fromJulianDay(items[0].DueDay).isValid());
    }

    // A group's sub-questions make one review; right days count once a day
    // and start again after a wrong reply.
    void foldMakesOneReviewPerAttempt()
    {
        const TFsrsModel model;
        const int day = 2461000;
        std::vector<TReviewEvent> events = {
            {7, day + 5, 4, true}, {7, day, 1, true},     {7, day, 1, false},    {7, day + 2, 2, true},
            {7, day + 2, 3, true}, {9, day + 1, 2, true}, {7, day + 3, 3, true},
        };
        TMemoryFold::Sort(events);
        const QList<TMemoryRec> memories = TMemoryFold(model).Fold(events);
        QCOMPARE(memories.size(), 2);

        const TMemoryRec &group = memories[0];
        QCOMPARE(group.AllTestID, 7);
        QCOMPARE(group.Reviews, 4);  // attempts 1 (half wrong), 2 and 3 on one day, 4
        QCOMPARE(group.WrongReplies, 1);
        QCOMPARE(group.RightDaysSinceWrong, 2);  // day + 2 once, day + 5
        QCOMPARE(group.LastReviewDay, day + 5);
        QVERIFY(group.LastRight);
        TFsrsModel::TState expected = model.FirstReview(TFsrsModel::Again);
        expected = model.NextReview(expected, 2, TFsrsModel::Good);
        expected = model.NextReview(expected, 0, TFsrsModel::Good);
        expected = model.NextReview(expected, 3, TFsrsModel::Good);
        QCOMPARE(group.State.Stability, expected.Stability);
        QCOMPARE(group.State.Difficulty, expected.Difficulty);

        QCOMPARE(memories[1].AllTestID, 9);
        QCOMPARE(memories[1].Reviews, 1);
        QCOMPARE(memories[1].RightDaysSinceWrong, 1);
    }

    // The table follows the reply log: empty replies are not reviews, a
    // changed log is noticed, and updating some questions gives what a
    // recomputation gives.
    void statesFollowTheReplyLog()
    {
        FixtureBank bank;
        bank.Exec(QStringList{
            u"INSERT INTO History VALUES (1,'a',3,1,'2026-01-01 08:00:00','2026-01-01 08:10:00',-1,-1,1,3,1,'2026-01-01')"_s,
            u"INSERT INTO History VALUES (2,'b',3,2,'2026-01-04 08:00:00','2026-01-04 08:10:00',-1,-1,1,3,2,'2026-01-04')"_s,
            u"INSERT INTO ReplyLog VALUES (1,1,10,'ATEST',10,'A','A',1,1,'TRUE')"_s,
            u"INSERT INTO ReplyLog VALUES (2,1,11,'ATEST',11,'B','',1,0,'FALSE')"_s,
            u"INSERT INTO ReplyLog VALUES (3,1,12,'ATEST',12,'C','D',1,0,'FALSE')"_s,
            u"INSERT INTO ReplyLog VALUES (4,2,10,'ATEST',10,'A','A',1,1,'TRUE')"_s,
            u"INSERT INTO ReplyLog VALUES (5,2,12,'ATEST',12,'C','C',1,1,'TRUE')"_s,
        });
        TMemoryStates states(bank.DbFile());
        states.EnsureCurrent();
        QList<TMemoryRec> all = states.All();
        QCOMPARE(all.size(), 2);  // question 11 was left empty
        const TFsrsModel &model = TMemoryStates::Model();
        const TFsrsModel::TState twiceRight =
            model.NextReview(model.FirstReview(TFsrsModel::Good), 3, TFsrsModel::Good);
        QCOMPARE(all[0].AllTestID, 10);
        QCOMPARE(all[0].State.Stability, twiceRight.Stability);
        QCOMPARE(all[0].LastReviewDay, int(QDate(2026, 1, 4).toJulianDay()));
        QCOMPARE(all[1].AllTestID, 12);
        QCOMPARE(all[1].WrongReplies, 1);
        QVERIFY(all[1].LastRight);

        // A reply written behind the table's back (a restore) is noticed.
        bank.Exec(u"INSERT INTO ReplyLog VALUES (6,2,11,'ATEST',11,'B','B',1,1,'TRUE')"_s);
        states.EnsureCurrent();
        all = states.All();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[1].AllTestID, 11);

        bank.Exec(
            u"INSERT INTO History VALUES (3,'c',1,0,'2026-01-09 08:00:00','2026-01-09 08:10:00',-1,-1,1,1,0,'2026-01-09')"_s);
        bank.Exec(u"INSERT INTO ReplyLog VALUES (7,3,10,'ATEST',10,'A','B',1,0,'FALSE')"_s);
        states.Update({10});
        const QList<TMemoryRec> updated = states.All();
        states.RecomputeAll();
        const QList<TMemoryRec> recomputed = states.All();
        QCOMPARE(updated.size(), recomputed.size());
        for (qsizetype i = 0; i < updated.size(); ++i) {
            QCOMPARE(updated[i].AllTestID, recomputed[i].AllTestID);
            QCOMPARE(updated[i].State.Stability, recomputed[i].State.Stability);
            QCOMPARE(updated[i].WrongReplies, recomputed[i].WrongReplies);
        }
        QCOMPARE(updated[0].WrongReplies, 1);
        QVERIFY(!updated[0].LastRight);
    }

    // Saving an attempt brings its questions up to date, and first makes
    // whole a table that a restore left behind.
    void savingAnAttemptUpdatesTheStates()
    {
        FixtureBank bank;
        bank.Exec(QStringList{
            u"INSERT INTO History VALUES (1,'a',1,1,'2026-01-01 08:00:00','2026-01-01 08:10:00',-1,-1,2,1,1,'2026-01-01')"_s,
            u"INSERT INTO ReplyLog VALUES (1,1,30,'ATEST',30,'A','A',1,1,'TRUE')"_s,
        });
        bank.BuildGlobe();
        THistoryRec attempt;
        attempt.Caption = u"模拟考试"_s;
        attempt.TestKind = 2;
        attempt.ReplyStartTime = attempt.ReplyEndTime = attempt.ReplyDate = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
        TTestUserReplyArr units;
        units.append({40, u"A3TESTItem"_s, 1, u"A"_s, u"A"_s, 1, 1, 1});
        units.append({40, u"A3TESTItem"_s, 2, u"B"_s, u"C"_s, 1, 1, 0});
        units.append({41, u"NoChildTable"_s, 0, u"D"_s, u"D"_s, 1, 1, 1});
        TDealTest().SaveAttempt(attempt, units);

        const QList<TMemoryRec> all = TMemoryStates(bank.DbFile()).All();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0].AllTestID, 30);  // from the earlier attempt
        QCOMPARE(all[1].AllTestID, 40);
        QCOMPARE(all[1].Reviews, 1);
        QVERIFY(!all[1].LastRight);  // one item wrong
        QCOMPARE(all[2].AllTestID, 41);
        QVERIFY(all[2].LastRight);
    }

    // An attempt whose stored date cannot be read is no review, and saving
    // goes on: one bad value must not stop every later save.
    void unreadableDateIsNoReview()
    {
        FixtureBank bank;
        bank.Exec(QStringList{
            u"INSERT INTO History VALUES (1,'a',1,1,'2026-01-01 08:00:00','2026-01-01 08:10:00',-1,-1,2,1,1,'2026-01-01')"_s,
            u"INSERT INTO History VALUES (2,'b',1,1,'2026-01-02 08:00:00','2026-01-02 08:10:00',-1,-1,2,1,1,'garbage')"_s,
            u"INSERT INTO ReplyLog VALUES (1,1,30,'ATEST',30,'A','A',1,1,'TRUE')"_s,
            u"INSERT INTO ReplyLog VALUES (2,2,31,'ATEST',31,'A','A',1,1,'TRUE')"_s,
            u"INSERT INTO ReplyLog VALUES (3,2,30,'ATEST',30,'A','B',1,0,'FALSE')"_s,
        });
        bank.BuildGlobe();
        THistoryRec attempt;
        attempt.Caption = u"模拟考试"_s;
        attempt.TestKind = 2;
        attempt.ReplyStartTime = attempt.ReplyEndTime = attempt.ReplyDate = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
        TTestUserReplyArr units;
        units.append({30, u"NoChildTable"_s, 0, u"A"_s, u"A"_s, 1, 1, 1});
        TDealTest().SaveAttempt(attempt, units);

        TMemoryStates states(bank.DbFile());
        const QList<TMemoryRec> saved = states.All();
        QCOMPARE(saved.size(), 1);  // question 31 was answered only on the unreadable day
        QCOMPARE(saved[0].AllTestID, 30);
        QCOMPARE(saved[0].Reviews, 2);
        QCOMPARE(saved[0].WrongReplies, 0);
        states.RecomputeAll();
        QCOMPARE(states.All().size(), 1);
    }

    // Back up X, save an attempt, back up Y, restore X, save the same paper
    // with other replies, restore Y: the log then has as many attempts with
    // the same largest ids as the one the states were kept for, and the
    // states must still be those of Y's replies.
    void statesFollowRestoreRoundTrips()
    {
        FixtureBank bank;
        bank.Exec(QStringList{
            u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID) VALUES "
            "(30,'ATEST',1,1,1,1,1),(40,'ATEST',2,1,1,1,1),(41,'ATEST',3,1,1,1,1)"_s,
            u"INSERT INTO History VALUES (1,'a',1,1,'2026-01-01 08:00:00','2026-01-01 08:10:00',-1,-1,2,1,1,'2026-01-01')"_s,
            u"INSERT INTO ReplyLog VALUES (1,1,30,'ATEST',30,'A','A',1,1,'TRUE')"_s,
        });
        bank.BuildGlobe();
        const auto savePaper = [](bool right) {
            THistoryRec attempt;
            attempt.Caption = u"模拟考试"_s;
            attempt.TestKind = 2;
            attempt.ReplyStartTime = attempt.ReplyEndTime = attempt.ReplyDate =
                QDateTime(QDate(2026, 1, 5), QTime(9, 0));
            TTestUserReplyArr units;
            for (const int id : {30, 40, 41})
                units.append({id, u"NoChildTable"_s, 0, u"A"_s, right ? u"A"_s : u"B"_s, 1, 1, right ? 1.0 : 0.0});
            TDealTest().SaveAttempt(attempt, units);
        };
        const QTemporaryDir folder;
        const QString x = folder.filePath(u"x.bib"_s);
        const QString y = folder.filePath(u"y.bib"_s);
        TDataBackup backup(bank.DbFile());

        backup.BackupTo(x);
        savePaper(true);
        backup.BackupTo(y);
        backup.RestoreFrom(x);
        savePaper(false);
        backup.RestoreFrom(y);

        TMemoryStates states(bank.DbFile());
        states.EnsureCurrent();
        const QList<TMemoryRec> kept = states.All();
        states.RecomputeAll();
        const QList<TMemoryRec> fromScratch = states.All();
        const auto fields = [](const QList<TMemoryRec> &memories) {
            QStringList rows;
            for (const TMemoryRec &m : memories)
                rows << u"%1 %2 %3 %4 %5 %6 %7"_s.arg(m.AllTestID)
                            .arg(m.State.Stability)
                            .arg(m.Reviews)
                            .arg(m.WrongReplies)
                            .arg(m.LastRight)
                            .arg(m.RightDaysSinceWrong)
                            .arg(m.LastReviewDay);
            return rows;
        };
        QCOMPARE(fields(kept), fields(fromScratch));
        QCOMPARE(kept.size(), 3);
        QVERIFY(kept[1].LastRight);  // Y answered 40 right
    }

    // Before any attempt the lists are empty; the table is made on first use.
    void planOfAFreshBankIsEmpty()
    {
        FixtureBank bank;
        bank.BuildGlobe();
        TReviewPlan plan;
        QVERIFY(plan.Notebook(QDate(2026, 3, 1)).isEmpty());
        QVERIFY(plan.DailyPaper(QDate(2026, 3, 1)).isEmpty());
        QCOMPARE(plan.DueForecast(QDate(2026, 3, 1), 3), (QList<int>{0, 0, 0}));
    }

    // A bank that may not be written still has its review lists: the states
    // are kept for the connection only. Needs a read-only bind mount (root).
    void readOnlyBankStillReviews()
    {
        FixtureBank bank;
        bank.Exec(QStringList{
            u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID) VALUES (10,'ATEST',10,1,1,1,1)"_s,
            u"INSERT INTO History VALUES (1,'a',1,0,'2026-01-01 08:00:00','2026-01-01 08:10:00',-1,-1,1,1,0,'2026-01-01')"_s,
            u"INSERT INTO ReplyLog VALUES (1,1,10,'ATEST',10,'A','B',1,0,'FALSE')"_s,
        });
        const QString data = bank.AppPath() + u"Data"_s;
        const auto run = [](const QStringList &arguments) { return QProcess::execute(u"mount"_s, arguments) == 0; };
        if (!run({u"--bind"_s, data, data}))
            QSKIP("a read-only bind mount needs root");
        const auto unmount = qScopeGuard([&] {
            TGlobe::Destroy();
            QProcess::execute(u"umount"_s, {data});
        });
        QVERIFY(run({u"-o"_s, u"remount,bind,ro"_s, data}));
        bank.BuildGlobe();
        QVERIFY(Globe().BankReadOnly());

        const QDate today(2026, 1, 2);
        TReviewPlan plan;
        QCOMPARE(plan.Notebook(today).size(), 1);
        QCOMPARE(plan.DailyPaper(today), QList<int>{10});
        QCOMPARE(plan.DueForecast(today, 3), (QList<int>{1, 0, 0}));
    }

    // Settings come back as saved; values out of range, stored by hand or
    // asked for, are brought into range rather than trusted.
    void reviewSettingsStayInRange()
    {
        FixtureBank bank;
        bank.BuildGlobe();
        QCOMPARE(TReviewSettings::Load(), TReviewSettings());
        TReviewSettings chosen;
        chosen.Retention = 0.85;
        chosen.DailySize = 35;
        chosen.Save();
        QCOMPARE(TReviewSettings::Load(), chosen);
        TLanBs_Main().ExecSQL(QStringLiteral("UPDATE [ReviewSetting] SET [Retention]=5,[DailySize]=-3"));
        const TReviewSettings bounded = TReviewSettings::Load();
        QCOMPARE(bounded.Retention, TReviewSettings::MaxRetention);
        QCOMPARE(bounded.DailySize, TReviewSettings::MinDailySize);
        chosen.DailySize = 1000;
        chosen.Save();
        QCOMPARE(TReviewSettings::Load().DailySize, TReviewSettings::MaxDailySize);
    }

    // The notebook, the forecast and the daily paper from chosen states:
    // stability 10 is due ten days after its review at 0.90.
    void planFollowsTheStates()
    {
        FixtureBank bank;
        const QDate today(2026, 3, 1);
        const int day = int(today.toJulianDay());
        const struct
        {
            int id;
            int cpt;
            int wrong;
            int lastReview;  // days before today
            bool lastRight;
            int rightDays;
            bool inNotebook;
        } questions[] = {
            {1, 1, 1, 1, false, 0, true},   // wrong last time
            {2, 1, 2, 1, true, 1, false},   // right since, still remembered
            {3, 2, 1, 20, true, 2, true},   // right since, but forgotten
            {4, 2, 1, 20, true, 3, false},  // right on three days: left the notebook
            {5, 2, 0, 20, true, 1, false},  // never wrong
            {6, 1, 9, 2, false, 0, true},   // persistent
        };
        QStringList sql;
        for (const auto &q : questions) {
            sql << u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID) VALUES (%1,'ATEST',%1,1,%2,1,1)"_s
                       .arg(q.id)
                       .arg(q.cpt);
        }
        bank.Exec(sql);
        TMemoryStates(bank.DbFile()).RecomputeAll();
        sql.clear();
        for (const auto &q : questions) {
            sql << u"INSERT INTO MemoryState VALUES (%1,10,5,%2,3,%3,%4,%5)"_s.arg(q.id)
                       .arg(day - q.lastReview)
                       .arg(q.wrong)
                       .arg(int(q.lastRight))
                       .arg(q.rightDays);
        }
        bank.Exec(sql);
        bank.BuildGlobe();

        TReviewPlan plan;
        QList<int> notebook;
        for (const TReviewItem &item : plan.Notebook(today))
            notebook << item.AllTestID;
        QCOMPARE(notebook, (QList<int>{6, 1, 3}));  // chapter 1 by due day, then chapter 2
        QVERIFY(plan.Notebook(today).at(0).Persistent());
        QVERIFY(!plan.Notebook(today).at(1).Persistent());

        const QList<int> forecast = plan.DueForecast(today, 30);
        QCOMPARE(forecast.size(), 30);
        QCOMPARE(forecast[0], 3);  // the three reviewed 20 days ago are overdue
        QCOMPARE(forecast[8], 1);
        QCOMPARE(forecast[9], 2);

        // Due first (most forgotten first), then the weakest; kept all day.
        const QList<int> paper = plan.DailyPaper(today, 4);
        QCOMPARE(paper, (QList<int>{3, 4, 5, 6}));
        bank.Exec(u"UPDATE MemoryState SET LastReviewDay=%1"_s.arg(day));
        QCOMPARE(plan.DailyPaper(today, 4), paper);
        QCOMPARE(plan.DailyPaper(today.addDays(1), 2).size(), 2);
    }

    // Weakest first, every chapter once before any gives a second, never
    // answered ones weakest of all; the prediction weighs points by recall.
    void weakSpotsDrawTheLeastRecalled_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("drawn");
        QTest::newRow("fewer than the chapters") << 2 << QList<int>{5, 2};
        QTest::newRow("one per chapter, then the weakest") << 4 << QList<int>{5, 2, 3, 1};
        QTest::newRow("more than there are") << 9 << QList<int>{5, 2, 3, 1, 4, 6};
    }

    void weakSpotsDrawTheLeastRecalled()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, drawn);
        const QList<TWeakCandidate> candidates = {
            {1, 10, 0.50, true}, {2, 10, 0.30, true},  {3, 20, 0.95, true},
            {4, 20, 0.99, true}, {5, 30, 0.00, false}, {6, 10, 0.999, true},
        };
        QCOMPARE(TWeakSpots::Draw(candidates, count), drawn);
        const QHash<int, double> points = {{1, 1}, {2, 2}, {5, 1}};
        QVERIFY(qAbs(TWeakSpots::PredictedScore(candidates.mid(0, 2) << candidates[4], points) - (0.5 + 0.6)) < 1e-12);
    }
};

QTEST_GUILESS_MAIN(TestReview)
#include "test_review.moc"
