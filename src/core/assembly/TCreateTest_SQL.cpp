/*
 * Turns exam and filter settings into SQL fragments that are appended to an AllTest query. Each
 * restriction whose flag is set becomes " AND (...)", so an empty result means no restriction.
 * Range codes map to fixed conditions, and id lists are joined through TLanBs_Base::JoinIds.
 */
#include "TCreateTest_SQL.h"

#include "core/db/TLanBs_Base.h"
#include "core/util/Messages.h"
#include "core/util/TextUtils.h"

namespace {

// Lets the three id-list overloads share one loop; idOf picks the id field of an entry.
template <class TList, class TIdOf>
QString JoinIdsOf(const TList &entries, TIdOf idOf)
{
    QList<int> ids;
    ids.reserve(entries.size());
    for (const auto &entry : entries)
        ids.append(idOf(entry));
    return TLanBs_Base::JoinIds(ids);
}

}  // namespace

QString TCreateTest_SQL::GetTestRangeSQL(int testRange)
{
    switch (testRange) {
    case TestRangeAll:
    // The weak-spot range narrows nothing here; its order comes from the memory model instead.
    case TestRangeWeakSpots:
        return QString();
    case TestRangeNew:
        return QStringLiteral("TestedNum=0");
    case TestRangeWrong:
        // TestedNum>0 keeps out questions that were never tested, whatever their IsRight holds.
        return QStringLiteral("(IsRight='FALSE') AND (TestedNum>0)");
    case TestRangeStarred:
        return QStringLiteral("Star>0");
    case TestRangeFavourites:
        return QStringLiteral("IsFav='TRUE'");
    default:
        MsgAbortFmt(QStringLiteral("不能处理ATestRang=%d"), {testRange});
    }
}

QString TCreateTest_SQL::GetIDList(const TTestSubjectArr &subjects)
{
    return JoinIdsOf(subjects, [](const TTestSubjectRec &s) { return s.SbjID; });
}

QString TCreateTest_SQL::GetIDList(const TTestSourceArr &sources)
{
    return JoinIdsOf(sources, [](const TTestSourceRec &s) { return s.SrcID; });
}

QString TCreateTest_SQL::GetIDList(const TTestStyleArr &styles)
{
    return JoinIdsOf(styles, [](const TTestStyleRec &s) { return s.StyleID; });
}

QString TCreateTest_SQL::GetSimulateExamSQL(const TSimulateExamRec &settings)
{
    QString condition;
    // The flags are bits, and any mix of them may be set.
    if (settings.Conditions & ConditionSources)
        condition += FormatText(QStringLiteral(" AND ([SrcID] IN (%s))"), {GetIDList(settings.Sources)});
    if (settings.Conditions & ConditionSubjects)
        condition += FormatText(QStringLiteral(" AND ([SbjID] IN (%s))"), {GetIDList(settings.Subjects)});
    // Example: Conditions = ConditionSources|ConditionRange, sources 3 and 5, range New gives "
    // AND ([SrcID] IN (3,5)) AND (TestedNum=0)".
    const QString range = settings.Conditions & ConditionRange ? GetTestRangeSQL(settings.TestRange) : QString();
    // The All and WeakSpots ranges give no text, so they add nothing.
    if (!range.isEmpty())
        condition += FormatText(QStringLiteral(" AND (%s)"), {range});
    return condition;
}

QString TCreateTest_SQL::GetFilterSQL(const TTestFilter &filter)
{
    QString condition;
    if (filter.Conditions & ConditionStyles)
        condition += FormatText(QStringLiteral(" AND ([StyleID] IN (%s))"), {GetIDList(filter.Styles)});
    if (filter.Conditions & ConditionRange)
        condition += FormatText(QStringLiteral(" AND (%s)"), {GetTestRangeSQL(filter.TestRange)});
    return condition;
}
