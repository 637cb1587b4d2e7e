#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

#include "core/db/TLanBs_Main.h"
#include "core/review/TMemoryFold.h"

// How many questions were mastered on one day: the sum of the recall
// probabilities of the questions answered by then.
struct TMasteryPoint
{
    QDate Day;
    double Mastered = 0;
    int Answered = 0;
};

// One chapter's row of the chapter × week grid: per week the mean recall, at
// the week's end, of the chapter's questions answered by then.
struct TChapterMastery
{
    int CptID = 0;
    QString Chapter;
    QList<double> Recall;  // per week; 0 where nothing was answered
    QList<int> Answered;   // per week: questions answered by its end (0: an empty cell)
};

// A question of a weak-question paper.
struct TWeakQuestion
{
    int AllTestID = 0;
    int StyleID = 0;
    double Recall = 0;  // today
    bool NeverRight = false;
};

// What the memory states were on past days, for one subject or all.
struct TMasteryReport
{
    QList<TMasteryPoint> Curve;  // from the first reply to today
    QList<QDate> WeekStarts;     // Mondays, oldest first; the last week is the current one
    QList<TChapterMastery> Chapters;

    // The answered questions of the chapter whose recall today is below the
    // desired retention or that were never answered right; never right ones
    // first, then the least recalled, at most cap.
    QList<TWeakQuestion> WeakQuestions(int cptID, double desiredRetention, int cap = DefaultWeakCap) const;
    static constexpr int DefaultWeakCap = 20;

    // The state of every answered question today (filled by TMasteryHistory).
    struct TQuestion
    {
        int AllTestID = 0;
        int CptID = 0;
        int StyleID = 0;
        TMemoryRec Memory;
        double Recall = 0;
    };
    std::vector<TQuestion> Questions;
};

// Replays the reply log with the memory model (TMemoryFold) and samples every
// question's recall on chosen days: one read of the questions and of the
// reply log, one pass over the events.
class TMasteryHistory : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;

    static constexpr int AllSubjects = -1;
    static constexpr int DefaultWeeks = 10;
    // Up to this many days from the first reply the curve has a point a day,
    // beyond it a point a week.
    static constexpr int DailySpan = 120;

    // sbjID -1: every question, the grid rows being the chapters with answers
    // ("科目 - 章节"); otherwise the subject's chapters in catalogue order.
    TMasteryReport Read(int sbjID, const QDate &today, int weeks = DefaultWeeks);

    // The curve's days: each day from first to today, or every seventh day
    // (today last) when the span is longer than DailySpan.
    static QList<QDate> CurveDays(const QDate &first, const QDate &today);
    // The Mondays of the last weeks, the week of today last.
    static QList<QDate> WeekStarts(const QDate &today, int weeks);

private:
    struct TQuestionRow
    {
        int AllTestID = 0;
        int CptID = 0;
        int StyleID = 0;
    };
    std::vector<TQuestionRow> ReadQuestions(int sbjID);
    QList<TChapterMastery> ReadChapters(int sbjID);
};
