#pragma once

#include <QString>

// A stored attempt shown again: a chapter attempt with the chapter's current
// questions, any other with the questions that were on its paper.
class TCreateTest_History
{
public:
    static QString CreateTestPage(int historyID);
};
