/*
 * Turns the review plan's daily pick into a listed paper. The plan is built on the retention
 * setting, and an empty pick gives an empty text rather than an abort.
 */
#include "TCreateTest_DailyPaper.h"

#include "core/assembly/TCreateTest_FindTest.h"
#include "core/review/TReviewPlan.h"

QString TCreateTest_DailyPaper::CreateTestPage(const QDate &today, const TReviewSettings &settings)
{
    TReviewPlan plan(settings.Retention);
    const QList<int> ids = plan.DailyPaper(today, settings.DailySize);
    if (ids.isEmpty())
        return QString();
    return TCreateTest_FindTest::CreateTestPageOfIDs(ids, Caption());
}
