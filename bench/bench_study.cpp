// The study modules' queries on a 100,000-question bank, each beside the bare
// SQL it runs: the simulated exam's draw on a bank whose largest style holds
// 80,000 questions, and the history browser and the statistics over 5,000
// attempts with 1,000,000 reply rows.
#include <benchmark/benchmark.h>

#include "BareReplay.h"
#include "BenchBank.h"
#include "core/assembly/TCreateTest_RandTest.h"
#include "core/assembly/TCreateTest_WeakSpots.h"
#include "core/catalog/TTestStyle.h"
#include "core/cipher/KeySettings.h"
#include "core/context/TGlobe.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteTable.h"
#include "core/records/TTestHistory.h"
#include "core/records/TTestReplyLog.h"
#include "core/review/TMasteryHistory.h"
#include "core/review/TMemoryStates.h"
#include "core/review/TNotebookRows.h"
#include "core/review/TReviewPlan.h"
#include "core/util/RandomSample.h"
#include "core/util/TClock.h"

namespace {

constexpr int BankSize = 100000;
constexpr int LargestStyle = 80000;
constexpr qint64 ReplyRows = 1000000;

// Questions of the other styles become single-choice questions (pointing at
// existing ones) until the first single-choice style holds 80,000.
void GrowLargestStyle(TSQLiteDatabase &db)
{
    const auto style =
        db.Select(QStringLiteral("SELECT S.StyleID,(SELECT COUNT(*) FROM AllTest A WHERE A.StyleID=S.StyleID) "
                                 "FROM Style S WHERE UPPER(S.Type)='ATEST' ORDER BY S.StyleID LIMIT 1"));
    db.RunStatement(QStringLiteral("UPDATE AllTest SET StyleID=?1,TableName='ATEST',"
                                   "TableID=(SELECT MIN(ATestID) FROM ATEST)+AllTestID%(SELECT COUNT(*) FROM ATEST) "
                                   "WHERE AllTestID IN (SELECT AllTestID FROM AllTest WHERE StyleID<>?1 "
                                   "ORDER BY AllTestID LIMIT ?2)"),
                    {style->CellInt(0), LargestStyle - style->CellInt(1)});
}

// The context on the bank the benchmark needs (the assemblers and lists use it).
void UseBank(const QString &bank)
{
    if (TGlobe::IsBuilt() && Globe().DbFile == bank)
        return;
    TGlobe::Destroy();
    TGlobe::Build(bank, QStringLiteral(QUIZORA_DIST_DIR "/Menu"));
}

struct DrawBench
{
    DrawBench()
    {
        bank = BenchBank::Derived(BankSize, QStringLiteral("style80k"), GrowLargestStyle);
        TSQLiteDatabase db(bank, KeySettings::DatabaseKey());
        // The largest style first, then four more.
        const auto styles = db.Select(QStringLiteral(
            "SELECT StyleID,COUNT(*) AS N FROM AllTest GROUP BY StyleID ORDER BY N DESC, StyleID LIMIT 5"));
        largest = int(styles->CellInt(1));
        for (; !styles->AtEnd(); styles->NextRow())
            exam.StyleNums.append({int(styles->CellInt(0)), 100});
        subjectsAndNew = exam;
        subjectsAndNew.TestRange = TestRangeNew;
        subjectsAndNew.Subjects = {{1, QString(), 0}, {3, QString(), 0}, {5, QString(), 0}};
        subjectsAndNew.Conditions = ConditionRange | ConditionSubjects;
    }

