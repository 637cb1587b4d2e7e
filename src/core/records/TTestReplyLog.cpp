/*
 * Stores and queries ReplyLog rows. AddReplies writes one attempt's units inside a single
 * transaction, with consecutive ids counted up from the table's largest. RightRateByDay sums
 * scores per reply date, either from History for all subjects or through AllTest and ReplyLog for
 * one subject. SubjectsWithReplies lists subjects that have at least one reply, preceded by an
 * all-subjects entry. The last two methods return the questions or styles a stored attempt
 * touched.
 */
#include "TTestReplyLog.h"

#include <QStringList>

#include "core/db/TResultSet.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/records/TTestReplyLogRec.h"
#include "core/util/DateUtils.h"
#include "core/util/TextUtils.h"

using namespace Qt::Literals::StringLiterals;

qint64 TTestReplyLog::GetNewID()
{
    // MaxIdFrom reads the largest existing ReplyLogID; new ids start after it.
    return MaxIdFrom(QStringLiteral("SELECT MAX([ReplyLogID]) FROM [ReplyLog]"));
}

void TTestReplyLog::AddReplies(const TTestUserReplyArr &units, int historyID)
{
    InTransaction([&] {
        // Ids follow one another from the largest one: nothing else writes
        // the table while the transaction is open.
        qint64 replyLogID = GetNewID();
        // Prepared once and bound per row: answers and replies are typed
        // text and may hold anything.
        TSQLiteStatement insert(
            Database().Handle(),
            u"INSERT INTO [ReplyLog] ([ReplyLogID],[HistoryID],[AllTestID],[ChildTableName],[ChildTableID],[Answer],"
            "[Reply],[Score],[UserScore],[IsRight]) VALUES (?,?,?,?,?,?,?,?,?,?)"_s);
        for (const TTestUserReplyRec &unit : units) {
            // FromReply turns a page unit into the stored row under this attempt's id.
            const TTestReplyLogRec row = TTestReplyLogRec::FromReply(unit, historyID);
            // Pre-incrementing gives the first row the largest id plus one. For example, with a
            // largest id of 40, three units get 41, 42 and 43.
            insert.BindAll({++replyLogID, row.HistoryID, row.AllTestID, row.ChildTableName, row.ChildTableID,
                            TTestUserReplyRec::StoredText(row.Answer), TTestUserReplyRec::StoredText(row.Reply),
                            row.Score, row.UserScore, row.IsRight});
            insert.Execute();
        }
    });
}

TTestRightRateArr TTestReplyLog::RightRateByDay(int subjectID)
{
    // With AllSubjects, the per-attempt totals already in History are summed by date. Multiplying
    // by 1.00 makes both sums real numbers.
    const auto rs =
        subjectID == AllSubjects
            ? OpenDataSet(u"SELECT 1.00*SUM([UserScore]) AS [UserScore],1.00*SUM([Score]) AS [Score],ReplyDate "
                          "FROM [History] GROUP BY [ReplyDate]"_s)
            // The subject's questions, then their replies from the covering
            // index, summed per attempt before the attempts' days are read.
            : OpenDataSet(u"SELECT 1.00*SUM(T.[UserScore]) AS [UserScore],1.00*SUM(T.[Score]) AS [Score],"
                          "B.[ReplyDate] AS ReplyDate FROM (SELECT A.[HistoryID],SUM(A.[UserScore]) AS [UserScore],"
                          "SUM(A.[Score]) AS [Score] FROM [AllTest] C INNER JOIN [ReplyLog] A ON "
                          "A.[AllTestID]=C.[AllTestID] WHERE C.[SbjID]=? GROUP BY A.[HistoryID]) T "
                          "INNER JOIN [History] B ON T.[HistoryID]=B.[HistoryID] GROUP BY B.[ReplyDate]"_s,
                          {subjectID});
    TTestRightRateArr days;
    // RecordCount only sizes the list in advance; the loop stops at Eof.
    days.reserve(rs->RecordCount());
    for (; !rs->Eof(); rs->Next()) {
        // Each row gives one point of the chart: that date's summed user score and possible score.
        days.append({rs->FieldByName(u"UserScore"_s).AsFloat(), rs->FieldByName(u"Score"_s).AsFloat(),
                     StrToDateYMD(rs->FieldByName(u"ReplyDate"_s).AsString())});
    }
    return days;
}

TTestSubjectArr TTestReplyLog::SubjectsWithReplies()
{
    // Each subject stops at its first reply.
    const auto rs =
        OpenDataSet(u"SELECT A.[SbjID],A.[Subject] FROM [Subject] A WHERE EXISTS (SELECT 1 FROM [AllTest] B INNER JOIN "
                    "[ReplyLog] C ON B.[AllTestID]=C.[AllTestID] WHERE B.[SbjID]=A.[SbjID]) ORDER BY A.[SbjID]"_s);
    TTestSubjectArr subjects;
    subjects.reserve(rs->RecordCount() + 1);
    // The all-subjects entry always comes first, with AllSubjects as its id, so the list is never
    // empty.
    subjects.append({AllSubjects, u"全部试题"_s, 0});
    for (; !rs->Eof(); rs->Next())
        subjects.append({int(rs->Field(0).AsInteger()), rs->Field(1).AsString().trimmed(), 0});
    return subjects;
}

QList<int> TTestReplyLog::AllTestIDsOfStyle(int historyID, int styleID)
{
    // Without DISTINCT, each matching ReplyLog row yields its AllTestID. A question logged as
    // several units in one attempt appears once per unit.
    return IdList(u"SELECT A.[AllTestID] FROM [AllTest] A INNER JOIN [ReplyLog] B  ON A.[AllTestID]=B.[AllTestID] "
                  "WHERE A.[StyleID]=? AND B.[HistoryID]=?"_s,
                  {styleID, historyID});
}

QList<int> TTestReplyLog::StylesOfAttempt(int historyID)
{
    // DISTINCT with ORDER BY gives each style of the attempt once, in ascending StyleID order.
    return IdList(u"SELECT DISTINCT A.[StyleID] FROM [AllTest] A INNER JOIN [ReplyLog] B  ON "
                  "A.[AllTestID]=B.[AllTestID] WHERE B.[HistoryID]=? ORDER BY A.[StyleID]"_s,
                  {historyID});
}
