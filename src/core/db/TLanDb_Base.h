#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class TResultSet;

// The interface every business object is built on.
class TLanDb_Base
{
public:
    virtual ~TLanDb_Base() = default;
    virtual std::unique_ptr<TResultSet> OpenDataSet(const QString &sql) = 0;
    virtual bool ExecSQL(const QString &sql) = 0;
    virtual void BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;
    virtual void ExecSQLWithBlob(const QString &sql, const QByteArray &blob) = 0;
    // Returns the connection's running total of changed rows.
    virtual qint64 ExecSQLWithParams(const QString &sql, const QStringList &values) = 0;
    virtual void Vacuum() = 0;
};
