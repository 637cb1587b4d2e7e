/*
 * Implements the business-object interface on a shared TSQLiteDatabase connection, forwarding
 * every call to it. The overloads without parameters pass an empty value list. Objects holding the
 * same TConnection share its transaction state, and InTransaction reads that state to decide
 * whether to open its own transaction or join the one already open.
 */
#include "TLanDb_SQLite.h"

#include "core/cipher/KeySettings.h"
#include "core/db/TResultSet.h"
#include "core/db/TSQLiteDatabase.h"

TLanDb_SQLite::TLanDb_SQLite(const QString &fileName)
    : m_db(std::make_shared<TSQLiteDatabase>(fileName, KeySettings::DatabaseKey()))
{
}

TLanDb_SQLite::TLanDb_SQLite(TConnection connection) : m_db(std::move(connection))
{
}

// An empty key opens the file without keying it; any other key uses the keyed constructor.
TLanDb_SQLite::TLanDb_SQLite(const QString &fileName, const QString &key)
    : m_db(key.isEmpty() ? std::make_shared<TSQLiteDatabase>(fileName)
                         : std::make_shared<TSQLiteDatabase>(fileName, key))
{
}

// The connection's destructor (with its last owner) rolls back a transaction still open.
TLanDb_SQLite::~TLanDb_SQLite() = default;

std::unique_ptr<TResultSet> TLanDb_SQLite::OpenDataSet(const QString &sql)
{
    return OpenDataSet(sql, {});
}

bool TLanDb_SQLite::ExecSQL(const QString &sql)
{
    return ExecSQL(sql, {});
}

std::unique_ptr<TResultSet> TLanDb_SQLite::OpenDataSet(const QString &sql, const QVariantList &params)
{
    // FromTable copies every cell into the result set, so the table can be freed when this
    // returns.
    const std::unique_ptr<TSQLiteTable> table = m_db->Select(sql, params);
    return TResultSet::FromTable(*table);
}

bool TLanDb_SQLite::ExecSQL(const QString &sql, const QVariantList &params)
{
    // RunStatement raises on any failure, so the function returns true whenever it returns at all.
    m_db->RunStatement(sql, params);
    return true;
}

void TLanDb_SQLite::BeginTransaction()
{
    m_db->BeginTrans();
}

void TLanDb_SQLite::CommitTransaction()
{
    m_db->CommitTrans();
}

void TLanDb_SQLite::RollbackTransaction()
{
    m_db->RollbackTrans();
}

void TLanDb_SQLite::ExecSQLWithBlob(const QString &sql, const QByteArray &blob)
{
    m_db->RunWithBlob(sql, blob);
}

qint64 TLanDb_SQLite::ExecSQLWithParams(const QString &sql, const QStringList &values)
{
    m_db->RunWithParams(sql, values);
    // The count is the connection's total since it was opened, not only this call's rows; a caller
    // takes the difference of two readings for one statement.
    return m_db->TotalChanges();
}

void TLanDb_SQLite::Vacuum()
{
    ExecSQL(QStringLiteral("VACUUM"));
}

double TLanDb_SQLite::FreePageShare()
{
    const qint64 pages = m_db->Select(QStringLiteral("PRAGMA page_count"))->CellInt(0);
    const qint64 free = m_db->Select(QStringLiteral("PRAGMA freelist_count"))->CellInt(0);
    return pages > 0 ? double(free) / double(pages) : 0.0;
}

void TLanDb_SQLite::InTransaction(const std::function<void()> &work)
{
    // In a nested call the work runs inside the outer transaction, and its exception propagates
    // for the outer caller to roll back.
    if (m_db->InTransaction()) {
        work();
        return;
    }
    BeginTransaction();
    try {
        work();
        CommitTransaction();
    } catch (...) {
        // The work's error is the one that matters; a failing rollback leaves
        // the transaction to the connection's destructor.
        try {
            // A failed COMMIT may already have ended the transaction, and then there is nothing
            // left to roll back.
            if (m_db->InTransaction())
                RollbackTransaction();
        } catch (...) {
        }
        // Rethrows the original exception from the work or the commit.
        throw;
    }
}
