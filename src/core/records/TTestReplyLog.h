#pragma once

#include <QList>

#include "core/catalog/CatalogRecords.h"
#include "core/db/TLanBs_Main.h"
#include "core/grading/TTestUserReplyRec.h"
#include "core/records/THistoryRec.h"

// The ReplyLog table: one row per scored reply of a stored attempt.
class TTestReplyLog : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;

    qint64 GetNewID() override;
    // One row per unit, in the units' order under the next free ids, all in
    // one transaction: a failing row leaves none of them.
    void AddReplies(const TTestUserReplyArr &units, int historyID);
    // The points per day, of every attempt (AllSubjects) or of the replies
    // to one subject's questions; in the order of the days.
    TTestRightRateArr RightRateByDay(int subjectID);
    // "全部试题" (-1) first, then the subjects that have replies, by id.
    TTestSubjectArr SubjectsWithReplies();
    // The attempt's questions of one style, once per reply row.
    QList<int> AllTestIDsOfStyle(int historyID, int styleID);
    // The styles of the attempt's replies, ascending.
    QList<int> StylesOfAttempt(int historyID);

    static constexpr int AllSubjects = -1;
};
