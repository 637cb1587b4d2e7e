#pragma once

#include <QColor>
#include <QString>

// Six upper-case hex digits, red-green-blue, no "#".
QString ColorToHex(const QColor &color);
// Trims; of a longer text keeps the six characters after the first one (so a
// leading "#" is dropped); anything but six hex digits then raises EConvertError.
QColor HexToColor(const QString &text);
