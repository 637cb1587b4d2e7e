/*
 * Unit tests for the core helpers: message sinks, FormatText, text to and from booleans, numbers,
 * dates and colours, splitting and line joining, the TClock, RandomSample, and text file loading
 * and saving. Most checks pair a _data table of rows with a slot that fetches one row and
 * compares. A RecordingMessageSink in scope receives the shown messages, so a test can check both
 * the result and exactly what the user would have seen. Functions that refuse input either throw
 * EConvertError or show a message and then throw EAbort. cleanup puts the default locale back to C
 * after every test, because some tests change it.
 */
#include <QtTest>

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "core/backup/TDataBackup.h"
#include "core/util/ColorUtils.h"
#include "core/util/DateUtils.h"
#include "core/util/Errors.h"
#include "core/util/FileUtils.h"
#include "core/util/Messages.h"
#include "core/util/RandomSample.h"
#include "core/util/TClock.h"
#include "core/util/TextUtils.h"

using TestSupport::ErrorOf;

namespace {

// A one-character string holding U+0000, distinct from the empty QString(). SplitByChar's expected
// pieces use it where the text ends in a separator.
QString Nul()
{
    return QString(QChar(u'\0'));
}

// Returns a marker rather than failing, so a file that cannot be opened shows up as a mismatch in
// the caller's QCOMPARE.
QByteArray ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<cannot open>");
    return file.readAll();
}

// Truncate drops any earlier content. A failing QVERIFY or QCOMPARE here returns only from this
// helper, not from the calling test.
void WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class TestUtil : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function. formatTextFloatIgnoresLocale and dateTexts
    // change the default locale, and this undoes that for later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // --- messages -----------------------------------------------------------
    void defaultSinkAnswersNo();
    void sinkRecordsAndAnswers();
    void msgAbortShowsThenThrows();
    void msgAbortFmtFormats();

    // --- FormatText ---------------------------------------------------------
    void formatText_data();
    void formatText();
    void formatTextFloatIgnoresLocale_data();
    void formatTextFloatIgnoresLocale();
    void formatTextErrors_data();
    void formatTextErrors();

    // --- booleans -----------------------------------------------------------
    void boolToText();
    void textToBool_data();
    void textToBool();
    void textToBoolRejects_data();
    void textToBoolRejects();

    // --- splitting and lines ------------------------------------------------
    void splitByChar_data();
    void splitByChar();
    void splitByText_data();
    void splitByText();
    void appendLine_data();
    void appendLine();

    // --- numbers and text ---------------------------------------------------
    void numToChinese_data();
    void numToChinese();
    void numToChineseRejects_data();
    void numToChineseRejects();
    void isInteger_data();
    void isInteger();
    void ansiToUtf8Text();

    // --- dates --------------------------------------------------------------
    void strToDateYMD_data();
    void strToDateYMD();
    void strToDateYMDRejects_data();
    void strToDateYMDRejects();
    void dateTexts();
    void frozenClockDrivesToday();
    void randomSampleIsUniform();

    // --- colours ------------------------------------------------------------
    void colorToHex_data();
    void colorToHex();
    void hexToColor_data();
    void hexToColor();
    void hexToColorRejects_data();
    void hexToColorRejects();

    // --- files --------------------------------------------------------------
    void loadTextFile_data();
    void loadTextFile();
    void saveTextFileWritesUnchanged();
    void fileErrorsNameTheFile();
    void fullDiskKeepsTheOldFile();
};

// --- messages ---------------------------------------------------------------

void TestUtil::defaultSinkAnswersNo()
{
    // The current sink is kept so the test can put it back after swapping in the default.
    MessageSink *installed = CurrentMessageSink();
    // Passing nullptr installs a fallback sink rather than leaving none, as the next check shows.
    SetMessageSink(nullptr);
    QVERIFY(CurrentMessageSink() != nullptr);
    QVERIFY(!MsgYesNo(QStringLiteral("默认的消息接收者回答“否”吗？")));
    MsgInfo(QStringLiteral("默认的消息接收者写到标准错误"));
    SetMessageSink(installed);
}

