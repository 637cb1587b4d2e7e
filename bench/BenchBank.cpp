/*
 * Builds synthetic bank files for the benchmarks once and reuses them on later runs. Each file
 * lives in the data directory and is named by question count, a tag hashed from the schema, and a
 * suffix. Keyed runs the bank tool once. Export and Derived both start from the keyed bank, write
 * their variant to a ".part" file and rename it at the end, so a file under its final name is
 * always complete and is returned as it is. Any failure prints a message and exits the process.
 */
#include "BenchBank.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

#include "core/cipher/KeySettings.h"
#include "core/db/BankSchema.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteTable.h"

namespace {

QString DataDir()
{
    // QUIZORA_BENCH_DATA is a compile-time path; mkpath creates it on first use.
    const QString dir = QStringLiteral(QUIZORA_BENCH_DATA);
    QDir().mkpath(dir);
    return dir + QLatin1Char('/');
}

// Banks are kept between runs; a schema change names new ones.
QString SchemaTag()
{
    // The tag is the first 8 hex digits of a SHA-1 over every schema statement joined by newlines,
    // so any schema change names new files instead of reusing stale ones.
    const QByteArray schema = BankSchema::AllStatements().join(QLatin1Char('\n')).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(schema, QCryptographicHash::Sha1).toHex().left(8));
}

QString BankName(int questions, const QString &suffix)
{
    // For example, 100000 questions and suffix "-plain" give "synth100000-<tag>-plain.db".
    return DataDir() + QStringLiteral("synth%1-%2%3.db").arg(questions).arg(SchemaTag(), suffix);
}

[[noreturn]] void Fail(const QString &what)
{
    std::fprintf(stderr, "bench: %s\n", qPrintable(what));
    std::exit(1);
}

QString SqlLiteral(QString text)
{
    // Quotes are doubled for SQL: it's becomes 'it''s'.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Exports the keyed bank into a new file whose cipher settings the
// attach clause and pragma give.
QString Export(int questions, const QString &suffix, const QString &attachKey, const QString &pragma)
{
    const QString target = BankName(questions, QLatin1Char('-') + suffix);
    if (QFile::exists(target))
        return target;
    const QString temp = target + QStringLiteral(".part");
    // Clears a partial file left behind by an interrupted earlier run.
    QFile::remove(temp);
    TSQLiteDatabase db(BenchBank::Keyed(questions), KeySettings::DatabaseKey());
    // attachKey goes into the SQL text unchanged, so callers pass a ready literal: '' for no key,
    // or SqlLiteral's output.
    db.RunStatement(QStringLiteral("ATTACH DATABASE '%1' AS copy KEY %2;").arg(temp, attachKey));
    if (!pragma.isEmpty())
        db.RunStatement(pragma);
    db.Select(QStringLiteral("SELECT sqlcipher_export('copy');"));
    db.RunStatement(QStringLiteral("DETACH DATABASE copy;"));
    if (!QFile::rename(temp, target))
        Fail(QStringLiteral("cannot write %1").arg(target));
    return target;
}

}  // namespace

namespace BenchBank {

QString Keyed(int questions)
{
    const QString bank = BankName(questions, QString());
    if (QFile::exists(bank))
        return bank;
    std::fprintf(stderr, "bench: building a synthetic bank of %d questions...\n", questions);
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(QStringLiteral(QUIZORA_BANK_TOOL),
               {QStringLiteral("synth"), QStringLiteral("--questions"), QString::number(questions),
                QStringLiteral("--variant"), QStringLiteral("1"), bank});
    // No timeout is set; a wait that fails or a nonzero exit code ends the process.
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        Fail(QStringLiteral("quizora-bank synth failed"));
    return bank;
}

QString Unkeyed(int questions)
{
    // An empty key makes the copy plaintext, written with 4096-byte pages.
    return Export(questions, QStringLiteral("plain"), QStringLiteral("''"),
                  QStringLiteral("PRAGMA copy.page_size = 4096;"));
}

QString PassphraseKeyed(int questions)
{
    return Export(questions, QStringLiteral("passphrase"), SqlLiteral(Passphrase()), QString());
}

QString KeyedWithPageSize1024(int questions)
{
    // Same key, but 1024-byte cipher pages, so every reader has to set the same cipher_page_size.
    return Export(questions, QStringLiteral("page1024"), SqlLiteral(KeySettings::DatabaseKey()),
                  QStringLiteral("PRAGMA copy.cipher_page_size = 1024;"));
}

QString Passphrase()
{
    return QStringLiteral("quizora benchmark passphrase");
}

QString Derived(int questions, const QString &suffix, const std::function<void(TSQLiteDatabase &)> &change)
{
    const QString target = BankName(questions, QLatin1Char('-') + suffix);
    if (QFile::exists(target))
        return target;
    std::fprintf(stderr, "bench: deriving %s...\n", qPrintable(suffix));
    const QString temp = target + QStringLiteral(".part");
    QFile::remove(temp);
    // Keyed builds the base bank first if it is missing.
    if (!QFile::copy(Keyed(questions), temp))
        Fail(QStringLiteral("cannot copy the bank to %1").arg(temp));
    {
        // The inner block closes this connection before the rename below.
        TSQLiteDatabase db(temp, KeySettings::DatabaseKey());
        change(db);
    }
    if (!QFile::rename(temp, target))
        Fail(QStringLiteral("cannot write %1").arg(target));
    return target;
}

QString WithReplyRows(int questions, qint64 rows)
{
    return Derived(questions, QStringLiteral("replies%1").arg(rows), [rows](TSQLiteDatabase &db) {
        // Each round repeats the log's rows in id order after its largest id.
        for (;;) {
            // Count and largest id are read again each round, so every round offsets from the
            // current maximum.
            const auto log = db.Select(QStringLiteral("SELECT COUNT(*),MAX(ReplyLogID) FROM ReplyLog"));
            const qint64 missing = rows - log->CellInt(0);
            // An empty log would copy nothing and loop forever, so it stops there too.
            if (missing <= 0 || log->CellInt(0) == 0)
                return;
            // For example, with ids 1..400 and a target of 1000 rows: round one copies all 400
            // rows as ids 401..800; round two is 200 short and copies ids 1..200 as 801..1000;
            // then the count is reached.
            db.RunStatement(
                QStringLiteral("INSERT INTO ReplyLog SELECT ReplyLogID+?,HistoryID,AllTestID,ChildTableName,"
                               "ChildTableID,Answer,Reply,Score,UserScore,IsRight FROM ReplyLog "
                               "ORDER BY ReplyLogID LIMIT ?"),
                {log->CellInt(1), missing});
        }
    });
}

}  // namespace BenchBank
