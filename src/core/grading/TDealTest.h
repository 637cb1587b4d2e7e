#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "core/db/TLanBs_Main.h"
#include "core/grading/TGradeResult.h"
#include "core/grading/TTestResultRec.h"
#include "core/grading/TTestUserReplyRec.h"
#include "core/paper/TCreateTest_GetHTMLID.h"

class IReplyMarker;
class TTestStyle;
struct THistoryRec;

// Grades a posted question page: reads the replies, colours the page, adds
// the scores up per style, builds the result page and stores the attempt.
class TDealTest : public TLanBs_Main
{
public:
    TDealTest();
    ~TDealTest() override;

    // Reads the replies, marks them, sums them by style and builds the result page; then asks
    // confirmSave and, when it answers true, copies the totals into attempt and stores it.
    TGradeResult Grade(const QByteArray &postedData, IReplyMarker &marker, const QString &rightColor,
                       const QString &wrongColor, THistoryRec &attempt,
                       const std::function<bool(const TGradeResult &)> &confirmSave);

    // The steps of Grade, in its order; tests and benchmarks also run them one by one.

    // The posted bytes of the page's form. One unit per question or group
    // item, merged from its fields and scored, in the case-insensitive text
    // order of "AllTestID_ChildTableName_ChildTableID". A malformed escape
    // raises EConvertError "Invalid hex character X"; a field that is neither
    // a reply nor a right answer raises "未知格式的数据：" plus the field.
    TTestUserReplyArr ReadReplies(const QByteArray &postedData);

    // Hands every unit's marker id to the marker, as right when the reply
    // equals the answer, else as wrong.
    void MarkReplies(const TTestUserReplyArr &units, const QString &rightColor, IReplyMarker &marker,
                     const QString &wrongColor);

    // One row per style in the text order of the style ids, then the total row.
    TTestResultArr SumByStyle(const TTestUserReplyArr &units);

    // MenuPath + "Model/TestResult.html" with the rows filled in. Raises
    // EInOutError when the template cannot be read.
    static QString BuildResultPage(const TTestResultArr &rows);
    // The predicted points beside the actual ones and the full score of the
    // total row (the last row), after the table of the result page.
    static QString AddPrediction(const QString &resultPage, double predicted, const TTestResultArr &rows);

    // The totals of the attempt from the total row (the last row).
    static void CopyTotals(const TTestResultArr &rows, THistoryRec &attempt);

    // Stores the attempt (its HistoryID is set) with its replies, then raises
    // the counters and flags of the questions, brings their memory states up
    // to date and, for chapter practice, raises the chapter's counter. An attempt whose replies cannot be stored is
    // removed again before the error goes on.
    void SaveAttempt(THistoryRec &attempt, const TTestUserReplyArr &units);
    // The questions the replies belong to, each once.
    static QList<int> QuestionIDs(const TTestUserReplyArr &units);

private:
    TCreateTest_GetHTMLID m_htmlID;
    std::unique_ptr<TTestStyle> m_styles;
};