void TestUtil::sinkRecordsAndAnswers()
{
    // nextAnswers is consumed one per MsgYesNo in order. MsgInfo records its text but takes no
    // answer.
    RecordingMessageSink sink;
    sink.nextAnswers = {true, false};
    MsgInfo(QStringLiteral("一"));
    QVERIFY(MsgYesNo(QStringLiteral("二")));
    QVERIFY(!MsgYesNo(QStringLiteral("三")));
    QVERIFY(!MsgYesNo(QStringLiteral("四")));  // queue empty: No
    // Every call is recorded in order, whether or not it asked a question.
    QCOMPARE(sink.messages,
             QStringList({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四")}));
}

void TestUtil::msgAbortShowsThenThrows()
{
    RecordingMessageSink sink;
    // MsgAbort shows its text through the sink first, then throws EAbort.
    QVERIFY_THROWS_EXCEPTION(EAbort, MsgAbort(QStringLiteral("停止")));
    QCOMPARE(sink.messages, QStringList{QStringLiteral("停止")});
    // The silent abort is one of the program's exceptions.
    try {
        // Catching by QuizoraError proves EAbort can be handled through that common base. Reaching
        // QFAIL would mean MsgAbort returned normally.
        MsgAbort(QStringLiteral("再停止"));
    } catch (const QuizoraError &) {
        QCOMPARE(sink.messages.size(), 2);
        return;
    }
    QFAIL("MsgAbort returned");
}

void TestUtil::msgAbortFmtFormats()
{
    RecordingMessageSink sink;
    // %s is filled from the list before the message is shown. The sink sees only the finished
    // text.
    QVERIFY_THROWS_EXCEPTION(EAbort,
                             MsgAbortFmt(QStringLiteral("错误：文件：%s不存在！"), {QStringLiteral("/tmp/无.css")}));
    QCOMPARE(sink.messages, QStringList{QStringLiteral("错误：文件：/tmp/无.css不存在！")});
}

// --- FormatText -------------------------------------------------------------

void TestUtil::formatText_data()
{
    // FormatText fills %-specifiers from the QVariantList. %f defaults to two decimals, %d and %s
    // accept numbers or numeric text, and %% gives a single percent sign.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no specifiers") << QStringLiteral("plain") << QVariantList{} << QStringLiteral("plain");
    QTest::newRow("empty") << QString() << QVariantList{} << QString();
    QTest::newRow("sql template") << QStringLiteral("UPDATE [Style] SET [Score]=%f WHERE [StyleID]=%d")
                                  << QVariantList{2.5, 7}
                                  << QStringLiteral("UPDATE [Style] SET [Score]=2.50 WHERE [StyleID]=7");
    QTest::newRow("chinese message") << QStringLiteral("不能将'%s'转换为逻辑值") << QVariantList{QStringLiteral("是")}
                                     << QStringLiteral("不能将'是'转换为逻辑值");
    QTest::newRow("count message") << QStringLiteral("软件信息的记录为%d，正确情况下应该为1条记录") << QVariantList{2}
                                   << QStringLiteral("软件信息的记录为2，正确情况下应该为1条记录");
    // 1.005 + 0.001 is 1.006, and two decimals round it to 1.01. The nudge keeps the row clear of
    // the binary rounding of 1.005 itself.
    QTest::newRow("%f rounds") << QStringLiteral("%f") << QVariantList{1.005 + 0.001} << QStringLiteral("1.01");
    QTest::newRow("%f negative") << QStringLiteral("%f") << QVariantList{-1.5} << QStringLiteral("-1.50");
    QTest::newRow("%f of int") << QStringLiteral("%f") << QVariantList{3} << QStringLiteral("3.00");
    QTest::newRow("%f of text") << QStringLiteral("%f") << QVariantList{QStringLiteral("0.5")}
                                << QStringLiteral("0.50");
    QTest::newRow("%f large") << QStringLiteral("%f") << QVariantList{1234567.891} << QStringLiteral("1234567.89");
    QTest::newRow("%.1f") << QStringLiteral("%.1f") << QVariantList{3.14159} << QStringLiteral("3.1");
    QTest::newRow("%.0f") << QStringLiteral("%.0f") << QVariantList{2.6} << QStringLiteral("3");
    QTest::newRow("%.3f") << QStringLiteral("%.3f") << QVariantList{0.125} << QStringLiteral("0.125");
    QTest::newRow("%d negative") << QStringLiteral("%d") << QVariantList{-5} << QStringLiteral("-5");
    QTest::newRow("%d 64-bit") << QStringLiteral("%d") << QVariantList{qlonglong(9876543210LL)}
                               << QStringLiteral("9876543210");
    QTest::newRow("%d of text") << QStringLiteral("id=%d") << QVariantList{QStringLiteral("12")}
                                << QStringLiteral("id=12");
    QTest::newRow("%D upper-case type") << QStringLiteral("%D") << QVariantList{4} << QStringLiteral("4");
    QTest::newRow("%s of int") << QStringLiteral("[%s]") << QVariantList{5} << QStringLiteral("[5]");
    QTest::newRow("%s empty") << QStringLiteral("'%s'") << QVariantList{QString()} << QStringLiteral("''");
    // Substituted text is not scanned again, so the '%d' argument stays literal. The real %d still
    // takes the next argument, 3.
    QTest::newRow("%s not re-read") << QStringLiteral("%s %d") << QVariantList{QStringLiteral("%d"), 3}
                                    << QStringLiteral("%d 3");
    QTest::newRow("percent") << QStringLiteral("100%%") << QVariantList{} << QStringLiteral("100%");
    QTest::newRow("percent around") << QStringLiteral("%%%d%%") << QVariantList{50} << QStringLiteral("%50%");
    // An index before the colon picks the argument. Here %1:s takes b and %0:s takes a.
    QTest::newRow("indexed") << QStringLiteral("%1:s-%0:s") << QVariantList{QStringLiteral("a"), QStringLiteral("b")}
                             << QStringLiteral("b-a");
    QTest::newRow("indexed twice") << QStringLiteral("%0:s%0:s%0:d") << QVariantList{7} << QStringLiteral("777");
    // After %1:s, a plain %s continues from index 2 and takes c, not a.
    QTest::newRow("index continues") << QStringLiteral("%1:s %s")
                                     << QVariantList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
                                     << QStringLiteral("b c");
    QTest::newRow("width") << QStringLiteral("[%5d]") << QVariantList{42} << QStringLiteral("[   42]");
    QTest::newRow("left aligned") << QStringLiteral("[%-4s]") << QVariantList{QStringLiteral("ab")}
                                  << QStringLiteral("[ab  ]");
    QTest::newRow("index and width") << QStringLiteral("[%0:3d]") << QVariantList{1} << QStringLiteral("[  1]");
    // For %d, precision sets a minimum digit count padded with zeros after the sign. 7 becomes 007
    // and -7 becomes -007.
    QTest::newRow("digits") << QStringLiteral("%.3d") << QVariantList{7} << QStringLiteral("007");
    QTest::newRow("digits negative") << QStringLiteral("%.3d") << QVariantList{-7} << QStringLiteral("-007");
    // For %s, precision cuts the text to that many characters.
    QTest::newRow("%s truncated") << QStringLiteral("%.2s") << QVariantList{QStringLiteral("abc")}
                                  << QStringLiteral("ab");
    // %x prints upper-case hexadecimal: 255 gives FF.
    QTest::newRow("%x") << QStringLiteral("%x") << QVariantList{255} << QStringLiteral("FF");
    // Arguments beyond those the format uses are ignored without error.
    QTest::newRow("extra args ignored") << QStringLiteral("%s") << QVariantList{QStringLiteral("a"), 2}
                                        << QStringLiteral("a");
}

void TestUtil::formatText()
{
    QFETCH(QString, format);
    QFETCH(QVariantList, args);
    QFETCH(QString, expected);
    QCOMPARE(FormatText(format, args), expected);
}

void TestUtil::formatTextFloatIgnoresLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China);
}

// The default locale is switched to ones that use a decimal comma or other group separators. %f
// must still print a dot and no thousands separators.
void TestUtil::formatTextFloatIgnoresLocale()
{
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    // Confirms setDefault took effect, so the comparisons below really run under that locale.
    QCOMPARE(QLocale().language(), locale.language());
    QCOMPARE(FormatText(QStringLiteral("%f"), {1234.5}), QStringLiteral("1234.50"));
    QCOMPARE(FormatText(QStringLiteral("%.3f|%d"), {0.125, 1234567}), QStringLiteral("0.125|1234567"));
    QCOMPARE(FormatText(QStringLiteral("%f"), {QStringLiteral("2.25")}), QStringLiteral("2.25"));
}

// Each row must throw EConvertError.
void TestUtil::formatTextErrors_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariantList>("args");

    QTest::newRow("no argument") << QStringLiteral("%s") << QVariantList{};
    QTest::newRow("too few") << QStringLiteral("%s %s") << QVariantList{QStringLiteral("a")};
    QTest::newRow("index beyond") << QStringLiteral("%2:s") << QVariantList{1, 2};
    // %1:s uses index 1 of the two arguments, then %s wants index 2, which does not exist.
    QTest::newRow("index continues beyond") << QStringLiteral("%1:s %s") << QVariantList{1, 2};
    QTest::newRow("%d of word") << QStringLiteral("%d") << QVariantList{QStringLiteral("abc")};
    // A fractional value for %d is refused rather than truncated.
    QTest::newRow("%d of fraction") << QStringLiteral("%d") << QVariantList{1.5};
    QTest::newRow("%f of word") << QStringLiteral("%f") << QVariantList{QStringLiteral("abc")};
    // A lone % at the end of the format is an error even though an argument is available.
    QTest::newRow("trailing percent") << QStringLiteral("50%") << QVariantList{1};
    QTest::newRow("unknown type") << QStringLiteral("%q") << QVariantList{1};
    // A dot must be followed by digits.
    QTest::newRow("precision without digits") << QStringLiteral("%.f") << QVariantList{1.0};
    QTest::newRow("no type") << QStringLiteral("%5") << QVariantList{1};
}

