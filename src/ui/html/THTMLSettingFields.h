#pragma once

#include <QString>

#include "core/context/THTMLSettingRec.h"
#include "core/util/ColorUtils.h"

// The display settings as the dialog's controls hold them, and back: what
// needs no window of the display-settings dialog.
class THTMLSettingFields
{
public:
    QString FontName;  // empty: no font selected in the list
    TRgbColor TextColor;
    TRgbColor BackColor;
    QString FontSize;    // without "px"
    QString LineHeight;  // without "%"

    // The controls' view of settings: the font up to its first ",", the
    // colours (black text, white background when empty), the numbers
    // without their units.
    static THTMLSettingFields FromSettings(const THTMLSettingRec &settings);
    // What "恢复为默认值" shows.
    static THTMLSettingRec Defaults();
    // The settings the controls hold. Without a selected font the family
    // stays unlistedFamily: the settings named a font this system lacks.
    THTMLSettingRec ToSettings(const QString &unlistedFamily) const;

    // Whole numbers from 12 to 48, and from 120 to 400.
    static bool IsFontSizeAccepted(const QString &text);
    static bool IsLineHeightAccepted(const QString &text);
};
