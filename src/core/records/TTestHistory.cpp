#include "TTestHistory.h"

#include "db/TResultSet.h"
#include "util/TextUtils.h"

qint64 TTestHistory::GetNewID()
{
    return MaxIdFrom(QStringLiteral("SELECT MAX([HistoryID]) FROM [History]"));
}

bool TTestHistory::LoadAttempt(int historyID, THistoryRec &rec)
{
    const auto rs = OpenDataSet(
        FormatText(QStringLiteral("SELECT [CptID],[TestKind],[Caption] FROM [History] WHERE [HistoryID]=%d"), {historyID}));
    if (rs->Eof())
        return false;
    rec.HistoryID = historyID;
    rec.Cptid = int(rs->FieldByName(QStringLiteral("CptID")).AsInteger());
    rec.Caption = rs->FieldByName(QStringLiteral("Caption")).AsString().trimmed().left(255);
    rec.TestKind = int(rs->FieldByName(QStringLiteral("TestKind")).AsInteger());
    return true;
}