void TestUtil::formatTextErrors()
{
    QFETCH(QString, format);
    QFETCH(QVariantList, args);
    QVERIFY_THROWS_EXCEPTION(EConvertError, FormatText(format, args));
}

// --- booleans ---------------------------------------------------------------

void TestUtil::boolToText()
{
    // The text is upper case, the same spelling TextToBool accepts back.
    QCOMPARE(BoolToText(true), QStringLiteral("TRUE"));
    QCOMPARE(BoolToText(false), QStringLiteral("FALSE"));
}

// Accepted text is TRUE or FALSE in any letter case, after trimming surrounding whitespace
// including tabs and CR LF.
void TestUtil::textToBool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("TRUE") << QStringLiteral("TRUE") << true;
    QTest::newRow("FALSE") << QStringLiteral("FALSE") << false;
    QTest::newRow("lower case with spaces") << QStringLiteral("  true ") << true;
    QTest::newRow("mixed case") << QStringLiteral("False") << false;
    QTest::newRow("tab and line end") << QStringLiteral("\tTrue\r\n") << true;
}

void TestUtil::textToBool()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    RecordingMessageSink sink;
    // A successful conversion shows nothing.
    QCOMPARE(TextToBool(text), expected);
    QVERIFY(sink.messages.isEmpty());
}

