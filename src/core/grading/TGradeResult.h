#pragma once

#include <QString>

#include "core/grading/TTestResultRec.h"
#include "core/grading/TTestUserReplyRec.h"

// What grading a posted page gives: the scored replies, the result rows, the
// result page, and whether the attempt was stored.
struct TGradeResult
{
    TTestUserReplyArr Replies;
    TTestResultArr Rows;  // one row per style, then the total row
    QString ResultPage;
    bool Saved = false;
};
