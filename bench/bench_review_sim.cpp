// A simulated year of daily review: a learner whose forgetting is known plays
// against the program's real path (the daily paper, the attempt saved as the
// test window saves it, the memory states brought up to date) and the
// program's predictions are compared with what the learner did.
//
// The bank: 400 single-choice questions over 4 chapters in a keyed fixture bank.
//
// The learner: every question has a hidden difficulty d (uniform 1..10) and,
// once seen, a hidden stability S in days, the time after which its recall
// falls to 90 %. Recall after t days without review is
//   power learner:        R = (1 + F t / S) ^ -c,  F = 0.9 ^ (-1 / c) - 1,
//                         the shape of the program's own curve, but with a
//                         decay c of its own per question (uniform 0.1..0.5;
//                         the program's is 0.1542 for all);
//   exponential learner:  R = 0.9 ^ (t / S).
// The first sight of a question is right with probability 0.85 - 0.05 (d - 1);
// the learner then reads the answer, so S starts at 4 e^(-0.15 (d - 1)) when it
// was right and at 0.5 when it was wrong, each times a noise factor
// e^u, u uniform in -0.35..0.35. At a review the outcome is drawn with
// probability R. A right reply multiplies S by 1 + (g - 1) k, where
// g = 4 - 2.5 (d - 1) / 9 (4 for the easiest, 1.5 for the hardest) and the
// spacing factor k = clamp(0.5 + 5 (1 - R), 0.5, 2) rewards reviews made
// late; a wrong reply cuts S to 0.3 S, at least 0.3 days. Outcomes are drawn
// from a seeded generator, so a run repeats exactly.
//
// Each day (365 days from 2026-01-05): the daily paper of 20 at the desired
// retention 0.90 is drawn, the learner answers it and 10 questions not yet
// seen, and the whole is saved as one attempt by TDealTest::SaveAttempt, which
// updates the memory states of its questions.
//
// Every 36 days (10 times in the year) the learner also sits a weak-spot mock
// of 100 questions, drawn by the simulated exam's weak-spot draw (the least
// recalled first, every chapter giving at least one); the score the model
// predicts (out of 100) is set against the learner's actual score and against
// the score the learner's true recall makes likely (the gap left when chance
// is taken out). The mock is saved like any attempt.
//
// Figures: the share of reviews that the model held due, the calibration of
// the predicted recall against the learner's outcomes in 10 bins of predicted
// recall (the count-weighted mean absolute gap and the count-weighted root
// mean square gap over the bins), the mean gap between predicted and the
// learner's true recall per review, and at the end the learner's true mean
// recall over the bank beside the model's mean predicted recall.
#include <QDate>
#include <QHash>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "FixtureBank.h"
#include "core/assembly/TCreateTest_WeakSpots.h"
#include "core/grading/TDealTest.h"
#include "core/records/THistoryRec.h"
#include "core/review/TMemoryStates.h"
#include "core/review/TReviewPlan.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Questions = 400;
constexpr int Chapters = 4;
constexpr int SimulatedDays = 365;
constexpr int DailySize = 20;
constexpr int NewPerDay = 10;
constexpr double Retention = 0.90;
constexpr int BinCount = 10;
constexpr int MockEvery = 36;
constexpr int MockSize = 100;
const QDate StartDate(2026, 1, 5);

enum TCurve { PowerCurve = 0, ExponentialCurve = 1 };

// Uniform draws from the generator's bits, the same with any standard library.
class TDraw
{
public:
    explicit TDraw(std::uint64_t seed) : m_rng(seed) {}
    double Unit() { return double(m_rng() >> 11) * 0x1.0p-53; }
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    bool Chance(double p) { return Unit() < p; }

private:
    std::mt19937_64 m_rng;
};

class TLearner
{
public:
    TLearner(TCurve curve, std::uint64_t seed) : m_curve(curve), m_draw(seed)
    {
        m_questions.resize(Questions + 1);
        for (TQuestion &q : m_questions) {
            q.Difficulty = m_draw.Between(1, 10);
            q.Decay = m_draw.Between(0.1, 0.5);
        }
    }

