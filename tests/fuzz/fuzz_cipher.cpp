// The string cipher's decipher: any text is refused or deciphered, and what
// it gives enciphers and deciphers back; any bytes survive the way there and
// back.
#include <cstring>

#include "FuzzSupport.h"
#include "core/cipher/StringCipher.h"
#include "core/util/Errors.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first two bytes are the key, the rest the text.
    if (size < 2)
        return 0;
    quint16 key = 0;
    std::memcpy(&key, data, sizeof key);
    const QByteArray rest = FuzzSupport::Bytes(data + 2, size - 2);

    const QString enciphered = StringCipher::EncipherBytes(rest, key);
    FuzzSupport::Check(StringCipher::DecipherBytes(enciphered, key) == rest, "bytes come back", enciphered);

    const QString text = QString::fromUtf8(rest);
    QByteArray plain;
    try {
        plain = StringCipher::DecipherBytes(text, key);
    } catch (const EConvertError &) {
        return 0;
    }
    // A final group may carry bits that deciphering drops, so the text
    // itself need not come back; the bytes it stands for do.
    const QString again = StringCipher::EncipherBytes(plain, key);
    FuzzSupport::Check(again.size() == text.size(), "enciphered length", text);
    FuzzSupport::Check(StringCipher::DecipherBytes(again, key) == plain, "deciphered bytes come back", text);
    FuzzSupport::Check(StringCipher::Decipher(text, key) == QString::fromUtf8(plain), "Decipher is UTF-8 of the bytes",
                       text);
    return 0;
}
