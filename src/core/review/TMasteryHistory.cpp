/*
 * Builds the mastery report for one subject or all of them. It reads the subject's questions,
 * replays every reply to them through the memory fold, and samples each question's recall on the
 * curve days and at each week's end. Sampling happens inside the fold's callback, so the days
 * between two reviews see the state before the later review is added. The curve sums, the
 * per-chapter weekly means and each question's recall today are written out afterwards. Across all
 * subjects, chapters without answers are then dropped. WeakQuestions later filters the
 * per-question list for one chapter.
 */
#include "TMasteryHistory.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <tuple>

#include "core/catalog/TTestChapter.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/review/TMemoryStates.h"

using namespace Qt::Literals::StringLiterals;

QList<TWeakQuestion> TMasteryReport::WeakQuestions(int cptID, double desiredRetention, int cap) const
{
    QList<TWeakQuestion> weak;
    for (const TQuestion &question : Questions) {
        // Reviews counts attempts and WrongReplies rises once per wrong attempt, so equal counts
        // mean no attempt was right.
        const bool neverRight = question.Memory.WrongReplies == question.Memory.Reviews;
        if (question.CptID == cptID && (neverRight || question.Recall < desiredRetention))
            weak.append({question.AllTestID, question.StyleID, question.Recall, neverRight});
    }
    // Never-right questions come first (false sorts before true), then ascending recall; the id
    // breaks ties, so the order is fixed.
    std::sort(weak.begin(), weak.end(), [](const TWeakQuestion &a, const TWeakQuestion &b) {
        return std::make_tuple(!a.NeverRight, a.Recall, a.AllTestID)
               < std::make_tuple(!b.NeverRight, b.Recall, b.AllTestID);
    });
    // A negative cap empties the list; std::max keeps resize from getting a negative size.
    if (weak.size() > cap)
        weak.resize(std::max(0, cap));
    return weak;
}

QList<QDate> TMasteryHistory::CurveDays(const QDate &first, const QDate &today)
{
    QList<QDate> days;
    // An invalid first day, or one after today, gives the single point today.
    if (!first.isValid() || first > today)
        return {today};
    // Example: a first reply 200 days ago gives step 7, while 120 days or fewer gives step 1.
    const int step = first.daysTo(today) <= DailySpan ? 1 : 7;
    // Counted back from today, so that today is always a point.
    for (QDate day = today; day >= first; day = day.addDays(-step))
        days.prepend(day);
    // When the weekly steps miss first, it is added anyway, so the curve starts at the first reply
    // with a shorter first gap.
    if (days.first() != first)
        days.prepend(first);
    return days;
}

QList<QDate> TMasteryHistory::WeekStarts(const QDate &today, int weeks)
{
    // dayOfWeek is 1 for Monday and 7 for Sunday, so on a Sunday 1 - 7 = -6 steps back to that
    // week's Monday.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    QList<QDate> starts;
    // Zero or negative weeks give no starts.
    for (int week = weeks - 1; week >= 0; --week)
        starts.append(monday.addDays(-7 * week));
    return starts;
}

std::vector<TMasteryHistory::TQuestionRow> TMasteryHistory::ReadQuestions(int sbjID)
{
    std::vector<TQuestionRow> questions;
    // Ordered by id, because Read binary-searches these rows.
    TSQLiteStatement rows(Database().Handle(),
                          sbjID == AllSubjects
                              ? u"SELECT [AllTestID],[CptID],[StyleID] FROM [AllTest] ORDER BY [AllTestID]"_s
                              : u"SELECT [AllTestID],[CptID],[StyleID] FROM [AllTest] WHERE [SbjID]=? "
                                "ORDER BY [AllTestID]"_s);
    if (sbjID != AllSubjects)
        rows.Bind(0, sbjID);
    while (rows.Step())
        questions.push_back({int(rows.ColumnInt(0)), int(rows.ColumnInt(1)), int(rows.ColumnInt(2))});
    return questions;
}

QList<TChapterMastery> TMasteryHistory::ReadChapters(int sbjID)
{
    QList<TChapterMastery> chapters;
    // Across all subjects each name is prefixed with its subject, so chapters of different
    // subjects can be told apart.
    for (const TChapterOfSubjectRec &chapter : TTestChapter(Connection()).GetChaptersInOrder(sbjID))
        chapters.append({chapter.CptID,
                         sbjID == AllSubjects ? chapter.Subject + u" - "_s + chapter.Chapter : chapter.Chapter,
                         {},
                         {}});
    return chapters;
}

