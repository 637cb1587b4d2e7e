#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "core/db/TSQLiteTable.h"

struct sqlite3;
struct sqlite3_stmt;
namespace SQLiteSupport {
class StatementGuard;
}

// One open connection, optionally keyed with SQLCipher.
class TSQLiteDatabase
{
public:
    // Opens (creating if missing) without a key.
    explicit TSQLiteDatabase(const QString &fileName);
    // Opens and applies the key; a key that cannot read the file raises
    // "Failed to open database wrong password". Files written by SQLCipher 3
    // (earlier builds of the program) are recognised and read in that format.
    TSQLiteDatabase(const QString &fileName, const QString &key);
    ~TSQLiteDatabase();
    TSQLiteDatabase(const TSQLiteDatabase &) = delete;
    TSQLiteDatabase &operator=(const TSQLiteDatabase &) = delete;

    // One statement; params are bound by position (see SQLiteSupport::BindValue
    // for the types), and their number must be the statement's number of
    // parameters.
    void RunStatement(const QString &sql, const QVariantList &params = {});
    void RunWithParams(const QString &sql, const QStringList &values);
    void RunWithBlob(const QString &sql, const QByteArray &blob);
    std::unique_ptr<TSQLiteTable> Select(const QString &sql, const QVariantList &params = {});
    // The first column of every row as an integer (SQLite's conversion; NULL
    // gives 0), read straight from the statement: for long id lists.
    QList<qint64> SelectIntegers(const QString &sql, const QVariantList &params = {});

    // Sees the text and values of every Select of every connection, for
    // profiling tools that replay an operation's queries; nullptr turns it off.
    using SelectObserver = std::function<void(const QString &sql, const QVariantList &params)>;
    static void SetSelectObserver(SelectObserver observer);

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    qint64 TotalChanges() const;
    // The findings of PRAGMA integrity_check; empty when the file is sound. A
    // contentless full-text table keeps no text to check its index against,
    // so the engine's note that it cannot validate one is no finding.
    QStringList IntegrityProblems();
    bool ApplyKey(const QString &key);
    // With an empty old key on an unkeyed connection the plain file is
    // encrypted in place (SQLCipher's sqlite3_rekey cannot do that): it is
    // exported into a keyed copy that replaces the file, and the connection
    // reopens on it with the new key.
    bool ChangeKey(const QString &oldKey, const QString &newKey);

    // A keyed file written by SQLCipher 3 is rewritten in the current format:
    // a byte copy of it is kept at keptCopy first (an existing one is kept as
    // it is), then a keyed export replaces the file. False, with the file
    // unchanged, when either step fails. Nothing to do for a current file.
    bool UpgradeCipherFormat(const QString &key, const QString &keptCopy);

    enum class CipherFormat { Current, SQLCipher3 };
    CipherFormat Format() const { return m_format; }
    bool Keyed() const { return m_keyed; }
    bool InTransaction() const { return m_inTransaction; }
    // The engine opened the file read-only (it may not be written here).
    bool ReadOnly() const;
    sqlite3 *Handle() const { return m_db; }

    // Page size of every keyed file the program writes (SQLCipher 4's own).
    static constexpr int CipherPageSize = 4096;

private:
    void Open(const QString &fileName);
    void OpenKeyed(const QString &key);
    int KeyAndReadSchema(const QString &key, int sqlcipher3PageSize);
    bool ReplaceWithExport(const QString &key);
    void Reopen(const QString &key);
    void Close() noexcept;
    // Prepared and bound; the guard finalizes it.
    sqlite3_stmt *PrepareQuery(const QString &sql, const QVariantList &params, SQLiteSupport::StatementGuard &guard);
    void RunStartStatements();
    bool EncryptPlainInPlace(const QString &newKey);
    [[noreturn]] void RaiseSQLError(const QString &message, const QString &sql) const;

    QString m_fileName;
    bool m_keyed = false;
    CipherFormat m_format = CipherFormat::Current;
    sqlite3 *m_db = nullptr;
    bool m_inTransaction = false;
};
