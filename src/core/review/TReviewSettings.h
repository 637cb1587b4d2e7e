#pragma once

// How the review lists work for this user: the recall probability at which a
// question is due, and the size of the daily paper. Kept in the question bank
// beside the other personal settings.
struct TReviewSettings
{
    static constexpr double DefaultRetention = 0.90;
    static constexpr int DefaultDailySize = 20;
    // Below 0.70 reviews come too late to help; above 0.97 they come almost daily.
    static constexpr double MinRetention = 0.70;
    static constexpr double MaxRetention = 0.97;
    static constexpr int MinDailySize = 5;
    static constexpr int MaxDailySize = 100;

    double Retention = DefaultRetention;
    int DailySize = DefaultDailySize;

    // The stored settings, or the defaults where none are stored; a value out
    // of range (a bank edited by hand) is brought into range.
    static TReviewSettings Load();
    // Stores the settings, brought into range first.
    void Save() const;

    TReviewSettings Bounded() const;
    bool operator==(const TReviewSettings &) const = default;
};