    QString bank;
    int largest = 0;
    TSimulateExamRec exam;
    TSimulateExamRec subjectsAndNew;
};

DrawBench &Draw()
{
    static DrawBench bench;
    return bench;
}

QString StudyBank()
{
    static const QString bank = BenchBank::WithReplyRows(BankSize, ReplyRows);
    return bank;
}

void Draw(benchmark::State &state, const TSimulateExamRec &exam)
{
    UseBank(Draw().bank);
    BareReplay::Measure(state, Draw().bank,
                        [&] { benchmark::DoNotOptimize(TCreateTest_RandTest::CreateTestPage(exam)); });
    state.counters["largest_style"] = Draw().largest;
}

void BM_Draw_5x100_All(benchmark::State &state)
{
    Draw(state, Draw().exam);
}

void BM_Draw_5x100_NewOfThreeSubjects(benchmark::State &state)
{
    Draw(state, Draw().subjectsAndNew);
}

// The ids alone, of the largest style: sampled in the program from the
// covering index (arg 0), against a sort by a random key in SQL (arg 1), the
// way the draw was made before.
void BM_DrawIds_LargestStyle(benchmark::State &state)
{
    TSQLiteDatabase db(Draw().bank, KeySettings::DatabaseKey());
    const int styleID = Draw().exam.StyleNums.first().StyleID;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            benchmark::DoNotOptimize(RandomSample::Draw(
                db.SelectIntegers(QStringLiteral("SELECT AllTestID FROM AllTest WHERE StyleID=?"), {styleID}), 100));
        } else {
            benchmark::DoNotOptimize(
                db.Select(QStringLiteral("SELECT AllTestID FROM AllTest WHERE StyleID=? ORDER BY RANDOM() LIMIT 100"),
                          {styleID}));
        }
    }
}

void Study(benchmark::State &state, const std::function<void()> &operation)
{
    UseBank(StudyBank());
    BareReplay::Measure(state, StudyBank(), operation);
}

void BM_History_All(benchmark::State &state)
{
    int rows = 0;
    Study(state, [&] { rows = int(TTestHistory().ListAllAttempts().size()); });
    state.counters["rows"] = rows;
}

// A caption and a month, as the query dialog builds them.
void BM_History_Query(benchmark::State &state)
{
    THistoryFindRec find;
    find.CaptionText = QStringLiteral("章");
    find.DateTo = TClock::Today().addDays(-30);
    find.DateFrom = find.DateTo.addMonths(-1);
    find.FindBy = FindByCaption | FindByDate;
    int rows = 0;
    Study(state, [&] { rows = int(TTestHistory().FindAttempts(find).size()); });
    state.counters["rows"] = rows;
}

// What the statistics window reads on opening: its tabs and the days of all
// questions.
void BM_Statistics_Open(benchmark::State &state)
{
    int days = 0;
    Study(state, [&] {
        TTestReplyLog log;
        benchmark::DoNotOptimize(log.SubjectsWithReplies());
        days = int(log.RightRateByDay(TTestReplyLog::AllSubjects).size());
    });
    state.counters["days"] = days;
}

void BM_Statistics_OneSubject(benchmark::State &state)
{
    int days = 0;
    Study(state, [&] { days = int(TTestReplyLog().RightRateByDay(1).size()); });
    state.counters["days"] = days;
}

// The memory states of every answered question from the whole reply log, as
// after a restore.
void BM_MemoryStates_RecomputeAll(benchmark::State &state)
{
    UseBank(StudyBank());
    TMemoryStates states;
    for (auto _ : state)
        states.RecomputeAll();
    state.counters["questions"] = double(states.All().size());
}

// The states of the 300 questions of an attempt just saved.
void BM_MemoryStates_UpdateAttempt300(benchmark::State &state)
{
    UseBank(StudyBank());
    TMemoryStates states;
    states.EnsureCurrent();
    const QList<int> attempt = states.IdList(
        QStringLiteral("SELECT [AllTestID] FROM [MemoryState] ORDER BY [AllTestID] LIMIT 300 OFFSET 5000"));
    for (auto _ : state)
        states.Update(attempt);
}

// The review lists from up-to-date memory states.
void Review(benchmark::State &state, const std::function<int(TReviewPlan &)> &operation)
{
    UseBank(StudyBank());
    TMemoryStates().EnsureCurrent();
    TReviewPlan plan;
    int rows = 0;
    for (auto _ : state)
        rows = operation(plan);
    state.counters["rows"] = rows;
}

