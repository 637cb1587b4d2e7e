#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class TResultSet;

// The interface every business object is built on.
class TLanDb_Base
{
public:
    virtual ~TLanDb_Base() = default;
    virtual std::unique_ptr<TResultSet> OpenDataSet(const QString &sql) = 0;
    virtual bool ExecSQL(const QString &sql) = 0;
    // The way values go into SQL: bound by position to the statement's "?"
    // (or "?N", which may stand several times) with their types: integers,
    // doubles, texts, byte arrays as blobs, a null QVariant as NULL, bool as
    // TRUE/FALSE. Their number must be the statement's number of parameters.
    virtual std::unique_ptr<TResultSet> OpenDataSet(const QString &sql, const QVariantList &params) = 0;
    virtual bool ExecSQL(const QString &sql, const QVariantList &params) = 0;
    virtual void BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;
    virtual void ExecSQLWithBlob(const QString &sql, const QByteArray &blob) = 0;
    // Returns the connection's running total of changed rows.
    virtual qint64 ExecSQLWithParams(const QString &sql, const QStringList &values) = 0;
    virtual void Vacuum() = 0;
};
