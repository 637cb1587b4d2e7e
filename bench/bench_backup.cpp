// Backup and restore of a bank holding 5,000 attempts and 1,000,000 reply rows,
// each beside the bare SQL it needs, run with the C API alone.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

#include "BenchBank.h"
#include "core/backup/TDataBackup.h"
#include "core/cipher/KeySettings.h"
#include "core/db/BankSchema.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"

namespace {

constexpr int BankSize = 100000;
constexpr qint64 ReplyRows = 1000000;

[[noreturn]] void Fail(const QString &what)
{
    std::fprintf(stderr, "bench: %s\n", qPrintable(what));
    std::exit(1);
}

qint64 Count(TSQLiteDatabase &db, const QString &table)
{
    return db.Select(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table))->CellInt(0);
}

// A copy of the synthetic bank with its reply log grown to 1,000,000 rows by
// repeating rows under new ids, and one backup of it. The restores go into a
// fresh copy of either the untouched bank (the same bank without any user
// data, as after a reinstallation) or the used one (the backup replaces a
// history as long as itself).
struct BackupBench
{
    BackupBench()
    {
        if (!dir.isValid())
            Fail(QStringLiteral("no temporary folder"));
        bank = dir.filePath(QStringLiteral("Maindb.db"));
        untouched = dir.filePath(QStringLiteral("untouched.db"));
        target = dir.filePath(QStringLiteral("target.db"));
        backup = dir.filePath(QStringLiteral("restore-from.bib"));
        if (!QFile::copy(BenchBank::WithReplyRows(BankSize, ReplyRows), bank)
            || !QFile::copy(BenchBank::Keyed(BankSize), untouched))
            Fail(QStringLiteral("cannot copy the bank"));
        CountRows();
        ClearUserData();
        TDataBackup(bank).BackupTo(backup);
    }

    void CountRows()
    {
        TSQLiteDatabase db(bank, KeySettings::DatabaseKey());
        attempts = Count(db, QStringLiteral("History"));
        replies = Count(db, QStringLiteral("ReplyLog"));
        questions = Count(db, QStringLiteral("AllTest"));
        marked = db.Select(QStringLiteral("SELECT COUNT(*) FROM AllTest WHERE TestedNum>0 OR IsFav='TRUE' OR Star>0"))
                     ->CellInt(0);
    }

    void ClearUserData()
    {
        TSQLiteDatabase db(untouched, KeySettings::DatabaseKey());
        for (const char *sql :
             {"DELETE FROM History", "DELETE FROM ReplyLog", "DELETE FROM UserNote", "DELETE FROM ReportError",
              "UPDATE AllTest SET TestedNum=0,IsFav='FALSE',Star=0,UserNoteID=-1,IsRight='FALSE'",
              "UPDATE Chapter SET TestedNum=0", "UPDATE UserSetting SET LastCptID=-1", "VACUUM"})
            db.RunStatement(QString::fromLatin1(sql));
    }

    // A fresh copy of the untouched or the used bank at target.
    void ResetTarget(bool used) const
    {
        QFile::remove(target);
        if (!QFile::copy(used ? bank : untouched, target))
            Fail(QStringLiteral("cannot copy the bank"));
    }

    QTemporaryDir dir;
    QString bank;
    QString untouched;
    QString target;
    QString backup;
    qint64 attempts = 0;
    qint64 replies = 0;
    qint64 questions = 0;
    qint64 marked = 0;
};

BackupBench &Bench()
{
    static BackupBench bench;
    return bench;
}

void SetCounters(benchmark::State &state)
{
    const BackupBench &bench = Bench();
    state.counters["attempts"] = double(bench.attempts);
    state.counters["replies"] = double(bench.replies);
    state.counters["questions"] = double(bench.questions);
    state.counters["marked"] = double(bench.marked);
    state.counters["bank_MB"] = double(QFileInfo(bench.bank).size()) / (1024.0 * 1024.0);
}

// The bare C API: open, key, statement by statement.
class BareDb
{
public:
    explicit BareDb(const QString &file)
    {
        if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK)
            Fail(QStringLiteral("cannot open %1").arg(file));
        const QByteArray key = KeySettings::DatabaseKey().toUtf8();
        sqlite3_key(m_db, key.constData(), int(key.size()));
        // The settings every connection of the program starts with.
        Exec(QStringLiteral("PRAGMA synchronous=NORMAL;PRAGMA temp_store=MEMORY;"));
    }
    ~BareDb() { sqlite3_close(m_db); }
    BareDb(const BareDb &) = delete;
    BareDb &operator=(const BareDb &) = delete;

    void Exec(const QString &sql)
    {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(m_db))));
    }

    sqlite3_stmt *Prepare(const char *sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            Fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
        return stmt;
    }

    void AttachBank(const QString &bank)
    {
        sqlite3_stmt *attach = Prepare("ATTACH DATABASE ? AS MainDb KEY ?");
        const QByteArray name = bank.toUtf8();
        const QByteArray key = KeySettings::DatabaseKey().toUtf8();
        sqlite3_bind_text(attach, 1, name.constData(), int(name.size()), SQLITE_STATIC);
        sqlite3_bind_text(attach, 2, key.constData(), int(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(attach);
        sqlite3_finalize(attach);
        if (rc != SQLITE_DONE)
            Fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
        Exec(QStringLiteral("PRAGMA MainDb.cache_size=-65536"));
    }

    qint64 Integer(const char *sql)
    {
        sqlite3_stmt *query = Prepare(sql);
        sqlite3_step(query);
        const qint64 value = sqlite3_column_int64(query, 0);
        sqlite3_finalize(query);
        return value;
    }

    // Each row of the select, its columns bound in the same order to the update.
    void UpdateFrom(const char *select, const char *update)
    {
        sqlite3_stmt *rows = Prepare(select);
        sqlite3_stmt *write = Prepare(update);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(rows); ++i)
                sqlite3_bind_value(write, i + 1, sqlite3_column_value(rows, i));
            if (sqlite3_step(write) != SQLITE_DONE)
                Fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
            sqlite3_reset(write);
        }
        sqlite3_finalize(rows);
        sqlite3_finalize(write);
    }

