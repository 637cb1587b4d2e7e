#include "TCreateTest_WeakSpots.h"

#include <QHash>
#include <cmath>

#include "core/assembly/TCreateTest_SQL.h"
#include "core/assembly/TPaperBuilder.h"
#include "core/catalog/TTestStyle.h"
#include "core/db/TResultSet.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/paper/TCreateTest.h"
#include "core/review/TReviewPlan.h"
#include "core/review/TWeakSpots.h"
#include "core/util/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

double UnknownRecallOf(TLanBs_Base &bank)
{
    // A question's first attempt is its smallest HistoryID among the
    // non-empty replies; the covering index IX_ReplyLog_Memory answers both
    // the grouping and the look-ups without touching the table.
    const auto rs = bank.OpenDataSet(
        u"SELECT COUNT(*),TOTAL((SELECT MIN(R.[UserScore]>0) FROM [ReplyLog] R WHERE R.[AllTestID]=F.[AllTestID] "
        "AND R.[HistoryID]=F.[FirstID] AND R.[Reply]<>'')) FROM (SELECT [AllTestID],MIN([HistoryID]) AS [FirstID] "
        "FROM [ReplyLog] WHERE [Reply]<>'' GROUP BY [AllTestID]) F"_s);
    const qint64 questions = rs->Field(0).AsInteger();
    if (questions == 0)
        return TCreateTest_WeakSpots::DefaultUnknownRecall;
    return rs->Field(1).AsFloat() / double(questions);
}

// The units grading scores for each drawn question: one, or a group's items.
QHash<int, int> UnitsOf(TLanBs_Base &bank, const QList<int> &allTestIDs)
{
    QHash<int, int> units;
    if (allTestIDs.isEmpty())
        return units;
    const auto rs =
        bank.OpenDataSet(u"SELECT A.[AllTestID],CASE A.[TableName] "
                         "WHEN 'A3TEST' THEN (SELECT COUNT(*) FROM [A3TestItem] T WHERE T.[A3TestID]=A.[TableID]) "
                         "WHEN 'BTEST' THEN (SELECT COUNT(*) FROM [BTESTItem] T WHERE T.[BTESTID]=A.[TableID]) "
                         "ELSE 1 END FROM [AllTest] A WHERE A.[AllTestID] IN ("_s
                         + TLanBs_Base::JoinIds(allTestIDs) + u')');
    for (; !rs->Eof(); rs->Next())
        units.insert(int(rs->Field(0).AsInteger()), int(rs->Field(1).AsInteger()));
    return units;
}

// One decimal at most: "约 12.5 分", "约 12 分".
QString PointsText(double points)
{
    return QString::number(std::round(points * 10) / 10, 'g', 12);
}

}  // namespace

TWeakSpotDraw TCreateTest_WeakSpots::Draw(const TSimulateExamRec &settings, const QDate &today,
                                          const TReviewSettings &review)
{
    TReviewPlan plan(review.Retention);
    // Every answered question's recall in one read; the candidates of a
    // style in one more: no query per question.
    QHash<int, double> recall;
    for (const TReviewItem &item : plan.Items(today))
        recall.insert(item.AllTestID, item.Recall);

    // The subject and source filters of the other ranges; the weak-spot range
    // itself narrows nothing.
    const QString condition = TCreateTest_SQL::GetSimulateExamSQL(settings);

    TWeakSpotDraw draw;
    QList<TWeakCandidate> drawn;
    QHash<int, int> styleOf;
    TSQLiteStatement rows(plan.Database().Handle(),
                          u"SELECT A.[AllTestID],A.[CptID] FROM [AllTest] A WHERE A.[StyleID]=? "_s + condition);
    for (const TStyleNumRec &styleNum : settings.StyleNums) {
        if (styleNum.Count <= 0)
            continue;
        QList<TWeakCandidate> candidates;
        QHash<int, TWeakCandidate> byID;
        rows.BindAll({styleNum.StyleID});
        while (rows.Step()) {
            TWeakCandidate candidate;
            candidate.AllTestID = int(rows.ColumnInt(0));
            candidate.CptID = int(rows.ColumnInt(1));
            const auto known = recall.constFind(candidate.AllTestID);
            candidate.Answered = known != recall.cend();
            candidate.Recall = candidate.Answered ? *known : 0;
            candidates.append(candidate);
            byID.insert(candidate.AllTestID, candidate);
        }
        rows.Reset();
        const QList<int> ids = TWeakSpots::Draw(candidates, styleNum.Count);
        if (ids.isEmpty())
            continue;
        draw.Sections.append({styleNum.StyleID, ids});
        for (const int id : ids) {
            drawn.append(byID.value(id));
            styleOf.insert(id, styleNum.StyleID);
        }
    }

    QList<int> drawnIDs;
    for (const TWeakCandidate &candidate : std::as_const(drawn))
        drawnIDs.append(candidate.AllTestID);
    const QHash<int, int> units = UnitsOf(plan, drawnIDs);
    TTestStyle styles;
    QHash<int, double> scores;
    QHash<int, double> points;
    for (const int id : std::as_const(drawnIDs)) {
        const int styleID = styleOf.value(id);
        if (!scores.contains(styleID))
            scores.insert(styleID, styles.GetStyleScore(styleID));
        points.insert(id, scores.value(styleID) * units.value(id, 1));
        draw.FullScore += points.value(id);
    }
    draw.PredictedScore = TWeakSpots::PredictedScore(drawn, points, UnknownRecallOf(plan));
    return draw;
}

TWeakSpotPaper TCreateTest_WeakSpots::CreateTestPage(const TSimulateExamRec &settings, const QDate &today,
                                                     const TReviewSettings &review)
{
    const TWeakSpotDraw draw = Draw(settings, today, review);
    TPaperBuilder paper;
    for (const TWeakSpotSection &section : draw.Sections) {
        paper.AddSection(section.StyleID, [&](TCreateTest &generator, TPaperCounterRec &counter) {
            return generator.GetTestHTMLByIDs(section.AllTestIDs, counter);
        });
    }
    if (paper.IsEmpty())
        MsgAbort(u"没有试题可以显示，请重新设置模拟考试的条件。"_s);
    return {paper.Page(u"模拟考试"_s), draw.PredictedScore, draw.FullScore};
}

double TCreateTest_WeakSpots::UnknownRecall()
{
    TLanBs_Main bank;
    return UnknownRecallOf(bank);
}

QString TCreateTest_WeakSpots::PredictionText(double predicted, double full)
{
    return u"根据记忆模型，本卷预计得分约 %1 分（满分 %2 分）。"_s.arg(PointsText(predicted), PointsText(full));
}
