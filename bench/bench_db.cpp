// Connection opening and full reads on the keyed bank, each beside its bare
// counterpart: a passphrase-keyed open, an unkeyed copy, 1024-byte pages.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "BenchBank.h"
#include "core/cipher/KeySettings.h"
#include "core/db/TSQLiteDatabase.h"

namespace {

// Every benchmark here passes this size, so they all share the same cached bank files.
constexpr int BankSize = 100000;

// Every text a question paper shows: stems, options, answers, explanations.
const QString QuestionTextQueries[] = {
    QStringLiteral("SELECT Maintitle,A,B,C,D,E,F,Answer FROM ATEST"),
    QStringLiteral("SELECT Maintitle,A,B,C,D,E,F,Answer FROM XTEST"),
    QStringLiteral("SELECT FrontTitle FROM A3TEST"),
    QStringLiteral("SELECT Maintitle,A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,Answer FROM A3TestItem"),
    QStringLiteral("SELECT MainTitle,A,B,C,D,E,F,G,H,I,J,K,L,M,N,O FROM BTEST"),
    QStringLiteral("SELECT BTitle,Answer FROM BTESTItem"),
    QStringLiteral("SELECT Maintitle,A,B,Answer FROM PDTEST"),
    QStringLiteral("SELECT Maintitle,Answer FROM TKTEST"),
    QStringLiteral("SELECT Maintitle,Answer FROM JDTEST"),
    QStringLiteral("SELECT Explain FROM Explain"),
};

std::unique_ptr<TSQLiteDatabase> Open(const QString &file, const QString &key)
{
    // An empty key selects the layer's constructor without a key, which the unkeyed copy needs.
    return key.isEmpty() ? std::make_unique<TSQLiteDatabase>(file) : std::make_unique<TSQLiteDatabase>(file, key);
}

// Bare C API, so the read is measured without the layer and a copy with
// another page size can be opened.
sqlite3 *OpenBare(const QString &file, const QString &key, int cipherPageSize)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    if (!key.isEmpty()) {
        const QByteArray keyBytes = key.toUtf8();
        sqlite3_key(db, keyBytes.constData(), int(keyBytes.size()));
        // The size must match the size the copy was exported with: 4096 for the keyed bank, 1024
        // for its 1024-byte copy.
        sqlite3_exec(db, QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(cipherPageSize)).constData(),
                     nullptr, nullptr, nullptr);
    }
    return db;
}

void ReadAllQuestionText(benchmark::State &state, const QString &file, const QString &key, int cipherPageSize)
{
    // The connection is opened outside the timed loop and kept across iterations, so only reads
    // are timed, and after the first pass they run against a warm page cache.
    sqlite3 *db = OpenBare(file, key, cipherPageSize);
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QString &sql : QuestionTextQueries) {
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
                // The run is marked as failed, and break skips the remaining queries of this
                // iteration.
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(statement); ++i)
                    bytes += sqlite3_column_bytes(statement, i);
            }
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(bytes);
}

void OpenConnection(benchmark::State &state, const QString &file, const QString &key)
{
    for (auto _ : state) {
        // The connection is built and destroyed in each iteration, so both the open and the close
        // are timed.
        const auto db = Open(file, key);
        benchmark::DoNotOptimize(db->Handle());
    }
}

void BM_Open_RawKey(benchmark::State &state)
{
    OpenConnection(state, BenchBank::Keyed(BankSize), KeySettings::DatabaseKey());
}

void BM_Open_Passphrase(benchmark::State &state)
{
    // The copy has to be opened with the same passphrase it was exported with.
    OpenConnection(state, BenchBank::PassphraseKeyed(BankSize), BenchBank::Passphrase());
}

void BM_Open_Unkeyed(benchmark::State &state)
{
    OpenConnection(state, BenchBank::Unkeyed(BankSize), QString());
}

void BM_ReadQuestionText_Keyed4096(benchmark::State &state)
{
    ReadAllQuestionText(state, BenchBank::Keyed(BankSize), KeySettings::DatabaseKey(), 4096);
}

void BM_ReadQuestionText_Keyed1024(benchmark::State &state)
{
    ReadAllQuestionText(state, BenchBank::KeyedWithPageSize1024(BankSize), KeySettings::DatabaseKey(), 1024);
}

void BM_ReadQuestionText_Unkeyed(benchmark::State &state)
{
    ReadAllQuestionText(state, BenchBank::Unkeyed(BankSize), QString(), 0);
}

}  // namespace

// Five repetitions each, reporting only the aggregates across them.
BENCHMARK(BM_Open_RawKey)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Open_Passphrase)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Open_Unkeyed)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// The full reads take milliseconds, so three repetitions each.
BENCHMARK(BM_ReadQuestionText_Keyed4096)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadQuestionText_Keyed1024)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadQuestionText_Unkeyed)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// This file defines its own main, so it runs without the main in BenchMain.cpp.
BENCHMARK_MAIN();
