#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace benchmark {
class State;
}
struct sqlite3;

// The queries an operation runs, recorded through the layer's Select observer,
// and replayed with the bare C API: the time of the SQL alone, to print beside
// the operation's time.
class BareReplay
{
public:
    // One statement and the values bound to it.
    struct Query
    {
        QString sql;
        QVariantList params;
    };
    using Queries = QList<Query>;

    // Runs the operation once and keeps every SELECT it ran with its values.
    static Queries Record(const std::function<void()> &operation);

    BareReplay(const QString &bankFile, const QString &key);
    ~BareReplay();
    BareReplay(const BareReplay &) = delete;
    BareReplay &operator=(const BareReplay &) = delete;

    // Steps every statement to its end, reading every column. Cold: on a new
    // connection, so every page is read and deciphered again, as an operation
    // on its own connections does; warm: on one connection kept open, whose
    // page cache survives between runs.
    void RunCold(const Queries &queries);
    void RunWarm(const Queries &queries);

    // A benchmark's variants: bare:0 the operation; bare:1 its queries on a
    // new connection (every page read and deciphered again, as the
    // operation's own connections must); bare:2 its queries on a connection
    // whose page cache is warm.
    enum Variant { Operation = 0, BareSqlCold = 1, BareSqlWarm = 2 };
    // Runs the variant state.range(0) of the operation on the bank.
    static void Measure(benchmark::State &state, const QString &bankFile, const std::function<void()> &operation);

private:
    sqlite3 *Open() const;
    static void Run(sqlite3 *db, const Queries &queries);

    QString m_bankFile;
    QString m_key;
    sqlite3 *m_warm = nullptr;
};

// Registers a benchmark with the three variants of BareReplay::Measure.
#define QUIZORA_BARE_BENCHMARK(name)                                                                                   \
    BENCHMARK(name)                                                                                                    \
        ->ArgName("bare")                                                                                              \
        ->Arg(BareReplay::Operation)                                                                                   \
        ->Arg(BareReplay::BareSqlCold)                                                                                 \
        ->Arg(BareReplay::BareSqlWarm)                                                                                 \
        ->Unit(benchmark::kMillisecond)
