#include "TCreateTest_Chapter.h"

#include "TPaperBuilder.h"
#include "catalog/TTestAllTest.h"
#include "catalog/TTestChapter.h"
#include "paper/TCreateTest.h"
#include "util/Messages.h"

QString TCreateTest_Chapter::CreateTestPage(int cptID)
{
    TPaperBuilder paper;
    for (const int styleID : TTestAllTest().GetChapterStyleIDs(cptID)) {
        paper.AddSection(styleID, [cptID](TCreateTest &generator, TPaperCounterRec &counter) {
            return generator.GetTestHTMLByChapter(cptID, counter, QString());
        });
    }
    if (paper.IsEmpty())
        MsgAbort(QStringLiteral("此章节暂无试题。"));
    return paper.Page(TTestChapter().GetChapterName(cptID));
}
