/*
 * Checks the style-sheet reader and writer and the display-settings helpers built on them. Parse
 * turns text into a TRuleCollection of selector, declarations and comment, and Format writes a
 * collection back as CRLF-joined blocks. The table cases pin both directions, and the round-trip
 * cases, including 20000 seeded random sheets, require Parse(Format(rules)) to equal rules. The
 * file cases go through a TCssFile built on a path: FindRule, ReplaceRule and Save act on its
 * Rules list, and ReadDisplaySettings and WriteDisplaySettings read or rewrite the .TestBody rule
 * of a file in a temporary folder. A missing path must throw EAbort, and a file that cannot be
 * written must throw EInOutError.
 */
#include <QtTest>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "core/css/DisplaySettings.h"
#include "core/css/TCssFile.h"
#include "core/util/Errors.h"

// Registers the rule collection and the settings record with the meta-type system so they can
// serve as QTest data columns and QFETCH targets.
Q_DECLARE_METATYPE(TRuleCollection)
Q_DECLARE_METATYPE(THTMLSettingRec)

// Readable failure output for QCOMPARE of rules and rule lists.
char *toString(const TRuleRec &rule)
{
    // Each declaration is written as name=value, so a failed comparison prints the comment, the
    // selector and every declaration of the rule in one bracketed line.
    QStringList declarations;
    for (const TStyleRec &declaration : rule.Declarations)
        declarations.append(declaration.Name + u'=' + declaration.Value);
    // QTest::toString returns a new[] buffer that testlib deletes after printing, so the temporary
    // QString may go out of scope.
    return QTest::toString(
        QStringLiteral("[/*%1*/ %2 {%3}]").arg(rule.Comment, rule.Selector, declarations.join(QStringLiteral("; "))));
}

using namespace Qt::StringLiterals;

namespace {

// Joins with CRLF, the line end Format writes, so expected sheets can be spelled line by line; no
// line end follows the last line.
QString Lines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// Fields go in the order selector, declarations, comment. The comment defaults to empty, which is
// what Parse gives a rule with no comment before it.
TRuleRec Rule(const QString &selector, const TStyleCollection &declarations, const QString &comment = {})
{
    return TRuleRec{selector, declarations, comment};
}

// The rule the display-settings dialog writes when it updates the style sheet.
TRuleRec TestBodyRule(const QString &background, const QString &color, const QString &fontSize,
                      const QString &fontFamily, const QString &lineHeight)
{
    // Declarations come in this fixed order, and both the comparisons against Format output and
    // the rule WriteDisplaySettings is expected to write depend on that order.
    return Rule(QStringLiteral(".TestBody"),
                {{QStringLiteral("background-color"), background},
                 {QStringLiteral("color"), color},
                 {QStringLiteral("font-size"), fontSize},
                 {QStringLiteral("font-family"), fontFamily},
                 {QStringLiteral("line-height"), lineHeight}},
                QStringLiteral("考试界面"));
}

// Truncates and writes UTF-8, so each case starts from exactly the given text. A failing QVERIFY
// here returns only from this helper, not from the calling test.
void WriteFile(const QString &fileName, const QString &text)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// Returns a marker text instead of failing, so a QCOMPARE against the result reports an unreadable
// file as a plain mismatch.
QString ReadFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<cannot open>");
    return QString::fromUtf8(file.readAll());
}

}  // namespace

// Each _data slot feeds the slot of the same name without the suffix, which runs once per row.
class TestCss : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void format_data();
    void format();
    void exampleRuleWithComment();
    void formatThenParse_data();
    void formatThenParse();
    void malformedSheetsKeepTestBody_data();
    void malformedSheetsKeepTestBody();
    void everyReadSheetReadsBackAsWritten();

    void missingFileAborts();
    void findRule();
    void replaceLowerCaseTestBody();
    void replaceWithoutMatch();
    void saveKeepsOtherRules();

    void readDisplaySettings_data();
    void readDisplaySettings();
    void readDisplaySettingsMissingFile();
    void writeDisplaySettings();
    void writeDisplaySettingsReadOnlyKeepsFile();
    void shippedStyleSheet();
};

