/*
 * Reads typed fields from one JSON object and reports each problem to BankIssues at the place of
 * the field, marking that field unread. The Required readers first check through Require that the
 * key is present and not null, then convert. The Optional readers use their fallback when the key
 * is absent. A failed conversion still returns a value (0, an empty one, or the fallback for
 * numbers and booleans), so callers can go on reading and collect every issue of the object.
 * KindOf describes the wrong value in the messages.
 */
#include "JsonFieldReader.h"

#include <cmath>
#include <limits>

#include "BankIssues.h"

namespace {

// What a value is, for "must be X, not Y".
QString KindOf(const QJsonValue &value)
{
    // Numbers are shown with up to 15 significant digits and texts cut to 20 characters plus
    // "...", so a long value does not flood the message; null and undefined both read "null".
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QStringLiteral("the number %1").arg(value.toDouble(), 0, 'g', 15);
    case QJsonValue::String: {
        const QString text = value.toString();
        constexpr qsizetype shown = 20;
        return QStringLiteral("the text \"%1\"")
            .arg(text.size() > shown ? text.left(shown) + QStringLiteral("...") : text);
    }
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("null");
    }
}

}  // namespace

JsonFieldReader::JsonFieldReader(QJsonObject object, BankPlace place, BankIssues &issues)
    : m_object(std::move(object)), m_place(std::move(place)), m_issues(issues)
{
}

void JsonFieldReader::AllowOnly(const QStringList &keys)
{
    // Every key not listed gets its own issue, which names the allowed keys.
    for (const QString &key : m_object.keys())
        if (!keys.contains(key))
            Report(key,
                   QStringLiteral("unknown field \"%1\" (allowed here: %2)").arg(key, keys.join(QStringLiteral(", "))));
}

void JsonFieldReader::Report(const QString &key, const QString &message)
{
    // The field is marked unread as well as reported.
    m_issues.Add(m_place.Field(key), message);
    m_issues.MarkUnread(m_place.Field(key));
}

bool JsonFieldReader::Require(const QString &key)
{
    // A present null counts as missing: it is reported at the field, while an absent key is
    // reported at the object itself; both mark the field unread.
    if (m_object.contains(key) && !m_object.value(key).isNull())
        return true;
    if (m_object.contains(key))
        Report(key, QStringLiteral("is required and must not be null"));
    else {
        m_issues.Add(m_place, QStringLiteral("missing required field \"%1\"").arg(key));
        m_issues.MarkUnread(m_place.Field(key));
    }
    return false;
}

int JsonFieldReader::ToInt(const QString &key)
{
    const QJsonValue value = m_object.value(key);
    const double number = value.toDouble();
    // Non-numbers and fractions are rejected with 0: 2.5 gives 0, and so does the text "2".
    if (!value.isDouble() || std::floor(number) != number) {
        Report(key, QStringLiteral("must be an integer, not %1").arg(KindOf(value)));
        return 0;
    }
    // Whole numbers outside int, such as 3e9, are rejected too rather than cut to fit.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        Report(key, QStringLiteral("must be an integer from %1 to %2")
                        .arg(std::numeric_limits<int>::min())
                        .arg(std::numeric_limits<int>::max()));
        return 0;
    }
    return int(number);
}

QString JsonFieldReader::ToText(const QString &key)
{
    const QJsonValue value = m_object.value(key);
    if (!value.isString()) {
        Report(key, QStringLiteral("must be a text, not %1").arg(KindOf(value)));
        return {};
    }
    // Decoding reserves one character per UTF-8 byte, three times what a
    // Chinese text needs; a whole bank is held at once, so each text keeps
    // only its size (texts in lists too).
    QString text = value.toString();
    text.squeeze();
    return text;
}

QStringList JsonFieldReader::ToTextList(const QString &key)
{
    const QJsonValue value = m_object.value(key);
    if (!value.isArray()) {
        Report(key, QStringLiteral("must be a list of texts, not %1").arg(KindOf(value)));
        return {};
    }
    QStringList texts;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // A non-text element is reported at its index but still appended, as the empty text
        // toString gives for non-strings, so the list keeps the positions of the JSON array.
        if (!array.at(i).isString()) {
            m_issues.Add(m_place.Field(key).Element(i),
                         QStringLiteral("must be a text, not %1").arg(KindOf(array.at(i))));
            m_issues.MarkUnread(m_place.Field(key));
        }
        texts.append(array.at(i).toString());
        texts.last().squeeze();
    }
    return texts;
}

int JsonFieldReader::RequiredInt(const QString &key)
{
    // When Require fails no conversion runs and the result is 0.
    return Require(key) ? ToInt(key) : 0;
}

int JsonFieldReader::OptionalInt(const QString &key, int fallback)
{
    // A present key that fails conversion gives 0, not the fallback.
    return m_object.contains(key) ? ToInt(key) : fallback;
}

QString JsonFieldReader::RequiredText(const QString &key)
{
    if (!Require(key))
        return {};
    const QString text = ToText(key);
    // Emptiness is checked only for string values, since ToText already reported the others; a
    // whitespace-only text is reported but returned as read.
    if (m_object.value(key).isString() && text.trimmed().isEmpty())
        Report(key, QStringLiteral("must not be empty"));
    return text;
}

QString JsonFieldReader::OptionalText(const QString &key, const QString &fallback)
{
    // A present value that is not a text gives an empty text, not the fallback.
    return m_object.contains(key) ? ToText(key) : fallback;
}

double JsonFieldReader::OptionalNumber(const QString &key, double fallback)
{
    if (!m_object.contains(key))
        return fallback;
    const QJsonValue value = m_object.value(key);
    // Both integers and fractions pass here.
    if (!value.isDouble()) {
        Report(key, QStringLiteral("must be a number, not %1").arg(KindOf(value)));
        return fallback;
    }
    return value.toDouble();
}

bool JsonFieldReader::OptionalBool(const QString &key, bool fallback)
{
    if (!m_object.contains(key))
        return fallback;
    const QJsonValue value = m_object.value(key);
    if (!value.isBool()) {
        Report(key, QStringLiteral("must be true or false, not %1").arg(KindOf(value)));
        return fallback;
    }
    return value.toBool();
}

QStringList JsonFieldReader::RequiredTextList(const QString &key)
{
    return Require(key) ? ToTextList(key) : QStringList{};
}

QStringList JsonFieldReader::OptionalTextList(const QString &key, const QStringList &fallback)
{
    return m_object.contains(key) ? ToTextList(key) : fallback;
}

QJsonArray JsonFieldReader::RequiredArray(const QString &key)
{
    if (!Require(key))
        return {};
    // Require has ruled out an absent key and null, so OptionalArray only checks the type.
    return OptionalArray(key);
}

QJsonArray JsonFieldReader::OptionalArray(const QString &key)
{
    if (!m_object.contains(key))
        return {};
    const QJsonValue value = m_object.value(key);
    if (!value.isArray()) {
        Report(key, QStringLiteral("must be a list, not %1").arg(KindOf(value)));
        return {};
    }
    return value.toArray();
}

QJsonObject JsonFieldReader::RequiredObject(const QString &key)
{
    if (!Require(key))
        return {};
    const QJsonValue value = m_object.value(key);
    if (!value.isObject()) {
        Report(key, QStringLiteral("must be an object, not %1").arg(KindOf(value)));
        return {};
    }
    return value.toObject();
}
