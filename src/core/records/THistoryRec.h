#pragma once

#include <QDateTime>
#include <QString>

// Kinds of paper an attempt can come from.
enum TTestKind { TestKindChapter = 1, TestKindSimulatedExam = 2, TestKindFavourites = 4, TestKindSearch = 6 };

// One attempt: travels with its page from the window that builds it to the
// evaluator, which stores it as one History row.
struct THistoryRec
{
    int HistoryID = 0;
    QString Caption;
    int TestNum = 0;
    int RightTestNum = 0;
    QDateTime ReplyStartTime;
    QDateTime ReplyEndTime;
    int OldHistoryID = -1;
    int Cptid = -1;
    int TestKind = 0;
    double Score = 0;
    double UserScore = 0;
    QDateTime ReplyDate;
};
