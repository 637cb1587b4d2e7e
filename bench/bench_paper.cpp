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
#include "core/exam/TMcPaper.h"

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

void Measure(benchmark::State &state, const std::function<void()> &operation)
{
    BareReplay::Measure(state, Bench().bank, operation);
}

void BM_ChapterPaper(benchmark::State &state)
{
    const PaperBench &bench = Bench();
    Measure(state, [&] { benchmark::DoNotOptimize(TCreateTest_Chapter::CreateTestPage(bench.chapter)); });
    state.counters["questions"] = bench.chapterQuestions;
    state.counters["styles"] = bench.chapterStyles;
}

// The computer-based exam's four parts, drawn as the exam window opens.
void BM_McPaperDraw(benchmark::State &state)
{
    Bench();
    int questions = 0;
    Measure(state, [&] {
        const TMcPaper paper = TMcPaper::Draw();
        questions = paper.TotalCount();
    });
    state.counters["questions"] = questions;
}

void BM_SimulatedExam_7x100_NewOnly(benchmark::State &state)
{
    const PaperBench &bench = Bench();
    Measure(state, [&] { benchmark::DoNotOptimize(TCreateTest_RandTest::CreateTestPage(bench.exam)); });
}

// The count and the first page of a new search, as the result window opens.
void SearchCountAndPage(benchmark::State &state, const QString &keyword)
{
    Bench();
    int hits = 0;
    Measure(state, [&] {
        TTestAllTest index;
        hits = index.GetSearchCount(keyword, {});
        benchmark::DoNotOptimize(index.GetSearchPage(1, 50, {}, keyword));
    });
    state.counters["hits"] = hits;
}

// Words of the synthetic text, common (a third of the bank and more) and
// rare, of two to four characters, and a keyword with a wildcard.
void BM_Search_CommonWord(benchmark::State &state)
{
    SearchCountAndPage(state, QStringLiteral("风险"));
}

void BM_Search_CommonWord3(benchmark::State &state)
{
    SearchCountAndPage(state, QStringLiteral("管理的"));
}

void BM_Search_CommonWord4(benchmark::State &state)
{
    SearchCountAndPage(state, QStringLiteral("风险管理"));
}

void BM_Search_RarePair(benchmark::State &state)
{
    SearchCountAndPage(state, QStringLiteral("托控"));
}

void BM_Search_Wildcard(benchmark::State &state)
{
    SearchCountAndPage(state, QStringLiteral("托_的"));
}

// The same word on a copy of the bank without the search index: what LIKE
// alone costs (banks of earlier tools, keywords with wildcards).
void BM_Search_CommonWord_WithoutIndex(benchmark::State &state)
{
    static const QString plain = BenchBank::Derived(BankSize, QStringLiteral("noindex"), [](TSQLiteDatabase &db) {
        db.RunStatement(QStringLiteral("DROP TABLE SearchText"));
    });
    Bench();
    BareReplay::Measure(state, plain, [&] {
        TTestAllTest index(plain);
        benchmark::DoNotOptimize(index.GetSearchCount(QStringLiteral("风险"), {}));
        benchmark::DoNotOptimize(index.GetSearchPage(1, 50, {}, QStringLiteral("风险")));
    });
}

// A later page of a tab whose search has been loaded.
void BM_Search_LaterPage(benchmark::State &state)
{
    Bench();
    TTestAllTest index;
    index.GetSearchCount(QStringLiteral("风险"), {});
    int page = 2;
    Measure(state, [&] {
        benchmark::DoNotOptimize(index.GetSearchPage(page, 50, {}, QStringLiteral("风险")));
        page = page % 40 + 2;
    });
}

void BM_FavouritesPage(benchmark::State &state)
{
    Bench();
    Measure(state, [&] { benchmark::DoNotOptimize(TTestAllTest().GetFavPage(1, 50, 0)); });
}

}  // namespace

QUIZORA_BARE_BENCHMARK(BM_ChapterPaper);
QUIZORA_BARE_BENCHMARK(BM_SimulatedExam_7x100_NewOnly);
QUIZORA_BARE_BENCHMARK(BM_McPaperDraw);
QUIZORA_BARE_BENCHMARK(BM_Search_CommonWord);
QUIZORA_BARE_BENCHMARK(BM_Search_CommonWord_WithoutIndex);
QUIZORA_BARE_BENCHMARK(BM_Search_CommonWord3);
QUIZORA_BARE_BENCHMARK(BM_Search_CommonWord4);
QUIZORA_BARE_BENCHMARK(BM_Search_RarePair);
QUIZORA_BARE_BENCHMARK(BM_Search_Wildcard);
QUIZORA_BARE_BENCHMARK(BM_Search_LaterPage);
QUIZORA_BARE_BENCHMARK(BM_FavouritesPage);
