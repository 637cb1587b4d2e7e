/*
 * Turns a list of questions into a paper, one section per style, each generated from that style's
 * ids. CreateTestPageOfIDs first reads each id's style in one query, then goes through
 * CreateTestPage like a list of favourite rows. GetStyleIDAllTestIDs does the grouping both paths
 * rely on, so section order follows its group order.
 */
#include "TCreateTest_FindTest.h"

#include <QHash>

#include "core/assembly/TPaperBuilder.h"
#include "core/db/TLanBs_Main.h"
#include "core/db/TResultSet.h"
#include "core/paper/TCreateTest.h"
#include "core/util/THash.h"

QString TCreateTest_FindTest::CreateTestPage(const TFavTestArr &rows, const QString &caption)
{
    TPaperBuilder paper;
    for (const TStyleID_AllTestIDsRec &group : GetStyleIDAllTestIDs(rows)) {
        // group is a reference into the temporary list, and it is still alive here because the
        // entry runs inside AddSection.
        paper.AddSection(group.StyleID, [&](TCreateTest &generator, TPaperCounterRec &counter) {
            return generator.GetTestHTMLByIDs(group.AllTestIDs, counter);
        });
    }
    return paper.Page(caption);
}

QString TCreateTest_FindTest::CreateTestPageOfIDs(const QList<int> &allTestIDs, const QString &caption)
{
    QHash<int, int> styles;
    // With no ids, no query runs and the rows stay empty, so the page has no sections.
    if (!allTestIDs.isEmpty()) {
        TLanBs_Main bank;
        const auto rs =
            bank.OpenDataSet(QStringLiteral("SELECT [AllTestID],[StyleID] FROM [AllTest] WHERE [AllTestID] IN (")
                             + TLanBs_Base::JoinIds(allTestIDs) + u')');
        for (; !rs->Eof(); rs->Next())
            styles.insert(int(rs->Field(0).AsInteger()), int(rs->Field(1).AsInteger()));
    }
    TFavTestArr rows;
    rows.reserve(allTestIDs.size());
    for (const int id : allTestIDs) {
        TFavTestRec row;
        row.AllTestID = id;
        // An id that AllTest did not return gets style 0, the default of QHash::value.
        row.StyleID = styles.value(id);
        rows.append(row);
    }
    return CreateTestPage(rows, caption);
}

TStyleID_AllTestIDsArr TCreateTest_FindTest::GetStyleIDAllTestIDs(const TFavTestArr &rows)
{
    THash<TStyleID_AllTestIDsRec> groups;
    for (const TFavTestRec &row : rows) {
        // The style is keyed as text, which gives the group order the header states.
        const QString key = QString::number(row.StyleID);
        // The first row of a style stores a new group and later rows append to it. For example,
        // rows (style 3, id 7), (12, 9), (3, 8) give 3:[7,8] and 12:[9].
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
