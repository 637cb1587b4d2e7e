/*
 * Checks the paper-generation code against a small question bank. initTestCase loads style,
 * question and explanation rows into a FixtureBank and builds the globe, and every later slot
 * reads that bank and the paths Globe() reports. The helpers in the anonymous namespace turn plain
 * arguments into SQL INSERT statements, one group of rows per chapter, so each slot can ask a
 * generator for a chapter, a list of ids or a random draw and then check the HTML it returns. Page
 * functions (text conversion, hex and URL decoding, template filling, element ids) come first,
 * then fragments, whole worked sections, numbering across sections, stored text, random draws,
 * progress reports and error paths. A TPaperCounterRec carries the running question and heading
 * numbers from one section to the next, so slots that chain calls depend on the order of those
 * calls.
 */
#include <QtTest>

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <limits>
#include <memory>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "core/catalog/TTestStyle.h"
#include "core/context/TGlobe.h"
#include "core/paper/CreateGenerator.h"
#include "core/paper/PageFormat.h"
#include "core/paper/TCreateTest_A3TEST.h"
#include "core/paper/TCreateTest_ATEST.h"
#include "core/paper/TCreateTest_BTEST.h"
#include "core/paper/TCreateTest_JDTEST.h"
#include "core/paper/TCreateTest_PDTEST.h"
#include "core/paper/TCreateTest_TKTEST.h"
#include "core/paper/TCreateTest_XTEST.h"
#include "core/util/Errors.h"
#include "core/util/FileUtils.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Styles of the fixture bank.
constexpr int SingleChoice = 5;
constexpr int MultipleChoice = 3;
constexpr int SharedStem = 7;
constexpr int SharedOption = 8;
constexpr int FillIn = 9;
constexpr int TrueFalse = 10;
constexpr int ShortAnswer = 11;
constexpr int ExplainedB1 = 12;
// RandomSingle and RandomGroups reuse the ATEST and A3TEST tables (see StyleRows), so only their
// style ids set their rows apart from those of styles 5 and 7.
constexpr int RandomSingle = 13;
constexpr int RandomGroups = 14;
constexpr int ExplainedStems = 15;

QString Quoted(const QString &text)
{
    // Makes an SQL string literal by wrapping the text in single quotes and doubling every quote
    // inside it, so it's becomes 'it''s'. A null QString gives '' here; only Value turns null into
    // NULL.
    return u"'"_s + QString(text).replace(u"'"_s, u"''"_s) + u"'"_s;
}

// A text column value: NULL for a null QString, the quoted text otherwise.
QString Value(const QString &text)
{
    return text.isNull() ? u"NULL"_s : Quoted(text);
}

// One AllTest row, the index that ties a question (TableName plus TableID) to its style, chapter,
// source, explanation, picture flag, display order and TestedNum. Designated initializers set only
// what a row needs, and the defaults give order 0, no picture, no explanation, source 1 and
// TestedNum 0.
struct AllTestRow
{
    int id;
    QString table;
    int tableID;
    int style;
    int cpt;
    int order = 0;
    // When ImgID is non-zero, the generators turn bracketed picture names such as [a.gif] into img
    // tags; with 0 the names stay as text (see pictures).
    int img = 0;
    // The id of an Explain row. No Explain row has id -1, so the default adds no explanation after
    // the answer.
    int epl = -1;
    int src = 1;
    // The chapter and random conditions filter on TestedNum=0, and RandomRows sets this to i % 2.
    int tested = 0;
};

QString Insert(const AllTestRow &row)
{
    // The statement fixes the column order and always writes SbjID as 1. With the defaults, id 123
    // in ATEST row 1, style 5, chapter 1 becomes VALUES (123,'ATEST',1,5,1,1,1,-1,0,0,0).
    return u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,EplID,ImgID,OrderID,"
           "TestedNum) VALUES (%1,%2,%3,%4,%5,1,%6,%7,%8,%9,%10)"_s.arg(row.id)
               .arg(Quoted(row.table))
               .arg(row.tableID)
               .arg(row.style)
               .arg(row.cpt)
               .arg(row.src)
               .arg(row.epl)
               .arg(row.img)
               .arg(row.order)
               .arg(row.tested);
}

QString InsertChoice(const QString &table, int id, const QString &title, const QStringList &options,
                     const QString &answer)
{
    QStringList values{QString::number(id), Value(title)};
    // A choice row always has six option columns. The given options come first and NULL fills the
    // rest, so three options give three quoted values and three NULLs.
    for (int i = 0; i < 6; ++i)
        values.append(Value(i < options.size() ? options.at(i) : QString()));
    values.append(Value(answer));
    // The stored option count is options.size() with null entries included. NumberingRows passes a
    // null third option, so the count is 4 although only three options have text.
    values.append(QString::number(options.size()));
    return u"INSERT INTO %1 VALUES (%2)"_s.arg(table, values.join(u','));
}

QString InsertA3Item(int id, int group, int order, const QString &title, const QStringList &options,
                     const QString &answer, int img = -1, int epl = -1)
{
    // A sub-question of shared-stem group `group`. order is its ItemOrder, which sets the display
    // order apart from the id.
    QStringList values{QString::number(id), QString::number(group), Value(title), QString::number(order)};
    // Fifteen option columns, padded with NULL as in InsertChoice; after them come the answer, the
    // count, the picture id, the explanation id and a closing 0.
    for (int i = 0; i < 15; ++i)
        values.append(Value(i < options.size() ? options.at(i) : QString()));
    values += {Value(answer), QString::number(options.size()), QString::number(img), QString::number(epl), u"0"_s};
    return u"INSERT INTO A3TestItem VALUES (%1)"_s.arg(values.join(u','));
}

QString InsertBGroup(int id, const QString &mainTitle, const QStringList &options)
{
    // A null mainTitle stores NULL and an empty one stores '', which the worked example uses for a
    // group with no text after its options.
    QStringList values{QString::number(id), Value(mainTitle)};
    for (int i = 0; i < 15; ++i)
        values.append(Value(i < options.size() ? options.at(i) : QString()));
    // As in InsertChoice, the count includes null entries, so {"<b>", null, "z"} stores 3.
    values.append(QString::number(options.size()));
    return u"INSERT INTO BTEST VALUES (%1)"_s.arg(values.join(u','));
}

QString InsertBItem(int id, int group, int order, const QString &title, const QString &answer, int epl = -1)
{
    // One sub-question of a shared-option group, with its own answer letter and explanation id.
    // The fixed -1 and 0 fill the table's remaining columns and no row here changes them.
    return u"INSERT INTO BTESTItem VALUES (%1,%2,%3,%4,%5,-1,%6,0)"_s.arg(id)
        .arg(group)
        .arg(Value(title))
        .arg(order)
        .arg(Value(answer))
        .arg(epl);
}

QStringList StyleRows()
{
    // Eleven styles. The fifth value names the table that holds a style's questions, and the
    // fourth is the text a style heading shows: style 5 gives 一、单选题说明 and style 12 gives B1.
    return {
        u"INSERT INTO Style VALUES (5,'单选题',1,'单选题说明','ATEST',1)"_s,
        u"INSERT INTO Style VALUES (3,'多选题',2,'多选题说明','XTEST',2)"_s,
        u"INSERT INTO Style VALUES (7,'共用题干题',1,'共用题干说明','A3TEST',3)"_s,
        u"INSERT INTO Style VALUES (8,'共用备选答案题',1,'共用备选答案说明','BTEST',4)"_s,
        u"INSERT INTO Style VALUES (9,'填空题',1,'填空题说明','TKTEST',5)"_s,
        u"INSERT INTO Style VALUES (10,'判断题',1,'判断题说明','PDTEST',6)"_s,
        u"INSERT INTO Style VALUES (11,'简答题',1,'简答题说明','JDTEST',7)"_s,
        u"INSERT INTO Style VALUES (12,'B1型题',1,'B1','ATEST',8)"_s,
        u"INSERT INTO Style VALUES (13,'随机单选题',1,'随机单选题说明','ATEST',9)"_s,
        u"INSERT INTO Style VALUES (14,'随机共用题干题',1,'随机共用题干说明','A3TEST',10)"_s,
        u"INSERT INTO Style VALUES (15,'解析共用题干题',1,'解析共用题干说明','A3TEST',11)"_s,
    };
}

// The questions of the worked examples, each alone in its chapter (1 to 4).
QStringList WorkedExampleRows()
{
    // Each question sits alone in its chapter, so workedExample_* can compare whole sections. The
    // B group's main title is empty, so nothing follows its option lines, and the fill-in answer
    // a<b holds a markup character, which swaps its hidden value for the placeholder text.
    return {
        Insert({.id = 123, .table = u"ATEST"_s, .tableID = 1, .style = SingleChoice, .cpt = 1}),
        InsertChoice(u"ATEST"_s, 1, u"a < b?"_s, {u"甲"_s, u"乙"_s, u"丙"_s}, u"B"_s),

        Insert({.id = 200, .table = u"A3TEST"_s, .tableID = 20, .style = SharedStem, .cpt = 2}),
        u"INSERT INTO A3TEST VALUES (20,'X')"_s,
        InsertA3Item(11, 20, 1, u"Q1"_s, {u"甲"_s, u"乙"_s}, u"A"_s),
        InsertA3Item(12, 20, 2, u"Q2"_s, {u"甲"_s, u"乙"_s}, u"B"_s),

        Insert({.id = 300, .table = u"BTEST"_s, .tableID = 30, .style = SharedOption, .cpt = 3}),
        InsertBGroup(30, u""_s, {u"x"_s, u"y"_s, u"z"_s}),
        InsertBItem(21, 30, 1, u"P"_s, u"C"_s),
        InsertBItem(22, 30, 2, u"Q"_s, u"A"_s),

        Insert({.id = 400, .table = u"TKTEST"_s, .tableID = 40, .style = FillIn, .cpt = 4}),
        u"INSERT INTO TKTEST VALUES (40,'a?b','a<b')"_s,
    };
}