    bool Seen(int id) const { return m_questions[size_t(id)].Seen; }

    double Recall(int id, int day) const
    {
        const TQuestion &q = m_questions[size_t(id)];
        if (!q.Seen)
            return 0;
        const double t = day - q.LastDay;
        if (m_curve == ExponentialCurve)
            return std::pow(0.9, t / q.Stability);
        const double factor = std::pow(0.9, -1 / q.Decay) - 1;
        return std::pow(1 + factor * t / q.Stability, -q.Decay);
    }

    double FirstSightChance(int id) const { return 0.85 - 0.05 * (m_questions[size_t(id)].Difficulty - 1); }

    bool FirstSight(int id, int day)
    {
        TQuestion &q = m_questions[size_t(id)];
        const bool right = m_draw.Chance(FirstSightChance(id));
        const double start = right ? 4 * std::exp(-0.15 * (q.Difficulty - 1)) : 0.5;
        q.Stability = start * std::exp(m_draw.Between(-0.35, 0.35));
        q.LastDay = day;
        q.Seen = true;
        return right;
    }

    bool Review(int id, int day, double recall)
    {
        TQuestion &q = m_questions[size_t(id)];
        const bool right = m_draw.Chance(recall);
        if (right) {
            const double growth = 4 - 2.5 * (q.Difficulty - 1) / 9;
            const double spacing = std::clamp(0.5 + 5 * (1 - recall), 0.5, 2.0);
            q.Stability *= 1 + (growth - 1) * spacing;
        } else {
            q.Stability = std::max(0.3, 0.3 * q.Stability);
        }
        q.LastDay = day;
        return right;
    }

private:
    struct TQuestion
    {
        double Difficulty = 5;
        double Decay = 0.3;
        double Stability = 0;
        int LastDay = 0;
        bool Seen = false;
    };

    TCurve m_curve;
    TDraw m_draw;
    std::vector<TQuestion> m_questions;
};

struct TBin
{
    int Count = 0;
    double Predicted = 0;
    int Right = 0;
};

struct TFigures
{
    int Reviews = 0;
    int DueReviews = 0;
    int RightReviews = 0;
    double TrueGapSum = 0;  // |predicted - learner's true recall|
    std::array<TBin, BinCount> Bins{};
    double EndTrueRecall = 0;
    double EndPredictedRecall = 0;
    int Mocks = 0;
    double MockGapSum = 0;      // |predicted - actual score|
    double MockBiasSum = 0;     // predicted - actual score
    double MockTrueGapSum = 0;  // |predicted - expected score from the true recall|

    void AddMock(double predicted, double actual, double expected)
    {
        ++Mocks;
        MockGapSum += std::abs(predicted - actual);
        MockBiasSum += predicted - actual;
        MockTrueGapSum += std::abs(predicted - expected);
        std::fprintf(stderr, "  mock %2d: predicted %5.1f, actual %3.0f, expected from true recall %5.1f\n", Mocks,
                     predicted, actual, expected);
    }

    void AddReview(double predicted, bool due, double trueRecall, bool right)
    {
        ++Reviews;
        DueReviews += due ? 1 : 0;
        RightReviews += right ? 1 : 0;
        TrueGapSum += std::abs(predicted - trueRecall);
        TBin &bin = Bins[size_t(std::clamp(int(predicted * Bins.size()), 0, int(Bins.size()) - 1))];
        ++bin.Count;
        bin.Predicted += predicted;
        bin.Right += right ? 1 : 0;
    }

    // The count-weighted mean absolute and root mean square gaps over the bins.
    std::pair<double, double> Calibration() const
    {
        double absolute = 0;
        double square = 0;
        for (const TBin &bin : Bins) {
            if (bin.Count == 0)
                continue;
            const double gap = bin.Predicted / bin.Count - double(bin.Right) / bin.Count;
            absolute += bin.Count * std::abs(gap);
            square += bin.Count * gap * gap;
        }
        return {absolute / std::max(1, Reviews), std::sqrt(square / std::max(1, Reviews))};
    }
};