// Anything else shows one message and throws EAbort.
void TestUtil::textToBoolRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("one") << QStringLiteral("1") << QStringLiteral("不能将'1'转换为逻辑值");
    // The message quotes the text as given, untrimmed.
    QTest::newRow("untrimmed in message") << QStringLiteral(" yes ") << QStringLiteral("不能将' yes '转换为逻辑值");
    QTest::newRow("empty") << QString() << QStringLiteral("不能将''转换为逻辑值");
    // %s in the input appears literally, so the input is not treated as a format.
    QTest::newRow("percent sign") << QStringLiteral("%s") << QStringLiteral("不能将'%s'转换为逻辑值");
}

void TestUtil::textToBoolRejects()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    RecordingMessageSink sink;
    QVERIFY_THROWS_EXCEPTION(EAbort, TextToBool(text));
    QCOMPARE(sink.messages, QStringList{message});
}

// --- splitting and lines ----------------------------------------------------

void TestUtil::splitByChar_data()
{
    // The expected pieces show three rules. The character right after a separator always starts
    // the next piece, even when it is a separator itself, so a,,b gives a and ,b. A leading
    // separator gives an empty first piece. A trailing separator gives a final piece holding
    // U+0000. Empty text gives no pieces.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("expected");

    const QChar eq(u'=');
    const QChar comma(u',');
    QTest::newRow("a=b") << QStringLiteral("a=b") << eq << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("=b") << QStringLiteral("=b") << eq << QStringList{QString(), QStringLiteral("b")};
    QTest::newRow("a=") << QStringLiteral("a=") << eq << QStringList{QStringLiteral("a"), Nul()};
    QTest::newRow("a,,b") << QStringLiteral("a,,b") << comma << QStringList{QStringLiteral("a"), QStringLiteral(",b")};
    QTest::newRow("empty") << QString() << comma << QStringList{};
    QTest::newRow("no separator") << QStringLiteral("abc") << comma << QStringList{QStringLiteral("abc")};
    QTest::newRow("three") << QStringLiteral("a,b,c") << comma
                           << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QTest::newRow("only separator") << QStringLiteral(",") << comma << QStringList{QString(), Nul()};
    QTest::newRow("a,,,") << QStringLiteral("a,,,") << comma
                          << QStringList{QStringLiteral("a"), QStringLiteral(","), Nul()};
    QTest::newRow("a=b=") << QStringLiteral("a=b=") << eq
                          << QStringList{QStringLiteral("a"), QStringLiteral("b"), Nul()};
    QTest::newRow("posted pair") << QStringLiteral("R_12_Test_3=B&R_13=") << QChar(u'&')
                                 << QStringList{QStringLiteral("R_12_Test_3=B"), QStringLiteral("R_13=")};
    QTest::newRow("chinese") << QStringLiteral("甲;乙") << QChar(u';')
                             << QStringList{QStringLiteral("甲"), QStringLiteral("乙")};
}

void TestUtil::splitByChar()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(QStringList, expected);
    QCOMPARE(SplitByChar(text, separator), expected);
}

