/*
 * Turns sorted reply events into one memory record per question. The events of one question in one
 * attempt merge into a single review, which is right only if all of them are right. Each review
 * updates the model state and the counters. Sort must run before Fold, because Fold relies on a
 * question's events, and each attempt's events, lying next to each other.
 */
#include "TMemoryFold.h"

#include <algorithm>
#include <tuple>

void TMemoryFold::Sort(std::vector<TReviewEvent> &events)
{
    std::sort(events.begin(), events.end(), [](const TReviewEvent &a, const TReviewEvent &b) {
        // Ties on the same day are broken by attempt id, so one attempt's replies stay together.
        return std::tie(a.AllTestID, a.Day, a.HistoryID) < std::tie(b.AllTestID, b.Day, b.HistoryID);
    });
}

void TMemoryFold::AddReview(TMemoryRec &memory, int day, bool right) const
{
    const auto rating = right ? TFsrsModel::Good : TFsrsModel::Again;
    memory.State = memory.Reviews == 0 ? m_model.FirstReview(rating)
                                       : m_model.NextReview(memory.State, day - memory.LastReviewDay, rating);
    if (!right) {
        ++memory.WrongReplies;
        memory.RightDaysSinceWrong = 0;
    } else if (memory.Reviews == 0 || !memory.LastRight || day != memory.LastReviewDay) {
        ++memory.RightDaysSinceWrong;
    }
    ++memory.Reviews;
    memory.LastReviewDay = day;
    memory.LastRight = right;
}

QList<TMemoryRec> TMemoryFold::Fold(const std::vector<TReviewEvent> &events, const TBeforeReview &beforeReview) const
{
    QList<TMemoryRec> memories;
    size_t i = 0;
    while (i < events.size()) {
        TMemoryRec memory;
        memory.AllTestID = events[i].AllTestID;
        while (i < events.size() && events[i].AllTestID == memory.AllTestID) {
            // One review per attempt.
            const TReviewEvent &first = events[i];
            bool right = true;
            for (;
                 i < events.size() && events[i].AllTestID == first.AllTestID && events[i].HistoryID == first.HistoryID;
                 ++i)
                right = right && events[i].Right;
            // The callback sees the record before this review changes it.
            if (beforeReview)
                beforeReview(memory, first.Day);
            AddReview(memory, first.Day, right);
        }
        memories.append(memory);
    }
    return memories;
}
