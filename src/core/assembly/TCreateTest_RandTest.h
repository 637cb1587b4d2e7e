#pragma once

#include <QString>

#include "core/assembly/TPaperConditions.h"

// The simulated exam: questions drawn at random per style.
class TCreateTest_RandTest
{
public:
    // Nothing found: MsgAbort "没有试题可以显示，请重新设置模拟考试的条件。".
    static QString CreateTestPage(const TSimulateExamRec &settings);
};