// --- parsing and formatting -------------------------------------------------

void TestCss::parse_data()
{
    // Sheet text to parse, and the rules Parse must return for it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<TRuleCollection>("expected");

    QTest::newRow("example: comment, spaces around the colon")
        << Lines({QStringLiteral("/*a*/"), QStringLiteral(".X"), QStringLiteral("{"), QStringLiteral("color : red;"),
                  QStringLiteral("font-size:12px"), QStringLiteral("}")})
        << TRuleCollection{Rule(QStringLiteral(".X"),
                                {{QStringLiteral("color"), QStringLiteral("red")},
                                 {QStringLiteral("font-size"), QStringLiteral("12px")}},
                                QStringLiteral("a"))};
    // The value stops at the next colon: only 'url(http' remains of the first declaration, and the
    // declaration after it is still read.
    QTest::newRow("value with a colon keeps the text up to the second colon")
        << QStringLiteral(".X{background:url(http://example.org/a.png);color:red}")
        << TRuleCollection{Rule(QStringLiteral(".X"), {{QStringLiteral("background"), QStringLiteral("url(http")},
                                                       {QStringLiteral("color"), QStringLiteral("red")}})};
    // Empty text gives no rules at all.
    QTest::newRow("empty text") << QString() << TRuleCollection{};
    // Text after the last closing brace that opens no block yields no rule, and the comment in it
    // is lost.
    QTest::newRow("text after the last rule is dropped")
        << QStringLiteral("a{b:c}\r\n trailing /* words */")
        << TRuleCollection{Rule(QStringLiteral("a"), {{QStringLiteral("b"), QStringLiteral("c")}})};
    QTest::newRow("two rules, one line each")
        << QStringLiteral("body{margin:0}\r\n.TestBody{color:#000000;line-height:140%}\r\n")
        << TRuleCollection{
               Rule(QStringLiteral("body"), {{QStringLiteral("margin"), QStringLiteral("0")}}),
               Rule(QStringLiteral(".TestBody"), {{QStringLiteral("color"), QStringLiteral("#000000")},
                                                  {QStringLiteral("line-height"), QStringLiteral("140%")}})};
    // Spaces inside the comment markers stay part of the comment.
    QTest::newRow("comment kept uncleaned")
        << QStringLiteral("/* 考试界面 */\r\n.TestBody{color:blue}")
        << TRuleCollection{Rule(QStringLiteral(".TestBody"), {{QStringLiteral("color"), QStringLiteral("blue")}},
                                QStringLiteral(" 考试界面 "))};
    QTest::newRow("comment without its opening")
        << QStringLiteral("note*/.X{a:b}")
        << TRuleCollection{
               Rule(QStringLiteral(".X"), {{QStringLiteral("a"), QStringLiteral("b")}}, QStringLiteral("note"))};
    // An empty value is kept as a declaration with an empty value; a part with no colon and an
    // empty part between two semicolons are skipped; spaces around a value are trimmed.
    QTest::newRow("empty value, part without colon, doubled semicolon")
        << QStringLiteral(".X{color:;junk;;font-size: 9px ;}")
        << TRuleCollection{Rule(QStringLiteral(".X"), {{QStringLiteral("color"), QString()},
                                                       {QStringLiteral("font-size"), QStringLiteral("9px")}})};
    // The line break inside the selector is removed and the space before the brace trimmed, giving
    // 'h1,h2'.
    QTest::newRow("selector over two lines")
        << Lines({QStringLiteral("h1,"), QStringLiteral("h2 {"), QStringLiteral("  font-weight: bold;"),
                  QStringLiteral("}")})
        << TRuleCollection{Rule(QStringLiteral("h1,h2"), {{QStringLiteral("font-weight"), QStringLiteral("bold")}})};
    // Empty braces still give a rule, with no declarations.
    QTest::newRow("empty rule") << QStringLiteral(".Empty{}") << TRuleCollection{Rule(QStringLiteral(".Empty"), {})};
    // Property names and values keep their letter case and the spaces inside them.
    QTest::newRow("value keeps inner spaces and case")
        << QStringLiteral(".X{font-family:宋体, serif;Color:#FbFaFc}")
        << TRuleCollection{Rule(QStringLiteral(".X"), {{QStringLiteral("font-family"), QStringLiteral("宋体, serif")},
                                                       {QStringLiteral("Color"), QStringLiteral("#FbFaFc")}})};
}

