#pragma once

#include <QString>

#include "core/catalog/CatalogRecords.h"

// One page of favourites as a paper, captioned "精华试题".
class TCreateTest_FavTest
{
public:
    static QString CreateTestPage(const TFavTestArr &rows);
};