// Chapter 10: two single-choice questions (OrderID reversed against their ids)
// and one multiple-choice question; no fill-in question.
QStringList NumberingRows()
{
    // 1001 has order 2 and TestedNum 1, while 1002 has order 1. A section therefore lists 1002
    // first, and TestedNum=0 keeps only 1002. The multiple-choice row leaves a gap at C.
    return {
        Insert({.id = 1001,
                .table = u"ATEST"_s,
                .tableID = 101,
                .style = SingleChoice,
                .cpt = 10,
                .order = 2,
                .tested = 1}),
        InsertChoice(u"ATEST"_s, 101, u"第二题"_s, {u"a"_s, u"b"_s}, u"A"_s),
        Insert({.id = 1002, .table = u"ATEST"_s, .tableID = 102, .style = SingleChoice, .cpt = 10, .order = 1}),
        InsertChoice(u"ATEST"_s, 102, u"第一题"_s, {u"a"_s, u"b"_s}, u"B"_s),
        Insert({.id = 1003, .table = u"XTEST"_s, .tableID = 103, .style = MultipleChoice, .cpt = 10}),
        InsertChoice(u"XTEST"_s, 103, u"多选"_s, {u"a"_s, u"b"_s, QString(), u"d"_s}, u"ABD"_s),
    };
}

// Chapter 11: the same picture reference with and without a picture id.
QStringList PictureRows()
{
    // Both rows carry the same title with [a.gif]; only 1102 has ImgID 1, so only its reference
    // becomes a picture.
    return {
        Insert({.id = 1101, .table = u"ATEST"_s, .tableID = 111, .style = SingleChoice, .cpt = 11, .order = 1}),
        InsertChoice(u"ATEST"_s, 111, u"看图[a.gif]"_s, {u"甲"_s, u"乙"_s}, u"A"_s),
        Insert(
            {.id = 1102, .table = u"ATEST"_s, .tableID = 112, .style = SingleChoice, .cpt = 11, .order = 2, .img = 1}),
        InsertChoice(u"ATEST"_s, 112, u"看图[a.gif]"_s, {u"甲"_s, u"乙"_s}, u"A"_s),
    };
}

// Chapter 12: one question of each of the other single styles, with an explanation.
QStringList SingleStyleRows()
{
    // 300 characters, more than the 255 the true/false hidden answer is cut to; the short-answer
    // display must show this text whole.
    const QString longText = QString(300, u'长');
    // The true/false title wraps its text in a tab, spaces, an ideographic space and CR LF, and
    // its answer is 300 A characters; singleStyles checks what each of these becomes. Fill-in 122
    // has a plain answer, while 123's contains '<'.
    return {
        u"INSERT INTO Explain VALUES (1,'见教材')"_s,
        Insert({.id = 1201, .table = u"PDTEST"_s, .tableID = 121, .style = TrueFalse, .cpt = 12, .epl = 1}),
        u"INSERT INTO PDTEST VALUES (121,%1,'对',NULL,%2)"_s.arg(Value(u"\t  题目\u3000 \r\n"_s),
                                                                 Value(QString(300, u'A'))),
        Insert({.id = 1202, .table = u"TKTEST"_s, .tableID = 122, .style = FillIn, .cpt = 12, .order = 1}),
        u"INSERT INTO TKTEST VALUES (122,'器官','肝脏')"_s,
        Insert({.id = 1203, .table = u"TKTEST"_s, .tableID = 123, .style = FillIn, .cpt = 12, .order = 2}),
        u"INSERT INTO TKTEST VALUES (123,'比较','x<y')"_s,
        Insert({.id = 1204, .table = u"JDTEST"_s, .tableID = 124, .style = ShortAnswer, .cpt = 12}),
        u"INSERT INTO JDTEST VALUES (124,'简述',%1)"_s.arg(Value(longText)),
    };
}

// Chapters 13 and 14: shared-stem and shared-option groups beyond the worked examples.
QStringList GroupRows()
{
    // Group 131 has no sub-questions, which checks the numbering of an empty group. Sub-question
    // 1321 is inserted before 1320 but has ItemOrder 2 and its own picture id 1. Group 133 leaves
    // its second option null, and group 141 puts pictures in an option and a sub-question while
    // only its AllTest row has ImgID 1.
    return {
        Insert({.id = 1301, .table = u"A3TEST"_s, .tableID = 131, .style = SharedStem, .cpt = 13, .order = 1}),
        u"INSERT INTO A3TEST VALUES (131,'空组')"_s,
        Insert({.id = 1302, .table = u"A3TEST"_s, .tableID = 132, .style = SharedStem, .cpt = 13, .order = 2}),
        u"INSERT INTO A3TEST VALUES (132,'病例[s.gif]')"_s,
        InsertA3Item(1321, 132, 2, u"二问[b.gif]"_s, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}, u"C"_s,
                     1),
        InsertA3Item(1320, 132, 1, u"一问[c.gif]"_s, {u"1"_s, u"2"_s}, u"A"_s),

        Insert({.id = 1303, .table = u"BTEST"_s, .tableID = 133, .style = SharedOption, .cpt = 13}),
        InsertBGroup(133, u"m<n"_s, {u"<b>"_s, QString(), u"z"_s}),
        InsertBItem(1331, 133, 1, u"P"_s, u"C"_s),

        // Chapter 14: a shared-option group with pictures.
        Insert({.id = 1401, .table = u"BTEST"_s, .tableID = 141, .style = SharedOption, .cpt = 14, .img = 1}),
        InsertBGroup(141, QString(), {u"[o.gif]"_s, u"y"_s}),
        InsertBItem(1411, 141, 1, u"看[p.gif]"_s, u"A"_s),
    };
}

// Chapters 15 to 17: explanations of sub-questions and stored text that looks
// like markup or like a placeholder. Chapter 15's group (style 15, pictures)
// explains its first sub-question and itself; chapter 16's shared-option
// group explains only its second sub-question.
QStringList StoredTextRows()
{
    // Explain row 51 holds markup and a picture name, and 53 holds CR LF. Group 151 has ImgID 1
    // and explanation 52, and only its first sub-question has explanation 51 and picture id 1.
    // Options and titles in chapters 16 and 17 contain text that looks like template placeholders.
    return {
        u"INSERT INTO Explain VALUES (51,'一问解析a<b[e.gif]'),(52,'组解析'),(53,'二问\r\n解析')"_s,
        Insert({.id = 1501,
                .table = u"A3TEST"_s,
                .tableID = 151,
                .style = ExplainedStems,
                .cpt = 15,
                .img = 1,
                .epl = 52}),
        u"INSERT INTO A3TEST VALUES (151,'病例')"_s,
        InsertA3Item(1511, 151, 1, u"一问"_s, {u"甲"_s, u"乙"_s}, u"A"_s, 1, 51),
        InsertA3Item(1512, 151, 2, u"二问"_s, {u"甲"_s, u"乙"_s}, u"B"_s),

        Insert({.id = 1601, .table = u"BTEST"_s, .tableID = 161, .style = SharedOption, .cpt = 16}),
        InsertBGroup(161, QString(), {u"a<b"_s, u"x\ny"_s, u"[ItemsHTML]"_s}),
        InsertBItem(1611, 161, 1, u"P"_s, u"A"_s),
        InsertBItem(1612, 161, 2, u"Q[BTitle]"_s, u"C"_s, 53),

        Insert({.id = 1701, .table = u"ATEST"_s, .tableID = 171, .style = SingleChoice, .cpt = 17}),
        InsertChoice(u"ATEST"_s, 171, u"a<b [ItemsHTML][MaintitleSpandID]"_s, {u"[ReplyItemCaption]"_s}, u"A"_s),
    };
}

// Style 13: thirty single-choice questions over sources 3, 7, 9, half of them tested;
// style 14: three shared-stem groups of one sub-question each.
QStringList RandomRows()
{
    // Builds 30 single-choice rows in chapter 20 and 3 shared-stem groups in chapter 21, each row
    // followed by its question.
    QStringList rows;
    for (int i = 1; i <= 30; ++i) {
        // i % 3 picks the source: a remainder of 0 gives 3, 1 gives 7 and 2 gives 9. So i = 4 has
        // source 7, i = 5 has source 9 and i = 6 has source 3.
        const int src = i % 3 == 0 ? 3 : (i % 3 == 1 ? 7 : 9);
        rows << Insert({.id = 2000 + i,
                        .table = u"ATEST"_s,
                        .tableID = 200 + i,
                        .style = RandomSingle,
                        .cpt = 20,
                        .order = i,
                        .src = src,
                        .tested = i % 2})
             << InsertChoice(u"ATEST"_s, 200 + i, u"随机%1"_s.arg(i), {u"a"_s, u"b"_s}, u"A"_s);
    }
    // Three one-question groups under style 14, so a random draw of groups can be told apart from
    // a draw of questions.
    for (int g = 1; g <= 3; ++g) {
        rows << Insert({.id = 2100 + g, .table = u"A3TEST"_s, .tableID = 210 + g, .style = RandomGroups, .cpt = 21})
             << u"INSERT INTO A3TEST VALUES (%1,'组%2')"_s.arg(210 + g).arg(g)
             << InsertA3Item(2110 + g, 210 + g, 1, u"问"_s, {u"a"_s, u"b"_s}, u"A"_s);
    }
    return rows;
}

