/*
 * Builds review lists from the MemoryState table joined with the question bank. Items first brings
 * the memory states up to date. It then turns each stored state into a TReviewItem, with today's
 * recall and due day taken from the shared model. Notebook, DueForecast and DailyPaper each call
 * Items and then filter, count or rank its result. DailyPaper also writes its draw to the
 * DailyPaper table, so later calls on the same day return the same list.
 */
#include "TReviewPlan.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/review/TMemoryStates.h"

using namespace Qt::Literals::StringLiterals;

TReviewPlan::TReviewPlan(double desiredRetention) : m_retention(desiredRetention)
{
}

QList<TReviewItem> TReviewPlan::Items(const QDate &today)
{
    // Must come before the select, or a reply log changed since the last update would be read
    // through stale states.
    TMemoryStates(Connection()).EnsureCurrent();
    const TFsrsModel &model = TMemoryStates::Model();
    const int day = int(today.toJulianDay());
    QList<TReviewItem> items;
    // The join keeps only states whose question still has an AllTest row; states of deleted
    // questions drop out.
    TSQLiteStatement rows(Database().Handle(),
                          u"SELECT M.[AllTestID],A.[SbjID],A.[CptID],A.[StyleID],M.[WrongReplies],M.[Stability],"
                          "M.[LastReviewDay],M.[LastRight],M.[RightDays] FROM [MemoryState] M "
                          "CROSS JOIN [AllTest] A ON A.[AllTestID]=M.[AllTestID]"_s);
    while (rows.Step()) {
        TReviewItem item;
        item.AllTestID = int(rows.ColumnInt(0));
        item.SbjID = int(rows.ColumnInt(1));
        item.CptID = int(rows.ColumnInt(2));
        item.StyleID = int(rows.ColumnInt(3));
        item.WrongReplies = int(rows.ColumnInt(4));
        const double stability = rows.Column(5).toDouble();
        const int lastReview = int(rows.ColumnInt(6));
        item.LastRight = rows.ColumnInt(7) != 0;
        item.RightDaysSinceWrong = int(rows.ColumnInt(8));
        // The first argument is the number of days since the last review, 0 for a question
        // answered today.
        item.Recall = model.Retrievability(day - lastReview, stability);
        // The interval is bounded, so the day number stays far inside an int.
        item.DueDay = lastReview + std::max(1, int(std::lround(model.Interval(stability, m_retention))));
        items.append(item);
    }
    return items;
}

bool TReviewPlan::InNotebook(const TReviewItem &item, double desiredRetention)
{
    // All three must hold. Take a question answered wrongly once, then right on 2 days, last reply
    // right, recall 0.85 with retention 0.9: it stays in. A right reply on a third day takes it
    // out.
    return item.WrongReplies > 0 && item.RightDaysSinceWrong < RightDaysToLeave
           && (!item.LastRight || item.Recall < desiredRetention);
}

QList<TReviewItem> TReviewPlan::Notebook(const QDate &today)
{
    QList<TReviewItem> notebook;
    for (const TReviewItem &item : Items(today))
        if (InNotebook(item, m_retention))
            notebook.append(item);
    // Sorted by subject, then chapter, then due day, with the id breaking ties, so the list has a
    // fixed order.
    std::sort(notebook.begin(), notebook.end(), [](const TReviewItem &a, const TReviewItem &b) {
        return std::tie(a.SbjID, a.CptID, a.DueDay, a.AllTestID) < std::tie(b.SbjID, b.CptID, b.DueDay, b.AllTestID);
    });
    return notebook;
}

QList<int> TReviewPlan::DueForecast(const QDate &today, int days, int sbjID)
{
    const int day = int(today.toJulianDay());
    QList<int> counts(days, 0);
    for (const TReviewItem &item : Items(today)) {
        // Overdue questions are clamped to offset 0 and counted in today's slot. With days = 30, a
        // question due 30 or more days ahead falls outside the list.
        const int offset = std::max(0, item.DueDay - day);
        if (offset < days && (sbjID == AllSubjects || item.SbjID == sbjID))
            ++counts[offset];
    }
    return counts;
}

QList<int> TReviewPlan::DailyPaper(const QDate &today, int size)
{
    const int day = int(today.toJulianDay());
    QList<int> paper;
    // The check for today's paper, the draw and the inserts run in one transaction, so a draw is
    // stored whole or not at all.
    InTransaction([&] {
        ExecSQL(CreateDerivedTable()
                + u"[DailyPaper] ([Day] INTEGER NOT NULL,[Position] INTEGER NOT NULL,"
                  "[AllTestID] INTEGER NOT NULL,PRIMARY KEY ([Day],[Position]))"_s);
        // A paper already stored for today is returned as it stands, even if the memory states
        // have changed since it was drawn.
        paper = IdList(u"SELECT [AllTestID] FROM [DailyPaper] WHERE [Day]=? ORDER BY [Position]"_s, {day});
        if (!paper.isEmpty())
            return;
        // Due ones first, then by recall: the most forgotten lead either way.
        QList<TReviewItem> items = Items(today);
        // false sorts before true, so questions with DueDay on or before today lead; within each
        // part lower recall comes first, and the id breaks ties.
        std::sort(items.begin(), items.end(), [day](const TReviewItem &a, const TReviewItem &b) {
            return std::make_tuple(a.DueDay > day, a.Recall, a.AllTestID)
                   < std::make_tuple(b.DueDay > day, b.Recall, b.AllTestID);
        });
        // Rows of any other day are dropped, so the table holds only today's draw.
        ExecSQL(u"DELETE FROM [DailyPaper] WHERE [Day]<>?"_s, {day});
        for (const TReviewItem &item : items.first(std::min<qsizetype>(size, items.size()))) {
            ExecSQL(u"INSERT INTO [DailyPaper] ([Day],[Position],[AllTestID]) VALUES (?,?,?)"_s,
                    {day, paper.size(), item.AllTestID});
            paper.append(item.AllTestID);
        }
    });
    return paper;
}
