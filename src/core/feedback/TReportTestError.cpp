/*
 * Stores error reports on questions and sends them to the publisher's feedback form. ReportOne and
 * ReportAll both send through PostFeedback, which builds the key=value text from Globe().AppInfo
 * and hands it to PostInfoToWeb with the step time-out given at construction. After each send
 * attempt, SaveReport writes the record through a TReportError opened for that call alone, with
 * the send outcome as its reported flag. ExportErrors writes the same fields to an INI file
 * instead of sending them.
 */
#include "TReportTestError.h"

#include "core/context/TGlobe.h"
#include "core/feedback/TIniWriter.h"
#include "core/feedback/TReportError.h"
#include "core/util/Messages.h"
#include "core/util/TextUtils.h"

// m_postStepTimeout bounds each of the two requests of every post made through this object, not
// the post as a whole.
TReportTestError::TReportTestError(std::chrono::milliseconds postStepTimeout) : m_postStepTimeout(postStepTimeout)
{
}

void TReportTestError::SaveReport(int allTestID, const QString &answer, const QString &rightAnswer,
                                  const QString &otherError, bool reported, bool isNew)
{
    TReportErrorRec rec;
    rec.AllTestID = allTestID;
    rec.Answer = answer;
    rec.RightAnswer = rightAnswer;
    rec.OtherError = otherError;
    rec.IsReport = reported;
    rec.IsExport = false;

    // When isNew is false, the stored records are found by question id, not by ReportErrorID, so
    // every record of that question gets these values.
    TReportError reportError;
    if (isNew)
        reportError.AddError(rec);
    else
        reportError.UpdateErrorOfTest(rec, allTestID);
}

QString TReportTestError::BuildFeedbackText(int allTestID, const QString &answer, const QString &rightAnswer,
                                            const QString &otherError) const
{
    const TAppInfoRec &appInfo = Globe().AppInfo;
    QString text;
    AppendLine(text, QStringLiteral("[错误反馈]"));
    // The app fields are read from Globe().AppInfo at call time, so they match the running
    // program, not the program that first stored the record.
    AppendLine(text, FormatText(QStringLiteral("AllTestID=%d"), {allTestID}));
    AppendLine(text, FormatText(QStringLiteral("AppEName=%s"), {appInfo.AppEName}));
    AppendLine(text, FormatText(QStringLiteral("AppVersion=%s"), {appInfo.AppVersion}));
    AppendLine(text, FormatText(QStringLiteral("DbVersion=%s"), {appInfo.DbVersion}));
    AppendLine(text, FormatText(QStringLiteral("Answer=%s"), {answer}));
    AppendLine(text, FormatText(QStringLiteral("RightAnswer=%s"), {rightAnswer}));
    AppendLine(text, FormatText(QStringLiteral("OtherError=%s"), {otherError}));
    return text;
}

bool TReportTestError::PostFeedback(int allTestID, const QString &answer, const QString &rightAnswer,
                                    const QString &otherError)
{
    // confirm is nullptr, so no confirmation is shown and the result can only be PostInfoSent or
    // PostInfoFailed.
    return PostInfoToWeb(FeedbackAddress(), BuildFeedbackText(allTestID, answer, rightAnswer, otherError),
                         VersionText(), nullptr, m_postStepTimeout)
           == PostInfoSent;
}

bool TReportTestError::ReportOne(int allTestID, const QString &answer, const QString &rightAnswer,
                                 const QString &otherError, bool isNew, bool reported)
{
    bool sent = false;
    // reported means the record was sent before. A fresh report goes out without asking. Declining
    // leaves sent false, so the record is stored as not reported and ReportAll will send it later.
    if (!reported || MsgYesNo(QStringLiteral("要将此错误反馈给我们吗？"))) {
        sent = PostFeedback(allTestID, answer, rightAnswer, otherError);
        MsgInfo(sent ? QStringLiteral(
                    "信息发送成功，感谢您及时发现试题中的错误，我们收到您的错误反馈后，会及时更新到软件中。")
                     : QStringLiteral(
                         "信息发送失败，您反馈的错误已经保存在数据库，请在方便的时候将此错误信息提交给我们。"));
    }
    // The record is stored whatever happened, whether declined, failed or sent. This keeps the
    // failure message's promise that the report is saved in the database.
    SaveReport(allTestID, answer, rightAnswer, otherError, sent, isNew);
    return sent;
}

QString TReportTestError::ReportAll(TReportErrorArr &errors)
{
    int attempted = 0;
    int succeeded = 0;
    // errors is walked by reference so that the caller's list shows the new IsReport flags.
    for (TReportErrorRec &rec : errors) {
        if (rec.IsReport)
            continue;
        const bool sent = PostFeedback(rec.AllTestID, rec.Answer, rec.RightAnswer, rec.OtherError);
        SaveReport(rec.AllTestID, rec.Answer, rec.RightAnswer, rec.OtherError, sent, false);
        rec.IsReport = sent;
        ++attempted;
        if (sent)
            ++succeeded;
    }
    // attempted counts only records that were not yet reported. For example, three records with
    // one already reported and one failing send give a summary of 2 to send and 1 sent.
    if (attempted == 0)
        return QStringLiteral("没有反馈任何数据，您原先已经反馈过全部数据了。");
    return FormatText(QStringLiteral("要反馈的数据有%d条，成功反馈%d条。"), {attempted, succeeded});
}

void TReportTestError::ExportErrors(const TReportErrorArr &errors, const QString &fileName) const
{
    const TAppInfoRec &appInfo = Globe().AppInfo;
    TIniWriter ini;
    ini.BeginSection(QStringLiteral("AppInfo"));
    ini.WriteValue(QStringLiteral("AppEName"), appInfo.AppEName);
    ini.WriteValue(QStringLiteral("AppVersion"), appInfo.AppVersion);
    ini.WriteValue(QStringLiteral("DbVersion"), appInfo.DbVersion);
    for (const TReportErrorRec &rec : errors) {
        // Each record's section is named by its ReportErrorID as a number. IsReport and IsExport
        // are not written.
        ini.BeginSection(QString::number(rec.ReportErrorID));
        ini.WriteValue(QStringLiteral("AllTestID"), QString::number(rec.AllTestID));
        ini.WriteValue(QStringLiteral("Answer"), rec.Answer);
        ini.WriteValue(QStringLiteral("RightAnswer"), rec.RightAnswer);
        ini.WriteValue(QStringLiteral("OtherError"), rec.OtherError);
    }
    ini.SaveToFile(fileName);
}

QString TReportTestError::FeedbackAddress()
{
    // The fixed form path is appended to ErrInfoUrl as it stands, with no separator added.
    return Globe().AppInfo.ErrInfoUrl + QStringLiteral("/TestErrInfo/RegInfo_InSert.asp");
}

QString TReportTestError::VersionText()
{
    // AppEName is followed directly by AppVersion; this text becomes the form's Version field.
    return Globe().AppInfo.AppEName + Globe().AppInfo.AppVersion;
}