// The ids of the single-choice questions in the order the section shows them.
QList<int> QuestionIDsInOrder(const QString &html)
{
    QList<int> ids;
    // Each displayed question or group ends with a tool bar table whose id is ToolBar followed by
    // its AllTestID, so the matches in document order list the displayed items. The expression is
    // static, so it is built only once.
    static const QRegularExpression toolBar(u"id=\"ToolBar(\\d+)\""_s);
    for (auto it = toolBar.globalMatch(html); it.hasNext();)
        ids.append(it.next().captured(1).toInt());
    return ids;
}

}  // namespace

// Qt Test class. Its private slots run in declaration order, with initTestCase before all of them
// and cleanupTestCase after, so every slot works on the one bank loaded at the start.
class TestPaper : public QObject
{
    Q_OBJECT

private:
    // Owns the fixture database for the whole run; cleanupTestCase resets it, which releases it
    // before the program exits.
    std::unique_ptr<FixtureBank> m_bank;

    // Sets the style on the caller's counter and renders the given AllTest ids with a fresh
    // generator. The counter is taken by reference, so the caller can read the numbers the section
    // moved it to.
    template <class TGenerator>
    QString SectionByIDs(const QList<int> &ids, TPaperCounterRec &counter, int styleID)
    {
        counter.StyleID = styleID;
        TGenerator generator;
        return generator.GetTestHTMLByIDs(ids, counter);
    }

    // Renders one chapter with a counter of its own that starts at the defaults (question 1,
    // heading 一), so callers see only the HTML. extra goes to GetTestHTMLByChapter as an added
    // query condition.
    template <class TGenerator>
    QString SectionOfChapter(int cptID, int styleID, const QString &extra = QString())
    {
        TPaperCounterRec counter;
        counter.StyleID = styleID;
        TGenerator generator;
        return generator.GetTestHTMLByChapter(cptID, counter, extra);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();

    // ------------------------------------------------------------ page functions

    void textToHTML_data();
    void textToHTML();
    void hasHTMLChars();
    void hexToInt64_data();
    void hexToInt64();
    void hexToInt64_invalidDigit();
    void urlDecode_data();
    void urlDecode();
    void postDataToText();
    void fillTemplate_data();
    void fillTemplate();
    void fillPageTemplate_realTemplate();
    void fillPageTemplate_placeholders();
    void elementIDs_data();
    void elementIDs();

    // ------------------------------------------------------------ fragments

    void replyItems();
    void selectOptions();
    void styleHeading();
    void answerDisplay_data();
    void answerDisplay();
    void hiddenAnswerUnconverted();

    // ------------------------------------------------------------ worked examples

    void workedExample_singleChoice();
    void workedExample_sharedStem();
    void workedExample_sharedOption();
    void workedExample_fillIn();

    // ------------------------------------------------------------ sections and entries

    void sectionsNumberOn();
    void chapterCondition();
    void byIDs_styleAndOrder();
    void pictures();
    void singleStyles();
    void sharedStemGroups();
    void sharedOptionGroup();
    void storedTextShownAsTyped_data();
    void storedTextShownAsTyped();
    void machineTestItemExplanations();
    void randomDraw();
    void progressTexts_data();
    void progressTexts();
    void dispatchOutsideTheTypes();
    void queryErrorPropagates();
};

void TestPaper::initTestCase()
{
    m_bank = std::make_unique<FixtureBank>();
    // All fixture rows go in through one Exec call and BuildGlobe runs after it. Later slots read
    // paths such as MenuPath and TestImagesPath from Globe().
    m_bank->Exec(StyleRows() + WorkedExampleRows() + NumberingRows() + PictureRows() + SingleStyleRows() + GroupRows()
                 + RandomRows() + StoredTextRows());
    m_bank->BuildGlobe();
}

void TestPaper::cleanupTestCase()
{
    m_bank.reset();
}

void TestPaper::textToHTML_data()
{
    // Spaces become &nbsp; and a tab becomes four of them. A CR LF pair is one <br>, and a lone CR
    // or LF is one <br> as well, so CR CR LF gives two and LF CR gives two. An existing entity is
    // escaped again, and U+3000 passes through unchanged.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("ampersand and spaces") << u"a & b"_s << u"a&nbsp;&amp;&nbsp;b"_s;
    QTest::newRow("less than") << u"x<y"_s << u"x&lt;y"_s;
    QTest::newRow("greater than") << u"x>y"_s << u"x&gt;y"_s;
    QTest::newRow("CR LF") << u"line1\r\nline2"_s << u"line1<br>line2"_s;
    QTest::newRow("lone LF") << u"\n"_s << u"<br>"_s;
    QTest::newRow("lone CR") << u"\r"_s << u"<br>"_s;
    QTest::newRow("CR CR LF") << u"\r\r\n"_s << u"<br><br>"_s;
    QTest::newRow("LF CR") << u"\n\r"_s << u"<br><br>"_s;
    QTest::newRow("tab") << u"\t"_s << u"&nbsp;&nbsp;&nbsp;&nbsp;"_s;
    QTest::newRow("quotes") << u"\"'"_s << u"&quot;&#39;"_s;
    QTest::newRow("reference stays text") << u"&lt;"_s << u"&amp;lt;"_s;
    QTest::newRow("ideographic space passes") << u"全角\u3000空格"_s << u"全角\u3000空格"_s;
}

void TestPaper::textToHTML()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(TextToHTML(text), html);
}

void TestPaper::hasHTMLChars()
{
    // Each of the five characters TextToHTML escapes counts. Spaces, semicolons, percent signs and
    // CJK text do not, and a null string has none.
    for (const QString &text : {u"a&b"_s, u"a>b"_s, u"a<b"_s, u"a\"b"_s, u"a'b"_s})
        QVERIFY2(HasHTMLChars(text), qPrintable(text));
    QVERIFY(!HasHTMLChars(u"肝脏 a;b%"_s));
    QVERIFY(!HasHTMLChars(QString()));
}

void TestPaper::hexToInt64_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    // An empty string reads as 0, digits are case-insensitive, and the largest positive 64-bit
    // value converts whole.
    QTest::newRow("empty") << u""_s << qint64(0);
    QTest::newRow("upper") << u"FF"_s << qint64(255);
    QTest::newRow("lower") << u"ff"_s << qint64(255);
    QTest::newRow("mixed") << u"1A2b"_s << qint64(0x1A2B);
    QTest::newRow("largest") << u"7FFFFFFFFFFFFFFF"_s << std::numeric_limits<qint64>::max();
}

void TestPaper::hexToInt64()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(HexToInt64(text), value);
}

void TestPaper::hexToInt64_invalidDigit()
{
    try {
        // G is not a hex digit; the exception's message must name it. URLDecode reports a bad
        // digit after % with the same exception type.
        HexToInt64(u"G1"_s);
        QFAIL("no exception");
    } catch (const EConvertError &error) {
        QCOMPARE(error.message(), u"Invalid hex character G"_s);
    }
    QVERIFY_THROWS_EXCEPTION(EConvertError, URLDecode(u"%4g"_s));
}

void TestPaper::urlDecode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    // URLDecode turns each %XX into the one character with that code, so %E8 gives U+00E8 on its
    // own. A % at the end gives U+0000, %4 with only one digit left gives U+0004, and + stays a
    // plus sign.
    QTest::newRow("two bytes") << u"%41%62"_s << u"Ab"_s;
    QTest::newRow("lower-case digit") << u"%4a"_s << u"J"_s;
    QTest::newRow("percent at the end") << u"50%"_s << u"50"_s + QChar(u'\0');
    QTest::newRow("one digit left") << u"x%4"_s << u"x"_s + QChar(u'\4');
    QTest::newRow("plus stays") << u"a+b"_s << u"a+b"_s;
    QTest::newRow("high byte") << u"%E8"_s << QString(QChar(u'\xE8'));
}

void TestPaper::urlDecode()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(URLDecode(text), decoded);
}

void TestPaper::postDataToText()
{
    // Empty post data gives a null string. Unlike URLDecode, the escaped bytes here are read as
    // UTF-8, so six escaped bytes become the two characters of the expected text.
    QCOMPARE(PostDataToText(QByteArray()), QString());
    // UTF-8 percent-encoding as the page's form posts it; the 0 of "50%" is removed.
    QCOMPARE(PostDataToText("ID_1_NoChildTable_0_9_Reply=%E8%82%9D%E8%84%8F&ID_2_NoChildTable_0_9_Reply=a+b50%"),
             u"ID_1_NoChildTable_0_9_Reply=肝脏&ID_2_NoChildTable_0_9_Reply=a+b50"_s);
    // A bad escape in post data raises the same EConvertError as the hex and URL functions.
    QVERIFY_THROWS_EXCEPTION(EConvertError, PostDataToText("x=%ZZ"));
}

