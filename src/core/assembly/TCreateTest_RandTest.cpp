/*
 * Builds the simulated exam. One condition text from the settings is shared by every style, and
 * each style's section draws its set count at random. An exam with no section text aborts.
 */
#include "TCreateTest_RandTest.h"

#include "core/assembly/TCreateTest_SQL.h"
#include "core/assembly/TPaperBuilder.h"
#include "core/paper/TCreateTest.h"
#include "core/util/Messages.h"

QString TCreateTest_RandTest::CreateTestPage(const TSimulateExamRec &settings)
{
    const QString condition = TCreateTest_SQL::GetSimulateExamSQL(settings);
    TPaperBuilder paper;
    for (const TStyleNumRec &styleNum : settings.StyleNums) {
        // styleNum and condition outlive the call, since AddSection runs the entry at once.
        paper.AddSection(styleNum.StyleID, [&](TCreateTest &generator, TPaperCounterRec &counter) {
            return generator.GetTestHTMLByRandom(styleNum, condition, counter);
        });
    }
    if (paper.IsEmpty())
        MsgAbort(QStringLiteral("没有试题可以显示，请重新设置模拟考试的条件。"));
    return paper.Page(QStringLiteral("模拟考试"));
}