private:
    sqlite3 *m_db = nullptr;
};

const QString CopyStatements[] = {
    QStringLiteral("INSERT INTO History SELECT * FROM MainDb.History"),
    QStringLiteral("INSERT INTO ReplyLog SELECT * FROM MainDb.ReplyLog"),
    QStringLiteral("INSERT INTO UserNote SELECT * FROM MainDb.UserNote"),
    QStringLiteral("INSERT INTO AllTest SELECT AllTestid,TestedNum,IsFav,Star,UserNoteID,IsRight FROM MainDb.AllTest"),
    QStringLiteral("INSERT INTO Chapter SELECT CptID,TestedNum FROM MainDb.Chapter"),
    QStringLiteral("INSERT INTO UserSetting SELECT * FROM MainDb.UserSetting"),
    QStringLiteral("INSERT INTO Style SELECT StyleID,Score FROM MainDb.Style"),
    QStringLiteral("INSERT INTO ReportError SELECT * FROM MainDb.ReportError"),
};

void BareBackup(const QString &file)
{
    BareDb db(file);
    for (const QString &statement : BankSchema::BackupTables())
        db.Exec(statement);
    db.AttachBank(Bench().bank);
    for (const QString &statement : CopyStatements)
        db.Exec(statement);
    db.Exec(QStringLiteral("DETACH DATABASE MainDb"));
}

// The restore's statements with the row updates bound from the backup's
// rows as they are (no flag or score conversion, no check of the file); the
// vacuum, run as the restore runs it when a fifth of the pages are free, is
// timed apart.
void BareRestore(double &vacuumSeconds)
{
    {
        BareDb db(Bench().backup);
        db.AttachBank(Bench().target);
        db.Exec(QStringLiteral("BEGIN"));
        for (const char *table : {"History", "ReplyLog", "UserNote", "ReportError"}) {
            db.Exec(QStringLiteral("DELETE FROM MainDb.%1").arg(QLatin1String(table)));
            db.Exec(QStringLiteral("INSERT INTO MainDb.%1 SELECT * FROM main.%1").arg(QLatin1String(table)));
        }
        db.UpdateFrom("SELECT TestBgColor FROM main.UserSetting LIMIT 1",
                      "UPDATE MainDb.UserSetting SET TestBgColor=?");
        db.UpdateFrom("SELECT TestedNum,IsFav,Star,UserNoteID,IsRight,AllTestid FROM main.AllTest",
                      "UPDATE OR FAIL MainDb.AllTest SET TestedNum=?,IsFav=?,Star=?,UserNoteID=?,IsRight=? "
                      "WHERE AllTestid=?");
        db.UpdateFrom("SELECT TestedNum,CptID FROM main.Chapter",
                      "UPDATE OR FAIL MainDb.Chapter SET TestedNum=? WHERE CptID=?");
        db.UpdateFrom("SELECT Score,StyleID FROM main.Style",
                      "UPDATE OR FAIL MainDb.Style SET Score=? WHERE StyleID=?");
        db.Exec(QStringLiteral("COMMIT"));
        db.Exec(QStringLiteral("DETACH DATABASE MainDb"));
    }
    QElapsedTimer vacuum;
    vacuum.start();
    BareDb bank(Bench().target);
    if (bank.Integer("PRAGMA freelist_count") * 5 >= bank.Integer("PRAGMA page_count"))
        bank.Exec(QStringLiteral("VACUUM"));
    vacuumSeconds += double(vacuum.nsecsElapsed()) / 1e9;
}

enum Variant { Operation = 0, BareSql = 1 };
enum Target { Untouched = 0, Used = 1 };

void BM_Backup(benchmark::State &state)
{
    const BackupBench &bench = Bench();
    const QString file = bench.dir.filePath(QStringLiteral("backup.bib"));
    for (auto _ : state) {
        if (state.range(0) == Operation)
            TDataBackup(bench.bank).BackupTo(file);
        else
            BareBackup(file);
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    SetCounters(state);
}

void BM_Restore(benchmark::State &state)
{
    const BackupBench &bench = Bench();
    double vacuumSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.ResetTarget(state.range(1) == Used);
        state.ResumeTiming();
        if (state.range(0) == Operation)
            TDataBackup(bench.target).RestoreFrom(bench.backup);
        else
            BareRestore(vacuumSeconds);
    }
    SetCounters(state);
    if (state.range(0) == BareSql)
        state.counters["vacuum_s"] = benchmark::Counter(vacuumSeconds, benchmark::Counter::kAvgIterations);
}

}  // namespace

// bare:0 the operation; bare:1 the same SQL with the bare C API; used:1 a
// restore over a history as long as the backup's. A few iterations each:
// one run takes seconds and writes the whole bank.
BENCHMARK(BM_Backup)->ArgName("bare")->Arg(Operation)->Arg(BareSql)->Iterations(3)->UseRealTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_Restore)
    ->ArgNames({"bare", "used"})
    ->Args({Operation, Untouched})
    ->Args({BareSql, Untouched})
    ->Args({Operation, Used})
    ->Args({BareSql, Used})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
