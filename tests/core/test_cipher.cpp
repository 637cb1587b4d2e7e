/*
 * Tests a cipher that turns bytes into text over a 64-character alphabet under a 16-bit key, and
 * the key settings that read that key and an enciphered database key from two environment
 * variables, with built-in values as fallback. Before each test function, init unsets both
 * variables. EnvGuard then sets one for a scope and puts back the earlier state when it is
 * destroyed, so nested guards unwind in reverse order. The cipher tests pin round trips, output
 * length, character set, fixed vectors and rejected forms. The settings tests pin number parsing,
 * error messages, and how the database key and app texts follow the cipher key.
 */
#include <QtTest>

#include <QRandomGenerator>
#include <QRegularExpression>

#include "TestSupport.h"
#include "core/cipher/KeySettings.h"
#include "core/cipher/StringCipher.h"
#include "core/util/Errors.h"

using TestSupport::ErrorOf;

namespace {

// Names read by KeySettings; the error tests also check that messages quote these exact names.
const char kCipherKeyVariable[] = "QUIZORA_CIPHER_KEY";
const char kDatabaseKeyVariable[] = "QUIZORA_DB_KEY";

// Sets (or, with a null value, unsets) one environment variable for a scope
// and restores what was there before.
class EnvGuard
{
public:
    // The earlier state is taken before any change. A null QByteArray unsets the variable, while
    // an empty non-null one sets it to the empty string, which the "empty" rows rely on to test an
    // empty value apart from an absent one.
    EnvGuard(const char *name, const QByteArray &value) : m_name(name)
    {
        m_wasSet = qEnvironmentVariableIsSet(name);
        m_old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Restores by m_wasSet, not by whether m_old is empty, so a variable that was set to an empty
    // value comes back set and empty rather than unset.
    ~EnvGuard()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the same variable twice, in whatever order the copies die.
    EnvGuard(const EnvGuard &) = delete;
    EnvGuard &operator=(const EnvGuard &) = delete;

private:
    // Not owned: the caller's string must outlive the guard, as the file-level constants here do.
    const char *m_name;
    bool m_wasSet = false;
    QByteArray m_old;
};

// Characters every enciphered text is made of: safe inside SQL string
// literals, INI values and environment variables.
const QRegularExpression kCipherText(QStringLiteral("^[A-Za-z0-9_-]*$"));
// A raw database key: x', 64 uppercase hex digits and a closing quote, 67 characters in all.
const QRegularExpression kRawKey(QStringLiteral("^x'[0-9A-F]{64}'$"));

// Unpadded length for 4 characters per 3 bytes: a remainder of 1 byte adds 2 characters, of 2 adds
// 3. For 7 bytes, 7/3*4 = 8 plus 1+1 = 10; for 67 bytes, 88 + 2 = 90. A remainder of one lone
// character never occurs.
qsizetype ExpectedLength(qsizetype bytes)
{
    return bytes / 3 * 4 + (bytes % 3 == 0 ? 0 : bytes % 3 + 1);
}

// A key that exists only for these tests.
QString TestRawKey()
{
    // 16 hex digits repeated 4 times gives the 64 digits kRawKey needs; builtInSettings checks the
    // built-in key is a different one.
    return QStringLiteral("x'") + QStringLiteral("0123456789ABCDEF").repeated(4) + QStringLiteral("'");
}

}  // namespace

class TestCipher : public QObject
{
    Q_OBJECT

private slots:
    void init();

    // --- StringCipher ---------------------------------------------------------
    void roundTrip_data();
    void roundTrip();
    void roundTripAllBytes();
    void roundTripRandomBytes();
    void knownVectors_data();
    void knownVectors();
    void alphabetVector();
    void keysDiffer();
    void badCipherText_data();
    void badCipherText();

