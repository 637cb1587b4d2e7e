/*
 * Converts colours between the three-part record and six-digit hex text.
 */
#include "ColorUtils.h"

#include <QRegularExpression>

#include "core/util/Errors.h"

QString ColorToHex(const TRgbColor &color)
{
    // A part such as 300 is written as FF, and -5 as 00.
    const auto part = [](int value) { return qBound(0, value, 255); };
    return QString::asprintf("%02X%02X%02X", part(color.Red), part(color.Green), part(color.Blue));
}

TRgbColor HexToColor(const QString &text)
{
    QString digits = text.trimmed();
    // As the style sheet writes colours: "#" and six digits.
    if (digits.size() > 6)
        digits = digits.mid(1, 6);
    static const QRegularExpression sixHexDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!sixHexDigits.match(digits).hasMatch())
        throw EConvertError(QStringLiteral("'%1'不是有效的十六进制颜色值").arg(text));
    return {digits.mid(0, 2).toInt(nullptr, 16), digits.mid(2, 2).toInt(nullptr, 16),
            digits.mid(4, 2).toInt(nullptr, 16)};
}