void TestCss::parse()
{
    QFETCH(QString, text);
    QFETCH(TRuleCollection, expected);
    QCOMPARE(TCssFile::Parse(text), expected);
}

void TestCss::format_data()
{
    QTest::addColumn<TRuleCollection>("rules");
    QTest::addColumn<QString>("expected");

    QTest::newRow("example: six lines") << TRuleCollection{Rule(
        QStringLiteral(".X"),
        {{QStringLiteral("color"), QStringLiteral("red")}, {QStringLiteral("font-size"), QStringLiteral("12px")}},
        QStringLiteral("a"))}
                                        << Lines({QStringLiteral("/*a*/"), QStringLiteral(".X"), QStringLiteral("{"),
                                                  QStringLiteral("  color:red;"), QStringLiteral("  font-size:12px;"),
                                                  QStringLiteral("}")});
    // An empty comment gives no comment line, rules follow one another with no blank line between
    // them, and no line end follows the last brace.
    QTest::newRow("no comment, two rules, no final line end")
        << TRuleCollection{Rule(QStringLiteral("body"), {{QStringLiteral("margin"), QStringLiteral("0")}}),
                           Rule(QStringLiteral("p"), {{QStringLiteral("color"), QStringLiteral("#111111")}})}
        << Lines({QStringLiteral("body"), QStringLiteral("{"), QStringLiteral("  margin:0;"), QStringLiteral("}"),
                  QStringLiteral("p"), QStringLiteral("{"), QStringLiteral("  color:#111111;"), QStringLiteral("}")});
    // An empty collection formats to empty text.
    QTest::newRow("no rules") << TRuleCollection{} << QString();
    // A rule without declarations still gets an empty line between its braces.
    QTest::newRow("rule without declarations")
        << TRuleCollection{Rule(QStringLiteral(".Empty"), {})}
        << Lines({QStringLiteral(".Empty"), QStringLiteral("{"), QString(), QStringLiteral("}")});
}

void TestCss::format()
{
    QFETCH(TRuleCollection, rules);
    QFETCH(QString, expected);
    QCOMPARE(TCssFile::Format(rules), expected);
}

void TestCss::exampleRuleWithComment()
{
    // The rule the display-settings dialog writes, with its values as given.
    const TRuleRec rule = TestBodyRule(QStringLiteral("#EFF8FF"), QStringLiteral("#000000"), QStringLiteral("14px"),
                                       QStringLiteral("宋体,serif"), QStringLiteral("140%"));
    // Written out this gives nine lines, with the comment first.
    const QString text = TCssFile::Format({rule});
    QCOMPARE(text.split(QStringLiteral("\r\n")),
             QStringList({QStringLiteral("/*考试界面*/"), QStringLiteral(".TestBody"), QStringLiteral("{"),
                          QStringLiteral("  background-color:#EFF8FF;"), QStringLiteral("  color:#000000;"),
                          QStringLiteral("  font-size:14px;"), QStringLiteral("  font-family:宋体,serif;"),
                          QStringLiteral("  line-height:140%;"), QStringLiteral("}")}));
    // The last brace carries no line end.
    QVERIFY(!text.endsWith(u'\n'));
    // Reading the written text gives back the same rule, comment included.
    QCOMPARE(TCssFile::Parse(text), TRuleCollection{rule});
}

void TestCss::formatThenParse_data()
{
    QTest::addColumn<TRuleCollection>("rules");
    QTest::newRow("one with comment") << TRuleCollection{
        TestBodyRule(QStringLiteral("#FBFAFC"), QStringLiteral("#000000"), QStringLiteral("16px"),
                     QStringLiteral("宋体,serif"), QStringLiteral("140%"))};
    // A selector holding a comma and a space, a value with an inner space and an empty rule must
    // all survive the round trip.
    QTest::newRow("several") << TRuleCollection{
        Rule(QStringLiteral("body"), {{QStringLiteral("margin"), QStringLiteral("0")}}, QStringLiteral("page")),
        Rule(QStringLiteral(".a, .b"), {{QStringLiteral("color"), QStringLiteral("red")},
                                        {QStringLiteral("padding"), QStringLiteral("1px 2px")}}),
        Rule(QStringLiteral(".Empty"), {})};
}

