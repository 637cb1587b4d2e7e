#pragma once

#include "core/db/TLanBs_Main.h"
#include "core/feedback/TReportErrorRec.h"

// The error reports of table ReportError. Every value travels as a bound
// parameter, so quotes and line breaks in the texts are stored unchanged.
class TReportError : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;

    qint64 GetNewID() override;
    void DeleteByID(qint64 id) override;

    // rec.ReportErrorID := -1, then the question's first record when it has one.
    void LoadErrorOfTest(int allTestID, TReportErrorRec &rec);
    // Inserts rec under the next free id and returns that id.
    int AddError(const TReportErrorRec &rec);
    void UpdateErrorByID(const TReportErrorRec &rec, int reportErrorID);
    // Rewrites every record of the question; none is not an error.
    void UpdateErrorOfTest(const TReportErrorRec &rec, int allTestID);
    TReportErrorArr ListErrors();
};
