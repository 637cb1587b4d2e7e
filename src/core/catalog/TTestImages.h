#pragma once

#include <QString>

#include "db/TLanBs_Main.h"

// Turns the picture references "[name.gif]" / "[name.jpg]" of question texts
// into HTML pictures below the context's TestImagesPath.
class TTestImages : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;
    void ReplaceImageTokens(QString &text);
};
