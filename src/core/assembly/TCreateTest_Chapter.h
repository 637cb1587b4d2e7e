#pragma once

#include <QString>

// The chapter paper: every question of one chapter, style by style.
class TCreateTest_Chapter
{
public:
    // A chapter without questions: MsgAbort "此章节暂无试题。".
    static QString CreateTestPage(int cptID);
};
