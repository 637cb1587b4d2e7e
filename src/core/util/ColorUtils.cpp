#include "ColorUtils.h"

#include <QRegularExpression>

#include "Errors.h"

QString ColorToHex(const QColor &color)
{
    return QString::asprintf("%02X%02X%02X", color.red(), color.green(), color.blue());
}

QColor HexToColor(const QString &text)
{
    QString digits = text.trimmed();
    // As the style sheet writes colours: "#" and six digits.
    if (digits.size() > 6)
        digits = digits.mid(1, 6);
    static const QRegularExpression sixHexDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!sixHexDigits.match(digits).hasMatch())
        throw EConvertError(QStringLiteral("'%1'不是有效的十六进制颜色值").arg(text));
    return QColor(digits.mid(0, 2).toInt(nullptr, 16), digits.mid(2, 2).toInt(nullptr, 16),
                  digits.mid(4, 2).toInt(nullptr, 16));
}
