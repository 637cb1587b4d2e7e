#pragma once

#include <QList>
#include <QVariant>

#include "core/db/TLanDb_SQLite.h"

class TLanBs_Base : public TLanDb_SQLite
{
public:
    using TLanDb_SQLite::TLanDb_SQLite;

    // Largest id of the object's table (0 when empty); the caller adds one.
    // Objects without a table of their own raise.
    virtual qint64 GetNewID();
    virtual void DeleteByID(qint64 id);

    // The shapes of result the objects ask for most; params are bound as
    // OpenDataSet binds them.

    // The first column of every row as ids, in result order (NULL reads as 0).
    QList<int> IdList(const QString &sql, const QVariantList &params = {});
    // The first field of the first row as stored: qint64, double, QString,
    // QByteArray, or bool for a BOOLEAN column; a null QVariant when there is
    // no row or the field is NULL.
    QVariant Scalar(const QString &sql, const QVariantList &params = {});

    // "1,2,3" for an IN list. Only for ids the program holds as numbers; a
    // value that comes as text from a user or a file is bound instead.
    static QString JoinIds(const QList<int> &ids);

    // "CREATE TABLE IF NOT EXISTS " for a table of data derived from the
    // bank: in the bank, or a temporary table of this connection when the
    // bank is read-only, so that reading never needs to write the bank.
    QString CreateDerivedTable();

protected:
    // The shape every GetNewID override shares: the single field of the first
    // row as an integer, 0 when there is no row or the field is empty.
    qint64 MaxIdFrom(const QString &maxSql);
};