void TestPaper::fillTemplate_data()
{
    // Two placeholders per row; "[Unused]" stands for none.
    QTest::addColumn<QString>("templateText");
    // Each row has a template, two placeholder/value pairs, a case flag and the expected result.
    QTest::addColumn<QString>("placeholder1");
    QTest::addColumn<QString>("value1");
    QTest::addColumn<QString>("placeholder2");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("filled");
    const QString unused = u"[Unused]"_s;
    // Without a case flag, [abc] and [ABC] both match [Abc], every occurrence is replaced, and
    // [Other] stays because no pair names it.
    QTest::newRow("every occurrence, any letter case")
        << u"[abc]-[ABC]-[Other]"_s << u"[Abc]"_s << u"x"_s << unused << u""_s << false << u"x-x-[Other]"_s;
    QTest::newRow("letter case kept when asked")
        << u"[abc]-[Abc]"_s << u"[Abc]"_s << u"x"_s << unused << u""_s << true << u"[abc]-x"_s;
    // FillTemplate replaces in one pass over the original template and never searches a value
    // again. So a value naming another placeholder, earlier, later or itself, is copied as it is.
    QTest::newRow("value naming a later placeholder")
        << u"<[A]|[B]>"_s << u"[A]"_s << u"[B]"_s << u"[B]"_s << u"b"_s << false << u"<[B]|b>"_s;
    QTest::newRow("value naming an earlier placeholder")
        << u"<[A]|[B]>"_s << u"[A]"_s << u"a"_s << u"[B]"_s << u"[A]"_s << false << u"<a|[A]>"_s;
    QTest::newRow("value naming itself") << u"[A][A]"_s << u"[A]"_s << u"[A]"_s << unused << u""_s << false
                                         << u"[A][A]"_s;
    // Text formed around a replaced placeholder is not matched again: emptying [ReplyItemName] in
    // [[ReplyItemName]ReplyItemValue] leaves [ReplyItemValue], not [v].
    QTest::newRow("template's own bracket before a placeholder")
        << u"[[ReplyItemName]ReplyItemValue]"_s << u"[ReplyItemName]"_s << u""_s << u"[ReplyItemValue]"_s << u"[v]"_s
        << false << u"[ReplyItemValue]"_s;
    QTest::newRow("brackets around a placeholder")
        << u"[[A]]"_s << u"[A]"_s << u"x"_s << unused << u""_s << false << u"[x]"_s;
    // Brackets that close no known placeholder, including [A followed by a space before the ], are
    // copied as text.
    QTest::newRow("unclosed and stray brackets")
        << u"a[b [A ]["_s << u"[A]"_s << u"x"_s << unused << u""_s << false << u"a[b [A ]["_s;
    QTest::newRow("placeholders side by side at both ends")
        << u"[A][B]mid[B]"_s << u"[A]"_s << u"1"_s << u"[B]"_s << u"2"_s << false << u"12mid2"_s;
    QTest::newRow("empty template") << u""_s << u"[A]"_s << u"x"_s << unused << u""_s << false << u""_s;
}

void TestPaper::fillTemplate()
{
    QFETCH(QString, templateText);
    QFETCH(QString, placeholder1);
    QFETCH(QString, value1);
    QFETCH(QString, placeholder2);
    QFETCH(QString, value2);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, filled);
    // Rows that need one placeholder pass [Unused] with an empty value as the second pair; no
    // template contains it.
    QCOMPARE(FillTemplate(templateText, {{placeholder1, value1}, {placeholder2, value2}},
                          caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive),
             filled);
}

void TestPaper::fillPageTemplate_realTemplate()
{
    // Uses the real Model/Test.html under MenuPath. The stylesheet link is built from MenuPath,
    // the caption fills both title and h2, and the body lands inside form1.
    const QString page = FillPageTemplate(u"<p>BODY</p>"_s, u"第一章"_s);
    const QString menu = Globe().MenuPath;
    QVERIFY(page.contains(u"href=\""_s + menu + u"css/main.css\""_s));
    QVERIFY(page.contains(u"<title>第一章</title>"_s));
    QVERIFY(page.contains(u"<h2 class=\"TestCaption\">第一章</h2>"_s));
    const qsizetype form = page.indexOf(u"<form id=\"form1\""_s);
    const qsizetype body = page.indexOf(u"<p>BODY</p>"_s);
    QVERIFY(form >= 0 && body > form && page.indexOf(u"</form>"_s) > body);
    // No bracket survives, every line ends in CR LF, and the final </html> is followed by one.
    QVERIFY(!page.contains(u'['));
    QVERIFY(page.endsWith(u"</html>\r\n"_s));
    QVERIFY(!QString(page).remove(u"\r\n"_s).contains(u'\n'));

    // A caption is text wherever it comes from (a restored backup, a search
    // keyword); one without markup characters keeps its spaces.
    const QString hostile = FillPageTemplate(QString(), u"<script>alert(1)</script> & 'x'"_s);
    // The caption holds markup characters, so it goes through TextToHTML in full: its spaces
    // become &nbsp; too, and both kinds of quote become entities.
    QVERIFY(!hostile.contains(u"<script>alert"_s));
    QVERIFY(hostile.contains(u"<title>&lt;script&gt;alert(1)&lt;/script&gt;&nbsp;&amp;&nbsp;&#39;x&#39;</title>"_s));
    QVERIFY(FillPageTemplate(QString(), u"第一章 总论"_s).contains(u"<title>第一章 总论</title>"_s));
}

void TestPaper::fillPageTemplate_placeholders()
{
    // The template is swapped for a small one and put back before any QCOMPARE, so a failed
    // comparison cannot leave the small template in place.
    const QString file = Globe().MenuPath + u"Model/Test.html"_s;
    const QString original = LoadTextFile(file);
    SaveTextFile(u"[localpath]|[TESTCAPTION]|[AllTestHTML]|[AllTestHTML]\n[TestCaption]"_s, file);
    // [localpath] and [TESTCAPTION] are filled despite their letter case, [AllTestHTML] is filled
    // in both places, and the lone LF becomes CR LF. The body and caption passed in contain
    // placeholder names, and these must survive.
    const QString page = FillPageTemplate(u"<b>[TestCaption]</b>"_s, u"[LocalPath]"_s);
    const QString laterName = FillPageTemplate(u"<b>[LocalPath]</b>"_s, u"[AllTestHTML]"_s);
    SaveTextFile(original, file);
    // Placeholder names in the body and the caption stay as they are.
    QCOMPARE(page, Globe().MenuPath + u"|[LocalPath]|<b>[TestCaption]</b>|<b>[TestCaption]</b>\r\n[LocalPath]\r\n"_s);
    QCOMPARE(laterName,
             Globe().MenuPath + u"|[AllTestHTML]|<b>[LocalPath]</b>|<b>[LocalPath]</b>\r\n[AllTestHTML]\r\n"_s);

    // With the template file gone, FillPageTemplate throws EInOutError; the original is written
    // back afterwards for the later slots.
    QFile::remove(file);
    QVERIFY_THROWS_EXCEPTION(EInOutError, FillPageTemplate(u"x"_s, u"y"_s));
    SaveTextFile(original, file);
}

void TestPaper::elementIDs_data()
{
    QTest::addColumn<int>("allTestID");
    QTest::addColumn<QString>("childTable");
    QTest::addColumn<int>("childID");
    QTest::addColumn<int>("styleID");
    QTest::addColumn<QString>("id");
    // An id joins AllTestID, child table, child id and style id with underscores, and a plain
    // question uses NoChildTable and 0. The reply, show-button, answer and colour ids each add a
    // suffix to that base.
    QTest::newRow("single question") << 7 << u"NoChildTable"_s << 0 << 12 << u"ID_7_NoChildTable_0_12"_s;
    QTest::newRow("shared-stem item") << 123 << u"A3TESTITEM"_s << 88 << 5 << u"ID_123_A3TESTITEM_88_5"_s;
    QTest::newRow("shared-option item") << 300 << u"BTESTITEM"_s << 21 << 8 << u"ID_300_BTESTITEM_21_8"_s;
}

void TestPaper::elementIDs()
{
    QFETCH(int, allTestID);
    QFETCH(QString, childTable);
    QFETCH(int, childID);
    QFETCH(int, styleID);
    QFETCH(QString, id);
    const TTestHTMLIDRec rec{allTestID, childTable, childID, styleID};
    const TCreateTest_GetHTMLID ids;
    QCOMPARE(ids.GetID(rec), id);
    QCOMPARE(ids.GetReplyID(rec), id + u"_Reply"_s);
    QCOMPARE(ids.GetShowButtonID(rec), id + u"_ShowButton"_s);
    QCOMPARE(ids.GetAnswerID(rec), id + u"_Answer"_s);
    QCOMPARE(ids.GetColorID(rec), id + u"_Color"_s);
}

