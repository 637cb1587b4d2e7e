/*
 * Shows a page of favourite rows through the search-hit paper, under a fixed caption.
 */
#include "TCreateTest_FavTest.h"

#include "core/assembly/TCreateTest_FindTest.h"

QString TCreateTest_FavTest::CreateTestPage(const TFavTestArr &rows)
{
    return TCreateTest_FindTest::CreateTestPage(rows, QStringLiteral("精华试题"));
}
