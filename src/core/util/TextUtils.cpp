/*
 * Converts between program text and values: truth words, split pieces, Chinese numerals, integers,
 * and formatting in the manner of printf. FormatText walks the format once. For each specifier it
 * reads an optional index, alignment, width and precision, takes its argument from a running
 * index, and pads the result with spaces. Formatting failures throw EConvertError, while the
 * conversions meant for the user show a message and abort through MsgAbort.
 */
#include "TextUtils.h"

#include <QMetaType>

#include "core/util/Errors.h"
#include "core/util/Messages.h"

QString BoolToText(bool flag)
{
    return flag ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

bool TextToBool(const QString &text)
{
    // Leading and trailing blanks and letter case are ignored, so " true " and "True" both give
    // true.
    const QString word = text.trimmed().toUpper();
    if (word == QLatin1String("TRUE"))
        return true;
    if (word == QLatin1String("FALSE"))
        return false;
    // Shows the message and throws EAbort, so the function never returns past this point.
    MsgAbortFmt(QStringLiteral("不能将'%s'转换为逻辑值"), {text});
}

// Pieces end at each separator; with ',' the text "a,,b" gives "a" and ",b", and ",a" gives an
// empty piece, then "a".
TArrString SplitByChar(const QString &text, QChar separator)
{
    TArrString result;
    QString piece;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text.at(i) != separator) {
            piece.append(text.at(i));
            ++i;
            continue;
        }
        result.append(piece);
        ++i;
        // The character after a separator always starts the next piece, even
        // a separator; a separator at the very end leaves a piece made of the
        // character 0, which the readers of posted page data rely on.
        if (i < n) {
            piece = QString(text.at(i));
            ++i;
        } else {
            piece = QString(QChar(u'\0'));
        }
    }
    // A text with no separator comes back as one piece; an empty text gives an empty list.
    if (!piece.isEmpty())
        result.append(piece);
    return result;
}

// Unlike SplitByChar, adjacent separators give empty pieces: "a--b" split by "-" gives "a", "",
// "b", while a trailing separator adds nothing.
TArrString SplitByText(const QString &text, const QString &separator)
{
    TArrString result;
    QString piece;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // An empty separator never "starts" anywhere (it would never advance).
        if (!separator.isEmpty() && QStringView(text).mid(i).startsWith(separator)) {
            result.append(piece);
            piece.clear();
            i += separator.size();
        } else {
            piece.append(text.at(i));
            ++i;
        }
    }
    if (!piece.isEmpty())
        result.append(piece);
    return result;
}

// Joins with CR LF only between lines, so the text never ends with a line end.
void AppendLine(QString &text, const QString &line)
{
    if (text.isEmpty())
        text = line;
    else
        text += QStringLiteral("\r\n") + line;
}

QString NumToChinese(int n)
{
    if (n < 1 || n > 99)
        MsgAbort(QStringLiteral("只能处理小于100，大于0的数字"));
    static const QString digits = QStringLiteral("一二三四五六七八九十");
    const QChar ten = digits.at(9);
    // Worked cases: 7 is the seventh digit, 15 is ten then five, 20 is two then ten, and 35 is
    // three, ten, five.
    if (n <= 10)
        return QString(digits.at(n - 1));
    QString result;
    if (n >= 20)
        result.append(digits.at(n / 10 - 1));
    result.append(ten);
    if (n % 10 != 0)
        result.append(digits.at(n % 10 - 1));
    return result;
}

bool IsInteger(const QString &text)
{
    bool ok = false;
    // Base 10 only, so "0x10" is not an integer; a number beyond the range of int also gives
    // false.
    text.toInt(&ok, 10);
    return ok;
}

QByteArray AnsiToUtf8Text(const QString &text)
{
    return text.toUtf8();
}

namespace {

[[noreturn]] void ThrowFormatError(const QString &format, const QString &why)
{
    throw EConvertError(QStringLiteral("格式'%1'无效：%2").arg(format, why));
}

bool IsIntegerType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Integer arguments, or texts holding a whole number; anything else (a
// fraction, a word) is a mistake of the caller, as in the Delphi original.
qlonglong IntegerArgument(const QString &format, const QVariant &value, QChar type)
{
    if (IsIntegerType(value))
        return value.toLongLong();
    // A text counts when its trimmed content is a base-10 whole number: " 42 " gives 42, while
    // "4.2" fails.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        bool ok = false;
        const qlonglong number = value.toString().trimmed().toLongLong(&ok, 10);
        if (ok)
            return number;
    }
    ThrowFormatError(format, QStringLiteral("%%1 的参数'%2'不是整数").arg(QString(type), value.toString()));
}

double FloatArgument(const QString &format, const QVariant &value)
{
    bool ok = false;
    double number = 0;
    if (value.typeId() == QMetaType::QString)
        number = value.toString().trimmed().toDouble(&ok);  // C locale, like the SQL it feeds
    else
        number = value.toDouble(&ok);
    if (!ok)
        ThrowFormatError(format, QStringLiteral("%f 的参数'%1'不是数").arg(value.toString()));
    return number;
}

// Pads with zeros up to the precision, after any minus sign: "-7" with precision 3 gives "-007". A
// precision of -1, or one no larger than the digit count, leaves the digits as they are.
QString WithMinimumDigits(QString digits, int precision)
{
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), u'0'));
    return negative ? QStringLiteral("-") + digits : digits;
}

}  // namespace

