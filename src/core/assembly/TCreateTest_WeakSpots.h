#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "core/assembly/TPaperConditions.h"
#include "core/review/TReviewSettings.h"

// The questions of one style a weak-spot paper asks, weakest first: single
// questions, or whole groups for the group styles (a group is one AllTest row
// and one memory state, as in the random draw).
struct TWeakSpotSection
{
    int StyleID = 0;
    QList<int> AllTestIDs;
};

// What the memory model makes of a weak-spot paper.
struct TWeakSpotDraw
{
    QList<TWeakSpotSection> Sections;  // in the settings' style order; styles with nothing drawn left out
    double PredictedScore = 0;         // the points the model expects the user to earn
    double FullScore = 0;              // the points the paper is graded on
};

struct TWeakSpotPaper
{
    QString Page;
    double PredictedScore = 0;
    double FullScore = 0;
};

// "薄弱环节" in the simulated exam: the counts per style of the settings, the
// questions drawn with TWeakSpots from the style's questions under the
// subject and source filters, and the score the memory model predicts.
class TCreateTest_WeakSpots
{
public:
    // A question never answered counts at what is known before any reply
    // (TUnseenRecall): the chance of a guess at each of its sub-questions,
    // moved towards the share of right first replies of its style.
    static TWeakSpotDraw Draw(const TSimulateExamRec &settings, const QDate &today, const TReviewSettings &review);
    // Nothing found: MsgAbort "没有试题可以显示，请重新设置模拟考试的条件。".
    static TWeakSpotPaper CreateTestPage(const TSimulateExamRec &settings, const QDate &today,
                                         const TReviewSettings &review);

    // "根据记忆模型，本卷预计得分约 N 分（满分 M 分）。"
    static QString PredictionText(double predicted, double full);
};
