#include "StringCipher.h"

#include <array>

#include "core/util/Errors.h"

namespace {

// The cipher's own values. Texts stored enciphered (the database key in
// KeySettings.cpp, the AppInfo rows of every bank) depend on them: changing
// any of the three makes those texts unreadable.
constexpr char16_t kAlphabet[] = u"_6-cMGmUedkXjNlPghaKxDWo3JnfT5AZyVEuQHBvrLSq4zb82tC7swIYi9OFp1R0";
constexpr quint32 kMultiplier = 1603;
constexpr quint32 kAddend = 9671;

static_assert(sizeof(kAlphabet) / sizeof(kAlphabet[0]) == 65, "64 characters and the terminator");

// Character code -> 6-bit value, -1 outside the alphabet.
constexpr std::array<qint8, 128> MakeDecodeTable()
{
    std::array<qint8, 128> table{};
    for (auto &entry : table)
        entry = -1;
    for (int value = 0; value < 64; ++value)
        table[kAlphabet[value]] = qint8(value);
    return table;
}
constexpr std::array<qint8, 128> kDecode = MakeDecodeTable();

constexpr quint16 NextState(quint16 state, quint8 encipheredByte)
{
    return quint16((quint32(encipheredByte) + state) * kMultiplier + kAddend);
}

int ValueOf(const QString &text, qsizetype position)
{
    const char16_t code = text.at(position).unicode();
    const int value = code < 128 ? kDecode[code] : -1;
    if (value < 0)
        throw EConvertError(
            QStringLiteral("密文的第%1个字符'%2'不在密码字母表中").arg(position + 1).arg(text.at(position)));
    return value;
}

}  // namespace

namespace StringCipher {

QString EncipherBytes(const QByteArray &plain, quint16 key)
{
    // Stage 2 forwards: the key stream, advanced by each enciphered byte.
    QByteArray bytes(plain.size(), Qt::Uninitialized);
    quint16 state = key;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const quint8 c = quint8(plain.at(i)) ^ quint8(state >> 8);
        bytes[i] = char(c);
        state = NextState(state, c);
    }

    // Stage 1 backwards: 3 bytes -> 4 characters, the last 2 -> 3, 1 -> 2.
    QString text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const qsizetype groupBytes = qMin<qsizetype>(3, bytes.size() - i);
        quint32 number = 0;
        for (qsizetype k = 0; k < groupBytes; ++k)
            number |= quint32(quint8(bytes.at(i + k))) << (8 * k);
        for (qsizetype k = 0; k <= groupBytes; ++k)
            text.append(QChar(kAlphabet[(number >> (6 * k)) & 63]));
    }
    return text;
}

QByteArray DecipherBytes(const QString &text, quint16 key)
{
    // Stage 1: groups of 4 characters (the last of 2 or 3) to bytes.
    QByteArray bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    for (qsizetype i = 0; i < text.size(); i += 4) {
        const qsizetype groupChars = qMin<qsizetype>(4, text.size() - i);
        if (groupChars == 1)
            throw EConvertError(QStringLiteral("密文长度%1无效：最后一组只有一个字符").arg(text.size()));
        quint32 number = 0;
        for (qsizetype k = 0; k < groupChars; ++k)
            number |= quint32(ValueOf(text, i + k)) << (6 * k);
        for (qsizetype k = 0; k < groupChars - 1; ++k)
            bytes.append(char((number >> (8 * k)) & 0xFF));
    }

    // Stage 2: the key stream, advanced by each enciphered byte.
    quint16 state = key;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 c = quint8(bytes.at(i));
        bytes[i] = char(c ^ quint8(state >> 8));
        state = NextState(state, c);
    }
    return bytes;
}

QString Encipher(const QString &plain, quint16 key)
{
    return EncipherBytes(plain.toUtf8(), key);
}

QString Decipher(const QString &text, quint16 key)
{
    return QString::fromUtf8(DecipherBytes(text, key));
}

}  // namespace StringCipher