void BM_Review_Notebook(benchmark::State &state)
{
    Review(state, [](TReviewPlan &plan) { return int(plan.Notebook(TClock::Today()).size()); });
}

void BM_Review_DueForecast(benchmark::State &state)
{
    Review(state, [](TReviewPlan &plan) { return int(plan.DueForecast(TClock::Today()).size()); });
}

// Drawn anew each time (the kept paper of the day removed first).
void BM_Review_DailyPaper(benchmark::State &state)
{
    Review(state, [](TReviewPlan &plan) {
        plan.ExecSQL(QStringLiteral("DROP TABLE IF EXISTS [DailyPaper]"));
        return int(plan.DailyPaper(TClock::Today()).size());
    });
}

// What the notebook window needs for its first screen: the notebook grouped
// by chapter and the short texts of its first 50 questions.
void BM_Review_NotebookFirstPage(benchmark::State &state)
{
    UseBank(StudyBank());
    TMemoryStates().EnsureCurrent();
    int shown = 0;
    for (auto _ : state) {
        TNotebookRows rows;
        rows.Load(TClock::Today(), TReviewSettings::DefaultRetention);
        QList<int> first;
        for (const TNotebookChapter &chapter : rows.Chapters(-1))
            for (const TReviewItem &item : chapter.Items)
                if (first.size() < 50)
                    first.append(item.AllTestID);
        shown = int(rows.ShortTitles(first).size());
    }
    state.counters["shown"] = shown;
}

// The weak-spot paper's draw and prediction, 100 questions of every style.
void BM_WeakSpots_Draw(benchmark::State &state)
{
    UseBank(StudyBank());
    TMemoryStates().EnsureCurrent();
    TSimulateExamRec exam;
    exam.TestRange = TestRangeWeakSpots;
    for (const TTestStyleRec &style : TTestStyle().GetAllStyles())
        exam.StyleNums.append({style.StyleID, 100});
    int drawn = 0;
    for (auto _ : state) {
        drawn = 0;
        for (const TWeakSpotSection &section :
             TCreateTest_WeakSpots::Draw(exam, TClock::Today(), TReviewSettings()).Sections)
            drawn += int(section.AllTestIDs.size());
    }
    state.counters["drawn"] = drawn;
}

// The statistics window's mastery curve and chapter grid: the whole reply log
// replayed to past days, of every question (arg -1) or of subject 1.
void BM_Mastery_History(benchmark::State &state)
{
    UseBank(StudyBank());
    const int sbjID = int(state.range(0));
    TMasteryReport report;
    for (auto _ : state)
        report = TMasteryHistory().Read(sbjID, TClock::Today());
    state.counters["questions"] = double(report.Questions.size());
    state.counters["points"] = double(report.Curve.size());
    state.counters["chapters"] = double(report.Chapters.size());
}

}  // namespace

QUIZORA_BARE_BENCHMARK(BM_Draw_5x100_All);
QUIZORA_BARE_BENCHMARK(BM_Draw_5x100_NewOfThreeSubjects);
BENCHMARK(BM_DrawIds_LargestStyle)->ArgName("sorted_in_sql")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
QUIZORA_BARE_BENCHMARK(BM_History_All);
QUIZORA_BARE_BENCHMARK(BM_History_Query);
QUIZORA_BARE_BENCHMARK(BM_Statistics_Open);
QUIZORA_BARE_BENCHMARK(BM_Statistics_OneSubject);
BENCHMARK(BM_MemoryStates_RecomputeAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MemoryStates_UpdateAttempt300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Review_Notebook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Review_DueForecast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Review_DailyPaper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Review_NotebookFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeakSpots_Draw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mastery_History)->ArgName("subject")->Arg(-1)->Arg(1)->Unit(benchmark::kMillisecond);
