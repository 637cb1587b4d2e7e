#pragma once

#include <QString>

// What every style's row (a question, or a group) carries from AllTest and
// its explanation.
struct TTestRowRec
{
    int AllTestID = 0;
    int AllTest_EplID = 0;
    int AllTest_ImgID = 0;  // greater than 0: the texts hold picture references
    QString Explain;        // empty when the question has none
};

// A question answered on its own.
struct TSingleTestRec : TTestRowRec
{
    QString Maintitle;
    QString Answer;
};
