/*
 * Holds one ReplyLog row in memory and builds it from a graded reply unit plus the id of the
 * attempt it belongs to.
 */
#pragma once

#include <QString>

#include "core/grading/TTestUserReplyRec.h"

// One ReplyLog row in memory.
struct TTestReplyLogRec
{
    int HistoryID = 0;
    int AllTestID = 0;
    QString ChildTableName;
    int ChildTableID = 0;
    QString Answer;
    QString Reply;
    double Score = 0;
    double UserScore = 0;
    bool IsRight = false;  // the reply equals the answer exactly

    // The brace list follows the field order above, so it must change with it; IsRight compares
    // the strings exactly, so a difference in case or spacing counts as wrong.
    static TTestReplyLogRec FromReply(const TTestUserReplyRec &unit, int historyID)
    {
        return {historyID,  unit.AllTestID, unit.ChildTableName, unit.ChildTableID,        unit.Answer,
                unit.Reply, unit.Score,     unit.UserScore,      unit.Answer == unit.Reply};
    }
};
