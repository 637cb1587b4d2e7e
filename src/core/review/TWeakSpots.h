#pragma once

#include <QHash>
#include <QList>

// A question that a weak-spot paper may draw: its chapter and its recall
// probability today (for a question never answered, what is known before
// any reply: TUnseenRecall).
struct TWeakCandidate
{
    int AllTestID = 0;
    int CptID = 0;
    double Recall = 0;
    bool Answered = false;
};

// The weak-spot paper of one style: the questions least likely to be
// recalled, every chapter with questions of the style giving at least one
// while the count allows; a question never answered counts as the weakest,
// since nothing says the user knows it.
class TWeakSpots
{
public:
    static QList<int> Draw(QList<TWeakCandidate> candidates, int count);
    // The points the memory model expects: each question's points times its
    // recall probability.
    static double PredictedScore(const QList<TWeakCandidate> &drawn, const QHash<int, double> &pointsByID);
};