    // --- KeySettings ----------------------------------------------------------
    void builtInSettings();
    void cipherKeyFromEnvironment_data();
    void cipherKeyFromEnvironment();
    void invalidCipherKeyFromEnvironment_data();
    void invalidCipherKeyFromEnvironment();
    void databaseKeyFromEnvironment();
    void databaseKeyUnderOtherCipherKey();
    void malformedDatabaseKeyFromEnvironment();
    void wrongCipherKeyForBuiltInDatabaseKey();
    void appTexts();
};

void TestCipher::init()
{
    // Each test starts from the built-in settings, whatever the shell set.
    qunsetenv(kCipherKeyVariable);
    qunsetenv(kDatabaseKeyVariable);
}

// --- StringCipher -----------------------------------------------------------

void TestCipher::roundTrip_data()
{
    // Lengths 0 to 7 meet each remainder of 3 at least twice; the multi-byte rows make the length
    // depend on UTF-8 bytes, not on QChars.
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << QString();
    QTest::newRow("1 byte") << QStringLiteral("A");
    QTest::newRow("2 bytes") << QStringLiteral("AB");
    QTest::newRow("3 bytes") << QStringLiteral("ABC");
    QTest::newRow("4 bytes") << QStringLiteral("ABCD");
    QTest::newRow("5 bytes") << QStringLiteral("ABCDE");
    QTest::newRow("6 bytes") << QStringLiteral("ABCDEF");
    QTest::newRow("7 bytes") << QStringLiteral("ABCDEFG");
    QTest::newRow("chinese") << QStringLiteral("题库考试界面");
    QTest::newRow("emoji") << QStringLiteral("🎓 ok 😀");
    QTest::newRow("quotes") << QStringLiteral("it's \"quoted\" `x`");
    QTest::newRow("line breaks") << QStringLiteral("a\r\nb\nc\r");
    QTest::newRow("percent signs") << QStringLiteral("100% %s %d %% %1");
    QTest::newRow("app name") << QStringLiteral("Quizora 题库");
    QTest::newRow("url") << QStringLiteral("http://127.0.0.1:8080/feedback?x=1&y=2");
    QTest::newRow("raw key form") << TestRawKey();
    // Checks that a zero character in the middle survives both directions.
    QTest::newRow("nul inside") << QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
}

void TestCipher::roundTrip()
{
    QFETCH(QString, plain);
    // 0 and 65535 are the ends of the quint16 range, and 40503 is the built-in key that
    // builtInSettings expects.
    for (const quint16 key : {quint16(0), quint16(1), quint16(40503), quint16(65535)}) {
        const QString enciphered = StringCipher::Encipher(plain, key);
        // For "题库考试界面" that is 18 UTF-8 bytes, so 24 characters, though the string holds only 6
        // QChars.
        QCOMPARE(enciphered.size(), ExpectedLength(plain.toUtf8().size()));
        QVERIFY2(kCipherText.match(enciphered).hasMatch(), qPrintable(enciphered));
        QCOMPARE(StringCipher::Decipher(enciphered, key), plain);
        QCOMPARE(StringCipher::DecipherBytes(enciphered, key), plain.toUtf8());
    }
}

void TestCipher::roundTripAllBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // Every prefix, length 0 to 256, of all byte values, so each byte value is enciphered at each
    // position in its group of three.
    for (int length = 0; length <= bytes.size(); ++length) {
        const QByteArray plain = bytes.left(length);
        const QString enciphered = StringCipher::EncipherBytes(plain, 40503);
        QCOMPARE(enciphered.size(), ExpectedLength(length));
        QCOMPARE(StringCipher::DecipherBytes(enciphered, 40503), plain);
    }
}

void TestCipher::roundTripRandomBytes()
{
    QRandomGenerator random(20240601);  // fixed start value: a failure repeats
    for (int round = 0; round < 200; ++round) {
        // bounded(0, 64) gives lengths 0 to 63; the key below spans 0 to 65535.
        QByteArray plain(int(random.bounded(0, 64)), Qt::Uninitialized);
        for (char &byte : plain)
            byte = char(random.bounded(256));
        const quint16 key = quint16(random.bounded(65536));
        QCOMPARE(StringCipher::DecipherBytes(StringCipher::EncipherBytes(plain, key), key), plain);
    }
}

