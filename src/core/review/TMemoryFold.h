#pragma once

#include <QList>
#include <functional>
#include <vector>

#include "core/review/TFsrsModel.h"

// One reply to a question as the memory model sees it: its attempt, the day
// of the attempt (a Julian day number) and whether it was right.
struct TReviewEvent
{
    int AllTestID = 0;
    int Day = 0;
    qint64 HistoryID = 0;
    bool Right = false;
};

// What the program knows of the user's memory of one question.
struct TMemoryRec
{
    int AllTestID = 0;
    TFsrsModel::TState State;
    int LastReviewDay = 0;  // Julian day number of the last review
    int Reviews = 0;
    int WrongReplies = 0;
    bool LastRight = false;
    // Distinct days with a right reply since the last wrong one (all days
    // when there was none).
    int RightDaysSinceWrong = 0;
};

// Folds replies into memory states. Right maps to the model's Good rating,
// wrong to Again. The replies of one question in one attempt (the
// sub-questions of a group) make one review, right only when all are right.
class TMemoryFold
{
public:
    explicit TMemoryFold(const TFsrsModel &model) : m_model(model) {}

    // Called before each review is added, with the question's record as it
    // stands (Reviews 0 before the first) and the day of the review.
    using TBeforeReview = std::function<void(const TMemoryRec &memory, int day)>;

    // events sorted by question, day and attempt; one record per question.
    QList<TMemoryRec> Fold(const std::vector<TReviewEvent> &events, const TBeforeReview &beforeReview = {}) const;
    // Sorts events as Fold wants them.
    static void Sort(std::vector<TReviewEvent> &events);
    // Adds one review to a record (a new one when Reviews is 0).
    void AddReview(TMemoryRec &memory, int day, bool right) const;

private:
    const TFsrsModel &m_model;
};
