/*
 * Rebuilds a stored attempt as a paper. The attempt record gives its kind, chapter and caption,
 * and the reply log gives its styles. Each section comes either from the chapter or from the ids
 * logged for that style.
 */
#include "TCreateTest_History.h"

#include "core/assembly/TPaperBuilder.h"
#include "core/paper/TCreateTest.h"
#include "core/records/TTestHistory.h"
#include "core/records/TTestReplyLog.h"

QString TCreateTest_History::CreateTestPage(int historyID)
{
    THistoryRec attempt;
    TTestHistory().LoadAttempt(historyID, attempt);

    TTestReplyLog replies;
    TPaperBuilder paper;
    for (const int styleID : replies.StylesOfAttempt(historyID)) {
        paper.AddSection(styleID, [&](TCreateTest &generator, TPaperCounterRec &counter) {
            // A chapter attempt is drawn again from its chapter, not from the logged ids.
            if (attempt.TestKind == TestKindChapter)
                return generator.GetTestHTMLByChapter(attempt.Cptid, counter, QString());
            return generator.GetTestHTMLByIDs(replies.AllTestIDsOfStyle(historyID, styleID), counter);
        });
    }
    return paper.Page(attempt.Caption);
}