void TestCipher::knownVectors_data()
{
    // Fixed texts of this cipher. If one breaks, the alphabet, the multiplier
    // or the addend changed, and every stored text (the database key, the
    // AppInfo rows of every bank) became unreadable.
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("enciphered");
    // 18 UTF-8 bytes, so 24 characters.
    QTest::newRow("mixed text") << QStringLiteral("Quizora 题库 ✓") << 40503
                                << QStringLiteral("PY9EeXsq4x2O9LKWYni521A2");
    QTest::newRow("1 byte") << QStringLiteral("A") << 40503 << QStringLiteral("Zc");
    QTest::newRow("2 bytes, key 0") << QStringLiteral("AB") << 0 << QStringLiteral("69P");
    QTest::newRow("3 bytes, key 65535") << QStringLiteral("ABC") << 65535 << QStringLiteral("RA3t");
    // Empty input maps to empty output both ways.
    QTest::newRow("empty") << QString() << 40503 << QString();
}

void TestCipher::knownVectors()
{
    QFETCH(QString, plain);
    QFETCH(int, key);
    QFETCH(QString, enciphered);
    // Both directions are checked, so a change to only Encipher or only Decipher still fails.
    QCOMPARE(StringCipher::Decipher(enciphered, quint16(key)), plain);
    QCOMPARE(StringCipher::Encipher(plain, quint16(key)), enciphered);
}

void TestCipher::alphabetVector()
{
    // The alphabet itself, deciphered: pins the value of all 64 characters.
    const QString alphabet = QStringLiteral("_6-cMGmUedkXjNlPghaKxDWo3JnfT5AZyVEuQHBvrLSq4zb82tC7swIYi9OFp1R0");
    // 96 hex digits are 48 bytes, which encipher to exactly the 64 characters of the alphabet.
    const QByteArray expected = QByteArray::fromHex("DE48E7F5A785DFCAC852D84773B9FDFD657F574C5C11C846EE8D5A972C0C6A04"
                                                    "97626A3A1B2F4F92566C173CD88868C3");
    QCOMPARE(StringCipher::DecipherBytes(alphabet, 40503), expected);
    QCOMPARE(StringCipher::EncipherBytes(expected, 40503), alphabet);
}

void TestCipher::keysDiffer()
{
    const QString plain = QStringLiteral("同一段文字");
    const QString a = StringCipher::Encipher(plain, 40503);
    const QString b = StringCipher::Encipher(plain, 40504);
    // Keys one apart must give different texts. The wrong-key Decipher must also return a
    // different text: if it threw instead, the test would fail.
    QVERIFY(a != b);
    QVERIFY(StringCipher::Decipher(a, 40504) != plain);
}

void TestCipher::badCipherText_data()
{
    QTest::addColumn<QString>("text");
    // Lengths 1 and 5 each leave one lone character in the final group, a length ExpectedLength
    // never yields; the other rows use characters outside the 64, including padding and line ends.
    QTest::newRow("single character") << QStringLiteral("Z");
    QTest::newRow("final group of one") << QStringLiteral("PY9Ee");
    QTest::newRow("outside the alphabet") << QStringLiteral("PY!E");
    QTest::newRow("space") << QStringLiteral("PY E");
    QTest::newRow("quote") << QStringLiteral("PY'E");
    QTest::newRow("equals sign") << QStringLiteral("Zc==");
    QTest::newRow("non-ASCII") << QStringLiteral("题库");
    QTest::newRow("line end") << QStringLiteral("Zc\r\n");
}

