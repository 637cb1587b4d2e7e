#pragma once

#include <QDate>
#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QString>

// Kinds of paper an attempt can come from.
enum TTestKind {
    TestKindChapter = 1,
    TestKindSimulatedExam = 2,
    TestKindFavourites = 4,
    TestKindSearch = 6,
    TestKindDailyPaper = 7,
    TestKindNotebook = 8,
};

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
    // The points the memory model expected before the paper (a weak-spot
    // paper); negative when none. Shown beside the result, never stored.
    double PredictedScore = -1;

    // A paper about to be shown, outside any chapter and not a repeat.
    static THistoryRec NewPaper(const QString &caption, int testKind)
    {
        THistoryRec rec;
        rec.Caption = caption;
        rec.TestKind = testKind;
        return rec;
    }
};

// One attempt as the history browser lists it: texts ready for display.
struct TTestHistory_ShowRec
{
    int HistoryID = 0;
    QString Caption;
    QString TestNumText;         // "20题"
    QString SecondsPerTestText;  // "  30秒/题"
    QString RightRateText;       // "50.00%"
    QString DurationText;        // "62分5秒"
    QString DateText;            // "2009年03月05日"
};
using TTestHistory_ShowArr = QList<TTestHistory_ShowRec>;

enum THistoryFindBy { FindByCaption = 1, FindByDate = 2 };
Q_DECLARE_FLAGS(THistoryFindFlags, THistoryFindBy)
Q_DECLARE_OPERATORS_FOR_FLAGS(THistoryFindFlags)

// A search of the history browser.
struct THistoryFindRec
{
    QString CaptionText;  // part of the caption; empty when no title was given
    QDate DateFrom;
    QDate DateTo;
    THistoryFindFlags FindBy;
};

// The points of one day's attempts, for the correct-rate chart.
struct TTestRightRateRec
{
    double UserScore = 0;
    double Score = 0;
    QDateTime ReplyDate;
};
using TTestRightRateArr = QList<TTestRightRateRec>;