void TestPaper::replyItems()
{
    TReplyItemArr items;
    // AddReplyItem drops an option with empty text but leaves the other letters as they are, so B
    // goes and C stays C.
    TCreateTest::AddReplyItem(u"A"_s, u"x"_s, items);
    TCreateTest::AddReplyItem(u"B"_s, u""_s, items);
    TCreateTest::AddReplyItem(u"C"_s, u"z & w"_s, items);
    QCOMPARE(items.size(), 2);

    const TCreateTest_ATEST generator;
    const QString name = u"R"_s;
    // Radio items are joined by <br /> with none after the last. Each label is the letter, a
    // full-width period and the option text through TextToHTML.
    QCOMPARE(
        generator.GetRadioItemsHTML(items, u"ID_7_NoChildTable_0_12_Reply"_s),
        uR"(<input type="radio" id="ID_7_NoChildTable_0_12_Reply_A" name="ID_7_NoChildTable_0_12_Reply" value="A"/><label for="ID_7_NoChildTable_0_12_Reply_A">A．x</label>)"
        uR"(<br />)"
        uR"(<input type="radio" id="ID_7_NoChildTable_0_12_Reply_C" name="ID_7_NoChildTable_0_12_Reply" value="C"/><label for="ID_7_NoChildTable_0_12_Reply_C">C．z&nbsp;&amp;&nbsp;w</label>)"_s);
    QCOMPARE(generator.GetCheckboxItemsHTML(items.mid(0, 1), name),
             uR"(<input type="checkbox" id="R_A" name="R" value="A"/><label for="R_A">A．x</label>)"_s);
    // No items give an empty string.
    QCOMPARE(generator.GetRadioItemsHTML({}, name), QString());
    // The plain option lines use the same label form and separator, with no input elements.
    QCOMPARE(TCreateTest::GetOptionLinesHTML(items), u"A．x<br />C．z&nbsp;&amp;&nbsp;w"_s);

    // The sink collects the message reported before EAbort; item type 7 is neither radio nor
    // checkbox.
    RecordingMessageSink sink;
    QVERIFY_THROWS_EXCEPTION(EAbort, generator.GetReplyItemsHTML(items, name, THTML_ItemType(7)));
    QCOMPARE(sink.messages, QStringList{u"只处理AHTML_ItemType=(siRadio,siCheckbox)的情况。"_s});
}

void TestPaper::selectOptions()
{
    // The blank 答案 entry always comes first, and a count n adds the letters from A on, each after
    // four spaces, so 3 gives A, B and C.
    QCOMPARE(TCreateTest::GetSelectOptionsHTML(0), uR"(    <option value="">答案</option>)"_s);
    QCOMPARE(
        TCreateTest::GetSelectOptionsHTML(3),
        uR"(    <option value="">答案</option>    <option value="A">A</option>    <option value="B">B</option>    <option value="C">C</option>)"_s);
}

void TestPaper::styleHeading()
{
    // Style 12's heading text is B1, and index 2 gives the numeral 二.
    const QString expected =
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestStyleExplain">二、B1</TD></TR></TABLE>)"_s;
    TCreateTest_ATEST generator;
    QCOMPARE(generator.GetStyleExplainHTML(ExplainedB1, 2), expected);
    // The same through a TTestStyle the caller shares.
    TTestStyle styles;
    TCreateTest_XTEST sharing;
    // Sharing a TTestStyle with another generator type must not change the heading it writes.
    sharing.ShareStyles(styles);
    QCOMPARE(sharing.GetStyleExplainHTML(ExplainedB1, 2), expected);

    RecordingMessageSink sink;
    // Index 100 is beyond the numerals the heading can write, and the call ends in EAbort.
    QVERIFY_THROWS_EXCEPTION(EAbort, generator.GetStyleExplainHTML(ExplainedB1, 100));
}

void TestPaper::answerDisplay_data()
{
    // The cell starts with 正确答案: and the converted answer. A non-empty explanation follows after
    // an ideographic space and 解题思路：, converted the same way.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("cell");
    QTest::newRow("no explanation") << u"B"_s << u""_s << u"正确答案:B</TD>"_s;
    QTest::newRow("explanation") << u"B"_s << u"见教材"_s << u"正确答案:B　解题思路：见教材</TD>"_s;
    QTest::newRow("converted") << u"a<b"_s << u"x y"_s << u"正确答案:a&lt;b　解题思路：x&nbsp;y</TD>"_s;
}

void TestPaper::answerDisplay()
{
    QFETCH(QString, answer);
    QFETCH(QString, explanation);
    QFETCH(QString, cell);
    const TCreateTest_ATEST generator;
    // Question(7, 12) stands for a plain question: NoChildTable, child 0, style 12.
    const TTestHTMLIDRec rec = TTestHTMLIDRec::Question(7, 12);
    const QString toolBar = generator.GetToolBarHTML(rec, answer, explanation);
    QVERIFY(toolBar.contains(u"<TD class=\"HideAnswer\">"_s + cell));
    // The tool bar's show-answer link carries both the show-button id and the answer span id.
    QVERIFY(toolBar.contains(
        u"<a href=\"http://Test.html[ShowHideAnswer]Data=ID_7_NoChildTable_0_12_ShowButton,ID_7_NoChildTable_0_12_Answer\">"_s));
    QCOMPARE(
        generator.GetAnswerHTML(rec, answer, explanation),
        uR"(<span id="ID_7_NoChildTable_0_12_Answer" style="display:none"><TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR>  <TD class="HideAnswer">)"_s
            + cell + uR"(</TR></TABLE></span>)"_s);
}

void TestPaper::hiddenAnswerUnconverted()
{
    const TCreateTest_ATEST generator;
    // The hidden input takes the answer as it is given, with no conversion, so a double quote
    // stays in the value.
    QCOMPARE(generator.GetHiddenAnswerHTML(TTestHTMLIDRec::Question(7, 12), u"a\"b"_s),
             uR"(<input name="ID_7_NoChildTable_0_12_Answer" type="hidden" value="a"b">)"_s);
}

void TestPaper::workedExample_singleChoice()
{
    // Starting at question 3 numbers the item 3．. After the section TestNo is 4, and StyleNo,
    // which starts at 1 and gives 一, is 2.
    TPaperCounterRec counter;
    counter.TestNo = 3;
    const QString html = SectionByIDs<TCreateTest_ATEST>({123}, counter, SingleChoice);
    // The order is: style heading, title with its Color span, radio options, a tool bar with
    // show-answer, favourite and error links keyed by AllTestID 123, the hidden answer span, a
    // separator table, and last the hidden input holding the answer.
    const QString expected =
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestStyleExplain">一、单选题说明</TD></TR></TABLE>)"
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestMainTitle"><SPAN id="ID_123_NoChildTable_0_5_Color">3．a&nbsp;&lt;&nbsp;b?</SPAN></TD></TR><TR><TD class="TestContent">)"
        uR"(<input type="radio" id="ID_123_NoChildTable_0_5_Reply_A" name="ID_123_NoChildTable_0_5_Reply" value="A"/><label for="ID_123_NoChildTable_0_5_Reply_A">A．甲</label><br />)"
        uR"(<input type="radio" id="ID_123_NoChildTable_0_5_Reply_B" name="ID_123_NoChildTable_0_5_Reply" value="B"/><label for="ID_123_NoChildTable_0_5_Reply_B">B．乙</label><br />)"
        uR"(<input type="radio" id="ID_123_NoChildTable_0_5_Reply_C" name="ID_123_NoChildTable_0_5_Reply" value="C"/><label for="ID_123_NoChildTable_0_5_Reply_C">C．丙</label>)"
        uR"(</TD></TR></TABLE>)"
        uR"(<TABLE width="95%" border=0 cellPadding=0 cellSpacing=3 id="ToolBar123"><TR>  <TD class="TestToolBar" ><a href="http://Test.html[ShowHideAnswer]Data=ID_123_NoChildTable_0_5_ShowButton,ID_123_NoChildTable_0_5_Answer"><span id="ID_123_NoChildTable_0_5_ShowButton" class="ShowAnswer">显示答案</span></a>&nbsp;<a href="http://Test.html[FavTest]AllTestID=123"><span class="ShowAnswer">收藏本题</span></a>&nbsp;<a href="http://Test.html[ReportError]AllTestID=123"><span class="ShowAnswer">错误反馈</span></a></TD></TR></TABLE>)"
        uR"(<span id="ID_123_NoChildTable_0_5_Answer" style="display:none"><TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR>  <TD class="HideAnswer">正确答案:B</TD></TR></TABLE></span>)"
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR>  <TD><div class="TestFG"></div></TD></TR></TABLE>)"
        uR"(<input name="ID_123_NoChildTable_0_5_Answer" type="hidden" value="B">)"_s;
    QCOMPARE(html, expected);
    QCOMPARE(counter.TestNo, 4);
    QCOMPARE(counter.StyleNo, 2);
}

