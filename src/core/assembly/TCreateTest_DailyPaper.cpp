#include "TCreateTest_DailyPaper.h"

#include <QHash>

#include "core/assembly/TCreateTest_FindTest.h"
#include "core/db/TResultSet.h"
#include "core/review/TReviewPlan.h"

QString TCreateTest_DailyPaper::CreateTestPage(const QDate &today, const TReviewSettings &settings)
{
    TReviewPlan plan(settings.Retention);
    const QList<int> ids = plan.DailyPaper(today, settings.DailySize);
    if (ids.isEmpty())
        return QString();
    // The styles of the day's questions in one read, the paper in the day's order.
    QHash<int, int> styles;
    const auto rs =
        plan.OpenDataSet(QStringLiteral("SELECT [AllTestID],[StyleID] FROM [AllTest] WHERE [AllTestID] IN (")
                         + TLanBs_Base::JoinIds(ids) + u')');
    for (; !rs->Eof(); rs->Next())
        styles.insert(int(rs->Field(0).AsInteger()), int(rs->Field(1).AsInteger()));
    TFavTestArr rows;
    for (const int id : ids) {
        TFavTestRec row;
        row.AllTestID = id;
        row.StyleID = styles.value(id);
        rows.append(row);
    }
    return TCreateTest_FindTest::CreateTestPage(rows, Caption());
}
