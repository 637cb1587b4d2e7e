#include "TCreateTest_DailyPaper.h"

#include "core/assembly/TCreateTest_FindTest.h"
#include "core/review/TReviewPlan.h"

QString TCreateTest_DailyPaper::CreateTestPage(const QDate &today, int size)
{
    TReviewPlan plan;
    const QList<int> ids = plan.DailyPaper(today, size);
    if (ids.isEmpty())
        return QString();
    TFavTestArr rows;
    for (const int id : ids) {
        TFavTestRec row;
        row.AllTestID = id;
        row.StyleID = plan.Scalar(QStringLiteral("SELECT [StyleID] FROM [AllTest] WHERE [AllTestID]=?"), {id}).toInt();
        rows.append(row);
    }
    return TCreateTest_FindTest::CreateTestPage(rows, Caption());
}