// Unlike SplitByChar, a trailing separator adds no final piece, and a doubled separator gives an
// empty piece between.
void TestUtil::splitByText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("expected");

    const QString comma = QStringLiteral(",");
    QTest::newRow("a,,b") << QStringLiteral("a,,b") << comma
                          << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("a,") << QStringLiteral("a,") << comma << QStringList{QStringLiteral("a")};
    QTest::newRow(",a") << QStringLiteral(",a") << comma << QStringList{QString(), QStringLiteral("a")};
    QTest::newRow("empty") << QString() << comma << QStringList{};
    QTest::newRow("long separator") << QStringLiteral("a<br>b<br>") << QStringLiteral("<br>")
                                    << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // Matches are taken left to right without overlap. aaa split by aa finds the match at 0,
    // leaving an empty piece and then a.
    QTest::newRow("overlapping") << QStringLiteral("aaa") << QStringLiteral("aa")
                                 << QStringList{QString(), QStringLiteral("a")};
    QTest::newRow("partial separator kept")
        << QStringLiteral("a*b*/c") << QStringLiteral("*/") << QStringList{QStringLiteral("a*b"), QStringLiteral("c")};
    // An empty separator returns the whole text as one piece.
    QTest::newRow("empty separator") << QStringLiteral("abc") << QString() << QStringList{QStringLiteral("abc")};
    QTest::newRow("chinese separator") << QStringLiteral("一【分】二") << QStringLiteral("【分】")
                                       << QStringList{QStringLiteral("一"), QStringLiteral("二")};
}

void TestUtil::splitByText()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QStringList, expected);
    QCOMPARE(SplitByText(text, separator), expected);
}

// AppendLine puts CR LF between lines but none before the first line of empty text. An empty line
// still adds the CR LF.
void TestUtil::appendLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty text") << QString() << QStringLiteral("x") << QStringLiteral("x");
    QTest::newRow("second line") << QStringLiteral("a") << QStringLiteral("b") << QStringLiteral("a\r\nb");
    QTest::newRow("empty line") << QStringLiteral("a") << QString() << QStringLiteral("a\r\n");
}

void TestUtil::appendLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    AppendLine(text, line);
    QCOMPARE(text, expected);
}

// --- numbers and text -------------------------------------------------------

void TestUtil::numToChinese_data()
{
    // NumToChinese covers 1 to 99. Ten to nineteen start with 十 without a leading 一, and multiples
    // of ten drop the units digit.
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1") << 1 << QStringLiteral("一");
    QTest::newRow("9") << 9 << QStringLiteral("九");
    QTest::newRow("10") << 10 << QStringLiteral("十");
    QTest::newRow("11") << 11 << QStringLiteral("十一");
    QTest::newRow("19") << 19 << QStringLiteral("十九");
    QTest::newRow("20") << 20 << QStringLiteral("二十");
    QTest::newRow("35") << 35 << QStringLiteral("三十五");
    QTest::newRow("90") << 90 << QStringLiteral("九十");
    QTest::newRow("99") << 99 << QStringLiteral("九十九");
}

void TestUtil::numToChinese()
{
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(NumToChinese(n), expected);
}

void TestUtil::numToChineseRejects_data()
{
    // Values outside 1 to 99 abort with a single fixed message.
    QTest::addColumn<int>("n");
    QTest::newRow("0") << 0;
    QTest::newRow("100") << 100;
    QTest::newRow("-1") << -1;
}

void TestUtil::numToChineseRejects()
{
    QFETCH(int, n);
    RecordingMessageSink sink;
    QVERIFY_THROWS_EXCEPTION(EAbort, NumToChinese(n));
    QCOMPARE(sink.messages, QStringList{QStringLiteral("只能处理小于100，大于0的数字")});
}

// IsInteger accepts only whole text that fits a 32-bit int. 2147483647 passes and 2147483648
// fails, one past the maximum.
void TestUtil::isInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("12") << QStringLiteral("12") << true;
    QTest::newRow("-5") << QStringLiteral("-5") << true;
    QTest::newRow("max") << QStringLiteral("2147483647") << true;
    QTest::newRow("min") << QStringLiteral("-2147483648") << true;
    QTest::newRow("too big") << QStringLiteral("2147483648") << false;
    QTest::newRow("fraction") << QStringLiteral("1.5") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("word") << QStringLiteral("abc") << false;
    QTest::newRow("trailing letter") << QStringLiteral("12a") << false;
}

void TestUtil::isInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsInteger(text), expected);
}

void TestUtil::ansiToUtf8Text()
{
    // The result is the UTF-8 bytes of the text. An empty string gives an empty array.
    QCOMPARE(AnsiToUtf8Text(QStringLiteral("A题")), QByteArray("A\xE9\xA2\x98"));
    QCOMPARE(AnsiToUtf8Text(QString()), QByteArray());
}

// --- dates ------------------------------------------------------------------

