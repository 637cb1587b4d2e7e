/*
 * Draws a weak-spot paper and predicts its score. Draw ranks candidates by weakness and then takes
 * one question per chapter before filling up with the weakest of the rest. PredictedScore sums
 * points weighted by recall for the questions drawn.
 */
#include "TWeakSpots.h"

#include <QSet>
#include <algorithm>
#include <tuple>

namespace {

double Weakness(const TWeakCandidate &candidate)
{
    // Recall lies between 0 and 1, so -1 puts every unanswered question before every answered one.
    return candidate.Answered ? candidate.Recall : -1;
}

}  // namespace

QList<int> TWeakSpots::Draw(QList<TWeakCandidate> candidates, int count)
{
    // The id breaks ties, so equal recalls give the same draw on every call.
    std::sort(candidates.begin(), candidates.end(), [](const TWeakCandidate &a, const TWeakCandidate &b) {
        return std::make_tuple(Weakness(a), a.AllTestID) < std::make_tuple(Weakness(b), b.AllTestID);
    });
    QList<int> drawn;
    QSet<int> taken;
    // First the weakest question of every chapter, weakest chapters first...
    QSet<int> chapters;
    // Candidates are in weakness order, so the first candidate met in each chapter is that
    // chapter's weakest. Chapters are thus reached weakest first, and a count below the number of
    // chapters leaves the strongest chapters out.
    for (const TWeakCandidate &candidate : std::as_const(candidates)) {
        if (drawn.size() >= count)
            break;
        if (chapters.contains(candidate.CptID))
            continue;
        chapters.insert(candidate.CptID);
        drawn.append(candidate.AllTestID);
        taken.insert(candidate.AllTestID);
    }
    // ...then the weakest of the rest.
    for (const TWeakCandidate &candidate : std::as_const(candidates)) {
        if (drawn.size() >= count)
            break;
        // Skips questions already drawn in the first pass; the weakness order carries over.
        if (!taken.contains(candidate.AllTestID))
            drawn.append(candidate.AllTestID);
    }
    return drawn;
}

double TWeakSpots::PredictedScore(const QList<TWeakCandidate> &drawn, const QHash<int, double> &pointsByID)
{
    double score = 0;
    for (const TWeakCandidate &candidate : drawn)
        score += pointsByID.value(candidate.AllTestID) * candidate.Recall;
    return score;
}