void TestPaper::workedExample_sharedStem()
{
    TPaperCounterRec counter;
    // The header's range 4-5 comes from the start number and the number of sub-questions.
    counter.TestNo = 4;
    const QString html = SectionByIDs<TCreateTest_A3TEST>({200}, counter, SharedStem);
    // Each sub-question gets check boxes and its hidden input right after it. The tool bar and
    // answer span use the group's NoChildTable ids and list the answers as 4．A；5．B.
    const QString expected =
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestStyleExplain">一、共用题干说明</TD></TR></TABLE>)"
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestMainTitle">（4-5题共用题干）</TD></TR><TR><TD class="TestContent">X</TD></TR></TABLE>)"
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestMainTitle"><SPAN id="ID_200_A3TESTITEM_11_7_Color">4．Q1</SPAN></TD></TR><TR><TD class="TestContent">)"
        uR"(<input type="checkbox" id="ID_200_A3TESTITEM_11_7_Reply_A" name="ID_200_A3TESTITEM_11_7_Reply" value="A"/><label for="ID_200_A3TESTITEM_11_7_Reply_A">A．甲</label><br />)"
        uR"(<input type="checkbox" id="ID_200_A3TESTITEM_11_7_Reply_B" name="ID_200_A3TESTITEM_11_7_Reply" value="B"/><label for="ID_200_A3TESTITEM_11_7_Reply_B">B．乙</label>)"
        uR"(</TD></TR></TABLE>)"
        uR"(<input name="ID_200_A3TESTITEM_11_7_Answer" type="hidden" value="A">)"
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestMainTitle"><SPAN id="ID_200_A3TESTITEM_12_7_Color">5．Q2</SPAN></TD></TR><TR><TD class="TestContent">)"
        uR"(<input type="checkbox" id="ID_200_A3TESTITEM_12_7_Reply_A" name="ID_200_A3TESTITEM_12_7_Reply" value="A"/><label for="ID_200_A3TESTITEM_12_7_Reply_A">A．甲</label><br />)"
        uR"(<input type="checkbox" id="ID_200_A3TESTITEM_12_7_Reply_B" name="ID_200_A3TESTITEM_12_7_Reply" value="B"/><label for="ID_200_A3TESTITEM_12_7_Reply_B">B．乙</label>)"
        uR"(</TD></TR></TABLE>)"
        uR"(<input name="ID_200_A3TESTITEM_12_7_Answer" type="hidden" value="B">)"
        uR"(<TABLE width="95%" border=0 cellPadding=0 cellSpacing=3 id="ToolBar200"><TR>  <TD class="TestToolBar" ><a href="http://Test.html[ShowHideAnswer]Data=ID_200_NoChildTable_0_7_ShowButton,ID_200_NoChildTable_0_7_Answer"><span id="ID_200_NoChildTable_0_7_ShowButton" class="ShowAnswer">显示答案</span></a>&nbsp;<a href="http://Test.html[FavTest]AllTestID=200"><span class="ShowAnswer">收藏本题</span></a>&nbsp;<a href="http://Test.html[ReportError]AllTestID=200"><span class="ShowAnswer">错误反馈</span></a></TD></TR></TABLE>)"
        uR"(<span id="ID_200_NoChildTable_0_7_Answer" style="display:none"><TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR>  <TD class="HideAnswer">正确答案:4．A；5．B</TD></TR></TABLE></span>)"
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR>  <TD><div class="TestFG"></div></TD></TR></TABLE>)"_s;
    QCOMPARE(html, expected);
    QCOMPARE(counter.TestNo, 6);
}

void TestPaper::workedExample_sharedOption()
{
    TPaperCounterRec counter;
    counter.TestNo = 6;
    const QString html = SectionByIDs<TCreateTest_BTEST>({300}, counter, SharedOption);
    // The shared options are listed once, then each sub-question gets a select of A to C followed
    // by its hidden input. The answer display uses ASCII dots and commas, 6.C,7.A, unlike the
    // shared-stem form.
    const QString expected =
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestStyleExplain">一、共用备选答案说明</TD></TR></TABLE>)"
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestMainTitle">（6-7题共用备选答案）</TD></TR><TR><TD class="TestContent">A．x<br />B．y<br />C．z</TD></TR></TABLE>)"
        uR"(<table width="95%" border="0" align="center" cellPadding="0" cellSpacing="3">)"
        uR"(<tr><td width="7%"><select name="ID_300_BTESTITEM_21_8_Reply">    <option value="">答案</option>    <option value="A">A</option>    <option value="B">B</option>    <option value="C">C</option>  </select></td>)"
        uR"(<td width="93%"><SPAN id="ID_300_BTESTITEM_21_8_Color" class="TestContent">6．P</SPAN></td></tr>)"
        uR"(<input name="ID_300_BTESTITEM_21_8_Answer" type="hidden" value="C">)"
        uR"(<tr><td width="7%"><select name="ID_300_BTESTITEM_22_8_Reply">    <option value="">答案</option>    <option value="A">A</option>    <option value="B">B</option>    <option value="C">C</option>  </select></td>)"
        uR"(<td width="93%"><SPAN id="ID_300_BTESTITEM_22_8_Color" class="TestContent">7．Q</SPAN></td></tr>)"
        uR"(<input name="ID_300_BTESTITEM_22_8_Answer" type="hidden" value="A">)"
        uR"(</table>)"
        uR"(<TABLE width="95%" border=0 cellPadding=0 cellSpacing=3 id="ToolBar300"><TR>  <TD class="TestToolBar" ><a href="http://Test.html[ShowHideAnswer]Data=ID_300_NoChildTable_0_8_ShowButton,ID_300_NoChildTable_0_8_Answer"><span id="ID_300_NoChildTable_0_8_ShowButton" class="ShowAnswer">显示答案</span></a>&nbsp;<a href="http://Test.html[FavTest]AllTestID=300"><span class="ShowAnswer">收藏本题</span></a>&nbsp;<a href="http://Test.html[ReportError]AllTestID=300"><span class="ShowAnswer">错误反馈</span></a></TD></TR></TABLE>)"
        uR"(<span id="ID_300_NoChildTable_0_8_Answer" style="display:none"><TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR>  <TD class="HideAnswer">正确答案:6.C,7.A</TD></TR></TABLE></span>)"
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR>  <TD><div class="TestFG"></div></TD></TR></TABLE>)"_s;
    QCOMPARE(html, expected);
    QCOMPARE(counter.TestNo, 8);
}

void TestPaper::workedExample_fillIn()
{
    TPaperCounterRec counter;
    counter.TestNo = 2;
    const QString html = SectionByIDs<TCreateTest_TKTEST>({400}, counter, FillIn);
    // The title a?b has no markup characters and is shown as is. The answer a<b is escaped in the
    // display, and because it holds '<' the hidden value is 详见参考答案 instead.
    const QString expected =
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestStyleExplain">一、填空题说明</TD></TR></TABLE>)"
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestMainTitle"><SPAN id="ID_400_NoChildTable_0_9_Color">2．a?b</SPAN></TD></TR><TR><TD class="TestContent">)"
        uR"(答案：<input name="ID_400_NoChildTable_0_9_Reply" type="text" class="FlatInput" size="80" maxlength="200"/>)"
        uR"(</TD></TR></TABLE>)"
        uR"(<TABLE width="95%" border=0 cellPadding=0 cellSpacing=3 id="ToolBar400"><TR>  <TD class="TestToolBar" ><a href="http://Test.html[ShowHideAnswer]Data=ID_400_NoChildTable_0_9_ShowButton,ID_400_NoChildTable_0_9_Answer"><span id="ID_400_NoChildTable_0_9_ShowButton" class="ShowAnswer">显示答案</span></a>&nbsp;<a href="http://Test.html[FavTest]AllTestID=400"><span class="ShowAnswer">收藏本题</span></a>&nbsp;<a href="http://Test.html[ReportError]AllTestID=400"><span class="ShowAnswer">错误反馈</span></a></TD></TR></TABLE>)"
        uR"(<span id="ID_400_NoChildTable_0_9_Answer" style="display:none"><TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR>  <TD class="HideAnswer">正确答案:a&lt;b</TD></TR></TABLE></span>)"
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR>  <TD><div class="TestFG"></div></TD></TR></TABLE>)"
        uR"(<input name="ID_400_NoChildTable_0_9_Answer" type="hidden" value="详见参考答案">)"_s;
    QCOMPARE(html, expected);
    QCOMPARE(counter.TestNo, 3);
}

void TestPaper::sectionsNumberOn()
{
    TPaperCounterRec counter;
    counter.StyleID = SingleChoice;
    // A fresh counter starts at question 1 and heading 一. Two questions move TestNo to 3, and one
    // heading moves StyleNo to 2.
    const QString first = TCreateTest_ATEST().GetTestHTMLByChapter(10, counter, QString());
    QVERIFY(first.startsWith(
        uR"(<TABLE width="95%" border=0 align="center" cellPadding=0 cellSpacing=3><TR><TD class="TestStyleExplain">一、单选题说明</TD>)"_s));
    QCOMPARE(QuestionIDsInOrder(first), (QList<int>{1002, 1001}));  // OrderID order
    QVERIFY(first.contains(u">1．第一题</SPAN>"_s) && first.contains(u">2．第二题</SPAN>"_s));
    QCOMPARE(counter.TestNo, 3);
    QCOMPARE(counter.StyleNo, 2);

    // A style without questions in the chapter leaves the counters alone.
    counter.StyleID = FillIn;
    // Chapter 10 has no fill-in rows, so the section is an empty string with no heading.
    QCOMPARE(TCreateTest_TKTEST().GetTestHTMLByChapter(10, counter, QString()), QString());
    QCOMPARE(counter.TestNo, 3);
    QCOMPARE(counter.StyleNo, 2);

    // The next section goes on from the counter: heading 二 and question 3.
    counter.StyleID = MultipleChoice;
    const QString second = TCreateTest_XTEST().GetTestHTMLByChapter(10, counter, QString());
    QVERIFY(second.contains(u"二、多选题说明"_s));
    QVERIFY(second.contains(u">3．多选</SPAN>"_s));
    // Letters keep their stored names: C is empty, D is not.
    QCOMPARE(second.count(u"type=\"checkbox\""_s), 3);
    // D keeps its letter although the null C before it is skipped.
    QVERIFY(second.contains(u"value=\"D\"/><label for=\"ID_1003_NoChildTable_0_3_Reply_D\">D．d</label>"_s));
    QVERIFY(!second.contains(u"Reply_C"_s));
    QCOMPARE(counter.TestNo, 4);
    QCOMPARE(counter.StyleNo, 3);
}

