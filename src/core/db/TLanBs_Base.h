#pragma once

#include "TLanDb_SQLite.h"

class TLanBs_Base : public TLanDb_SQLite
{
public:
    using TLanDb_SQLite::TLanDb_SQLite;

    // Largest id of the object's table (0 when empty); the caller adds one.
    // Objects without a table of their own raise.
    virtual qint64 GetNewID();
    virtual void DeleteByID(qint64 id);

protected:
    // The shape every GetNewID override shares: the single field of the first
    // row as an integer, 0 when there is no row or the field is empty.
    qint64 MaxIdFrom(const QString &maxSql);
};
