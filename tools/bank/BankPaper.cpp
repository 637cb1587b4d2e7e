/*
 * Gives the export tool the program's paper builders. The constructor builds TGlobe over a bank
 * file and a menu folder, and the destructor destroys it, so the page methods run inside that
 * span. ExamSettings turns command-line text into a TSimulateExamRec.
 */
#include "BankPaper.h"

#include "BankError.h"
#include "core/assembly/TCreateTest_Chapter.h"
#include "core/assembly/TCreateTest_RandTest.h"
#include "core/context/TGlobe.h"

BankPaper::BankPaper(const QString &bankFile, const QString &menuPath)
{
    TGlobe::Build(bankFile, menuPath);
}

BankPaper::~BankPaper()
{
    TGlobe::Destroy();
}

QString BankPaper::ChapterPage(int cptID) const
{
    return TCreateTest_Chapter::CreateTestPage(cptID);
}

QString BankPaper::ExamPage(const TSimulateExamRec &settings) const
{
    return TCreateTest_RandTest::CreateTestPage(settings);
}

TSimulateExamRec BankPaper::ExamSettings(const QString &styleCounts, int testRange)
{
    TSimulateExamRec settings;
    // "3:10,5:4" gives StyleNums {3,10} and {5,4}. BankError is raised for a pair without exactly
    // one colon, a part that is not a number, or a negative count. An empty text splits into one
    // empty pair and is refused too.
    for (const QString &pair : styleCounts.split(QLatin1Char(','))) {
        const QStringList parts = pair.split(QLatin1Char(':'));
        bool styleOk = false;
        bool countOk = false;
        const int styleID = parts.value(0).trimmed().toInt(&styleOk);
        const int count = parts.value(1).trimmed().toInt(&countOk);
        if (parts.size() != 2 || !styleOk || !countOk || count < 0)
            throw BankError(QStringLiteral("--exam: \"%1\" is not STYLEID:COUNT").arg(pair));
        settings.StyleNums.append({styleID, count});
    }
    // Only codes from TestRangeAll to TestRangeFavourites are accepted. Any code other than
    // TestRangeAll also sets Conditions to ConditionRange.
    if (testRange < TestRangeAll || testRange > TestRangeFavourites)
        throw BankError(QStringLiteral("--range: %1 is not a range code from 1 to 5").arg(testRange));
    settings.TestRange = quint8(testRange);
    if (testRange != TestRangeAll)
        settings.Conditions = ConditionRange;
    return settings;
}