void TestPaper::chapterCondition()
{
    // extra is added to the chapter query; TestedNum=0 drops 1001, whose TestedNum is 1.
    QCOMPARE(QuestionIDsInOrder(SectionOfChapter<TCreateTest_ATEST>(10, SingleChoice, u" AND (TestedNum=0)"_s)),
             QList<int>{1002});
    // A LIKE pattern with "%" goes into the statement as it is.
    QCOMPARE(QuestionIDsInOrder(SectionOfChapter<TCreateTest_ATEST>(10, SingleChoice,
                                                                    u" AND (CAST(A.[AllTestID] AS TEXT) LIKE '%1')"_s)),
             QList<int>{1001});
    // A chapter with no rows yields an empty string rather than a bare heading.
    QCOMPARE(SectionOfChapter<TCreateTest_ATEST>(999, SingleChoice), QString());
}

void TestPaper::byIDs_styleAndOrder()
{
    TPaperCounterRec counter;
    // 1003 is of another style; a repeated id selects its question once.
    const QString html = SectionByIDs<TCreateTest_ATEST>({1001, 1003, 1002, 1001}, counter, SingleChoice);
    // The section follows OrderID, 1002 before 1001, not the order of the list, and the
    // multiple-choice 1003 is left out.
    QCOMPARE(QuestionIDsInOrder(html), (QList<int>{1002, 1001}));
    QCOMPARE(SectionByIDs<TCreateTest_ATEST>({}, counter, SingleChoice), QString());
}

void TestPaper::pictures()
{
    // Both questions carry [a.gif]. Only 1102, whose ImgID is 1, gets an img tag under
    // TestImagesPath, so the tag appears once.
    const QString html = SectionOfChapter<TCreateTest_ATEST>(11, SingleChoice);
    const QString picture = u"<img src='"_s + Globe().TestImagesPath + u"a.gif'/>"_s;
    QVERIFY(html.contains(u"ID_1101_NoChildTable_0_5_Color\">1．看图[a.gif]</SPAN>"_s));
    QVERIFY(html.contains(u"ID_1102_NoChildTable_0_5_Color\">2．看图"_s + picture + u"</SPAN>"_s));
    QCOMPARE(html.count(picture), 1);
}

void TestPaper::singleStyles()
{
    // True/false: trimmed title (the ideographic space is no blank), only option A, answer cut to 255.
    const QString trueFalse = SectionOfChapter<TCreateTest_PDTEST>(12, TrueFalse);
    QVERIFY(trueFalse.contains(u"_Color\">1．题目\u3000</SPAN>"_s));
    QCOMPARE(trueFalse.count(u"type=\"radio\""_s), 1);
    QVERIFY(trueFalse.contains(u"<label for=\"ID_1201_NoChildTable_0_10_Reply_A\">A．对</label></TD>"_s));
    // The hidden value keeps the first 255 of the 300 A characters.
    QVERIFY(trueFalse.contains(u"value=\""_s + QString(255, u'A') + u"\">"_s));
    QVERIFY(!trueFalse.contains(QString(256, u'A')));
    // EplID 1 points at Explain row 1, which follows the answer.
    QVERIFY(trueFalse.contains(u"　解题思路：见教材</TD>"_s));

    // Fill-in: a plain answer is the hidden value, one with "<" is not.
    const QString fillIn = SectionOfChapter<TCreateTest_TKTEST>(12, FillIn);
    // A plain fill-in answer is copied into the hidden input.
    QVERIFY(fillIn.contains(u"<input name=\"ID_1202_NoChildTable_0_9_Answer\" type=\"hidden\" value=\"肝脏\">"_s));
    QVERIFY(fillIn.contains(u"正确答案:x&lt;y</TD>"_s));
    QVERIFY(
        fillIn.contains(u"<input name=\"ID_1203_NoChildTable_0_9_Answer\" type=\"hidden\" value=\"详见参考答案\">"_s));

    // Short answer: the reference answer whole, on a line of its own.
    const QString shortAnswer = SectionOfChapter<TCreateTest_JDTEST>(12, ShortAnswer);
    // The short-answer reply is a textarea.
    QVERIFY(shortAnswer.contains(
        uR"(<TD class="TestContent"><textarea name="ID_1204_NoChildTable_0_11_Reply" cols="86" rows="5" class="FlatInput"></textarea></TD>)"_s));
    QVERIFY(shortAnswer.contains(u"正确答案:<br>"_s + QString(300, u'长') + u"</TD>"_s));
    // The hidden value is the placeholder text even though this answer has no markup characters.
    QVERIFY(shortAnswer.contains(u"type=\"hidden\" value=\"详见参考答案\">"_s));
}

void TestPaper::sharedStemGroups()
{
    TPaperCounterRec counter;
    counter.TestNo = 5;
    counter.StyleID = SharedStem;
    // StyleID 7 picks only the two shared-stem groups of chapter 13, in OrderID order. The empty
    // group takes no number, so TestNo goes from 5 to 7.
    const QString html = TCreateTest_A3TEST().GetTestHTMLByChapter(13, counter, QString());
    // The empty group: a backward range, no questions, an empty answer display.
    QVERIFY(html.contains(u"（5-4题共用题干）</TD></TR><TR><TD class=\"TestContent\">空组</TD>"_s));
    // The empty group still gets its tool bar and answer span.
    QVERIFY(html.contains(u"ToolBar1301"_s));
    QVERIFY(
        html.contains(u"ID_1301_NoChildTable_0_7_Answer\" style=\"display:none\"><TABLE width=\"95%\" border=0 "
                      "align=\"center\" cellPadding=0 cellSpacing=3><TR>  <TD class=\"HideAnswer\">正确答案:</TD>"_s));
    // The next group starts at 5; its sub-questions come in ItemOrder order.
    QVERIFY(html.contains(u"（5-6题共用题干）"_s));
    // The sub-question with ItemOrder 1 comes first and is numbered 5, although it was inserted
    // second.
    QVERIFY(html.contains(u"ID_1302_A3TESTITEM_1320_7_Color\">5．一问[c.gif]</SPAN>"_s));
    // Check boxes for every option, even with a one-letter answer.
    QCOMPARE(html.count(u"name=\"ID_1302_A3TESTITEM_1321_7_Reply\""_s), 7);
    // Only the sub-question with a picture id gets its picture; the group has none.
    const QString pictures = Globe().TestImagesPath;
    QVERIFY(html.contains(u"6．二问<img src='"_s + pictures + u"b.gif'/></SPAN>"_s));
    // The group's stem keeps its picture name as text, because AllTest row 1302 has ImgID 0.
    QVERIFY(html.contains(u"病例[s.gif]"_s));
    // Answers follow the display order and use the group numbers.
    QVERIFY(html.contains(u"正确答案:5．A；6．C</TD>"_s));
    QCOMPARE(counter.TestNo, 7);
}

void TestPaper::sharedOptionGroup()
{
    TPaperCounterRec counter;
    counter.TestNo = 12;
    counter.StyleID = SharedOption;
    // StyleID 8 picks only group 1303 from chapter 13. Its one sub-question gives the range 12-12
    // and moves TestNo to 13.
    const QString html = TCreateTest_BTEST().GetTestHTMLByChapter(13, counter, QString());
    // Option lines, then the group's text, all converted.
    QVERIFY(html.contains(
        u"（12-12题共用备选答案）</TD></TR><TR><TD class=\"TestContent\">A．&lt;b&gt;<br />C．z<br />m&lt;n</TD>"_s));
    // Two options (B is empty) give the letters A and B.
    QVERIFY(html.contains(
        uR"(<select name="ID_1303_BTESTITEM_1331_8_Reply">    <option value="">答案</option>    <option value="A">A</option>    <option value="B">B</option>  </select>)"_s));
    QVERIFY(html.contains(u"正确答案:12.C</TD>"_s));
    QCOMPARE(counter.TestNo, 13);

    // The group's picture id governs the option lines and the sub-questions' texts.
    const QString pictures = SectionOfChapter<TCreateTest_BTEST>(14, SharedOption);
    const QString path = Globe().TestImagesPath;
    // The sub-questions' own picture column holds -1 here, so both pictures come from the group's
    // ImgID of 1.
    QVERIFY(pictures.contains(u"<TD class=\"TestContent\">A．<img src='"_s + path + u"o.gif'/><br />B．y</TD>"_s));
    QVERIFY(pictures.contains(u"class=\"TestContent\">1．看<img src='"_s + path + u"p.gif'/></SPAN>"_s));
}

void TestPaper::storedTextShownAsTyped_data()
{
    // "{pictures}" stands for the folder of the pictures.
    QTest::addColumn<int>("styleType");
    QTest::addColumn<int>("styleID");
    QTest::addColumn<int>("cptID");
    QTest::addColumn<QString>("fragment");
    // Generator types go through the data table as ints and are cast back in
    // storedTextShownAsTyped.
    const int a3 = int(TTestStyleType::A3TEST);
    const int b = int(TTestStyleType::BTEST);
    const int single = int(TTestStyleType::ATEST);
    // The first sub-question's explanation follows its answer, with its
    // picture; the second has none; the group's own comes last.
    QTest::newRow("shared-stem explanations")
        << a3 << ExplainedStems << 15
        << u"正确答案:1．A　解题思路：一问解析a&lt;b<img src='{pictures}e.gif'/>；2．B　解题思路：组解析</TD>"_s;
    // Explanation 53's CR LF becomes <br>, and the shared-option answers keep the 1.A,2.C form.
    QTest::newRow("shared-option explanations")
        << b << SharedOption << 16 << u"正确答案:1.A,2.C　解题思路：二问<br>解析</TD>"_s;
    // An option's LF becomes <br>, while the option text [ItemsHTML] stays as typed instead of
    // being filled by the template.
    QTest::newRow("shared-option lines")
        << b << SharedOption << 16 << u"<TD class=\"TestContent\">A．a&lt;b<br />B．x<br>y<br />C．[ItemsHTML]</TD>"_s;
    QTest::newRow("shared-option title naming a placeholder")
        << b << SharedOption << 16 << u"_Color\" class=\"TestContent\">2．Q[BTitle]</SPAN>"_s;
    // The title's markup is escaped and its space becomes &nbsp;, while the bracketed names stay
    // as typed.
    QTest::newRow("title with markup and placeholder names")
        << single << SingleChoice << 17 << u"_Color\">1．a&lt;b&nbsp;[ItemsHTML][MaintitleSpandID]</SPAN>"_s;
    QTest::newRow("option naming a placeholder")
        << single << SingleChoice << 17 << u"_Reply_A\">A．[ReplyItemCaption]</label>"_s;
}