void TestCipher::badCipherText()
{
    QFETCH(QString, text);
    // Both entry points refuse under different keys, so rejection depends on the form of the text,
    // not on the key.
    QVERIFY_THROWS_EXCEPTION(EConvertError, StringCipher::Decipher(text, 40503));
    QVERIFY_THROWS_EXCEPTION(EConvertError, StringCipher::DecipherBytes(text, 0));
}

// --- KeySettings ------------------------------------------------------------

void TestCipher::builtInSettings()
{
    // With both variables unset by init, only the built-in values are in play.
    QCOMPARE(KeySettings::CipherKey(), quint16(40503));
    const QString enciphered = KeySettings::EncipheredDatabaseKey();
    QVERIFY(kCipherText.match(enciphered).hasMatch());
    // The 67-character raw key enciphers to 90 characters.
    QCOMPARE(enciphered.size(), ExpectedLength(2 + 64 + 1));
    // The plain key is compared, never printed.
    const QString key = KeySettings::DatabaseKey();
    QVERIFY(kRawKey.match(key).hasMatch());
    QVERIFY(key == StringCipher::Decipher(enciphered, 40503));
    QVERIFY(key != TestRawKey());
    // The 64 hex digits must not appear verbatim in the stored form.
    QVERIFY(!enciphered.contains(key.mid(2, 64)));
}

void TestCipher::cipherKeyFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    // Leading zeros and surrounding spaces are accepted; an empty value counts as unset and gives
    // the built-in key.
    QTest::newRow("12345") << QByteArray("12345") << 12345;
    QTest::newRow("0") << QByteArray("0") << 0;
    QTest::newRow("65535") << QByteArray("65535") << 65535;
    QTest::newRow("leading zeros") << QByteArray("00007") << 7;
    QTest::newRow("spaces") << QByteArray(" 7 ") << 7;
    QTest::newRow("empty: built-in") << QByteArray("") << 40503;
}

void TestCipher::cipherKeyFromEnvironment()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    EnvGuard guard(kCipherKeyVariable, value);
    QCOMPARE(int(KeySettings::CipherKey()), expected);
}

void TestCipher::invalidCipherKeyFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("value");
    // Refused: values above 65535, any sign, a hex prefix, fractions, letters, and numbers too
    // large for the range.
    QTest::newRow("65536") << QByteArray("65536");
    QTest::newRow("negative") << QByteArray("-1");
    QTest::newRow("word") << QByteArray("abc");
    QTest::newRow("hexadecimal") << QByteArray("0x10");
    QTest::newRow("fraction") << QByteArray("1.5");
    QTest::newRow("huge") << QByteArray("99999999999");
    QTest::newRow("sign") << QByteArray("+5");
}

void TestCipher::invalidCipherKeyFromEnvironment()
{
    QFETCH(QByteArray, value);
    EnvGuard guard(kCipherKeyVariable, value);
    // ErrorOf runs the lambda and returns the message of the QuizoraError it throws; the message
    // must name the variable and quote the bad value.
    const QString message = ErrorOf<QuizoraError>([] { KeySettings::CipherKey(); });
    QVERIFY2(message.contains(QLatin1String(kCipherKeyVariable)), qPrintable(message));
    QVERIFY2(message.contains(QString::fromUtf8(value)), qPrintable(message));
    // Everything built on the cipher key refuses too.
    QVERIFY_THROWS_EXCEPTION(QuizoraError, KeySettings::DatabaseKey());
    QVERIFY_THROWS_EXCEPTION(QuizoraError, KeySettings::EncipherAppText(QStringLiteral("x")));
}

