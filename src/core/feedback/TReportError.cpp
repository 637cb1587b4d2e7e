#include "TReportError.h"

#include "db/TResultSet.h"
#include "util/TextUtils.h"

namespace {

const QString SelectAll = QStringLiteral(
    "SELECT [ReportErrorID],[AllTestID],[Answer],[RightAnswer],[OtherError],[IsReport],[IsExport] FROM [ReportError]");

TReportErrorRec CurrentRecord(const TResultSet &rs)
{
    TReportErrorRec rec;
    rec.ReportErrorID = int(rs.FieldByName(QStringLiteral("ReportErrorID")).AsInteger());
    rec.AllTestID = int(rs.FieldByName(QStringLiteral("AllTestID")).AsInteger());
    rec.Answer = rs.FieldByName(QStringLiteral("Answer")).AsString().trimmed();
    rec.RightAnswer = rs.FieldByName(QStringLiteral("RightAnswer")).AsString().trimmed();
    rec.OtherError = rs.FieldByName(QStringLiteral("OtherError")).AsString().trimmed();
    rec.IsReport = TextToBool(rs.FieldByName(QStringLiteral("IsReport")).AsString());
    rec.IsExport = TextToBool(rs.FieldByName(QStringLiteral("IsExport")).AsString());
    return rec;
}

} // namespace

qint64 TReportError::GetNewID()
{
    return MaxIdFrom(QStringLiteral("SELECT MAX([ReportErrorID]) FROM [ReportError]"));
}

void TReportError::DeleteByID(qint64 id)
{
    ExecSQL(FormatText(QStringLiteral("DELETE FROM [ReportError] WHERE [ReportErrorID]=%d"), {id}));
}

void TReportError::LoadErrorOfTest(int allTestID, TReportErrorRec &rec)
{
    rec.ReportErrorID = -1;
    const std::unique_ptr<TResultSet> rs =
        OpenDataSet(FormatText(SelectAll + QStringLiteral(" WHERE [AllTestID]=%d"), {allTestID}));
    if (rs->RecordCount() > 0)
        rec = CurrentRecord(*rs);
}

int TReportError::AddError(const TReportErrorRec &rec)
{
    const int newID = int(GetNewID()) + 1;
    WriteRecord(QStringLiteral("INSERT INTO [ReportError] ([ReportErrorID],[AllTestID],[Answer],[RightAnswer],"
                               "[OtherError],[IsReport],[IsExport]) VALUES ({ReportErrorID},{AllTestID},{Answer},"
                               "{RightAnswer},{OtherError},'{IsReport}','{IsExport}')"),
                rec, newID, rec.AllTestID);
    return newID;
}

void TReportError::UpdateErrorByID(const TReportErrorRec &rec, int reportErrorID)
{
    WriteRecord(QStringLiteral("UPDATE [ReportError] SET [AllTestID]={AllTestID},[Answer]={Answer},"
                               "[RightAnswer]={RightAnswer},[OtherError]={OtherError},[IsReport]='{IsReport}',"
                               "[IsExport]='{IsExport}' WHERE [ReportErrorID]={ReportErrorID}"),
                rec, reportErrorID, rec.AllTestID);
}

void TReportError::UpdateErrorOfTest(const TReportErrorRec &rec, int allTestID)
{
    WriteRecord(QStringLiteral("UPDATE [ReportError] SET [Answer]={Answer},[RightAnswer]={RightAnswer},"
                               "[OtherError]={OtherError},[IsReport]='{IsReport}',[IsExport]='{IsExport}' "
                               "WHERE [AllTestID]={AllTestID}"),
                rec, rec.ReportErrorID, allTestID);
}

TReportErrorArr TReportError::ListErrors()
{
    TReportErrorArr errors;
    const std::unique_ptr<TResultSet> rs = OpenDataSet(SelectAll);
    errors.reserve(rs->RecordCount());
    for (rs->First(); !rs->Eof(); rs->Next())
        errors.append(CurrentRecord(*rs));
    return errors;
}

void TReportError::WriteRecord(const QString &sqlTemplate, const TReportErrorRec &rec, int reportErrorID,
                               int allTestID)
{
    // Only numbers and the fixed boolean words enter the SQL text; the user's
    // texts are the three parameters, in this order.
    QString sql = sqlTemplate;
    const auto fill = [&sql](const QString &placeholder, const QString &value) {
        sql.replace(placeholder, value, Qt::CaseInsensitive);
    };
    fill(QStringLiteral("{ReportErrorID}"), QString::number(reportErrorID));
    fill(QStringLiteral("{AllTestID}"), QString::number(allTestID));
    fill(QStringLiteral("{Answer}"), QStringLiteral("?"));
    fill(QStringLiteral("{RightAnswer}"), QStringLiteral("?"));
    fill(QStringLiteral("{OtherError}"), QStringLiteral("?"));
    fill(QStringLiteral("{IsReport}"), BoolToText(rec.IsReport));
    fill(QStringLiteral("{IsExport}"), BoolToText(false));
    ExecSQLWithParams(sql, {rec.Answer, rec.RightAnswer, rec.OtherError});
}