void TestCss::formatThenParse()
{
    QFETCH(TRuleCollection, rules);
    // Only Parse(Format(rules)) == rules is required; Format(Parse(text)) need not equal the
    // original text.
    QCOMPARE(TCssFile::Parse(TCssFile::Format(rules)), rules);
}

// Sheets that the reader once took apart wrongly: the display settings'
// rule is found, and it and every other rule come back after a save.
void TestCss::malformedSheetsKeepTestBody_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selectors");
    // The nested braces leave one rule named '@media print', and the extra closing brace does not
    // swallow the .TestBody rule after it.
    QTest::newRow("minified, a brace right after a brace")
        << QStringLiteral("@media print{.a{b:c}}.TestBody{font-size:14px}") << QStringLiteral("@media print|.TestBody");
    QTest::newRow("comment starting with a slash")
        << QStringLiteral("/x*/a{b:c}\r\n.TestBody{font-size:14px}") << QStringLiteral("a|.TestBody");
    // The star and slash kept apart by a line break do not close a comment; the selector reads 'h1
    // * /'.
    QTest::newRow("line break inside a comment end")
        << QStringLiteral("h1 *\r\n/{b:c}\r\n.TestBody{font-size:14px}") << QStringLiteral("h1 * /|.TestBody");
}

void TestCss::malformedSheetsKeepTestBody()
{
    QFETCH(QString, text);
    QFETCH(QString, selectors);
    // The selectors read are joined by '|' and compared in order with the expected list.
    const TRuleCollection rules = TCssFile::Parse(text);
    QStringList read;
    for (const TRuleRec &rule : rules)
        read << rule.Selector;
    QCOMPARE(read.join(u'|'), selectors);
    // The last rule must be .TestBody with its single declaration intact.
    QCOMPARE(rules.last().Declarations, (TStyleCollection{{QStringLiteral("font-size"), QStringLiteral("14px")}}));
    // Writing the rules and reading them again must give back the same collection.
    QCOMPARE(TCssFile::Parse(TCssFile::Format(rules)), rules);
}

// Whatever the reader makes of a sheet, it reads back from what it writes:
// seeded random sheets over the characters that carry the syntax.
void TestCss::everyReadSheetReadsBackAsWritten()
{
    // Single syntax characters, whole comment markers, each kind of line end and the selector the
    // display settings look for, so random strings hit the parser's edge cases often.
    const QStringList alphabet{u"{"_s,  u"}"_s, u"/"_s, u"*"_s,         u":"_s,  u";"_s,  u"\r\n"_s, u"\r"_s,
                               u"\n"_s, u" "_s, u"a"_s, u".TestBody"_s, u"/*"_s, u"*/"_s, u"\t"_s};
    // A fixed seed makes every run try the same sheets, so a failure can be repeated.
    QRandomGenerator random(20261214);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        // Lengths run from 1 to 23, since bounded() excludes its upper end.
        const int length = random.bounded(1, 24);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        // Parse, write, parse again: the second read must equal the first.
        const TRuleCollection rules = TCssFile::Parse(text);
        const QString written = TCssFile::Format(rules);
        const TRuleCollection again = TCssFile::Parse(written);
        // The failing sheet is printed with CR and LF escaped so it stays on one line.
        QVERIFY2(again == rules,
                 qPrintable(u"sheet: "_s + QString(text).replace(u"\r"_s, u"\\r"_s).replace(u"\n"_s, u"\\n"_s)));
        // Writing the re-read rules must also give the same text, so a second save changes
        // nothing.
        QCOMPARE(TCssFile::Format(again), written);
    }
}

// --- the file ---------------------------------------------------------------