TMasteryReport TMasteryHistory::Read(int sbjID, const QDate &today, int weeks)
{
    const TFsrsModel &model = TMemoryStates::Model();
    const std::vector<TQuestionRow> questions = ReadQuestions(sbjID);
    // The replies to the subject's questions; the questions are sorted by id.
    const auto question = [&questions](int allTestID) -> const TQuestionRow * {
        // A nullptr result means the question is not among the chosen subject's questions.
        const auto at = std::lower_bound(questions.begin(), questions.end(), allTestID,
                                         [](const TQuestionRow &row, int id) { return row.AllTestID < id; });
        return at != questions.end() && at->AllTestID == allTestID ? &*at : nullptr;
    };
    // The whole log is read and the events of other subjects' questions are dropped; erase_if
    // keeps the order ReadEvents sorted them in, which Fold needs.
    std::vector<TReviewEvent> events = TMemoryStates(Connection()).ReadEvents({});
    std::erase_if(events, [&](const TReviewEvent &event) { return !question(event.AllTestID); });
    const int todayNumber = int(today.toJulianDay());

    TMasteryReport report;
    report.WeekStarts = WeekStarts(today, weeks);
    report.Chapters = ReadChapters(sbjID);
    QHash<int, int> chapterRows;
    for (int row = 0; row < report.Chapters.size(); ++row)
        chapterRows.insert(report.Chapters[row].CptID, row);

    // Starting at today means events dated after today cannot push the first day past it.
    int firstDay = todayNumber;
    for (const TReviewEvent &event : events)
        firstDay = std::min(firstDay, event.Day);
    const QList<QDate> curveDays = events.empty() ? QList<QDate>() : CurveDays(QDate::fromJulianDay(firstDay), today);

    // Every day a sample is taken on, ascending, with the curve point and the
    // grid column it feeds (-1: none).
    struct TSample
    {
        int Day;
        int Point;
        int Week;
    };
    std::vector<TSample> samples;
    for (int point = 0; point < curveDays.size(); ++point)
        samples.push_back({int(curveDays[point].toJulianDay()), point, -1});
    for (int week = 0; week < weeks; ++week) {
        // A week's sample day is its Sunday, or today when that Sunday is still ahead.
        const int end = std::min(todayNumber, int(report.WeekStarts[week].toJulianDay()) + 6);
        samples.push_back({end, -1, week});
    }
    // Sorted by day so that lower_bound can find where a span starts; within a day, week samples
    // (Point -1) come first, which changes no sum.
    std::sort(samples.begin(), samples.end(),
              [](const TSample &a, const TSample &b) { return std::tie(a.Day, a.Point) < std::tie(b.Day, b.Point); });

    std::vector<double> mastered(curveDays.size(), 0);
    std::vector<int> answered(curveDays.size(), 0);
    // Negative weeks give no columns.
    const int columns = std::max(0, weeks);
    // Row-major grid: cell (row, week) sits at row * columns + week.
    std::vector<double> cellSum(size_t(report.Chapters.size()) * columns, 0);
    std::vector<int> cellCount(cellSum.size(), 0);

    const auto sampleRecall = [&](const TMemoryRec &memory, int row, const TSample &sample) {
        // A sample on the review day itself has t = 0 and so recall 1.
        const double recall = model.Retrievability(sample.Day - memory.LastReviewDay, memory.State.Stability);
        if (sample.Point >= 0) {
            mastered[sample.Point] += recall;
            ++answered[sample.Point];
        }
        // A question whose chapter is not a row (row -1) feeds the curve but no cell.
        if (sample.Week >= 0 && row >= 0) {
            cellSum[size_t(row) * columns + sample.Week] += recall;
            ++cellCount[size_t(row) * columns + sample.Week];
        }
    };

    // Between two reviews the samples see the state after the earlier one; a
    // review's own day sees the state after it.
    const auto sampleDays = [&](const TMemoryRec &memory, int fromDay, int toDay) {
        // question() cannot be null here, since the events were filtered to known questions.
        const auto chapter = chapterRows.constFind(question(memory.AllTestID)->CptID);
        const int row = chapter == chapterRows.cend() ? -1 : *chapter;
        // The span is half-open, fromDay up to but excluding toDay, so a review's own day falls
        // into the next span, after that review is added.
        auto sample = std::lower_bound(samples.begin(), samples.end(), fromDay,
                                       [](const TSample &s, int day) { return s.Day < day; });
        for (; sample != samples.end() && sample->Day < toDay; ++sample)
            sampleRecall(memory, row, *sample);
    };
    // The callback runs before each review is added, so memory still holds the previous review's
    // state; before the first review (Reviews 0) there is nothing to sample.
    const QList<TMemoryRec> memories = TMemoryFold(model).Fold(events, [&](const TMemoryRec &memory, int day) {
        if (memory.Reviews > 0)
            sampleDays(memory, memory.LastReviewDay, day);
    });
    for (const TMemoryRec &memory : memories) {
        // After its last review a question's state holds for every remaining sample.
        sampleDays(memory, memory.LastReviewDay, std::numeric_limits<int>::max());
        const TQuestionRow &row = *question(memory.AllTestID);
        // Recall today, counted from the last review day.
        report.Questions.push_back({memory.AllTestID, row.CptID, row.StyleID, memory,
                                    model.Retrievability(todayNumber - memory.LastReviewDay, memory.State.Stability)});
    }

    for (int point = 0; point < curveDays.size(); ++point)
        report.Curve.append({curveDays[point], mastered[point], answered[point]});
    QList<TChapterMastery> shown;
    for (int row = 0; row < report.Chapters.size(); ++row) {
        TChapterMastery &chapter = report.Chapters[row];
        bool any = false;
        for (int week = 0; week < columns; ++week) {
            const int count = cellCount[size_t(row) * columns + week];
            chapter.Answered.append(count);
            // An empty cell shows recall 0, and its Answered value of 0 marks it as empty.
            chapter.Recall.append(count > 0 ? cellSum[size_t(row) * columns + week] / count : 0);
            any = any || count > 0;
        }
        // Across all subjects only the chapters with answers make rows.
        if (any || sbjID != AllSubjects)
            shown.append(chapter);
    }
    // For a single subject every chapter stays, including those without answers.
    report.Chapters = shown;
    return report;
}
