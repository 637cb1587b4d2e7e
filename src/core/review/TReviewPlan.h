#pragma once

#include <QDate>
#include <QList>

#include "core/db/TLanBs_Main.h"
#include "core/review/TReviewSettings.h"

// A question as the review lists show it.
struct TReviewItem
{
    int AllTestID = 0;
    int SbjID = 0;
    int CptID = 0;
    int StyleID = 0;
    int WrongReplies = 0;
    int DueDay = 0;     // Julian day number on which recall falls to the desired retention
    double Recall = 0;  // recall probability today
    bool LastRight = false;
    int RightDaysSinceWrong = 0;

    // Wrong so often that studying its material helps more than repeating it.
    bool Persistent() const { return WrongReplies >= PersistentWrongReplies; }
    static constexpr int PersistentWrongReplies = 8;
};

// What to review, from the memory states (brought up to date first): the
// wrong-question notebook, the forecast of due questions and the daily paper.
class TReviewPlan : public TLanBs_Main
{
public:
    // Right replies on this many different days take a question out of the notebook.
    static constexpr int RightDaysToLeave = 3;

    explicit TReviewPlan(double desiredRetention = TReviewSettings::DefaultRetention);

    // Every answered question with its recall today.
    QList<TReviewItem> Items(const QDate &today);
    // The questions once answered wrongly whose last reply was wrong or whose
    // recall has fallen below the desired retention, until they were answered
    // right on three different days; by subject, chapter and due day.
    QList<TReviewItem> Notebook(const QDate &today);
    // How many questions of the subject (all when sbjID is AllSubjects) fall
    // due on each of the next days (today first, with the overdue ones).
    static constexpr int AllSubjects = -1;
    QList<int> DueForecast(const QDate &today, int days = 30, int sbjID = AllSubjects);
    // Today's paper: the due questions, most forgotten first, then the
    // weakest others, size at most. Drawn once a day and kept.
    QList<int> DailyPaper(const QDate &today, int size = TReviewSettings::DefaultDailySize);

    static bool InNotebook(const TReviewItem &item, double desiredRetention);

private:
    double m_retention;
};