void FillBank(const FixtureBank &bank)
{
    QStringList sql{u"INSERT INTO Style (StyleID,Style,Score,Explain,Type,Sortid) "
                    "VALUES (1,'单选题',1,'单选题','ATEST',1)"_s};
    for (int id = 1; id <= Questions; ++id) {
        sql << u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID) "
               "VALUES (%1,'ATEST',%1,1,%2,1,1)"_s.arg(id)
                   .arg(1 + (id - 1) % Chapters);
    }
    bank.Exec(sql);
}

TTestUserReplyRec Reply(int id, bool right)
{
    return {id, u"NoChildTable"_s, 0, u"A"_s, right ? u"A"_s : u"B"_s, 1, 1, right ? 1.0 : 0.0};
}

// The attempt as the test window hands it to the evaluator.
void SaveAttempt(const QDate &date, const TTestUserReplyArr &units)
{
    THistoryRec attempt;
    attempt.Caption = u"每日一练"_s;
    attempt.TestKind = TestKindSearch;  // any kind but a chapter's
    attempt.TestNum = int(units.size());
    for (const TTestUserReplyRec &unit : units) {
        attempt.RightTestNum += unit.UserScore > 0 ? 1 : 0;
        attempt.Score += unit.Score;
        attempt.UserScore += unit.UserScore;
    }
    attempt.ReplyStartTime = QDateTime(date, QTime(8, 0));
    attempt.ReplyEndTime = attempt.ReplyDate = QDateTime(date, QTime(8, 30));
    TDealTest().SaveAttempt(attempt, units);
}

// The weak-spot mock of the day: drawn by the simulated exam's weak-spot draw,
// answered by the learner, saved; scores out of 100.
void SitMock(const QDate &date, TLearner &learner, TFigures &figures)
{
    const int day = int(date.toJulianDay());
    TSimulateExamRec exam;
    exam.StyleNums = {{1, MockSize}};
    exam.TestRange = TestRangeWeakSpots;
    TReviewSettings review;
    review.Retention = Retention;
    const TWeakSpotDraw draw = TCreateTest_WeakSpots::Draw(exam, date, review);
    TTestUserReplyArr units;
    double right = 0;
    double expected = 0;
    for (const TWeakSpotSection &section : draw.Sections) {
        for (const int id : section.AllTestIDs) {
            bool answeredRight;
            if (learner.Seen(id)) {
                const double trueRecall = learner.Recall(id, day);
                expected += trueRecall;
                answeredRight = learner.Review(id, day, trueRecall);
            } else {
                expected += learner.FirstSightChance(id);
                answeredRight = learner.FirstSight(id, day);
            }
            right += answeredRight ? 1 : 0;
            units.append(Reply(id, answeredRight));
        }
    }
    const double scale = 100.0 / std::max(1, int(units.size()));
    figures.AddMock(draw.PredictedScore * 100.0 / std::max(1.0, draw.FullScore), right * scale, expected * scale);
    SaveAttempt(date, units);
}

TFigures Simulate(TCurve curve)
{
    if (qEnvironmentVariableIsEmpty("QUIZORA_DIST_DIR"))
        qputenv("QUIZORA_DIST_DIR", QUIZORA_DIST_DIR);
    FixtureBank bank;
    FillBank(bank);
    bank.BuildGlobe();
    // The plan reads table MemoryState as it is; a bank without attempts
    // has none until it is made here.
    TMemoryStates().EnsureCurrent();

    TLearner learner(curve, 20260105u + std::uint64_t(curve));
    TFigures figures;
    int nextNew = 1;
    TReviewPlan plan(Retention);
    for (int offset = 0; offset < SimulatedDays; ++offset) {
        const QDate date = StartDate.addDays(offset);
        const int day = int(date.toJulianDay());
        const QList<int> paper = plan.DailyPaper(date, DailySize);
        QHash<int, TReviewItem> items;
        for (const TReviewItem &item : plan.Items(date))
            items.insert(item.AllTestID, item);

        TTestUserReplyArr units;
        for (const int id : paper) {
            const TReviewItem &item = items[id];
            const double trueRecall = learner.Recall(id, day);
            const bool right = learner.Review(id, day, trueRecall);
            figures.AddReview(item.Recall, item.DueDay <= day, trueRecall, right);
            units.append(Reply(id, right));
        }
        for (; units.size() < paper.size() + NewPerDay && nextNew <= Questions; ++nextNew) {
            if (!learner.Seen(nextNew))  // else first seen in a mock
                units.append(Reply(nextNew, learner.FirstSight(nextNew, day)));
        }
        if (!units.isEmpty())
            SaveAttempt(date, units);
        if ((offset + 1) % MockEvery == 0)
            SitMock(date, learner, figures);
    }

    const QDate end = StartDate.addDays(SimulatedDays);
    const int endDay = int(end.toJulianDay());
    for (int id = 1; id <= Questions; ++id)
        figures.EndTrueRecall += learner.Recall(id, endDay) / Questions;
    for (const TReviewItem &item : plan.Items(end))
        figures.EndPredictedRecall += item.Recall / Questions;
    return figures;
}

