// The text conversions of posted page data: URL decoding, post data to text
// and hexadecimal numbers.
#include "FuzzSupport.h"
#include "core/paper/PageFormat.h"
#include "core/util/Errors.h"

namespace {

bool AllHexDigits(const QString &text)
{
    for (const QChar ch : text) {
        if (!(ch >= u'0' && ch <= u'9') && !(ch >= u'a' && ch <= u'f') && !(ch >= u'A' && ch <= u'F'))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzSupport::Bytes(data, size);

    try {
        PostDataToText(bytes);
    } catch (const EConvertError &) {
    }
    const QString text = QString::fromUtf8(bytes);
    try {
        URLDecode(text);
    } catch (const EConvertError &) {
    }

    // Hexadecimal text: the value Qt's own reader gives, wrapping past 64 bits.
    try {
        const qint64 value = HexToInt64(text);
        FuzzSupport::Check(AllHexDigits(text), "HexToInt64 accepts hexadecimal digits only", text);
        if (text.size() <= 16) {
            bool ok = false;
            const qulonglong expected = text.isEmpty() ? 0 : text.toULongLong(&ok, 16);
            FuzzSupport::Check(text.isEmpty() || ok, "Qt reads the digits", text);
            FuzzSupport::Check(quint64(value) == expected, "HexToInt64 value", text);
        }
    } catch (const EConvertError &) {
        FuzzSupport::Check(!AllHexDigits(text), "HexToInt64 refuses only non-digits", text);
    }

    // Every byte percent-encoded comes back: as one character each, and as
    // the UTF-8 text of the bytes with bytes 0 left out.
    static const char hex[] = "0123456789abcdef";
    QByteArray encoded;
    encoded.reserve(bytes.size() * 3);
    QByteArray withoutNul;
    withoutNul.reserve(bytes.size());
    for (const char ch : bytes) {
        encoded += '%';
        encoded += hex[quint8(ch) >> 4];
        encoded += hex[quint8(ch) & 15];
        if (ch != '\0')
            withoutNul += ch;
    }
    const QString encodedText = QString::fromLatin1(encoded);
    FuzzSupport::Check(URLDecode(encodedText) == QString::fromLatin1(bytes), "URLDecode of %XX per byte", encodedText);
    FuzzSupport::Check(PostDataToText(encoded) == QString::fromUtf8(withoutNul), "PostDataToText of %XX per byte",
                       encodedText);
    return 0;
}
