/*
 * Builds a chapter paper as the plain chapter one does, but every section query gets the filter's
 * extra AND-conditions. The condition text is made once and shared by every style.
 */
#include "TCreateTest_FilterTest.h"

#include "core/assembly/TCreateTest_SQL.h"
#include "core/assembly/TPaperBuilder.h"
#include "core/catalog/TTestAllTest.h"
#include "core/catalog/TTestChapter.h"
#include "core/paper/TCreateTest.h"

QString TCreateTest_FilterTest::CreateTestPage(int cptID, const TTestFilter &filter)
{
    const QString condition = TCreateTest_SQL::GetFilterSQL(filter);
    TPaperBuilder paper;
    for (const int styleID : TTestAllTest().GetChapterStyleIDs(cptID)) {
        // Capturing by reference holds because AddSection calls the entry before the loop moves
        // on.
        paper.AddSection(styleID, [&](TCreateTest &generator, TPaperCounterRec &counter) {
            return generator.GetTestHTMLByChapter(cptID, counter, condition);
        });
    }
    // An empty body is a page without questions, not an error.
    return paper.Page(TTestChapter().GetChapterName(cptID));
}
