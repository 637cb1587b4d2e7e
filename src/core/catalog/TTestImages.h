#pragma once

#include <QString>

#include "core/db/TLanBs_Main.h"

// Turns the picture references "[name.gif]" / "[name.jpg]" of question texts
// into HTML pictures below the context's TestImagesPath.
class TTestImages : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;
    // Repeats until no reference is left: every "[x.gif]" of the first one
    // found, else every "[x.jpg]", compared without regard to case. A "[" more
    // than 100 characters before its suffix ends the replacement.
    void ReplaceImageTokens(QString &text);

    // The first reference with the suffix (".gif]", ".jpg]") as stored, from
    // its "[" through the suffix; empty when there is none.
    static QString FindImageToken(const QString &text, const QString &suffix);
};
