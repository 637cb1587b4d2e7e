#pragma once

#include <QList>

#include "core/catalog/CatalogRecords.h"
#include "core/catalog/TTestStyleType.h"
#include "core/paper/TStyleNumRec.h"

// Question range codes of the simulated exam and the chapter filter.
enum TTestRange : quint8 {
    TestRangeAll = 1,
    TestRangeNew = 2,
    TestRangeWrong = 3,
    TestRangeStarred = 4,
    TestRangeFavourites = 5,
    // Every question, drawn weakest first by the memory model (TCreateTest_WeakSpots).
    TestRangeWeakSpots = 6,
};

// Restriction flags: a restriction is added only when its flag is set.
enum TPaperCondition : quint8 {
    ConditionRange = 1,
    ConditionSubjects = 2,
    ConditionSources = 4,
    ConditionStyles = 8,
};

// Settings of a simulated exam.
struct TSimulateExamRec
{
    TStyleNumArr StyleNums;  // in the order the paper shows the styles
    quint8 TestRange = TestRangeAll;
    TTestSubjectArr Subjects;
    TTestSourceArr Sources;
    quint8 Conditions = 0;
};

// A chapter paper restricted to some styles and a range.
struct TTestFilter
{
    TTestStyleArr Styles;
    quint8 TestRange = TestRangeAll;
    quint8 Conditions = 0;
};
