// Papers and lists on the 100,000-question bank, each beside the bare SQL of
// the queries it runs (recorded from one run, replayed with the C API).
#include <benchmark/benchmark.h>

#include "BareReplay.h"
#include "BenchBank.h"
#include "core/assembly/TCreateTest_Chapter.h"
#include "core/assembly/TCreateTest_RandTest.h"
#include "core/catalog/TTestAllTest.h"
#include "core/cipher/KeySettings.h"
#include "core/context/TGlobe.h"
#include "core/db/TSQLiteDatabase.h"

namespace {

constexpr int BankSize = 100000;

struct PaperBench
{
    PaperBench()
    {
        bank = BenchBank::Keyed(BankSize);
        TGlobe::Build(bank, QStringLiteral(QUIZORA_DIST_DIR "/Menu"));
        TSQLiteDatabase db(bank, KeySettings::DatabaseKey());
        // The largest chapter: several hundred questions over several styles.
        const auto table = db.Select(QStringLiteral(
            "SELECT CptID,COUNT(*) AS N,COUNT(DISTINCT StyleID) AS S FROM AllTest GROUP BY CptID ORDER BY N DESC LIMIT 1"));
        chapter = int(table->CellInt(0));
        chapterQuestions = int(table->CellInt(1));
        chapterStyles = int(table->CellInt(2));
        const auto styles = db.Select(QStringLiteral("SELECT StyleID FROM Style ORDER BY StyleID LIMIT 7"));
        for (; !styles->AtEnd(); styles->NextRow())
            exam.StyleNums.append({int(styles->CellInt(0)), 100});
        exam.TestRange = TestRangeNew;
        exam.Conditions = ConditionRange;
    }

    QString bank;
    int chapter = 0;
    int chapterQuestions = 0;
    int chapterStyles = 0;
    TSimulateExamRec exam;
};

PaperBench &Bench()
{
    static PaperBench bench;
    return bench;
}

enum Variant { Operation = 0, BareSqlCold = 1, BareSqlWarm = 2 };

// Runs the operation, or the bare replay of its queries.
void Measure(benchmark::State &state, const std::function<void()> &operation)
{
    const auto variant = Variant(state.range(0));
    if (variant == Operation) {
        for (auto _ : state)
            operation();
        return;
    }
    const BareReplay::Queries queries = BareReplay::Record(operation);
    BareReplay replay(Bench().bank, KeySettings::DatabaseKey());
    for (auto _ : state) {
        if (variant == BareSqlCold)
            replay.RunCold(queries);
        else
            replay.RunWarm(queries);
    }
    state.counters["queries"] = double(queries.size());
}

void BM_ChapterPaper(benchmark::State &state)
{
    const PaperBench &bench = Bench();
    Measure(state, [&] { benchmark::DoNotOptimize(TCreateTest_Chapter::CreateTestPage(bench.chapter)); });
    state.counters["questions"] = bench.chapterQuestions;
    state.counters["styles"] = bench.chapterStyles;
}

void BM_SimulatedExam_7x100_NewOnly(benchmark::State &state)
{
    const PaperBench &bench = Bench();
    Measure(state, [&] { benchmark::DoNotOptimize(TCreateTest_RandTest::CreateTestPage(bench.exam)); });
}

void SearchCountAndPage(benchmark::State &state, const QString &keyword)
{
    Bench();
    Measure(state, [&] {
        TTestAllTest index;
        benchmark::DoNotOptimize(index.GetSearchCount(keyword, {}));
        benchmark::DoNotOptimize(index.GetSearchPage(1, 50, {}, keyword));
    });
}

// A frequent word of the synthetic text and a rare pair of characters.
void BM_Search_CommonWord(benchmark::State &state)
{
    SearchCountAndPage(state, QStringLiteral("风险"));
}

void BM_Search_RarePair(benchmark::State &state)
{
    SearchCountAndPage(state, QStringLiteral("托控"));
}

void BM_FavouritesPage(benchmark::State &state)
{
    Bench();
    Measure(state, [&] { benchmark::DoNotOptimize(TTestAllTest().GetFavPage(1, 50, 0)); });
}

}  // namespace

// bare:0 the operation; bare:1 its queries on a new connection (every page
// read and deciphered again, as the operation's own connections must);
// bare:2 its queries on a connection whose page cache is warm.
#define QUIZORA_PAPER_BENCHMARK(name)                                                                                  \
    BENCHMARK(name)->ArgName("bare")->Arg(Operation)->Arg(BareSqlCold)->Arg(BareSqlWarm)->Unit(benchmark::kMillisecond)
QUIZORA_PAPER_BENCHMARK(BM_ChapterPaper);
QUIZORA_PAPER_BENCHMARK(BM_SimulatedExam_7x100_NewOnly);
QUIZORA_PAPER_BENCHMARK(BM_Search_CommonWord);
QUIZORA_PAPER_BENCHMARK(BM_Search_RarePair);
QUIZORA_PAPER_BENCHMARK(BM_FavouritesPage);
