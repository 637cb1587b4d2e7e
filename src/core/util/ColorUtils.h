#pragma once

#include <QString>

// A colour of the style sheet and the settings as red, green and blue, 0 to
// 255 each. The core keeps colours as numbers and text and needs no Qt Gui; a
// window that paints builds its QColor from the three parts.
struct TRgbColor
{
    int Red = 0;
    int Green = 0;
    int Blue = 0;

    friend bool operator==(const TRgbColor &, const TRgbColor &) = default;
};

// Six upper-case hex digits, red-green-blue, no "#"; parts outside 0 to 255
// are clamped.
QString ColorToHex(const TRgbColor &color);
// Trims; of a longer text keeps the six characters after the first one (so a
// leading "#" is dropped); anything but six hex digits then raises EConvertError.
TRgbColor HexToColor(const QString &text);
