#include "TCreateTest_FindTest.h"

#include "core/assembly/TPaperBuilder.h"
#include "core/paper/TCreateTest.h"
#include "core/util/THash.h"

QString TCreateTest_FindTest::CreateTestPage(const TFavTestArr &rows, const QString &caption)
{
    TPaperBuilder paper;
    for (const TStyleID_AllTestIDsRec &group : GetStyleIDAllTestIDs(rows)) {
        paper.AddSection(group.StyleID, [&](TCreateTest &generator, TPaperCounterRec &counter) {
            return generator.GetTestHTMLByIDs(group.AllTestIDs, counter);
        });
    }
    return paper.Page(caption);
}

TStyleID_AllTestIDsArr TCreateTest_FindTest::GetStyleIDAllTestIDs(const TFavTestArr &rows)
{
    THash<TStyleID_AllTestIDsRec> groups;
    for (const TFavTestRec &row : rows) {
        const QString key = QString::number(row.StyleID);
        if (TStyleID_AllTestIDsRec *group = groups.Lookup(key)) {
            group->AllTestIDs.append(row.AllTestID);
        } else {
            groups.Store(key, {row.StyleID, {row.AllTestID}});
        }
    }
    TStyleID_AllTestIDsArr result;
    result.reserve(groups.Count());
    for (const auto &entry : groups)
        result.append(entry.value);
    return result;
}
