/*
 * Decodes and encodes application/x-www-form-urlencoded bodies in UTF-8, keeping no state.
 * FormDecode first cuts the raw bytes into fields, names and values, then decodes each piece with
 * DecodeComponent, which raises EConvertError through RaiseInvalidHex on a bad escape. FormEncode
 * writes each name and value through EncodeComponent, which passes unreserved characters, turns
 * spaces into "+" and escapes every other UTF-8 byte as uppercase %XX.
 */
#include "FormEncoding.h"

#include <QByteArrayView>

#include "core/util/Errors.h"

namespace {

// Upper and lower case digits are both accepted; -1 marks any other character.
int HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

[[noreturn]] void RaiseInvalidHex(char ch)
{
    throw EConvertError(QStringLiteral("Invalid hex character ") + QString::fromLatin1(&ch, 1));
}

QString DecodeComponent(QByteArrayView raw)
{
    QByteArray bytes;
    bytes.reserve(raw.size());
    const qsizetype n = raw.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char ch = raw.at(i);
        if (ch == '+') {
            bytes += ' ';
            continue;
        }
        if (ch != '%') {
            // Raw or escaped, a byte 0 is dropped (see below).
            if (ch != '\0')
                bytes += ch;
            continue;
        }
        int value = 0;
        // Exactly two digits are read. "%41" gives 65; "%4" at the end raises with '%'; "%G1"
        // raises with 'G'.
        for (qsizetype k = i + 1; k <= i + 2; ++k) {
            if (k >= n)
                RaiseInvalidHex('%');
            const int digit = HexDigitValue(raw.at(k));
            if (digit < 0)
                RaiseInvalidHex(raw.at(k));
            value = value * 16 + digit;
        }
        // Skips the two digits just read; the loop's own increment passes the '%'.
        i += 2;
        // A byte 0 would end the text where the program hands it on as C text.
        if (value != 0)
            bytes += char(value);
    }
    // Bytes are collected first and decoded once, so a character split over several escapes, such
    // as "%E4%BD%A0", comes out as one character.
    return QString::fromUtf8(bytes);
}

bool IsUnreserved(char ch)
{
    // '~' is not in this set, so it goes out as %7E, while '*' passes unescaped.
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '*' || ch == '-'
           || ch == '.' || ch == '_';
}

void EncodeComponent(const QString &text, QByteArray &out)
{
    static const char hex[] = "0123456789ABCDEF";
    for (const char ch : text.toUtf8()) {
        if (IsUnreserved(ch)) {
            out += ch;
        } else if (ch == ' ') {
            out += '+';
        } else {
            // The cast makes bytes above 0x7F index the table correctly even where char is signed:
            // 0xE4 gives "%E4".
            const auto byte = static_cast<unsigned char>(ch);
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
}

}  // namespace

TPostedFieldArr FormDecode(const QByteArray &posted)
{
    TPostedFieldArr fields;
    const QByteArrayView text(posted);
    qsizetype start = 0;
    // Using <= visits the piece after the last "&" as well. "a=1&" yields "a=1" and then an empty
    // piece, which is skipped, and an empty input gives an empty list.
    while (start <= text.size()) {
        qsizetype end = text.indexOf('&', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView field = text.sliced(start, end - start);
        if (!field.isEmpty()) {
            const qsizetype equals = field.indexOf('=');
            // Only the first "=" splits, so "x=a=b" gives the name x and the value "a=b".
            const QByteArrayView name = equals < 0 ? field : field.first(equals);
            const QByteArrayView value = equals < 0 ? QByteArrayView() : field.sliced(equals + 1);
            fields.append({DecodeComponent(name), DecodeComponent(value)});
        }
        start = end + 1;
    }
    return fields;
}

QByteArray FormEncode(const TPostedFieldArr &fields)
{
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const TPostedField &field = fields.at(i);
        if (i > 0)
            out += '&';
        EncodeComponent(field.Name, out);
        out += '=';
        EncodeComponent(field.Value, out);
    }
    return out;
}
