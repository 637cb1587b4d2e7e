#include "TCreateTest_FavTest.h"

#include "TCreateTest_FindTest.h"

QString TCreateTest_FavTest::CreateTestPage(const TFavTestArr &rows)
{
    return TCreateTest_FindTest::CreateTestPage(rows, QStringLiteral("精华试题"));
}
