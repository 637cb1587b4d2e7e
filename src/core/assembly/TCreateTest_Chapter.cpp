/*
 * Builds the paper of one chapter. Each style the chapter holds gets a section of the chapter's
 * questions with no extra condition. If no section yields text, it aborts; otherwise the paper is
 * captioned with the chapter's name.
 */
#include "TCreateTest_Chapter.h"

#include "core/assembly/TPaperBuilder.h"
#include "core/catalog/TTestAllTest.h"
#include "core/catalog/TTestChapter.h"
#include "core/paper/TCreateTest.h"
#include "core/util/Messages.h"

QString TCreateTest_Chapter::CreateTestPage(int cptID)
{
    TPaperBuilder paper;
    for (const int styleID : TTestAllTest().GetChapterStyleIDs(cptID)) {
        paper.AddSection(styleID, [cptID](TCreateTest &generator, TPaperCounterRec &counter) {
            return generator.GetTestHTMLByChapter(cptID, counter, QString());
        });
    }
    // Every style's section came back empty, so there is nothing to show.
    if (paper.IsEmpty())
        MsgAbort(QStringLiteral("此章节暂无试题。"));
    return paper.Page(TTestChapter().GetChapterName(cptID));
}
