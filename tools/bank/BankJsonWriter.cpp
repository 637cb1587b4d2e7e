/*
 * Turns a QJsonValue into indented JSON text by recursion. Write dispatches on the value's type.
 * WriteArray and WriteObject first render every child one level deeper, then decide whether
 * everything fits on one line or each child gets its own line. Object keys follow KeyOrder, and
 * keys not listed there come after it in alphabetical order. Quoted escapes strings and Number
 * formats numbers.
 */
#include "BankJsonWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// Keys in writing order; keys not listed follow in alphabetical order.
const QStringList &KeyOrder()
{
    // A function-local static, built on first use; a key's rank is its index in this list.
    static const QStringList order{
        QStringLiteral("appInfo"),    QStringLiteral("testBgColor"), QStringLiteral("appName"),
        QStringLiteral("appEName"),   QStringLiteral("appVersion"),  QStringLiteral("dbVersion"),
        QStringLiteral("errInfoUrl"), QStringLiteral("email"),       QStringLiteral("homePage"),
        QStringLiteral("showMcTest"), QStringLiteral("examName"),    QStringLiteral("id"),
        QStringLiteral("type"),       QStringLiteral("style"),       QStringLiteral("source"),
        QStringLiteral("subject"),    QStringLiteral("name"),        QStringLiteral("score"),
        QStringLiteral("title"),      QStringLiteral("stem"),        QStringLiteral("options"),
        QStringLiteral("answer"),     QStringLiteral("items"),       QStringLiteral("explain"),
        QStringLiteral("content"),    QStringLiteral("contentFile"), QStringLiteral("sortId"),
        QStringLiteral("itemNum"),    QStringLiteral("imgId"),       QStringLiteral("itemOrder"),
        QStringLiteral("order"),      QStringLiteral("tableId"),     QStringLiteral("sources"),
        QStringLiteral("subjects"),   QStringLiteral("styles"),      QStringLiteral("materials"),
        QStringLiteral("questions"),
    };
    return order;
}

QStringList OrderedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    const QStringList &order = KeyOrder();
    // A listed key ranks by its index. Every unlisted key gets the shared rank order.size() and so
    // sorts after all listed keys, and unlisted keys compare among themselves with QString's
    // operator<. For keys {"zeta", "answer", "id", "alpha"} the result is id, answer, alpha, zeta.
    std::stable_sort(keys.begin(), keys.end(), [&order](const QString &a, const QString &b) {
        const qsizetype rankA = order.contains(a) ? order.indexOf(a) : order.size();
        const qsizetype rankB = order.contains(b) ? order.indexOf(b) : order.size();
        return rankA != rankB ? rankA < rankB : a < b;
    });
    return keys;
}

QByteArray Quoted(const QString &text)
{
    // Escaped as QString and converted once, so surrogate pairs stay whole.
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            escaped += u"\\\"";
            break;
        case u'\\':
            escaped += u"\\\\";
            break;
        case u'\n':
            escaped += u"\\n";
            break;
        case u'\r':
            escaped += u"\\r";
            break;
        case u'\t':
            escaped += u"\\t";
            break;
        case u'\b':
            escaped += u"\\b";
            break;
        case u'\f':
            escaped += u"\\f";
            break;
        default:
            if (c.unicode() < 0x20)
                escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                escaped += c;
        }
    }
    escaped += u'"';
    return escaped.toUtf8();
}

QByteArray Number(double value)
{
    // A whole number whose magnitude is below 9e15 is written as an integer, so 3.0 gives "3". The
    // bound lies under 2^53, so the qint64 conversion is exact. Any other value gets the shortest
    // text that reads back as the same double, so 0.1 gives "0.1".
    if (std::floor(value) == value && std::abs(value) < 9.0e15)
        return QByteArray::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1();
}

// Write and the array and object writers call one another, so Write is declared ahead of them.
QByteArray Write(const QJsonValue &value, int depth);

QByteArray Indent(int depth)
{
    // Two spaces per nesting level.
    return QByteArray(depth * 2, ' ');
}

constexpr qsizetype kLineWidth = 100;

bool IsScalar(const QJsonValue &value)
{
    return !value.isArray() && !value.isObject();
}

// Width in characters of parts written on one line, separated by ", ".
qsizetype InlineWidth(const QList<QByteArray> &parts)
{
    qsizetype width = 0;
    for (const QByteArray &part : parts)
        width += QString::fromUtf8(part).size() + 2;
    return width;
}

QByteArray WriteArray(const QJsonArray &array, int depth)
{
    if (array.isEmpty())
        return "[]";
    QList<QByteArray> parts;
    // Children are rendered before the layout is chosen, because their text and its width decide
    // the layout.
    for (const QJsonValue &element : array)
        parts.append(Write(element, depth + 1));
    // The array goes on one line only when every element is a scalar and the width is at most 100.
    // ["A","B","C"] becomes ["A", "B", "C"], while any nested array or object forces one element
    // per line, however short.
    if (std::all_of(array.begin(), array.end(), IsScalar) && InlineWidth(parts) <= kLineWidth)
        return "[" + parts.join(", ") + "]";
    QByteArray out("[\n");
    for (qsizetype i = 0; i < parts.size(); ++i)
        out += Indent(depth + 1) + parts.at(i) + (i + 1 < parts.size() ? ",\n" : "\n");
    return out + Indent(depth) + "]";
}

QByteArray WriteObject(const QJsonObject &object, int depth)
{
    if (object.isEmpty())
        return "{}";
    const QStringList keys = OrderedKeys(object);
    QList<QByteArray> fields;
    for (const QString &key : keys)
        fields.append(Quoted(key) + ": " + Write(object.value(key), depth + 1));
    // This is the same rule as for arrays, but the width includes the quoted keys. A flat object
    // such as { "id": 1, "name": "x" } stays on one line, with spaces inside the braces.
    if (std::all_of(object.begin(), object.end(), IsScalar) && InlineWidth(fields) <= kLineWidth)
        return "{ " + fields.join(", ") + " }";
    QByteArray out("{\n");
    for (qsizetype i = 0; i < fields.size(); ++i)
        out += Indent(depth + 1) + fields.at(i) + (i + 1 < fields.size() ? ",\n" : "\n");
    return out + Indent(depth) + "}";
}

QByteArray Write(const QJsonValue &value, int depth)
{
    switch (value.type()) {
    // Both null and undefined values are written as null.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return "null";
    case QJsonValue::Bool:
        return value.toBool() ? "true" : "false";
    case QJsonValue::Double:
        return Number(value.toDouble());
    case QJsonValue::String:
        return Quoted(value.toString());
    case QJsonValue::Array:
        return WriteArray(value.toArray(), depth);
    case QJsonValue::Object:
        return WriteObject(value.toObject(), depth);
    }
    return "null";
}

}  // namespace

namespace BankJsonWriter {

QByteArray ToText(const QJsonValue &value)
{
    // The text ends with a newline after the outermost value.
    return Write(value, 0) + "\n";
}

}  // namespace BankJsonWriter
