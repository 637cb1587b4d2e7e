#pragma once

#include <array>

// The memory model FSRS-6 (Free Spaced Repetition Scheduler, version 6): how
// well a question is remembered, from its past reviews. A memory state is a
// stability S (days until recall falls to 90 %) and a difficulty D (1 to 10);
// the recall probability R falls with the days t since the last review.
// Names follow the model's public description: w0 ... w20 are its parameters,
// G the rating of a review (1 Again, 2 Hard, 3 Good, 4 Easy).
class TFsrsModel
{
public:
    using TWeights = std::array<double, 21>;
    enum TRating { Again = 1, Hard = 2, Good = 3, Easy = 4 };

    struct TState
    {
        double Stability = 0;
        double Difficulty = 0;
    };

    // The model's published default parameters.
    static const TWeights &DefaultWeights();

    explicit TFsrsModel(const TWeights &w = DefaultWeights());

    // R(t, S) = (1 + FACTOR * t / S) ^ DECAY, DECAY = -w20, FACTOR = 0.9 ^ (1 / DECAY) - 1.
    double Retrievability(double elapsedDays, double stability) const;
    // The longest interval, as the published schedulers bound it: a century.
    static constexpr double MaxIntervalDays = 36500;
    // The days after which R falls to the desired retention: S / FACTOR * (r ^ (1 / DECAY) - 1),
    // within 0 ... MaxIntervalDays whatever the stability and the retention.
    double Interval(double stability, double desiredRetention) const;

    // The state after the first review.
    TState FirstReview(TRating rating) const;
    // The state after a later review, elapsedDays after the one before; a
    // review on the same day (elapsedDays < 1) uses the short-term formula.
    TState NextReview(const TState &state, double elapsedDays, TRating rating) const;

    // The formulas one by one.
    double InitialStability(TRating rating) const;                      // S0(G) = w[G-1]
    double InitialDifficulty(TRating rating, bool clamp = true) const;  // D0(G) = w4 - e^(w5 (G-1)) + 1
    double NextDifficulty(double difficulty, TRating rating) const;     // damped step, mean reversion to D0(4)
    double RecallStability(double difficulty, double stability, double retrievability, TRating rating) const;
    double ForgetStability(double difficulty, double stability, double retrievability) const;
    double ShortTermStability(double stability, TRating rating) const;

private:
    TWeights w;
    double m_decay;
    double m_factor;
};
