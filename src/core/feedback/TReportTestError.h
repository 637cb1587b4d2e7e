#pragma once

#include <QString>
#include <chrono>

#include "core/feedback/TReportErrorRec.h"
#include "core/feedback/TWebFormPoster.h"

// Stores error reports and sends them to the publisher's feedback form. It
// has no connection of its own: each store opens a TReportError for the call.
class TReportTestError
{
public:
    explicit TReportTestError(std::chrono::milliseconds postStepTimeout = TWebFormPoster::DefaultStepTimeout);

    // Inserts the question's record when isNew, else rewrites the question's
    // record(s); never marked exported.
    void SaveReport(int allTestID, const QString &answer, const QString &rightAnswer, const QString &otherError,
                    bool reported, bool isNew);
    // The lines of the feedback, CR LF between them.
    QString BuildFeedbackText(int allTestID, const QString &answer, const QString &rightAnswer,
                              const QString &otherError) const;
    // Sends the feedback text to ErrInfoUrl's form; true on success, never raises.
    bool PostFeedback(int allTestID, const QString &answer, const QString &rightAnswer, const QString &otherError);

    // Sends one record (asking first when it was sent before), says how it
    // went and stores it with the outcome as its reported flag.
    bool ReportOne(int allTestID, const QString &answer, const QString &rightAnswer, const QString &otherError,
                   bool isNew, bool reported);
    // Sends every record not yet reported, stores each with its outcome and
    // marks it in errors; returns the summary to show.
    QString ReportAll(TReportErrorArr &errors);

    // Writes the export file: section "AppInfo", then one section per record.
    void ExportErrors(const TReportErrorArr &errors, const QString &fileName) const;

    static QString FeedbackAddress();
    static QString VersionText();

private:
    std::chrono::milliseconds m_postStepTimeout;
};