QString FormatText(const QString &format, const QVariantList &args)
{
    QString result;
    result.reserve(format.size() + 16 * args.size());
    const qsizetype n = format.size();
    // Index of the argument the next specifier takes; an explicit index moves it, and later
    // specifiers continue after that.
    qsizetype nextArg = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = format.at(i++);
        if (ch != u'%') {
            result.append(ch);
            continue;
        }
        // A lone percent sign at the end cannot be a specifier.
        if (i >= n)
            ThrowFormatError(format, QStringLiteral("末尾的%没有类型"));
        if (format.at(i) == u'%') {
            result.append(u'%');
            ++i;
            continue;
        }

        // %[index:][-][width][.precision]type, as Delphi's Format.
        auto readNumber = [&](int &value) {
            const qsizetype start = i;
            qlonglong number = 0;
            // Only ASCII digits count, and a value over 100000 throws, which keeps width and
            // precision within int.
            while (i < n && format.at(i).isDigit() && format.at(i).unicode() < 128) {
                number = number * 10 + (format.at(i).unicode() - u'0');
                if (number > 100000)
                    ThrowFormatError(format, QStringLiteral("数字过大"));
                ++i;
            }
            value = int(number);
            return i > start;
        };

        int number = 0;
        bool haveNumber = readNumber(number);
        // A number followed by a colon is the argument index, and an alignment sign may follow it:
        // "%1:s %s" with a, b, c gives "b c".
        if (haveNumber && i < n && format.at(i) == u':') {
            nextArg = number;
            ++i;
            haveNumber = false;
        }
        bool leftAlign = false;
        // The minus sign is read only before the width: "%-5s" with "ab" gives "ab   ", while in
        // "%5-d" the minus is taken for the type and throws.
        if (!haveNumber && i < n && format.at(i) == u'-') {
            leftAlign = true;
            ++i;
        }
        int width = 0;
        if (haveNumber)
            width = number;
        else
            readNumber(width);
        int precision = -1;
        if (i < n && format.at(i) == u'.') {
            ++i;
            if (!readNumber(precision))
                ThrowFormatError(format, QStringLiteral("“.”后缺少精度"));
        }
        if (i >= n)
            ThrowFormatError(format, QStringLiteral("格式说明没有类型"));
        // Lowered, so %D, %S and %F work like %d, %s and %f.
        const QChar type = format.at(i++).toLower();

        // Checked before the type is validated, so too few arguments is reported even when the
        // type is unknown.
        if (nextArg >= args.size())
            throw EConvertError(QStringLiteral("格式'%1'的参数不足：需要第%2个参数，只有%3个")
                                    .arg(format)
                                    .arg(nextArg + 1)
                                    .arg(args.size()));
        const QVariant &value = args.at(nextArg++);

        QString text;
        switch (type.unicode()) {
        case u'd':
            text = WithMinimumDigits(QString::number(IntegerArgument(format, value, type)), precision);
            break;
        case u'u':
            // A negative argument wraps to its 64-bit unsigned value, as it does for %x.
            text = WithMinimumDigits(QString::number(qulonglong(IntegerArgument(format, value, type))), precision);
            break;
        case u'x':
            text = WithMinimumDigits(QString::number(qulonglong(IntegerArgument(format, value, type)), 16).toUpper(),
                                     precision);
            break;
        case u'f':
            // QString::number never uses the locale: a full stop always.
            text = QString::number(FloatArgument(format, value), 'f', precision < 0 ? 2 : precision);
            break;
        case u's':
            text = value.toString();
            // For %s the precision cuts the text: "%.2s" with "abcd" gives "ab".
            if (precision >= 0 && text.size() > precision)
                text.truncate(precision);
            break;
        default:
            ThrowFormatError(format, QStringLiteral("不支持的类型%%1").arg(type));
        }
        // Width is a minimum and never cuts longer text: "%5d" with 42 gives three spaces, then
        // "42".
        if (text.size() < width) {
            const QString padding(width - text.size(), u' ');
            text = leftAlign ? text + padding : padding + text;
        }
        result.append(text);
    }
    return result;
}
