#pragma once

#include <QString>

#include "core/assembly/TPaperConditions.h"

// The extra AllTest conditions of the simulated exam and the chapter filter.
class TCreateTest_SQL
{
public:
    // No restriction for all questions and for the weak spots. A code outside 1..6: MsgAbortFmt "不能处理ATestRang=%d".
    static QString GetTestRangeSQL(int testRange);
    // The ids of the entries joined by ",".
    static QString GetIDList(const TTestSubjectArr &subjects);
    static QString GetIDList(const TTestSourceArr &sources);
    static QString GetIDList(const TTestStyleArr &styles);

    static QString GetSimulateExamSQL(const TSimulateExamRec &settings);
    static QString GetFilterSQL(const TTestFilter &filter);
};
