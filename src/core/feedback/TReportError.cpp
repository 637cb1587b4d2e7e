/*
 * Reads and writes ReportError records, each tied to a question by AllTestID and identified by
 * ReportErrorID. Every write stores IsExport as false, whatever the record passed in holds.
 */
#include "TReportError.h"

#include "core/db/TResultSet.h"
#include "core/util/TextUtils.h"

namespace {

const QString SelectAll = QStringLiteral(
    "SELECT [ReportErrorID],[AllTestID],[Answer],[RightAnswer],[OtherError],[IsReport],[IsExport] FROM [ReportError]");

// Text columns are trimmed of surrounding white space, and the two flags are read as text and
// converted through TextToBool.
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

}  // namespace

qint64 TReportError::GetNewID()
{
    return MaxIdFrom(QStringLiteral("SELECT MAX([ReportErrorID]) FROM [ReportError]"));
}

void TReportError::DeleteByID(qint64 id)
{
    ExecSQL(QStringLiteral("DELETE FROM [ReportError] WHERE [ReportErrorID]=?"), {id});
}

void TReportError::LoadErrorOfTest(int allTestID, TReportErrorRec &rec)
{
    // ReportErrorID -1 tells the caller nothing was found. In that case the other fields keep
    // whatever the caller passed in; otherwise only the record the result set stands on is copied.
    rec.ReportErrorID = -1;
    const std::unique_ptr<TResultSet> rs = OpenDataSet(SelectAll + QStringLiteral(" WHERE [AllTestID]=?"), {allTestID});
    if (rs->RecordCount() > 0)
        rec = CurrentRecord(*rs);
}

int TReportError::AddError(const TReportErrorRec &rec)
{
    // The new key is the current maximum plus one, for example 41 gives 42; the caller receives it
    // as the return value.
    const int newID = int(GetNewID()) + 1;
    ExecSQL(QStringLiteral("INSERT INTO [ReportError] ([ReportErrorID],[AllTestID],[Answer],[RightAnswer],"
                           "[OtherError],[IsReport],[IsExport]) VALUES (?,?,?,?,?,?,?)"),
            {newID, rec.AllTestID, rec.Answer, rec.RightAnswer, rec.OtherError, rec.IsReport, false});
    return newID;
}

void TReportError::UpdateErrorByID(const TReportErrorRec &rec, int reportErrorID)
{
    // Unlike UpdateErrorOfTest, this also rewrites AllTestID, so it can move a report to another
    // question.
    ExecSQL(QStringLiteral("UPDATE [ReportError] SET [AllTestID]=?,[Answer]=?,[RightAnswer]=?,[OtherError]=?,"
                           "[IsReport]=?,[IsExport]=? WHERE [ReportErrorID]=?"),
            {rec.AllTestID, rec.Answer, rec.RightAnswer, rec.OtherError, rec.IsReport, false, reportErrorID});
}

void TReportError::UpdateErrorOfTest(const TReportErrorRec &rec, int allTestID)
{
    // Rewrites every record of that question, since AllTestID is not the key.
    ExecSQL(QStringLiteral("UPDATE [ReportError] SET [Answer]=?,[RightAnswer]=?,[OtherError]=?,[IsReport]=?,"
                           "[IsExport]=? WHERE [AllTestID]=?"),
            {rec.Answer, rec.RightAnswer, rec.OtherError, rec.IsReport, false, allTestID});
}

TReportErrorArr TReportError::ListErrors()
{
    TReportErrorArr errors;
    const std::unique_ptr<TResultSet> rs = OpenDataSet(SelectAll);
    // The reserve uses RecordCount. The loop copies records from First until Eof, in the order the
    // query returns them, as no ORDER BY is given.
    errors.reserve(rs->RecordCount());
    for (rs->First(); !rs->Eof(); rs->Next())
        errors.append(CurrentRecord(*rs));
    return errors;
}