void TestCss::missingFileAborts()
{
    // The folder exists but holds no css subfolder, so the path is surely missing.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("css/main.css"));
    // Collects the messages shown to the user while it lives; the constructor must show exactly
    // one error naming the path before it throws.
    RecordingMessageSink sink;
    QVERIFY_THROWS_EXCEPTION(EAbort, TCssFile{missing});
    QCOMPARE(sink.messages, QStringList{QStringLiteral("错误：文件：%1不存在！").arg(missing)});
    // A folder is not a style sheet either.
    QVERIFY_THROWS_EXCEPTION(EAbort, TCssFile{dir.path()});
}

void TestCss::findRule()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("main.css"));
    // LF line ends are read as well as CRLF; two rules differ from '.TestBody' only in letter
    // case.
    WriteFile(fileName, QStringLiteral("body{margin:0}\n.TESTBODY{color:blue}\n.testbody{color:green}\n"));
    const TCssFile css(fileName);
    QCOMPARE(css.FileName, fileName);
    // All three rules are kept, none merged.
    QCOMPARE(css.Rules.size(), 3);

    TRuleRec found;
    // FindRule matches the selector regardless of case and returns the first match, '.TESTBODY',
    // not the later '.testbody'.
    QVERIFY(css.FindRule(QStringLiteral(".TestBody"), found));
    QCOMPARE(found, Rule(QStringLiteral(".TESTBODY"), {{QStringLiteral("color"), QStringLiteral("blue")}}));

    const TRuleRec untouched =
        Rule(QStringLiteral("keep"), {{QStringLiteral("a"), QStringLiteral("b")}}, QStringLiteral("c"));
    TRuleRec output = untouched;
    // With no match FindRule returns false and leaves its output argument untouched.
    QVERIFY(!css.FindRule(QStringLiteral(".Missing"), output));
    QCOMPARE(output, untouched);
}

void TestCss::replaceLowerCaseTestBody()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("main.css"));
    // The rule to replace is written in lower case with spaces around its braces and a comment
    // before it.
    WriteFile(fileName, QStringLiteral("/*old*/\n.testbody { color: red; margin: 3px }\n"));

    TCssFile css(fileName);
    const TRuleRec rule = TestBodyRule(QStringLiteral("#EFF8FF"), QStringLiteral("#000000"), QStringLiteral("14px"),
                                       QStringLiteral("宋体,serif"), QStringLiteral("140%"));
    // ReplaceRule finds '.testbody' despite the case and reports the replacement by returning
    // true.
    QVERIFY(css.ReplaceRule(rule));
    // Replaced as a whole: old declarations and comment are gone.
    QCOMPARE(css.Rules, TRuleCollection{rule});
    // Save writes exactly Format of the rules, with no trailing line end.
    css.Save();
    QCOMPARE(ReadFile(fileName), TCssFile::Format({rule}));

    // Read again, the file gives the new settings.
    const THTMLSettingRec settings = ReadDisplaySettings(fileName);
    QCOMPARE(settings.BackgroundColor, QStringLiteral("#EFF8FF"));
    QCOMPARE(settings.FontSize, QStringLiteral("14px"));
    QCOMPARE(settings.LineHeight, QStringLiteral("140%"));
}

void TestCss::replaceWithoutMatch()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("main.css"));
    WriteFile(fileName, QStringLiteral("body{margin:0}"));
    TCssFile css(fileName);
    const TRuleCollection before = css.Rules;
    // With no matching rule ReplaceRule returns false and does not append the rule.
    QVERIFY(!css.ReplaceRule(TestBodyRule(QStringLiteral("#FFFFFF"), QStringLiteral("#000000"), QStringLiteral("14px"),
                                          QStringLiteral("宋体,serif"), QStringLiteral("140%"))));
    QCOMPARE(css.Rules, before);
    // Saving rewrites the file unchanged apart from formatting.
    css.Save();
    QCOMPARE(ReadFile(fileName),
             Lines({QStringLiteral("body"), QStringLiteral("{"), QStringLiteral("  margin:0;"), QStringLiteral("}")}));
}

