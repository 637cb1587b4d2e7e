#pragma once

#include <QList>
#include <QString>

// One question of a computer-based exam paper: a single- or multiple-choice
// question, or one sub-question of a shared-stem group.
struct TMcTestDataRec
{
    int AllTestID = 0;
    QString TableName;      // "ATEST", "XTEST" or "A3TEST"
    int TableID = 0;        // the question's row in that table
    QString ItemTableName;  // "A3TESTITEM" for a sub-question; empty otherwise
    int ItemID = 0;         // the sub-question's row in A3TestItem; 0 otherwise
    QString Answer;         // option letters in order, such as B or ACD
    int ItemNum = 0;        // number of options
    QString TestHTML;       // the question's page fragment
    QString StyleName;      // label of the question's part
    int TestNo = 0;         // question number, running over the whole paper
    int SubNo = 0;          // sub-question number in its group; TestNo for a plain question
    QString UserReply;      // the values of the selected options in page order; empty: unanswered
    int StyleID = 0;
    double StyleScore = 0;

    bool IsAnswered() const { return !UserReply.isEmpty(); }
    // Exact match: no partial credit in any part.
    bool IsRight() const { return IsAnswered() && UserReply == Answer; }
};
using TMcTestDataArr = QList<TMcTestDataRec>;
