#pragma once

#include <QList>

// How many questions (or groups) of a style a random paper asks for.
struct TStyleNumRec
{
    int StyleID = 0;
    int Count = 0;
};
using TStyleNumArr = QList<TStyleNumRec>;
