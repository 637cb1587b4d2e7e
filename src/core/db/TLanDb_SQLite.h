#pragma once

#include <functional>
#include <memory>

#include "core/db/TLanDb_Base.h"

class TSQLiteDatabase;

using TConnection = std::shared_ptr<TSQLiteDatabase>;

// A business-object base bound to a keyed connection: its own, or that of
// another object, so that the writes of several objects make one transaction.
class TLanDb_SQLite : public TLanDb_Base
{
public:
    // Opens a new connection on the file with the configured database key.
    explicit TLanDb_SQLite(const QString &fileName);
    explicit TLanDb_SQLite(TConnection connection);
    ~TLanDb_SQLite() override;

    std::unique_ptr<TResultSet> OpenDataSet(const QString &sql) override;
    bool ExecSQL(const QString &sql) override;
    std::unique_ptr<TResultSet> OpenDataSet(const QString &sql, const QVariantList &params) override;
    bool ExecSQL(const QString &sql, const QVariantList &params) override;
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;
    void ExecSQLWithBlob(const QString &sql, const QByteArray &blob) override;
    qint64 ExecSQLWithParams(const QString &sql, const QStringList &values) override;
    void Vacuum() override;

    // The share of the file's pages that are free, from 0 to 1.
    double FreePageShare();

    // BeginTransaction, work, CommitTransaction; on any exception
    // RollbackTransaction and rethrow. Inside a transaction already open on
    // the connection the work joins it: the outer one commits or rolls back.
    void InTransaction(const std::function<void()> &work);

    TSQLiteDatabase &Database() { return *m_db; }
    const TConnection &Connection() const { return m_db; }

protected:
    TLanDb_SQLite(const QString &fileName, const QString &key);

private:
    TConnection m_db;
};
