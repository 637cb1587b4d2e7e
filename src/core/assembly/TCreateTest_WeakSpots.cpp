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
#include "core/review/TUnseenRecall.h"
#include "core/review/TWeakSpots.h"
#include "core/util/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The first replies to questions of a style: each non-empty reply (a group's
// sub-questions one by one) of a question's first attempt.
struct TFirstReplies
{
    int Count = 0;
    int Right = 0;
};

QHash<int, TFirstReplies> FirstRepliesByStyle(TLanBs_Base &bank)
{
    // A question's first attempt is its smallest HistoryID among the
    // non-empty replies; the covering index IX_ReplyLog_Memory answers both
    // the grouping and the look-ups without touching the table.
    QHash<int, TFirstReplies> replies;
    const auto rs = bank.OpenDataSet(
        u"SELECT A.[StyleID],COUNT(*),TOTAL(R.[UserScore]>0) FROM (SELECT [AllTestID],MIN([HistoryID]) AS [FirstID] "
        "FROM [ReplyLog] WHERE [Reply]<>'' GROUP BY [AllTestID]) F CROSS JOIN [ReplyLog] R "
        "ON R.[AllTestID]=F.[AllTestID] AND R.[HistoryID]=F.[FirstID] AND R.[Reply]<>'' "
        "CROSS JOIN [AllTest] A ON A.[AllTestID]=F.[AllTestID] GROUP BY A.[StyleID]"_s);
    for (; !rs->Eof(); rs->Next())
        replies.insert(int(rs->Field(0).AsInteger()), {int(rs->Field(1).AsInteger()), int(rs->Field(2).AsInteger())});
    return replies;
}

// One unit that grading scores: a question, or one sub-question of a group.
struct TReplyUnit
{
    TUnseenRecall::TReplyKind Kind = TUnseenRecall::TypedText;
    int Options = 0;
};

// "(T.[A]<>'')+(T.[B]<>'')+...": the options a page shows; empty ones it leaves out.
QString OptionCount(const QString &table, char16_t last)
{
    QStringList terms;
    for (char16_t letter = u'A'; letter <= last; ++letter)
        terms << u"(IFNULL(TRIM(%1.[%2],' '||char(9,10,13)),'')<>'')"_s.arg(table, QChar(letter));
    return u'(' + terms.join(u'+') + u')';
}

// The scored units of each question, with what a guess at each is up against.
QHash<int, QList<TReplyUnit>> ReplyUnitsOf(TLanBs_Base &bank, const QList<int> &allTestIDs)
{
    QHash<int, QList<TReplyUnit>> units;
    if (allTestIDs.isEmpty())
        return units;
    const QString single = QString::number(TUnseenRecall::SingleChoice);
    const QString multiple = QString::number(TUnseenRecall::MultipleChoice);
    const QString typed = QString::number(TUnseenRecall::TypedText);
    struct TUnitRows
    {
        QString Table;    // AllTest's TableName
        QString Kind;     // the reply kind, a number or an expression
        QString Options;  // the option count, an expression
        QString Join;     // the rows of the units
    };
    // A shared stem's sub-question with one answer letter is a single choice
    // (its style says so), one with several a multiple choice. A shared option
    // group's sub-questions each pick one of the group's options.
    const QList<TUnitRows> parts = {
        {u"ATEST"_s, single, OptionCount(u"T"_s, u'F'), u" CROSS JOIN [ATEST] T ON T.[ATestID]=A.[TableID]"_s},
        {u"XTEST"_s, multiple, OptionCount(u"T"_s, u'F'), u" CROSS JOIN [XTEST] T ON T.[XTestID]=A.[TableID]"_s},
        {u"A3TEST"_s, u"CASE WHEN LENGTH(TRIM(T.[Answer]))>1 THEN %1 ELSE %2 END"_s.arg(multiple, single),
         OptionCount(u"T"_s, u'O'), u" CROSS JOIN [A3TestItem] T ON T.[A3TestID]=A.[TableID]"_s},
        {u"BTEST"_s, single, OptionCount(u"B"_s, u'O'),
         u" CROSS JOIN [BTEST] B ON B.[BTESTID]=A.[TableID] CROSS JOIN [BTESTItem] T ON T.[BTESTID]=B.[BTESTID]"_s},
        {u"PDTEST"_s, single, OptionCount(u"T"_s, u'B'), u" CROSS JOIN [PDTEST] T ON T.[PDTestID]=A.[TableID]"_s},
        {u"TKTEST"_s, typed, u"0"_s, QString()},
        {u"JDTEST"_s, typed, u"0"_s, QString()},
    };
    const QString ids = TLanBs_Base::JoinIds(allTestIDs);
    QStringList selects;
    for (const TUnitRows &part : parts)
        selects << u"SELECT A.[AllTestID],%1,%2 FROM [AllTest] A%3 WHERE A.[TableName]='%4' AND A.[AllTestID] IN (%5)"_s
                       .arg(part.Kind, part.Options, part.Join, part.Table, ids);
    const auto rs = bank.OpenDataSet(selects.join(u" UNION ALL "_s));
    for (; !rs->Eof(); rs->Next())
        units[int(rs->Field(0).AsInteger())].append(
            {TUnseenRecall::TReplyKind(rs->Field(1).AsInteger()), int(rs->Field(2).AsInteger())});
    return units;
}

// What is known of a question never answered: the mean over its units, each
// weighing the same points.
double UnseenRecall(const QList<TReplyUnit> &units, const TFirstReplies &firstReplies)
{
    if (units.isEmpty())
        return 0;
    double sum = 0;
    for (const TReplyUnit &unit : units)
        sum += TUnseenRecall::Recall(TUnseenRecall::GuessChance(unit.Kind, unit.Options), firstReplies.Count,
                                     firstReplies.Right);
    return sum / double(units.size());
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
    const QHash<int, QList<TReplyUnit>> units = ReplyUnitsOf(plan, drawnIDs);
    const QHash<int, TFirstReplies> firstReplies = FirstRepliesByStyle(plan);
    TTestStyle styles;
    QHash<int, double> scores;
    QHash<int, double> points;
    for (TWeakCandidate &candidate : drawn) {
        const int id = candidate.AllTestID;
        const int styleID = styleOf.value(id);
        if (!scores.contains(styleID))
            scores.insert(styleID, styles.GetStyleScore(styleID));
        // A question whose own rows cannot be read still counts as one unit
        // of unknown kind: the paper's points never fall to nothing.
        const QList<TReplyUnit> questionUnits = units.value(id, {TReplyUnit{}});
        points.insert(id, scores.value(styleID) * double(questionUnits.size()));
        draw.FullScore += points.value(id);
        if (!candidate.Answered)
            candidate.Recall = UnseenRecall(questionUnits, firstReplies.value(styleID));
    }
    draw.PredictedScore = TWeakSpots::PredictedScore(drawn, points);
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

QString TCreateTest_WeakSpots::PredictionText(double predicted, double full)
{
    return u"根据记忆模型，本卷预计得分约 %1 分（满分 %2 分）。"_s.arg(PointsText(predicted), PointsText(full));
}
