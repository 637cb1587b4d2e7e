#pragma once

#include <functional>

#include "core/db/TLanDb_Base.h"

class TSQLiteDatabase;

// A business-object base bound to its own keyed connection.
class TLanDb_SQLite : public TLanDb_Base
{
public:
    // Opens a new connection on the file with the configured database key.
    explicit TLanDb_SQLite(const QString &fileName);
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

    // BeginTransaction, work, CommitTransaction; on any exception
    // RollbackTransaction and rethrow.
    void InTransaction(const std::function<void()> &work);

    TSQLiteDatabase &Database() { return *m_db; }

protected:
    TLanDb_SQLite(const QString &fileName, const QString &key);

private:
    std::unique_ptr<TSQLiteDatabase> m_db;
};
