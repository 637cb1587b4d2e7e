#include "TTestReplyLog.h"

#include <QStringList>

#include "db/TResultSet.h"
#include "util/TextUtils.h"

qint64 TTestReplyLog::GetNewID()
{
    return MaxIdFrom(QStringLiteral("SELECT MAX([ReplyLogID]) FROM [ReplyLog]"));
}

QString TTestReplyLog::AllTestIDsOfStyle(int historyID, int styleID)
{
    const auto rs = OpenDataSet(FormatText(
        QStringLiteral("SELECT A.[AllTestID] FROM [AllTest] A INNER JOIN [ReplyLog] B  ON A.[AllTestID]=B.[AllTestID] "
                       "WHERE A.[StyleID]=%d AND B.[HistoryID]=%d"),
        {styleID, historyID}));
    QStringList ids;
    ids.reserve(rs->RecordCount());
    for (; !rs->Eof(); rs->Next())
        ids.append(QString::number(rs->Field(0).AsInteger()));
    return ids.join(QLatin1Char(','));
}

QList<int> TTestReplyLog::StylesOfAttempt(int historyID)
{
    const auto rs = OpenDataSet(FormatText(
        QStringLiteral("SELECT DISTINCT A.[StyleID] FROM [AllTest] A INNER JOIN [ReplyLog] B  ON A.[AllTestID]=B.[AllTestID] "
                       "WHERE B.[HistoryID]=%d ORDER BY A.[StyleID]"),
        {historyID}));
    QList<int> styles;
    for (; !rs->Eof(); rs->Next())
        styles.append(int(rs->Field(0).AsInteger()));
    return styles;
}
