#pragma once

#include <QList>
#include <QString>

// One scored reply unit of a page: a whole question, or one item of a
// shared-stem or shared-option group.
struct TTestUserReplyRec
{
    int AllTestID = 0;
    QString ChildTableName;  // "NoChildTable" for single questions
    int ChildTableID = 0;    // 0 for single questions
    QString Answer;          // the right answer carried by the page
    QString Reply;           // every posted value of the unit, in posted order
    int StyleID = 0;
    double Score = 0;        // the style's points
    double UserScore = 0;    // Score or 0
};
using TTestUserReplyArr = QList<TTestUserReplyRec>;
