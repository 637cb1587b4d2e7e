#include "TTestHistory.h"

#include <QStringList>
#include <cmath>

#include "core/db/TResultSet.h"
#include "core/util/DateUtils.h"
#include "core/util/TextUtils.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype MaxTextLength = 255;
constexpr qint64 SecondsPerDay = 24 * 60 * 60;

// A score as stored: at most 15 significant digits, a full stop whatever the
// locale; the FLOAT column turns the bound text into its number.
QString ScoreText(double value)
{
    return QString::number(value, 'g', 15);
}

// A day as the stored dates begin: "yyyy-mm-dd".
QString DayText(const QDate &day)
{
    return day.toString(u"yyyy-MM-dd"_s);
}

// "%4.0f秒/题": whole seconds per question, right-aligned in four characters.
// An attempt without questions shows 0.
QString SecondsPerTestText(qint64 seconds, int testNum)
{
    const double perTest = testNum != 0 ? double(seconds) / testNum : 0.0;
    // Halves round away from zero, as the program's number formatting does.
    return u"%1秒/题"_s.arg(qint64(std::llround(perTest)), 4);
}

// "%4.2f%": a rate of score; an attempt worth nothing shows 0.00%.
QString RightRateText(double userScore, double score)
{
    return u"%1%"_s.arg(score != 0 ? userScore * 100 / score : 0.0, 4, 'f', 2);
}

// "%d分%d秒" of the time of day of the duration: whole days are dropped.
QString DurationText(qint64 seconds)
{
    const qint64 ofDay = std::abs(seconds) % SecondsPerDay;
    return u"%1分%2秒"_s.arg(ofDay / 60).arg(ofDay % 60);
}

TTestHistory_ShowRec ShowRecOf(const TResultSet &rs)
{
    const auto field = [&rs](const char16_t *name) { return rs.FieldByName(QString::fromUtf16(name)); };
    // Stored times are wall-clock readings: the duration ignores time-zone rules.
    const QDateTime start = StrToDateYMD(field(u"ReplyStartTime").AsString(), Qt::UTC);
    const QDateTime end = StrToDateYMD(field(u"ReplyEndTime").AsString(), Qt::UTC);
    const QDateTime replyDate = StrToDateYMD(field(u"ReplyDate").AsString(), Qt::UTC);
    const int testNum = int(field(u"TestNum").AsInteger());
    const qint64 seconds = start.secsTo(end);

    TTestHistory_ShowRec row;
    row.HistoryID = int(field(u"HistoryID").AsInteger());
    row.Caption = field(u"Caption").AsString().left(MaxTextLength);
    row.TestNumText = u"%1题"_s.arg(testNum);
    row.SecondsPerTestText = SecondsPerTestText(seconds, testNum);
    row.RightRateText = RightRateText(field(u"UserScore").AsFloat(), field(u"Score").AsFloat());
    row.DurationText = DurationText(seconds);
    row.DateText = DateToChineseText(replyDate);
    return row;
}

const QString ShowSelect = u"SELECT [HistoryID],[Caption],[TestNum],[RightTestNum],[ReplyStartTime],[ReplyEndTime],"
                           "[Score],[UserScore],[ReplyDate] FROM [History]"_s;
const QString NewestFirst = u" ORDER BY [HistoryID] DESC"_s;

}  // namespace

qint64 TTestHistory::GetNewID()
{
    return MaxIdFrom(QStringLiteral("SELECT MAX([HistoryID]) FROM [History]"));
}

void TTestHistory::DeleteByID(qint64 historyID)
{
    ExecSQL(u"DELETE FROM [History] WHERE [HistoryID]=?"_s, {historyID});
}

int TTestHistory::AddAttempt(const THistoryRec &rec)
{
    const int historyID = int(GetNewID()) + 1;
    // Titles come from chapter names and the user's search words and may hold a quote.
    ExecSQL(u"INSERT INTO [History] ([HistoryID],[Caption],[TestNum],[RightTestNum],[ReplyStartTime],"
            "[ReplyEndTime],[OldHistoryID],[Cptid],[TestKind],[Score],[UserScore],[ReplyDate]) VALUES "
            "(?,?,?,?,?,?,?,?,?,?,?,?)"_s,
            {historyID, rec.Caption.left(MaxTextLength), rec.TestNum, rec.RightTestNum,
             DateTimeToText(rec.ReplyStartTime), DateTimeToText(rec.ReplyEndTime), rec.OldHistoryID, rec.Cptid,
             rec.TestKind, ScoreText(rec.Score), ScoreText(rec.UserScore), DateToText(rec.ReplyDate)});
    return historyID;
}

bool TTestHistory::LoadAttempt(int historyID, THistoryRec &rec)
{
    const auto rs =
        OpenDataSet(u"SELECT [CptID],[TestKind],[Caption] FROM [History] WHERE [HistoryID]=?"_s, {historyID});
    if (rs->Eof())
        return false;
    rec.HistoryID = historyID;
    rec.Cptid = int(rs->FieldByName(QStringLiteral("CptID")).AsInteger());
    rec.Caption = rs->FieldByName(QStringLiteral("Caption")).AsString().trimmed().left(255);
    rec.TestKind = int(rs->FieldByName(QStringLiteral("TestKind")).AsInteger());
    return true;
}

TTestHistory_ShowArr TTestHistory::FindAttempts(const THistoryFindRec &find)
{
    QStringList conditions;
    QVariantList params;
    if (find.FindBy.testFlag(FindByCaption)) {
        // LIKE ends a pattern at the character 0: words holding it match no caption.
        if (find.CaptionText.contains(QChar(0)))
            return {};
        // "%" and "_" in the words stay wildcards.
        conditions.append(u" [Caption] LIKE ?"_s);
        params.append(u'%' + find.CaptionText + u'%');
    }
    if (find.FindBy.testFlag(FindByDate)) {
        if (find.DateFrom != find.DateTo) {
            conditions.append(u" DATE([ReplyDate])>=DATE(?) AND DATE([ReplyDate])<=DATE(?)"_s);
            params << DayText(find.DateFrom) << DayText(find.DateTo);
        } else {
            conditions.append(u" DATE([ReplyDate])=DATE(?)"_s);
            params.append(DayText(find.DateFrom));
        }
    }
    if (conditions.isEmpty())
        return ListAllAttempts();
    return ShowRows(u" WHERE "_s + conditions.join(u" AND "_s), params);
}

TTestHistory_ShowArr TTestHistory::ListAttemptsOfDay(const QDate &day)
{
    return ShowRows(u" WHERE DATE([ReplyDate])=DATE(?)"_s, {DayText(day)});
}

TTestHistory_ShowArr TTestHistory::ListAllAttempts()
{
    return ShowRows(QString(), {});
}

TTestHistory_ShowArr TTestHistory::ShowRows(const QString &condition, const QVariantList &params)
{
    const auto rs = OpenDataSet(ShowSelect + condition + NewestFirst, params);
    TTestHistory_ShowArr rows;
    rows.reserve(rs->RecordCount());
    for (; !rs->Eof(); rs->Next())
        rows.append(ShowRecOf(*rs));
    return rows;
}