void TestUtil::strToDateYMD_data()
{
    // StrToDateYMD takes a four-digit year, a month and day of one or two digits, and an optional
    // time with or without seconds. Surrounding spaces are trimmed, and a date alone gives
    // midnight.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime march5(QDate(2009, 3, 5), QTime(0, 0));
    QTest::newRow("short month and day") << QStringLiteral("2009-3-5") << march5;
    QTest::newRow("two digits") << QStringLiteral("2009-03-05") << march5;
    QTest::newRow("surrounding spaces") << QStringLiteral(" 2009-03-05 ") << march5;
    QTest::newRow("with time") << QStringLiteral("2009-03-05 08:30:00")
                               << QDateTime(QDate(2009, 3, 5), QTime(8, 30, 0));
    QTest::newRow("time without seconds")
        << QStringLiteral("2009-3-5 8:30") << QDateTime(QDate(2009, 3, 5), QTime(8, 30, 0));
    QTest::newRow("evening") << QStringLiteral("2009-12-31 23:59:59")
                             << QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59));
    QTest::newRow("leap day") << QStringLiteral("2008-02-29") << QDateTime(QDate(2008, 2, 29), QTime(0, 0));
}

void TestUtil::strToDateYMD()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const QDateTime parsed = StrToDateYMD(text);
    QCOMPARE(parsed, expected);
    // The result is in local time, matching the expected values built without a time spec.
    QCOMPARE(parsed.timeSpec(), Qt::LocalTime);
}

void TestUtil::strToDateYMDRejects_data()
{
    // Each row must throw EConvertError. Dates must exist on the calendar, so 2009-02-29 fails
    // because 2009 is not a leap year, while 2008-02-29 above is accepted.
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("word") << QStringLiteral("yesterday");
    QTest::newRow("slashes") << QStringLiteral("2009/03/05");
    QTest::newRow("two-digit year") << QStringLiteral("09-3-5");
    QTest::newRow("month 13") << QStringLiteral("2009-13-01");
    QTest::newRow("month 0") << QStringLiteral("2009-0-01");
    QTest::newRow("day 0") << QStringLiteral("2009-01-0");
    QTest::newRow("30 February") << QStringLiteral("2009-02-30");
    QTest::newRow("29 February, no leap year") << QStringLiteral("2009-02-29");
    QTest::newRow("hour 24") << QStringLiteral("2009-03-05 24:00:00");
    QTest::newRow("minute 60") << QStringLiteral("2009-03-05 08:60");
    QTest::newRow("trailing text") << QStringLiteral("2009-03-05x");
    QTest::newRow("three-digit day") << QStringLiteral("2009-03-005");
}

void TestUtil::strToDateYMDRejects()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(EConvertError, StrToDateYMD(text));
}

void TestUtil::dateTexts()
{
    const QDateTime when(QDate(2009, 3, 5), QTime(8, 30, 7));
    QCOMPARE(DateToChineseText(when), QStringLiteral("2009年03月05日"));
    QCOMPARE(DateTimeToText(when), QStringLiteral("2009-03-05 08:30:07"));
    QCOMPARE(DateToText(when), QStringLiteral("2009-03-05"));
    QCOMPARE(DateTimeToText(QDateTime(QDate(2020, 11, 22), QTime(23, 4, 5))), QStringLiteral("2020-11-22 23:04:05"));
    // What is stored reads back as the same moment.
    QCOMPARE(StrToDateYMD(DateTimeToText(when)), when);
    QCOMPARE(StrToDateYMD(DateToText(when)), QDateTime(when.date(), QTime(0, 0)));
    // Locale-independent digits and separators.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    QCOMPARE(DateTimeToText(when), QStringLiteral("2009-03-05 08:30:07"));
    QCOMPARE(DateToChineseText(when), QStringLiteral("2009年03月05日"));
}

void TestUtil::frozenClockDrivesToday()
{
    // The guard resets the clock even when a failed check returns early, so later tests see real
    // time.
    const auto reset = qScopeGuard([] { TClock::Reset(); });
    TClock::Set(QDateTime(QDate(2009, 3, 5), QTime(23, 59, 30)));
    QCOMPARE(TClock::Now(), QDateTime(QDate(2009, 3, 5), QTime(23, 59, 30)));
    QCOMPARE(TDataBackup::DefaultFileName(), QStringLiteral("2009年03月05日数据备份.bib"));
    // Past midnight the backup is named after the new day.
    TClock::Advance(45);
    QCOMPARE(TClock::Today(), QDate(2009, 3, 6));
    QCOMPARE(TDataBackup::DefaultFileName(), QStringLiteral("2009年03月06日数据备份.bib"));

    TClock::Reset();
    // After Reset the clock tracks real time again; the two-second slack covers the call itself.
    QVERIFY(qAbs(TClock::Now().secsTo(QDateTime::currentDateTime())) <= 2);
    // Advancing a running clock freezes it that far ahead.
    TClock::Advance(3600);
    const QDateTime frozen = TClock::Now();
    QVERIFY(qAbs(QDateTime::currentDateTime().secsTo(frozen) - 3600) <= 2);
    // The 20 ms wait would move a running clock; a frozen one must read the same.
    QTest::qWait(20);
    QCOMPARE(TClock::Now(), frozen);
}

