/*
 * Turns option counts and first-reply tallies into recall estimates for questions never answered.
 */
#include "TUnseenRecall.h"

#include <cmath>

double TUnseenRecall::GuessChance(TReplyKind kind, int options)
{
    // With no options there is nothing to guess, so this returns 0 rather than dividing by zero.
    if (options <= 0)
        return 0;
    switch (kind) {
    case SingleChoice:
        return 1.0 / options;
    case MultipleChoice:
        // With 4 options there are 15 non-empty sets, so the chance is 1/15.
        return 1.0 / (std::pow(2.0, options) - 1);
    case TypedText:
        return 0;
    }
    return 0;
}

double TUnseenRecall::Recall(double guessChance, int firstReplies, int rightFirstReplies)
{
    // A guess of 0.25 with 3 first replies, 2 of them right, gives (2 + 1.25) / 8 = 0.40625.
    return (rightFirstReplies + GuessWeight * guessChance) / (firstReplies + GuessWeight);
}