void TestCipher::databaseKeyFromEnvironment()
{
    // Enciphered under the built-in key, which init leaves in force, so DatabaseKey can decipher
    // it.
    const QString enciphered = StringCipher::Encipher(TestRawKey(), 40503);
    EnvGuard guard(kDatabaseKeyVariable, enciphered.toUtf8());
    QCOMPARE(KeySettings::EncipheredDatabaseKey(), enciphered);
    QCOMPARE(KeySettings::DatabaseKey(), TestRawKey());
    {
        // Inside this block the empty value wins and the built-in database key returns; leaving
        // the block restores the outer value, which the check after it confirms.
        EnvGuard empty(kDatabaseKeyVariable, QByteArray(""));
        QVERIFY(KeySettings::EncipheredDatabaseKey() != enciphered);  // built-in again
        QVERIFY(kRawKey.match(KeySettings::DatabaseKey()).hasMatch());
    }
    QCOMPARE(KeySettings::DatabaseKey(), TestRawKey());  // restored by the guard
}

void TestCipher::databaseKeyUnderOtherCipherKey()
{
    EnvGuard cipherKey(kCipherKeyVariable, QByteArray("777"));
    // Both values agree: the database key is enciphered under the same key 777 set just above.
    EnvGuard databaseKey(kDatabaseKeyVariable, StringCipher::Encipher(TestRawKey(), 777).toUtf8());
    QCOMPARE(KeySettings::CipherKey(), quint16(777));
    QCOMPARE(KeySettings::DatabaseKey(), TestRawKey());
}

void TestCipher::malformedDatabaseKeyFromEnvironment()
{
    {
        // Space and '!' fail the form check before any deciphering; the message must still name
        // the variable.
        EnvGuard guard(kDatabaseKeyVariable, QByteArray("not a cipher text!"));
        const QString message = ErrorOf<QuizoraError>([] { KeySettings::DatabaseKey(); });
        QVERIFY2(message.contains(QLatin1String(kDatabaseKeyVariable)), qPrintable(message));
    }
    {
        // Well-formed cipher text of something that is not a raw key.
        EnvGuard guard(kDatabaseKeyVariable, StringCipher::Encipher(QStringLiteral("secret"), 40503).toUtf8());
        const QString message = ErrorOf<QuizoraError>([] { KeySettings::DatabaseKey(); });
        QVERIFY2(message.contains(QLatin1String(kDatabaseKeyVariable)), qPrintable(message));
        // The deciphered plain text must not leak into the message.
        QVERIFY2(!message.contains(QLatin1String("secret")), qPrintable(message));
    }
}

void TestCipher::wrongCipherKeyForBuiltInDatabaseKey()
{
    // Under key 1 the built-in database key does not decipher to the raw form, and the message
    // names the cipher-key variable, since that setting is the one at fault.
    EnvGuard guard(kCipherKeyVariable, QByteArray("1"));
    QCOMPARE(KeySettings::CipherKey(), quint16(1));
    const QString message = ErrorOf<QuizoraError>([] { KeySettings::DatabaseKey(); });
    QVERIFY2(message.contains(QLatin1String(kCipherKeyVariable)), qPrintable(message));
}

void TestCipher::appTexts()
{
    const QString plain = QStringLiteral("Quizora 题库 1.0");
    const QString stored = KeySettings::EncipherAppText(plain);
    // App texts use CipherKey(): 40503 here, 4242 once the guard below sets it.
    QCOMPARE(stored, StringCipher::Encipher(plain, 40503));
    QCOMPARE(KeySettings::DecipherAppText(stored), plain);
    QCOMPARE(KeySettings::DecipherAppText(QString()), QString());

    EnvGuard guard(kCipherKeyVariable, QByteArray("4242"));
    const QString storedOther = KeySettings::EncipherAppText(plain);
    QCOMPARE(storedOther, StringCipher::Encipher(plain, 4242));
    QCOMPARE(KeySettings::DecipherAppText(storedOther), plain);
    // A single character cannot be valid cipher text, so the cipher's EConvertError comes through
    // as it is, not as a QuizoraError.
    QVERIFY_THROWS_EXCEPTION(EConvertError, KeySettings::DecipherAppText(QStringLiteral("a")));
}

// Builds main on a QCoreApplication; the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestCipher)
#include "test_cipher.moc"