// --- colours ----------------------------------------------------------------

void TestUtil::colorToHex_data()
{
    // Six upper-case hex digits in red, green, blue order with no hash.
    QTest::addColumn<TRgbColor>("color");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blue") << TRgbColor{0, 0, 255} << QStringLiteral("0000FF");
    QTest::newRow("red") << TRgbColor{255, 0, 0} << QStringLiteral("FF0000");
    QTest::newRow("mixed") << TRgbColor{0x12, 0xAB, 0xEF} << QStringLiteral("12ABEF");
    QTest::newRow("black") << TRgbColor{0, 0, 0} << QStringLiteral("000000");
    QTest::newRow("default background") << TRgbColor{0xEF, 0xF8, 0xFF} << QStringLiteral("EFF8FF");
}

void TestUtil::colorToHex()
{
    QFETCH(TRgbColor, color);
    QFETCH(QString, expected);
    QCOMPARE(ColorToHex(color), expected);
    // Each hex text converts back to the same colour.
    QCOMPARE(HexToColor(expected), color);
}

void TestUtil::hexToColor_data()
{
    // Spaces are trimmed and lower case is accepted. After that, text longer than six characters
    // skips its first character and reads the next six. So #0000FF drops the hash, and x12345678
    // gives 12 34 56.
    QTest::addColumn<QString>("text");
    QTest::addColumn<TRgbColor>("expected");
    QTest::newRow("#0000FF") << QStringLiteral("#0000FF") << TRgbColor{0, 0, 255};
    QTest::newRow("no hash") << QStringLiteral("FF0000") << TRgbColor{255, 0, 0};
    QTest::newRow("lower case") << QStringLiteral("#eff8ff") << TRgbColor{0xEF, 0xF8, 0xFF};
    QTest::newRow("spaces") << QStringLiteral("  #FBFAFC ") << TRgbColor{0xFB, 0xFA, 0xFC};
    QTest::newRow("longer: six after the first") << QStringLiteral("x12345678") << TRgbColor{0x12, 0x34, 0x56};
}

void TestUtil::hexToColor()
{
    QFETCH(QString, text);
    QFETCH(TRgbColor, expected);
    QCOMPARE(HexToColor(text), expected);
}

void TestUtil::hexToColorRejects_data()
{
    // Each row must throw EConvertError.
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("bad digit") << QStringLiteral("#GG0000");
    QTest::newRow("short") << QStringLiteral("#FFF");
    QTest::newRow("five digits") << QStringLiteral("12345");
    QTest::newRow("name") << QStringLiteral("red");
    // Six characters long, but the sign is not a hex digit.
    QTest::newRow("sign") << QStringLiteral("-12345");
}

void TestUtil::hexToColorRejects()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(EConvertError, HexToColor(text));
}

// --- files ------------------------------------------------------------------

void TestUtil::loadTextFile_data()
{
    // LoadTextFile turns every line end, whether CR LF, LF or lone CR, into CR LF, and ends the
    // last line with one. An empty file stays empty and a UTF-8 byte-order mark is dropped.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("one line, no line end") << QByteArray("a") << QStringLiteral("a\r\n");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("LF") << QByteArray("a\nb") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("lone CR") << QByteArray("a\rb") << QStringLiteral("a\r\nb\r\n");
    // CR LF counts as one line end, then the lone LF as another. a, two empty lines and b each end
    // in CR LF.
    QTest::newRow("empty lines") << QByteArray("a\r\n\r\n\nb") << QStringLiteral("a\r\n\r\n\r\nb\r\n");
    QTest::newRow("UTF-8") << QByteArray("\xE8\x80\x83\xE8\xAF\x95\n") << QStringLiteral("考试\r\n");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFx") << QStringLiteral("x\r\n");
}

void TestUtil::loadTextFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A non-ASCII file name checks that the path is passed through intact.
    const QString fileName = dir.filePath(QStringLiteral("文本.txt"));
    WriteBytes(fileName, bytes);
    QCOMPARE(LoadTextFile(fileName), expected);
}

void TestUtil::saveTextFileWritesUnchanged()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("页面.html"));
    // The 1000 bytes must be gone after the save, so the file is replaced rather than overwritten
    // in place.
    WriteBytes(fileName, QByteArray(1000, 'z'));  // replaced, not appended to
    SaveTextFile(QStringLiteral("<p>题</p>\r\nend"), fileName);
    // SaveTextFile writes UTF-8 as given, adding no line end and no byte-order mark.
    QCOMPARE(ReadBytes(fileName), QByteArray("<p>\xE9\xA2\x98</p>\r\nend"));
    SaveTextFile(QString(), fileName);
    QCOMPARE(ReadBytes(fileName), QByteArray());
    SaveTextFile(QStringLiteral("a\r\nb"), fileName);
    // Loading adds the final CR LF that saving left out.
    QCOMPARE(LoadTextFile(fileName), QStringLiteral("a\r\nb\r\n"));
}

