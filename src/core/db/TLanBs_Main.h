#pragma once

#include "core/db/TLanBs_Base.h"

// Base of the business objects: each opens its own connection to the
// question bank of the application context.
class TLanBs_Main : public TLanBs_Base
{
public:
    TLanBs_Main();
    // For tools and tests that work on a bank without a context.
    explicit TLanBs_Main(const QString &dbFile);
    // On the connection of another object: writes join its transaction.
    explicit TLanBs_Main(TConnection connection);
};