void Report(const char *learner, const TFigures &figures)
{
    const auto [absolute, rms] = figures.Calibration();
    std::fprintf(stderr, "\n%s learner: %d reviews, %.1f %% due by the model, %.1f %% right\n", learner,
                 figures.Reviews, 100.0 * figures.DueReviews / std::max(1, figures.Reviews),
                 100.0 * figures.RightReviews / std::max(1, figures.Reviews));
    std::fprintf(stderr, "  predicted recall    count  mean predicted  actual rate\n");
    for (size_t i = 0; i < figures.Bins.size(); ++i) {
        const TBin &bin = figures.Bins[i];
        if (bin.Count == 0) {
            std::fprintf(stderr, "  %.1f-%.1f           %6d\n", double(i) / BinCount, double(i + 1) / BinCount, 0);
            continue;
        }
        std::fprintf(stderr, "  %.1f-%.1f           %6d  %14.3f  %11.3f\n", double(i) / BinCount,
                     double(i + 1) / BinCount, bin.Count, bin.Predicted / bin.Count, double(bin.Right) / bin.Count);
    }
    std::fprintf(stderr, "  calibration error %.4f, RMSE over bins %.4f, mean |predicted - true recall| %.4f\n",
                 absolute, rms, figures.TrueGapSum / std::max(1, figures.Reviews));
    std::fprintf(stderr, "  after %d days: learner's true mean recall %.3f, model's mean predicted %.3f\n",
                 SimulatedDays, figures.EndTrueRecall, figures.EndPredictedRecall);
    std::fprintf(stderr,
                 "  %d weak-spot mocks of %d points: mean |predicted - actual| %.1f, mean predicted - actual %+.1f, "
                 "mean |predicted - expected from true recall| %.1f\n",
                 figures.Mocks, MockSize, figures.MockGapSum / std::max(1, figures.Mocks),
                 figures.MockBiasSum / std::max(1, figures.Mocks), figures.MockTrueGapSum / std::max(1, figures.Mocks));
}

void BM_ReviewYear(benchmark::State &state)
{
    const auto curve = TCurve(state.range(0));
    TFigures figures;
    for (auto _ : state)
        figures = Simulate(curve);
    const char *learner = curve == PowerCurve ? "power" : "exponential";
    Report(learner, figures);
    state.SetLabel(learner);
    const auto [absolute, rms] = figures.Calibration();
    state.counters["reviews"] = figures.Reviews;
    state.counters["due_share"] = double(figures.DueReviews) / std::max(1, figures.Reviews);
    state.counters["calibration_error"] = absolute;
    state.counters["calibration_rmse"] = rms;
    state.counters["true_recall_gap"] = figures.TrueGapSum / std::max(1, figures.Reviews);
    state.counters["end_true_recall"] = figures.EndTrueRecall;
    state.counters["end_predicted_recall"] = figures.EndPredictedRecall;
    state.counters["mock_gap"] = figures.MockGapSum / std::max(1, figures.Mocks);
    state.counters["mock_true_gap"] = figures.MockTrueGapSum / std::max(1, figures.Mocks);
}

}  // namespace

BENCHMARK(BM_ReviewYear)
    ->ArgName("curve")
    ->Arg(PowerCurve)
    ->Arg(ExponentialCurve)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