void TestUtil::fileErrorsNameTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("没有.txt"));
    // ErrorOf runs the call and returns the message of the expected exception type.
    QString message = ErrorOf<EInOutError>([&] { LoadTextFile(missing); });
    QVERIFY2(message.contains(missing), qPrintable(message));

    const QString noFolder = dir.filePath(QStringLiteral("无此目录/a.txt"));
    message = ErrorOf<EInOutError>([&] { SaveTextFile(QStringLiteral("x"), noFolder); });
    QVERIFY2(message.contains(noFolder), qPrintable(message));
    // A save that fails leaves no file behind.
    QVERIFY(!QFile::exists(noFolder));

    // Input/output errors are program exceptions too (the general error report shows them).
    QVERIFY_THROWS_EXCEPTION(QuizoraError, LoadTextFile(missing));
}

// A write that does not fit leaves the file as it was and says why in words.
// Needs a small file system of its own: a tmpfs, which only root may mount.
void TestUtil::fullDiskKeepsTheOldFile()
{
    // The temporary directory becomes the mount point for a 64 KiB tmpfs.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString mountPoint = dir.path();
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                    QStringLiteral("size=64k"), QStringLiteral("tmpfs"), mountPoint})
        != 0)
        QSKIP("mounting a small file system needs root");
    // Declared after dir, so it runs first and unmounts before the directory is removed.
    const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mountPoint}); });

    const QString fileName = mountPoint + QStringLiteral("/main.css");
    // Each line is 32 characters and old is 6,400. Old ends in CR LF, so loading it back adds
    // nothing.
    const QString old = QStringLiteral(".TestBody { font-size: 14px; }\r\n").repeated(200);
    SaveTextFile(old, fileName);
    // 49,152 bytes of filler plus the old file leave under 10,000 bytes of the 65,536. The doubled
    // text of 12,800 cannot fit.
    WriteBytes(mountPoint + QStringLiteral("/filler"), QByteArray(48 * 1024, 'x'));

    const QString message = ErrorOf<EInOutError>([&] { SaveTextFile(old + old, fileName); });
    QVERIFY2(message.contains(QStringLiteral("磁盘空间不足")) && message.contains(fileName), qPrintable(message));
    // The failed save leaves the old content intact.
    QCOMPARE(LoadTextFile(fileName), old);
    // Only main.css and filler remain, so no partial or side file is left.
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files).size(), 2);  // nothing left beside it
}

// Every item is equally likely at every place of the draw, so every subset
// is equally likely and comes in random order. Chi-square over the
// 10 x 3 (item, place) counts of 30,000 seeded draws against 3,000 each; the
// bound is far above the 29 degrees of freedom's 99.9th percentile (58.3)
// and far below what a skewed draw gives (a sort by a biased key, or a draw
// that never moves the first items, gives thousands).
void TestUtil::randomSampleIsUniform()
{
    const QList<int> items{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    constexpr int Draws = 30000;
    constexpr int Places = 3;
    // The fixed seed gives the same draws on every run, so the chi-square bound is checked against
    // one repeatable value.
    QRandomGenerator random(20261213);
    int counts[10][Places] = {};
    for (int i = 0; i < Draws; ++i) {
        const QList<int> drawn = RandomSample::Draw(items, Places, random);
        QCOMPARE(drawn.size(), Places);
        // A set of the drawn items has the full size, so no item repeats within a draw.
        QCOMPARE(QSet<int>(drawn.begin(), drawn.end()).size(), Places);
        for (int place = 0; place < Places; ++place)
            ++counts[drawn.at(place)][place];
    }
    // 30,000 draws over 10 items give 3,000 expected per item at each place.
    const double expected = double(Draws) / items.size();
    double chiSquare = 0;
    for (const auto &item : counts)
        for (const int count : item)
            chiSquare += (count - expected) * (count - expected) / expected;
    QVERIFY2(chiSquare < 70, qPrintable(QString::number(chiSquare)));

    // Asking for more than there are returns all 10. A count of zero or an empty list returns
    // nothing.
    QCOMPARE(RandomSample::Draw(items, 20, random).size(), items.size());  // all there are, shuffled
    QVERIFY(RandomSample::Draw(items, 0, random).isEmpty());
    QVERIFY(RandomSample::Draw(QList<int>(), 5, random).isEmpty());
}

QTEST_GUILESS_MAIN(TestUtil)
#include "test_util.moc"
