#pragma once

#include "core/catalog/CatalogRecords.h"
#include "core/db/TLanBs_Main.h"

// The question sources.
class TTestSource : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;

    // Every source in catalogue order, names as stored.
    TTestSourceArr GetAllSources();
};
