#pragma once

#include <QString>

#include "core/assembly/TPaperConditions.h"

// The chapter paper again, kept to some styles and a question range.
class TCreateTest_FilterTest
{
public:
    static QString CreateTestPage(int cptID, const TTestFilter &filter);
};
