/*
 * Implements the memory model's formulas over the 21 weights. Stability results are floored at
 * MinStability by every formula here except the recall one, and difficulty is clamped to 1...10.
 * FirstReview takes the initial formulas. NextReview chooses the stability formula by case: the
 * short-term one for a review under a day after the last, the forgetting one for Again, and the
 * recall one for any other rating. Difficulty steps in every case.
 */
#include "TFsrsModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Lower bound used by the initial, forgetting and short-term stability formulas.
constexpr double MinStability = 0.001;
constexpr double MinDifficulty = 1;
constexpr double MaxDifficulty = 10;

double ClampDifficulty(double difficulty)
{
    return std::clamp(difficulty, MinDifficulty, MaxDifficulty);
}

}  // namespace

const TFsrsModel::TWeights &TFsrsModel::DefaultWeights()
{
    static const TWeights weights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                     0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                     1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    return weights;
}

// m_factor is chosen so that (1 + factor)^decay = 0.9, which makes R equal 0.9 when t equals S. It
// reads m_decay, which is set first because the header declares w, m_decay and m_factor in that
// order.
TFsrsModel::TFsrsModel(const TWeights &weights)
    : w(weights), m_decay(-weights[20]), m_factor(std::pow(0.9, 1 / m_decay) - 1)
{
}

double TFsrsModel::Retrievability(double elapsedDays, double stability) const
{
    // Negative elapsed days count as zero, so a review dated before the last one gives R = 1.
    // Example with t = S: the base is 1 + factor = 0.9^(1/decay), and raising it to decay gives
    // 0.9.
    return std::pow(1 + m_factor * std::max(0.0, elapsedDays) / stability, m_decay);
}

double TFsrsModel::Interval(double stability, double desiredRetention) const
{
    // Retrievability solved for t. With desiredRetention 0.9 the bracket equals factor, so days =
    // S.
    const double days = stability / m_factor * (std::pow(desiredRetention, 1 / m_decay) - 1);
    // Infinity times nothing (an endless stability at full retention) has no
    // interval of its own: as late as the bound allows.
    if (std::isnan(days))
        return MaxIntervalDays;
    return std::clamp(days, 0.0, MaxIntervalDays);
}

double TFsrsModel::InitialStability(TRating rating) const
{
    // rating - 1 maps Again...Easy to w[0]...w[3].
    return std::max(MinStability, w[rating - 1]);
}

double TFsrsModel::InitialDifficulty(TRating rating, bool clamp) const
{
    const double difficulty = w[4] - std::exp(w[5] * (rating - 1)) + 1;
    return clamp ? ClampDifficulty(difficulty) : difficulty;
}

double TFsrsModel::NextDifficulty(double difficulty, TRating rating) const
{
    // Good (3) gives delta 0, Again and Hard raise difficulty, and Easy lowers it; the (10 - D) /
    // 9 factor shrinks steps as D nears 10.
    const double delta = -w[6] * (rating - 3);
    const double damped = difficulty + delta * (10 - difficulty) / 9;
    // Blends by weight w7 toward the unclamped initial difficulty of Easy, and only then clamps.
    return ClampDifficulty(w[7] * InitialDifficulty(Easy, false) + (1 - w[7]) * damped);
}

double TFsrsModel::RecallStability(double difficulty, double stability, double retrievability, TRating rating) const
{
    const double hardPenalty = rating == Hard ? w[15] : 1;
    const double easyBonus = rating == Easy ? w[16] : 1;
    return stability
           * (1
              + std::exp(w[8]) * (11 - difficulty) * std::pow(stability, -w[9])
                    * (std::exp((1 - retrievability) * w[10]) - 1) * hardPenalty * easyBonus);
}

double TFsrsModel::ForgetStability(double difficulty, double stability, double retrievability) const
{
    const double longTerm = w[11] * std::pow(difficulty, -w[12]) * (std::pow(stability + 1, w[13]) - 1)
                            * std::exp((1 - retrievability) * w[14]);
    // The forgetting result is capped at S / e^(w17·w18) before the floor is applied.
    const double shortTerm = stability / std::exp(w[17] * w[18]);
    return std::max(MinStability, std::min(longTerm, shortTerm));
}

double TFsrsModel::ShortTermStability(double stability, TRating rating) const
{
    double increase = std::exp(w[17] * (rating - 3 + w[18])) * std::pow(stability, -w[19]);
    // For Good and Easy a same-day review cannot lower stability; Again and Hard may.
    if (rating >= Good)
        increase = std::max(increase, 1.0);
    return std::max(MinStability, stability * increase);
}

TFsrsModel::TState TFsrsModel::FirstReview(TRating rating) const
{
    return {InitialStability(rating), InitialDifficulty(rating)};
}

TFsrsModel::TState TFsrsModel::NextReview(const TState &state, double elapsedDays, TRating rating) const
{
    TState next;
    // Under a day, no retrievability is computed; only the rating and the old stability matter.
    if (elapsedDays < 1) {
        next.Stability = ShortTermStability(state.Stability, rating);
    } else {
        const double r = Retrievability(elapsedDays, state.Stability);
        next.Stability = rating == Again ? ForgetStability(state.Difficulty, state.Stability, r)
                                         : RecallStability(state.Difficulty, state.Stability, r, rating);
    }
    // Difficulty is updated the same way whichever stability branch ran.
    next.Difficulty = NextDifficulty(state.Difficulty, rating);
    return next;
}