void TestPaper::storedTextShownAsTyped()
{
    QFETCH(int, styleType);
    QFETCH(int, styleID);
    QFETCH(int, cptID);
    QFETCH(QString, fragment);
    TPaperCounterRec counter;
    counter.StyleID = styleID;
    // CreateGenerator picks the generator from the style type. The returned pointer is a
    // temporary, so the generator lives only until this statement ends.
    const QString html = CreateGenerator(TTestStyleType(styleType))->GetTestHTMLByChapter(cptID, counter, QString());
    // {pictures} in the fragment is swapped for TestImagesPath before the search; on failure the
    // whole HTML is printed.
    QVERIFY2(html.contains(QString(fragment).replace(u"{pictures}"_s, Globe().TestImagesPath)), qPrintable(html));
}

void TestPaper::machineTestItemExplanations()
{
    TMcTestDataArr tests;
    int testCounter = 0;
    // Style 15 holds one group with two sub-questions, so two entries come back.
    TCreateTest_A3TEST().CreateMcTests(TMcGroupKind::SingleAnswer, ExplainedStems, 1, tests, testCounter, 1.0);
    QCOMPARE(tests.size(), 2);
    const QString picture = u"<img src='"_s + Globe().TestImagesPath + u"e.gif'/>"_s;
    // Each entry's answer cell has the sub-question's own explanation first, with its picture
    // converted, then the group's explanation. The second sub-question has only the group's.
    QVERIFY(tests.at(0).TestHTML.contains(u"正确答案:A　解题思路：一问解析a&lt;b"_s + picture
                                          + u"　解题思路：组解析</TD>"_s));
    QVERIFY(tests.at(1).TestHTML.contains(u"正确答案:B　解题思路：组解析</TD>"_s));
    // Grading still compares the answers alone.
    QCOMPARE(tests.at(0).Answer, u"A"_s);
}

void TestPaper::randomDraw()
{
    // Sources 3 or 7, never answered: ids 2000 + i for even i with i % 3 != 2.
    const QList<int> matching{2004, 2006, 2010, 2012, 2016, 2018, 2022, 2024, 2028, 2030};
    // SrcID IN (3,7) keeps rows with i % 3 of 0 or 1, and TestedNum=0 keeps even i. Together that
    // leaves 10 rows.
    const QString condition = u" AND ([SrcID] IN (3,7)) AND (TestedNum=0)"_s;

    // Each of ten draws of up to 50 from the ten matching rows must return all ten. The chance
    // that every draw comes back ascending is negligible, so at least one unsorted draw is
    // required.
    bool shuffled = false;
    for (int draw = 0; draw < 10; ++draw) {
        TPaperCounterRec counter;
        counter.StyleID = RandomSingle;
        const QList<int> all =
            QuestionIDsInOrder(TCreateTest_ATEST().GetTestHTMLByRandom({RandomSingle, 50}, condition, counter));
        QCOMPARE(all.size(), matching.size());
        QList<int> sorted = all;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, matching);
        shuffled = shuffled || all != sorted;
        // Ten questions move TestNo from 1 to 11.
        QCOMPARE(counter.TestNo, 11);
    }
    QVERIFY2(shuffled, "the drawn order is kept, not the order of the ids");

    TPaperCounterRec counter;
    counter.StyleID = RandomSingle;
    // A limit of 4 draws four distinct questions, each from the matching set.
    const QList<int> four =
        QuestionIDsInOrder(TCreateTest_ATEST().GetTestHTMLByRandom({RandomSingle, 4}, condition, counter));
    QCOMPARE(four.size(), 4);
    QCOMPARE(QSet<int>(four.begin(), four.end()).size(), 4);
    for (const int id : four)
        QVERIFY(matching.contains(id));

    // A limit of 0, or a condition that no row meets, yields an empty string. The counter then
    // stays at question 5 and heading 2, where the draw of four left it.
    QCOMPARE(TCreateTest_ATEST().GetTestHTMLByRandom({RandomSingle, 0}, condition, counter), QString());
    QCOMPARE(TCreateTest_ATEST().GetTestHTMLByRandom({RandomSingle, 5}, u" AND (Star>0)"_s, counter), QString());
    QCOMPARE(counter.TestNo, 5);
    QCOMPARE(counter.StyleNo, 2);

    // Groups are counted as groups.
    counter.StyleID = RandomGroups;
    // The limit counts groups: two groups of one sub-question each add two headers and move TestNo
    // from 5 to 7.
    const QString groups = TCreateTest_A3TEST().GetTestHTMLByRandom({RandomGroups, 2}, QString(), counter);
    QCOMPARE(groups.count(u"题共用题干）"_s), 2);
    QCOMPARE(counter.TestNo, 7);
}

void TestPaper::progressTexts_data()
{
    QTest::addColumn<int>("styleType");
    QTest::addColumn<int>("styleID");
    QTest::addColumn<int>("cptID");
    QTest::addColumn<QString>("text");
    // Each row names a chapter that holds rows of that style, so the section is not empty and
    // progress is reported.
    QTest::newRow("ATEST") << int(TTestStyleType::ATEST) << SingleChoice << 10 << u"正在生成单选题..."_s;
    QTest::newRow("XTEST") << int(TTestStyleType::XTEST) << MultipleChoice << 10 << u"正在生成多选题..."_s;
    QTest::newRow("A3TEST") << int(TTestStyleType::A3TEST) << SharedStem << 13 << u"正在生成A3型题..."_s;
    QTest::newRow("BTEST") << int(TTestStyleType::BTEST) << SharedOption << 13 << u"正在生成B型题..."_s;
    QTest::newRow("PDTEST") << int(TTestStyleType::PDTEST) << TrueFalse << 12 << u"正在生成判断题..."_s;
    QTest::newRow("TKTEST") << int(TTestStyleType::TKTEST) << FillIn << 12 << u"正在生成填空题..."_s;
    QTest::newRow("JDTEST") << int(TTestStyleType::JDTEST) << ShortAnswer << 12 << u"正在生成简答题..."_s;
}

// The dispatch gives each type its generator, seen by what it loads and reports.
void TestPaper::progressTexts()
{
    QFETCH(int, styleType);
    QFETCH(int, styleID);
    QFETCH(int, cptID);
    QFETCH(QString, text);
    const std::unique_ptr<TCreateTest> generator = CreateGenerator(TTestStyleType(styleType));
    QStringList reports;
    // The hook records each report as index/lastIndex text.
    generator->SetProgressHook([&reports](int index, int lastIndex, const QString &progress) {
        reports.append(u"%1/%2 %3"_s.arg(index).arg(lastIndex).arg(progress));
    });
    TPaperCounterRec counter;
    counter.StyleID = styleID;
    QVERIFY(!generator->GetTestHTMLByChapter(cptID, counter, QString()).isEmpty());
    QVERIFY(!reports.isEmpty());
    // Reports run from 0 to the last index. The first reads 0/N and the last N/N, with N one less
    // than the number of reports, so three reports give 0/2 first and 2/2 last.
    QCOMPARE(reports.first(), u"0/%1 "_s.arg(reports.size() - 1) + text);
    QCOMPARE(reports.last(), u"%1/%1 "_s.arg(reports.size() - 1) + text);
}

void TestPaper::dispatchOutsideTheTypes()
{
    RecordingMessageSink sink;
    // 7 is outside the types CreateGenerator dispatches on; it reports the value through the sink
    // and throws EAbort.
    QVERIFY_THROWS_EXCEPTION(EAbort, CreateGenerator(TTestStyleType(7)));
    QCOMPARE(sink.messages, QStringList{u"对题型ATestStyleType=7不能进行判断，请检查"_s});
}

void TestPaper::queryErrorPropagates()
{
    TPaperCounterRec counter;
    counter.StyleID = SingleChoice;
    // An unknown column in the added condition makes the query fail, and the error reaches the
    // caller from both the chapter and the random path.
    QVERIFY_THROWS_EXCEPTION(QuizoraError,
                             TCreateTest_ATEST().GetTestHTMLByChapter(10, counter, u" AND (NoSuchColumn=1)"_s));
    QVERIFY_THROWS_EXCEPTION(
        QuizoraError, TCreateTest_ATEST().GetTestHTMLByRandom({SingleChoice, 3}, u" AND (NoSuchColumn=1)"_s, counter));
    // Neither failure moves the counter off its defaults.
    QCOMPARE(counter.TestNo, 1);
    QCOMPARE(counter.StyleNo, 1);
}

// Runs the Qt Test class without a GUI application. The moc include supplies the meta-object code
// the Q_OBJECT class needs.
QTEST_GUILESS_MAIN(TestPaper)
#include "test_paper.moc"
