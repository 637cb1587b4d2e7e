#include "KeySettings.h"

#include <QRegularExpression>

#include "core/cipher/StringCipher.h"
#include "core/util/Errors.h"

namespace {

constexpr quint16 kDefaultCipherKey = 40503;

// The built-in raw SQLCipher key of the question bank, enciphered under the
// default cipher key. Only this form belongs in the source.
const char16_t kDefaultEncipheredDatabaseKey[] =
    u"B0GGAvhBPqpDBj5S-Dptu1ctXgocOf5guz6zaaq2aqIkiuYgk2xZ0VgBlWU4894-Ga9Da34DPf9d8a1nkAzZ6POLq_";

const char kCipherKeyVariable[] = "QUIZORA_CIPHER_KEY";
const char kDatabaseKeyVariable[] = "QUIZORA_DB_KEY";

}  // namespace

namespace KeySettings {

quint16 CipherKey()
{
    // Unset or empty: the built-in key, as for QUIZORA_DB_KEY.
    const QString value = qEnvironmentVariable(kCipherKeyVariable);
    if (value.trimmed().isEmpty())
        return kDefaultCipherKey;
    // A set but unusable value is a mistake to report, not to paper over
    // with the default (which would open the bank with the wrong key).
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,5}$"));
    const QString trimmed = value.trimmed();
    if (decimal.match(trimmed).hasMatch()) {
        const int key = trimmed.toInt();
        if (key <= 0xFFFF)
            return quint16(key);
    }
    throw QuizoraError(QStringLiteral("环境变量 %1 的值'%2'无效：应为 0 到 65535 之间的十进制整数")
                           .arg(QLatin1String(kCipherKeyVariable), value));
}

QString EncipheredDatabaseKey()
{
    const QString value = qEnvironmentVariable(kDatabaseKeyVariable);
    if (!value.trimmed().isEmpty())
        return value.trimmed();
    return QString::fromUtf16(kDefaultEncipheredDatabaseKey);
}

QString DatabaseKey()
{
    const QString enciphered = EncipheredDatabaseKey();
    const quint16 cipherKey = CipherKey();
    const bool fromEnvironment = !qEnvironmentVariable(kDatabaseKeyVariable).trimmed().isEmpty();
    const QString source = fromEnvironment ? QStringLiteral("环境变量 %1").arg(QLatin1String(kDatabaseKeyVariable))
                                           : QStringLiteral("内置的数据库密钥");

    QString key;
    try {
        key = StringCipher::Decipher(enciphered, cipherKey);
    } catch (const EConvertError &error) {
        throw QuizoraError(QStringLiteral("%1不是有效的密文：%2").arg(source, error.message()));
    }
    // A wrong cipher key deciphers to noise; say so here rather than let the
    // database report "file is not a database". The key text is never shown.
    static const QRegularExpression rawKey(QStringLiteral("^x'[0-9A-Fa-f]{64}'$"));
    if (!rawKey.match(key).hasMatch())
        throw QuizoraError(
            QStringLiteral("%1用字符串密码的密钥 %2 解密后不是 x'<64 个十六进制数字>' 形式的 SQLCipher 原始密钥"
                           "（请检查环境变量 %3 与 %4）")
                .arg(source)
                .arg(cipherKey)
                .arg(QLatin1String(kCipherKeyVariable), QLatin1String(kDatabaseKeyVariable)));
    return key;
}

QString EncipherAppText(const QString &plain)
{
    return StringCipher::Encipher(plain, CipherKey());
}

QString DecipherAppText(const QString &stored)
{
    return StringCipher::Decipher(stored, CipherKey());
}

}  // namespace KeySettings