void TestCss::saveKeepsOtherRules()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A non-ASCII file name checks that the path is passed through intact on both read and save.
    const QString fileName = dir.filePath(QStringLiteral("样式.css"));
    const TRuleCollection original{
        Rule(QStringLiteral("body"), {{QStringLiteral("margin"), QStringLiteral("0")}}, QStringLiteral("页面")),
        TestBodyRule(QStringLiteral("#FBFAFC"), QStringLiteral("#000000"), QStringLiteral("16px"),
                     QStringLiteral("宋体,serif"), QStringLiteral("140%")),
        Rule(QStringLiteral(".Answer"), {{QStringLiteral("display"), QStringLiteral("none")}})};
    // The file is written by Format, so reading it must give back the rules exactly.
    WriteFile(fileName, TCssFile::Format(original));

    TCssFile css(fileName);
    QCOMPARE(css.Rules, original);
    const TRuleRec changed = TestBodyRule(QStringLiteral("#123456"), QStringLiteral("#ABCDEF"), QStringLiteral("20px"),
                                          QStringLiteral("黑体,serif"), QStringLiteral("200%"));
    QVERIFY(css.ReplaceRule(changed));
    css.Save();

    const TCssFile reread(fileName);
    // The replaced rule keeps its place between the other two, and both of them come back
    // unchanged.
    QCOMPARE(reread.Rules, TRuleCollection({original.at(0), changed, original.at(2)}));
}

// --- display settings -------------------------------------------------------

void TestCss::readDisplaySettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<THTMLSettingRec>("expected");

    // A default-constructed record holds the start values returned when the file has no .TestBody
    // rule.
    const THTMLSettingRec start;
    QTest::newRow("no .TestBody rule: start values") << QStringLiteral("body{color:red}") << start;
    QTest::newRow("empty file: start values") << QString() << start;

    // Properties absent from the rule keep their start values.
    THTMLSettingRec onlyColor;
    onlyColor.TextColor = QStringLiteral("#FF0000");
    QTest::newRow("only color") << QStringLiteral(".TestBody{color:#FF0000}") << onlyColor;

    THTMLSettingRec all;
    all.BackgroundColor = QStringLiteral("#EFF8FF");
    all.FontFamily = QStringLiteral("黑体,serif");
    all.FontSize = QStringLiteral("20px");
    all.TextColor = QStringLiteral("#222222");
    all.LineHeight = QStringLiteral("180%");
    // Selector and property names match regardless of case, and properties other than the five,
    // such as margin, are skipped.
    QTest::newRow("all five, mixed-case names, other properties ignored")
        << Lines({QStringLiteral("body{color:red}"), QStringLiteral("/*考试界面*/"), QStringLiteral(".testbody"),
                  QStringLiteral("{"), QStringLiteral("  Background-Color:#EFF8FF;"),
                  QStringLiteral("  FONT-FAMILY:黑体,serif;"), QStringLiteral("  font-size:20px;"),
                  QStringLiteral("  margin:0;"), QStringLiteral("  COLOR:#222222;"),
                  QStringLiteral("  line-height:180%;"), QStringLiteral("}")})
        << all;

    // For a repeated property the later declaration overrides the earlier one.
    THTMLSettingRec lastWins;
    lastWins.TextColor = QStringLiteral("#000002");
    QTest::newRow("last one wins") << QStringLiteral(".TestBody{color:#000001;color:#000002}") << lastWins;

    // Only the first .TestBody rule is read; the 30px of the second is ignored.
    THTMLSettingRec firstRule;
    firstRule.FontSize = QStringLiteral("12px");
    QTest::newRow("first matching rule") << QStringLiteral(".TestBody{font-size:12px}.TestBody{font-size:30px}")
                                         << firstRule;

    // A value of 300 characters is cut to its first 255.
    THTMLSettingRec truncated;
    truncated.FontFamily = QString(255, u'字');
    QTest::newRow("255 characters at most")
        << QStringLiteral(".TestBody{font-family:%1}").arg(QString(300, u'字')) << truncated;
}

