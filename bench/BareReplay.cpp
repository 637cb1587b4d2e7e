/*
 * Records the SELECT statements that an operation sends through the database layer and replays
 * them with the bare SQLite C API, so a benchmark can report the time of the SQL beside the time
 * of the whole operation. Measure reads the variant from the benchmark argument. It either runs
 * the operation itself, or records its queries once, outside the timed loop, and replays them each
 * iteration. The replay runs either on a fresh connection (RunCold) or on the connection the
 * constructor opened (RunWarm). Every connection comes from Open, which keys it and sets its
 * cipher page size before anything is read.
 */
#include "BareReplay.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "core/cipher/KeySettings.h"
#include "core/db/TSQLiteDatabase.h"

namespace {

// The values as the layer binds them: integers, doubles, texts, blobs, NULL,
// bool as the texts TRUE/FALSE.
void Bind(sqlite3_stmt *statement, const QVariantList &params)
{
    // SQLite parameters are 1-based, so list entry i binds to parameter i+1.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &value = params.at(i);
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            sqlite3_bind_null(statement, i + 1);
            break;
        case QMetaType::Bool:
            // SQLITE_STATIC is enough here because string literals outlive the statement.
            sqlite3_bind_text(statement, i + 1, value.toBool() ? "TRUE" : "FALSE", -1, SQLITE_STATIC);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            sqlite3_bind_int64(statement, i + 1, value.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(statement, i + 1, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // bytes is destroyed at the end of this case, so SQLITE_TRANSIENT makes SQLite take
            // its own copy.
            sqlite3_bind_blob(statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Every other type, QString included, is bound as the UTF-8 of QVariant::toString.
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

}  // namespace

BareReplay::Queries BareReplay::Record(const std::function<void()> &operation)
{
    Queries queries;
    // The lambda holds a reference to the local list, so the observer has to be cleared before
    // this function returns.
    TSQLiteDatabase::SetSelectObserver([&queries](const QString &sql, const QVariantList &params) {
        queries.append({sql, params});
    });
    operation();
    TSQLiteDatabase::SetSelectObserver(nullptr);
    return queries;
}

void BareReplay::Measure(benchmark::State &state, const QString &bankFile, const std::function<void()> &operation)
{
    const auto variant = Variant(state.range(0));
    if (variant == Operation) {
        for (auto _ : state)
            operation();
        return;
    }
    // Recording runs the operation once more, untimed, before any replay.
    const Queries queries = Record(operation);
    // The warm connection is opened even for the cold variant, but the cold loop never uses it.
    BareReplay replay(bankFile, KeySettings::DatabaseKey());
    for (auto _ : state) {
        if (variant == BareSqlCold)
            replay.RunCold(queries);
        else
            replay.RunWarm(queries);
    }
    state.counters["queries"] = double(queries.size());
}

BareReplay::BareReplay(const QString &bankFile, const QString &key) : m_bankFile(bankFile), m_key(key)
{
    // This connection stays open until the destructor, so its page cache carries over between
    // RunWarm calls.
    m_warm = Open();
}

BareReplay::~BareReplay()
{
    sqlite3_close(m_warm);
}

sqlite3 *BareReplay::Open() const
{
    sqlite3 *db = nullptr;
    sqlite3_open(m_bankFile.toUtf8().constData(), &db);
    const QByteArray keyBytes = m_key.toUtf8();
    sqlite3_key(db, keyBytes.constData(), int(keyBytes.size()));
    // The page size must match the size the bank was written with; it is set after keying and
    // before the first read.
    sqlite3_exec(db, "PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr);
    return db;
}

void BareReplay::RunCold(const Queries &queries)
{
    sqlite3 *db = Open();
    Run(db, queries);
    sqlite3_close(db);
}

void BareReplay::RunWarm(const Queries &queries)
{
    Run(m_warm, queries);
}

void BareReplay::Run(sqlite3 *db, const Queries &queries)
{
    for (const Query &query : queries) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, query.sql.toUtf8().constData(), -1, &statement, nullptr);
        Bind(statement, query.params);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // Fetching each column as text makes SQLite produce every value, so decoding counts
            // toward the replay time; the pointer itself is discarded.
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                sqlite3_column_text(statement, i);
        }
        sqlite3_finalize(statement);
    }
}
