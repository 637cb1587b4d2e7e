#pragma once

#include <QList>
#include <QString>

// Style types in their stored order; the code is the text of Style.Type.
enum class TTestStyleType { ATEST = 0, A3TEST = 1, BTEST = 2, XTEST = 3, JDTEST = 4, TKTEST = 5, PDTEST = 6 };

struct TTestStyleRec
{
    int StyleID = 0;
    QString Style;
    QString Explain;
    double Score = 0;
    QString Type;
};
using TTestStyleArr = QList<TTestStyleRec>;

struct TUserSettingRec
{
    TTestStyleArr Styles;
    bool Changed = false;  // the user changed points that must be saved
};