void TestCss::readDisplaySettings()
{
    QFETCH(QString, text);
    QFETCH(THTMLSettingRec, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("main.css"));
    WriteFile(fileName, text);
    // Each field is compared on its own first so a failure names the field; the record comparison
    // then covers any other field.
    const THTMLSettingRec settings = ReadDisplaySettings(fileName);
    QCOMPARE(settings.BackgroundColor, expected.BackgroundColor);
    QCOMPARE(settings.FontFamily, expected.FontFamily);
    QCOMPARE(settings.FontSize, expected.FontSize);
    QCOMPARE(settings.TextColor, expected.TextColor);
    QCOMPARE(settings.LineHeight, expected.LineHeight);
    QVERIFY(settings == expected);
}

// A missing file gives the same message and EAbort as constructing a TCssFile on it.
void TestCss::readDisplaySettingsMissingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("main.css"));
    RecordingMessageSink sink;
    QVERIFY_THROWS_EXCEPTION(EAbort, ReadDisplaySettings(missing));
    QCOMPARE(sink.messages, QStringList{QStringLiteral("错误：文件：%1不存在！").arg(missing)});
}

void TestCss::writeDisplaySettings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("main.css"));
    // The lower-case rule carries an extra margin and a comment, both of which must go.
    WriteFile(fileName,
              QStringLiteral("body{margin:0}\n/*old*/.testbody{color:red;margin:3px}\n.Answer{display:none}"));
    THTMLSettingRec settings;
    settings.BackgroundColor = QStringLiteral("#EFF8FF");
    settings.FontSize = QStringLiteral("14px");
    // Only two fields are set; the rest keep the values of a default-constructed record.
    WriteDisplaySettings(fileName, settings);
    // The old rule is replaced in place by a full .TestBody rule with the fixed comment, and the
    // unset fields are written as #000000, 宋体,serif and 140%; the rules before and after keep
    // their places.
    QCOMPARE(ReadFile(fileName),
             Lines({QStringLiteral("body"), QStringLiteral("{"), QStringLiteral("  margin:0;"), QStringLiteral("}"),
                    QStringLiteral("/*考试界面*/"), QStringLiteral(".TestBody"), QStringLiteral("{"),
                    QStringLiteral("  background-color:#EFF8FF;"), QStringLiteral("  color:#000000;"),
                    QStringLiteral("  font-size:14px;"), QStringLiteral("  font-family:宋体,serif;"),
                    QStringLiteral("  line-height:140%;"), QStringLiteral("}"), QStringLiteral(".Answer"),
                    QStringLiteral("{"), QStringLiteral("  display:none;"), QStringLiteral("}")}));
}

void TestCss::writeDisplaySettingsReadOnlyKeepsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("main.css"));
    const QString original = QStringLiteral(".TestBody{color:red}");
    WriteFile(fileName, original);
    // Read permission only, for owner, group and others.
    QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // A user who can still write the file, such as root, cannot reach the failure, so the case is
    // skipped.
    if (QFileInfo(fileName).isWritable())
        QSKIP("the user may write read-only files (root)");
    // The write must throw EInOutError, leave the old text in place and leave no other file behind
    // in the folder.
    QVERIFY_THROWS_EXCEPTION(EInOutError, WriteDisplaySettings(fileName, THTMLSettingRec()));
    QCOMPARE(ReadFile(fileName), original);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("main.css")});
}

void TestCss::shippedStyleSheet()
{
    // The style sheet that ships in the runtime folder carries the rule.
    const QString shipped = TestSupport::SourceDir() + QStringLiteral("/data/Menu/css/main.css");
    // Without the shipped sheet in the source tree the case is skipped instead of failing.
    if (!QFileInfo::exists(shipped))
        QSKIP("data/Menu/css/main.css is not in the source tree yet");
    const TCssFile css(shipped);
    TRuleRec rule;
    // The shipped sheet must hold a .TestBody rule, found regardless of case, with at least one
    // declaration.
    QVERIFY(css.FindRule(QStringLiteral(".TestBody"), rule));
    QVERIFY(!rule.Declarations.isEmpty());
    // Reading and re-formatting loses nothing the parser keeps.
    QCOMPARE(TCssFile::Parse(TCssFile::Format(css.Rules)), css.Rules);
}

// Runs the tests without a GUI application object; the moc include supplies the Q_OBJECT code for
// a class declared in this source file.
QTEST_GUILESS_MAIN(TestCss)
#include "test_css.moc"
