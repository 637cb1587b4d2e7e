// Grading a posted page (replies, markers, result rows and page, storing the
// attempt) and the History and ReplyLog records, on real keyed banks.
#include <QtTest>

#include <functional>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "core/cipher/KeySettings.h"
#include "core/context/TGlobe.h"
#include "core/db/ESQLiteException.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteTable.h"
#include "core/grading/FormEncoding.h"
#include "core/grading/IReplyMarker.h"
#include "core/grading/TDealTest.h"
#include "core/records/TTestHistory.h"
#include "core/records/TTestReplyLog.h"
#include "core/util/DateUtils.h"
#include "core/util/Errors.h"
#include "core/util/FileUtils.h"

using namespace Qt::StringLiterals;

namespace {

// Styles whose ids sort differently as text (10 before 2), one of each
// graded kind and one worth nothing; questions whose ids sort differently as
// text too (100 before 1, 20 before 2).
const QStringList GradingRows = {
    u"INSERT INTO Source VALUES (1,'来源',1)"_s,
    u"INSERT INTO Subject VALUES (1,' 内科 ',1),(2,'外科',2),(3,'儿科',3)"_s,
    u"INSERT INTO Chapter (CptID,SrcID,SbjID,Chapter,Sortid) VALUES (10,1,1,'第一章',1),(11,1,2,'第二章',2)"_s,
    u"INSERT INTO Style (StyleID,Style,Score,Explain,Type,Sortid) VALUES "
    "(2,'单选题',1.5,'','ATEST',1),(10,'多选题',2,'','XTEST',2),(3,'共用题干题',1,'','A3TEST',3),"
    "(4,'配伍题',1,'','BTEST',4),(5,'填空题',1,'','TKTEST',5),(6,'零分题',0,'','ATEST',6)"_s,
    u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID) VALUES "
    "(1,'ATEST',1,2,10,1,1),(2,'ATEST',2,2,10,1,1),(9,'XTEST',1,10,10,2,1),(20,'A3TEST',1,3,10,1,1),"
    "(30,'BTEST',1,4,11,2,1),(40,'TKTEST',1,5,10,1,1),(41,'TKTEST',2,5,10,1,1),(42,'TKTEST',3,5,10,1,1),"
    "(50,'ATEST',3,6,10,1,1),(100,'ATEST',4,2,10,1,1)"_s,
};

const QString NoChild = u"NoChildTable"_s;
const QString Nul = QString(QChar(u'\0'));

// Builds a posted field name as "ID_<AllTestID>_<child>_<childID>_<styleID>_<suffix>". For
// example, FieldName(20, "A3TESTITEM", 201, 3, "Reply") gives "ID_20_A3TESTITEM_201_3_Reply". The
// pieces are split by underscores, so a child name that holds an underscore adds a piece, and
// refusesPostedData expects such a name to be refused.
QString FieldName(int allTestID, const QString &child, int childID, int styleID, const QString &suffix)
{
    return u"ID_%1_%2_%3_%4_%5"_s.arg(allTestID).arg(child).arg(childID).arg(styleID).arg(suffix);
}

// The fields of a page in page order, as the browser posts them.
class PostedPage
{
public:
    // Appends one reply field in call order and returns the page so calls chain. Two calls for one
    // unit post two fields, as two ticked boxes would. Posting an empty QString differs from not
    // calling at all: the first is an empty field, the second is nothing ticked.
    PostedPage &Reply(int allTestID, int styleID, const QString &value, const QString &child = NoChild, int childID = 0)
    {
        m_fields.append({FieldName(allTestID, child, childID, styleID, u"Reply"_s), value});
        return *this;
    }
    // Appends the hidden answer field of a unit. Single questions leave child and childID at
    // NoChild and 0; group items pass their item table and item id.
    PostedPage &Answer(int allTestID, int styleID, const QString &value, const QString &child = NoChild,
                       int childID = 0)
    {
        m_fields.append({FieldName(allTestID, child, childID, styleID, u"Answer"_s), value});
        return *this;
    }
    // Form-encodes the fields in the order they were appended, so a test controls exactly which
    // field comes first.
    QByteArray Bytes() const { return FormEncode(m_fields); }

private:
    TPostedFieldArr m_fields;
};

// A page with every kind of unit. Single questions post their inputs before
// their hidden answer; a select, text field or textarea always posts.
QByteArray WholePage()
{
    // Each unit has one answer field. Whether and how its reply fields are posted decides whether
    // the unit counts as unanswered, empty or typed.
    PostedPage page;
    page.Reply(1, 2, u"A"_s).Answer(1, 2, u"A"_s);
    // No reply field at all, so the unit reads with an empty reply, scores 0 and is marked wrong.
    page.Answer(2, 2, u"B"_s);  // nothing ticked
    // Two ticked boxes post two reply fields, which read back as the single reply "AC" and match
    // the answer.
    page.Reply(9, 10, u"A"_s).Reply(9, 10, u"C"_s).Answer(9, 10, u"AC"_s);
    page.Reply(20, 3, u"A"_s, u"A3TESTITEM"_s, 201).Answer(20, 3, u"A"_s, u"A3TESTITEM"_s, 201);
    page.Reply(20, 3, u"B"_s, u"A3TESTITEM"_s, 202).Answer(20, 3, u"C"_s, u"A3TESTITEM"_s, 202);
    page.Reply(20, 3, u"D"_s, u"A3TESTITEM"_s, 203).Answer(20, 3, u"D"_s, u"A3TESTITEM"_s, 203);
    // An empty select still posts its field. The unit then reads with a NUL reply, shown as "\0"
    // in WholePageUnits, not with an empty one.
    page.Reply(30, 4, QString(), u"BTESTITEM"_s, 301).Answer(30, 4, u"A"_s, u"BTESTITEM"_s, 301);
    page.Reply(30, 4, u"B"_s, u"BTESTITEM"_s, 302).Answer(30, 4, u"B"_s, u"BTESTITEM"_s, 302);
    page.Reply(30, 4, u"C"_s, u"BTESTITEM"_s, 303).Answer(30, 4, u"A"_s, u"BTESTITEM"_s, 303);
    // Fill-in answers are compared with letter case, so "Heart" against "heart" scores 0.
    page.Reply(40, 5, u"Heart"_s).Answer(40, 5, u"heart"_s);
    // Characters that form encoding must escape, and a non-ASCII one, survive encoding and reading
    // unchanged.
    page.Reply(41, 5, u"a&b=c%d+e f 心"_s).Answer(41, 5, u"a&b=c%d+e f 心"_s);
    page.Reply(42, 5, QString()).Answer(42, 5, u"x"_s);
    // Style 6 is worth 0 points, so a right reply still gains nothing.
    page.Reply(50, 6, u"A"_s).Answer(50, 6, u"A"_s);
    page.Reply(100, 2, u"B"_s).Answer(100, 2, u"B"_s);
    return page.Bytes();
}

// One unit as "AllTestID|ChildTableName|ChildTableID|StyleID|Answer|Reply|Score|UserScore"
// with a NUL shown as "\0".
QString UnitText(const TTestUserReplyRec &unit)
{
    // Makes NUL visible so an expected string can tell a posted empty field ("\0") from a reply
    // that was never posted (empty).
    const auto shown = [](QString text) { return text.replace(QChar(u'\0'), u"\\0"_s); };
    // Renders one unit in the eight-piece layout. The doubles print in the shortest form, so 1.5
    // stays "1.5" and 2.0 becomes "2".
    return u"%1|%2|%3|%4|%5|%6|%7|%8"_s.arg(unit.AllTestID)
        .arg(unit.ChildTableName)
        .arg(unit.ChildTableID)
        .arg(unit.StyleID)
        .arg(shown(unit.Answer), shown(unit.Reply))
        .arg(unit.Score)
        .arg(unit.UserScore);
}

// Keeps the order ReadReplies returned, so comparing these lists also checks unit order.
QStringList UnitTexts(const TTestUserReplyArr &units)
{
    QStringList texts;
    for (const TTestUserReplyRec &unit : units)
        texts.append(UnitText(unit));
    return texts;
}

// The units of the whole page, in key order.
const QStringList WholePageUnits = {
    u"100|NoChildTable|0|2|B|B|1.5|1.5"_s,
    u"1|NoChildTable|0|2|A|A|1.5|1.5"_s,
    u"20|A3TESTITEM|201|3|A|A|1|1"_s,
    u"20|A3TESTITEM|202|3|C|B|1|0"_s,
    u"20|A3TESTITEM|203|3|D|D|1|1"_s,
    u"2|NoChildTable|0|2|B||1.5|0"_s,
    u"30|BTESTITEM|301|4|A|\\0|1|0"_s,
    u"30|BTESTITEM|302|4|B|B|1|1"_s,
    u"30|BTESTITEM|303|4|A|C|1|0"_s,
    u"40|NoChildTable|0|5|heart|Heart|1|0"_s,
    u"41|NoChildTable|0|5|a&b=c%d+e f 心|a&b=c%d+e f 心|1|1"_s,
    u"42|NoChildTable|0|5|x|\\0|1|0"_s,
    u"50|NoChildTable|0|6|A|A|0|0"_s,
    u"9|NoChildTable|0|10|AC|AC|2|2"_s,
};

// Test double for the page marker. It counts calls and keeps only the last call's lists and
// colours, so a test can check for exactly one call and its arguments.
class RecordingMarker : public IReplyMarker
{
public:
    void ColorMarkers(const QStringList &rightIDs, const QString &rightColor, const QStringList &wrongIDs,
                      const QString &wrongColor) override
    {
        // The call count lets a test check that marking happens once, or not at all when marking
        // aborts.
        ++calls;
        right = rightIDs;
        wrong = wrongIDs;
        colors = {rightColor, wrongColor};
    }

    int calls = 0;
    QStringList right;
    QStringList wrong;
    QStringList colors;
};

using TestSupport::Rows;

// Runs the call and returns the message of the QuizoraError it throws, or "<no error>", so that a
// missing error fails the comparison with a readable value. Exceptions of other types are not
// caught and reach the test framework.
QString ErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const QuizoraError &error) {
        return error.message();
    }
    return u"<no error>"_s;
}

// Parses "yyyy-MM-dd HH:mm:ss". Text in any other shape gives an invalid QDateTime.
QDateTime At(const QString &text)
{
    return QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_s);
}

// Builds an attempt record whose ReplyDate equals its end time and whose kind is simulated exam.
// Tests that need chapter practice or a chapter id set them afterwards.
THistoryRec Attempt(const QString &caption, const QString &start, const QString &end, int testNum, double score,
                    double userScore)
{
    THistoryRec rec;
    rec.Caption = caption;
    rec.ReplyStartTime = At(start);
    rec.ReplyEndTime = At(end);
    rec.ReplyDate = rec.ReplyEndTime;
    rec.TestNum = testNum;
    rec.Score = score;
    rec.UserScore = userScore;
    rec.TestKind = TestKindSimulatedExam;
    return rec;
}

// Joins the display texts of a history row with '|' so a whole row is compared in one string.
QString ShowText(const TTestHistory_ShowRec &row)
{
    return QStringList{QString::number(row.HistoryID),
                       row.Caption,
                       row.TestNumText,
                       row.SecondsPerTestText,
                       row.RightRateText,
                       row.DurationText,
                       row.DateText}
        .join(u'|');
}

// Keeps the row order, so the comparisons also check the order of the found attempts.
QList<int> IDsOf(const TTestHistory_ShowArr &rows)
{
    QList<int> ids;
    for (const TTestHistory_ShowRec &row : rows)
        ids.append(row.HistoryID);
    return ids;
}

}  // namespace

// Qt Test runs each slot once, and once per data row for slots that have a _data companion. init
// and cleanup wrap every run.
class TestGrading : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readRepliesOfWholePage();
    void scoresOneUnit_data();
    void scoresOneUnit();
    void refusesPostedData_data();
    void refusesPostedData();
    void formEncodingRoundTrips();

    void marksRightAndWrongReplies();
    void markingStopsOnUnknownStyle();

    void sumsByStyleAndBuildsRows_data();
    void sumsByStyleAndBuildsRows();
    void resultPageFillsTemplate();
    void resultPageWithoutTemplateFails();

    void savesChapterAttempt();
    void savesOtherAttemptsWithoutChapter();
    void failedSaveLeavesNothing_data();
    void failedSaveLeavesNothing();
    void gradesInOneCall_data();
    void gradesInOneCall();

    void addAttemptStoresRow();
    void displayRowTexts_data();
    void displayRowTexts();
    void findsAttempts_data();
    void findsAttempts();
    void unreadableDateFails();
    void rightRateByDay();
    void subjectsWithReplies();

private:
    // A fresh bank for every test function and data row, so saves in one case are never seen by
    // another.
    std::unique_ptr<FixtureBank> m_bank;
};

// Creates the bank, inserts the grading rows, then builds the globe. Later tests read
// Globe().MenuPath, which is only set after BuildGlobe.
void TestGrading::init()
{
    m_bank = std::make_unique<FixtureBank>();
    m_bank->Exec(GradingRows);
    m_bank->BuildGlobe();
}

void TestGrading::cleanup()
{
    // Drops the bank before the next init creates a new one.
    m_bank.reset();
}

// ---------------------------------------------------------------- reading replies

void TestGrading::readRepliesOfWholePage()
{
    // A whole page yields one unit per single question and one per group item, 14 in all, sorted
    // as listed in WholePageUnits. An empty post yields no units.
    TDealTest deal;
    QCOMPARE(UnitTexts(deal.ReadReplies(WholePage())), WholePageUnits);
    QVERIFY(deal.ReadReplies(QByteArray()).isEmpty());
}

void TestGrading::scoresOneUnit_data()
{
    QTest::addColumn<QByteArray>("posted");
    QTest::addColumn<QString>("unit");

    // Boxes ticked in page order join as "AC" and equal the answer, so the unit gains its full 2
    // points.
    QTest::newRow("multiple choice in page order")
        << PostedPage().Reply(9, 10, u"A"_s).Reply(9, 10, u"C"_s).Answer(9, 10, u"AC"_s).Bytes()
        << u"9|NoChildTable|0|10|AC|AC|2|2"_s;
    // The reply is compared with the answer text as it stands, with no re-sorting of letters, so
    // "AC" against "CA" gains 0.
    QTest::newRow("multiple choice stored in another order")
        << PostedPage().Reply(9, 10, u"A"_s).Reply(9, 10, u"C"_s).Answer(9, 10, u"CA"_s).Bytes()
        << u"9|NoChildTable|0|10|CA|AC|2|0"_s;
    // A box too many earns no partial credit: "ABC" against "AC" gains 0.
    QTest::newRow("one box too many")
        << PostedPage().Reply(9, 10, u"A"_s).Reply(9, 10, u"B"_s).Reply(9, 10, u"C"_s).Answer(9, 10, u"AC"_s).Bytes()
        << u"9|NoChildTable|0|10|AC|ABC|2|0"_s;
    // Replies are paired with answers by field name, not by position, so an answer posted first
    // still pairs with its reply.
    QTest::newRow("answer posted before the reply")
        << PostedPage().Answer(1, 2, u"A"_s).Reply(1, 2, u"A"_s).Bytes() << u"1|NoChildTable|0|2|A|A|1.5|1.5"_s;
    QTest::newRow("fill-in differing in letter case")
        << PostedPage().Reply(40, 5, u"Heart"_s).Answer(40, 5, u"heart"_s).Bytes()
        << u"40|NoChildTable|0|5|heart|Heart|1|0"_s;
    // With no reply field the reply is empty, not NUL, and scores 0.
    QTest::newRow("nothing ticked") << PostedPage().Answer(1, 2, u"A"_s).Bytes() << u"1|NoChildTable|0|2|A||1.5|0"_s;
    // An empty text field reads as NUL, which differs from the answer "x" and scores 0.
    QTest::newRow("empty text field") << PostedPage().Reply(40, 5, QString()).Answer(40, 5, u"x"_s).Bytes()
                                      << u"40|NoChildTable|0|5|x|\\0|1|0"_s;
    // An empty field with an empty answer gives NUL on both sides. The two are equal, so the unit
    // gains its point.
    QTest::newRow("empty text field, empty answer")
        << PostedPage().Reply(40, 5, QString()).Answer(40, 5, QString()).Bytes()
        << u"40|NoChildTable|0|5|\\0|\\0|1|1"_s;
    // A field with no '=' reads as an empty field, giving NUL as the reply.
    QTest::newRow("field without equals sign")
        << QByteArray("ID_40_NoChildTable_0_5_Reply&ID_40_NoChildTable_0_5_Answer=x")
        << u"40|NoChildTable|0|5|x|\\0|1|0"_s;
    QTest::newRow("typed & = % + and spaces")
        << PostedPage().Reply(41, 5, u"1 & 2 = 50% + x"_s).Answer(41, 5, u"1 & 2 = 50% + x"_s).Bytes()
        << u"41|NoChildTable|0|5|1 & 2 = 50% + x|1 & 2 = 50% + x|1|1"_s;
    // Escapes are read in either letter case, and both '+' and %20 become a space, so both sides
    // decode to the same text.
    QTest::newRow("escapes in either letter case, UTF-8")
        << QByteArray("ID_41_NoChildTable_0_5_Reply=%e5%bf%83+a&ID_41_NoChildTable_0_5_Answer=%E5%BF%83%20a")
        << u"41|NoChildTable|0|5|心 a|心 a|1|1"_s;
    // A decoded byte 0 is dropped, so "a%00b" reads as "ab" and matches the answer.
    QTest::newRow("a byte 0 is dropped") << QByteArray(
        "ID_41_NoChildTable_0_5_Reply=a%00b&ID_41_NoChildTable_0_5_Answer=ab")
                                         << u"41|NoChildTable|0|5|ab|ab|1|1"_s;
    // Style 6 is worth 0, so even an equal reply gives Score 0 and UserScore 0.
    QTest::newRow("style worth nothing") << PostedPage().Reply(50, 6, u"A"_s).Answer(50, 6, u"A"_s).Bytes()
                                         << u"50|NoChildTable|0|6|A|A|0|0"_s;
    // Style 99 has no row in Style, yet the unit is still read, worth 0 points.
    QTest::newRow("style missing from the bank")
        << PostedPage().Reply(7, 99, u"A"_s).Answer(7, 99, u"A"_s).Bytes() << u"7|NoChildTable|0|99|A|A|0|0"_s;
}

void TestGrading::scoresOneUnit()
{
    QFETCH(QByteArray, posted);
    QFETCH(QString, unit);
    TDealTest deal;
    QCOMPARE(UnitTexts(deal.ReadReplies(posted)), QStringList{unit});
}

void TestGrading::refusesPostedData_data()
{
    QTest::addColumn<QByteArray>("posted");
    QTest::addColumn<QString>("message");

    // Every row starts with a valid answer field, so only the field that follows can cause the
    // refusal.
    const QByteArray answer("ID_1_NoChildTable_0_2_Answer=A&");
    QTest::newRow("bad hex digit") << answer + "ID_1_NoChildTable_0_2_Reply=%G1" << u"Invalid hex character G"_s;
    QTest::newRow("bad second digit") << answer + "ID_1_NoChildTable_0_2_Reply=%4z" << u"Invalid hex character z"_s;
    // An escape cut short at the end of the data is reported with the character '%'.
    QTest::newRow("escape cut short") << answer + "ID_1_NoChildTable_0_2_Reply=A%4" << u"Invalid hex character %"_s;
    // Names are decoded too. In "%2_" the '_' is not a hex digit.
    QTest::newRow("bad escape in a name") << QByteArray("ID%2_1=A") << u"Invalid hex character _"_s;
    // A field whose name is not an ID_ name is refused, with the whole decoded field in the
    // message.
    QTest::newRow("unknown field") << answer + "submit=%E4%BA%A4" << u"未知格式的数据：submit=交"_s;
    // Only the name decides, so a value that looks like a field name does not save the field.
    QTest::newRow("value naming a field")
        << answer + "other=ID_1_NoChildTable_0_2_Answer" << u"未知格式的数据：other=ID_1_NoChildTable_0_2_Answer"_s;
    QTest::newRow("id that is not a number")
        << answer + "ID_x_NoChildTable_0_2_Reply=A" << u"未知格式的数据：ID_x_NoChildTable_0_2_Reply=A"_s;
    // "No_Child" splits into one piece too many, so the name does not fit the six-piece shape.
    QTest::newRow("id with a piece too many")
        << answer + "ID_1_No_Child_0_2_Reply=A" << u"未知格式的数据：ID_1_No_Child_0_2_Reply=A"_s;
}

void TestGrading::refusesPostedData()
{
    QFETCH(QByteArray, posted);
    QFETCH(QString, message);
    TDealTest deal;
    QCOMPARE(ErrorOf([&] { deal.ReadReplies(posted); }), message);
}

// Spaces become '+'. '&', '=', '%', '+', tab and non-ASCII text become uppercase %XX escapes of
// their UTF-8 bytes, and an empty value leaves "empty=". Decoding skips the empty pieces that "&&"
// adds, so only the two real fields come back.
void TestGrading::formEncodingRoundTrips()
{
    const TPostedFieldArr fields = {{u"a b"_s, u"x&y=z%w+v 心\t"_s}, {u"empty"_s, QString()}};
    const QByteArray bytes = FormEncode(fields);
    QCOMPARE(bytes, QByteArray("a+b=x%26y%3Dz%25w%2Bv+%E5%BF%83%09&empty="));
    const TPostedFieldArr decoded = FormDecode(bytes + "&&");
    QCOMPARE(decoded.size(), 2);
    QCOMPARE(decoded.at(0).Name, fields.at(0).Name);
    QCOMPARE(decoded.at(0).Value, fields.at(0).Value);
    QCOMPARE(decoded.at(1).Name, fields.at(1).Name);
    QVERIFY(decoded.at(1).Value.isEmpty());
}

// ---------------------------------------------------------------- markers

void TestGrading::marksRightAndWrongReplies()
{
    // All units are marked in one MarkReplies call with both colours. Marker ids end in "_Color"
    // and keep the key order of the units.
    TDealTest deal;
    RecordingMarker marker;
    deal.MarkReplies(deal.ReadReplies(WholePage()), u"#000080"_s, marker, u"#FF0000"_s);
    QCOMPARE(marker.calls, 1);
    QCOMPARE(marker.colors, (QStringList{u"#000080"_s, u"#FF0000"_s}));
    // Group items by their own ids, single questions by the question's; a
    // reply that equals its answer is right even where it scores nothing.
    QCOMPARE(marker.right, (QStringList{u"ID_100_NoChildTable_0_2_Color"_s, u"ID_1_NoChildTable_0_2_Color"_s,
                                        u"ID_20_A3TESTITEM_201_3_Color"_s, u"ID_20_A3TESTITEM_203_3_Color"_s,
                                        u"ID_30_BTESTITEM_302_4_Color"_s, u"ID_41_NoChildTable_0_5_Color"_s,
                                        u"ID_50_NoChildTable_0_6_Color"_s, u"ID_9_NoChildTable_0_10_Color"_s}));
    QCOMPARE(marker.wrong, (QStringList{u"ID_20_A3TESTITEM_202_3_Color"_s, u"ID_2_NoChildTable_0_2_Color"_s,
                                        u"ID_30_BTESTITEM_301_4_Color"_s, u"ID_30_BTESTITEM_303_4_Color"_s,
                                        u"ID_40_NoChildTable_0_5_Color"_s, u"ID_42_NoChildTable_0_5_Color"_s}));
}

void TestGrading::markingStopsOnUnknownStyle()
{
    // Unit 1 is valid and unit 7 has style 99, which has no row in Style.
    TDealTest deal;
    RecordingMarker marker;
    RecordingMessageSink sink;
    const TTestUserReplyArr units = deal.ReadReplies(
        PostedPage().Reply(1, 2, u"A"_s).Answer(1, 2, u"A"_s).Reply(7, 99, u"A"_s).Answer(7, 99, u"A"_s).Bytes());
    // The unknown style makes MarkReplies abort after it reports the message.
    QVERIFY_THROWS_EXCEPTION(EAbort, deal.MarkReplies(units, u"#000000"_s, marker, u"#FF0000"_s));
    QCOMPARE(sink.messages, QStringList{u"对题型TYPE=不能进行判断，请检查表Style"_s});
    // The marker is never called, not even for the valid unit 1, so a page is marked whole or not
    // at all.
    QCOMPARE(marker.calls, 0);
}

// ---------------------------------------------------------------- result rows and page

void TestGrading::sumsByStyleAndBuildsRows_data()
{
    QTest::addColumn<QByteArray>("posted");
    QTest::addColumn<QStringList>("rows");

    // Expected HTML of one result row. Every cell has class table2 except the last, the right
    // rate, which has class table1.
    const auto row = [](const QString &cells) {
        QString html;
        const QStringList values = cells.split(u'|');
        for (qsizetype i = 0; i < values.size(); ++i)
            html += u"<td align=\"center\" class=\"%1\">%2</td>"_s.arg(
                i + 1 < values.size() ? u"table2"_s : u"table1"_s, values.at(i));
        return u"<tr>"_s + html + u"</tr>"_s;
    };
    // Two questions at 1.5 points: 3.00 possible, 1.50 gained, 1.50 / 3.00 = 50.00%.
    QTest::newRow("one style, half right at 1.5 points")
        << PostedPage().Reply(1, 2, u"A"_s).Answer(1, 2, u"A"_s).Reply(2, 2, u"A"_s).Answer(2, 2, u"B"_s).Bytes()
        << QStringList{row(u"单选题|2|1|3.00|1.50|50.00%"_s), row(u"合计|2|1|3.00|1.50|50.00%"_s)};
    // Style rows come in text order of their ids, 10 before 2. The total is 2.00 gained of 3.50,
    // which is 57.14%.
    QTest::newRow("styles 2 and 10 in text order")
        << PostedPage().Answer(1, 2, u"A"_s).Reply(9, 10, u"B"_s).Answer(9, 10, u"B"_s).Bytes()
        << QStringList{row(u"多选题|1|1|2.00|2.00|100.00%"_s), row(u"单选题|1|0|1.50|0.00|0.00%"_s),
                       row(u"合计|2|1|3.50|2.00|57.14%"_s)};
    // With 0 points possible the rate is shown as 0.00%, and a reply equal to its answer does not
    // count as right.
    QTest::newRow("a style worth nothing counts as wrong")
        << PostedPage().Reply(50, 6, u"A"_s).Answer(50, 6, u"A"_s).Bytes()
        << QStringList{row(u"零分题|1|0|0.00|0.00|0.00%"_s), row(u"合计|1|0|0.00|0.00|0.00%"_s)};
    // Each group item counts as one question: 2 right of 3 at 1 point each gives 66.67%.
    QTest::newRow("group items one by one")
        << PostedPage()
               .Reply(20, 3, u"A"_s, u"A3TESTITEM"_s, 1)
               .Answer(20, 3, u"A"_s, u"A3TESTITEM"_s, 1)
               .Reply(20, 3, u"A"_s, u"A3TESTITEM"_s, 2)
               .Answer(20, 3, u"B"_s, u"A3TESTITEM"_s, 2)
               .Reply(20, 3, u"C"_s, u"A3TESTITEM"_s, 3)
               .Answer(20, 3, u"C"_s, u"A3TESTITEM"_s, 3)
               .Bytes()
        << QStringList{row(u"共用题干题|3|2|3.00|2.00|66.67%"_s), row(u"合计|3|2|3.00|2.00|66.67%"_s)};
    // Even without units there is a total row, all zeros.
    QTest::newRow("no units") << QByteArray() << QStringList{row(u"合计|0|0|0.00|0.00|0.00%"_s)};
}

void TestGrading::sumsByStyleAndBuildsRows()
{
    QFETCH(QByteArray, posted);
    QFETCH(QStringList, rows);
    TDealTest deal;
    // SumByStyle returns one row per style and then the total, which always comes last with
    // StyleID 0.
    const TTestResultArr results = deal.SumByStyle(deal.ReadReplies(posted));
    QCOMPARE(results.size(), rows.size());
    QCOMPARE(results.last().StyleID, 0);
    const QString page = TDealTest::BuildResultPage(results);
    // The expected rows must appear one after another in the page, with nothing between them.
    QVERIFY2(page.contains(rows.join(QString())), qPrintable(page));
}

void TestGrading::resultPageFillsTemplate()
{
    // The template holds [localpath], [AllRows] and [ALLROWS], with \n line ends and no line end
    // at the close.
    SaveTextFile(u"<link href=\"[localpath]css/main.css\">\n<table>[AllRows]</table>\n[ALLROWS]"_s,
                 Globe().MenuPath + u"Model/TestResult.html"_s);
    TTestResultRec total;
    total.StyleName = u"合计"_s;
    // A default result row named "合计" renders with zero counts and 0.00 points.
    const QString row =
        uR"(<tr><td align="center" class="table2">合计</td><td align="center" class="table2">0</td><td align="center" class="table2">0</td><td align="center" class="table2">0.00</td><td align="center" class="table2">0.00</td><td align="center" class="table1">0.00%</td></tr>)"_s;
    // [localpath] becomes MenuPath, both spellings of the rows placeholder are filled, each \n
    // becomes \r\n, and a final \r\n is added.
    QCOMPARE(TDealTest::BuildResultPage({total}), u"<link href=\""_s + Globe().MenuPath
                                                      + u"css/main.css\">\r\n<table>"_s + row + u"</table>\r\n"_s + row
                                                      + u"\r\n"_s);
    // A style's name from the bank is text.
    TTestResultRec named;
    named.StyleName = u"A<B & C"_s;
    // The name is HTML-escaped and its spaces become &nbsp;.
    QVERIFY(TDealTest::BuildResultPage({named}).contains(u">A&lt;B&nbsp;&amp;&nbsp;C<"_s));

    THistoryRec attempt;
    TTestResultRec style;
    style.TestCount = 4;
    style.TestCount_Right = 3;
    style.AllScore = 6;
    style.UserScore = 4.5;
    // Copies the question and right counts and both point sums of the total row, here the only
    // row, into the attempt.
    TDealTest::CopyTotals({style}, attempt);
    QCOMPARE(attempt.TestNum, 4);
    QCOMPARE(attempt.RightTestNum, 3);
    QCOMPARE(attempt.Score, 6.0);
    QCOMPARE(attempt.UserScore, 4.5);
}

void TestGrading::resultPageWithoutTemplateFails()
{
    // Removes the template that BuildGlobe left, so that building the page has to fail.
    QVERIFY(QFile::remove(Globe().MenuPath + u"Model/TestResult.html"_s));
    // A missing template raises EInOutError, not an empty page.
    QVERIFY_THROWS_EXCEPTION(EInOutError, TDealTest::BuildResultPage({TTestResultRec{}}));
}

// ---------------------------------------------------------------- storing an attempt

void TestGrading::savesChapterAttempt()
{
    TDealTest deal;
    const TTestUserReplyArr units = deal.ReadReplies(WholePage());
    // The caption's quote and braces must be stored literally.
    THistoryRec attempt =
        Attempt(u"第一章 'A' {TestNum}"_s, u"2024-03-05 08:00:00"_s, u"2024-03-05 08:10:30"_s, 0, 0, 0);
    attempt.TestKind = TestKindChapter;
    attempt.Cptid = 10;
    // The totals come from the total row: 14 units, 7 with points gained. Points possible are 3 +
    // 1.5 + 3 + 3 + 3 + 0 + 2 = 15.5, and points gained are 1.5 + 1.5 + 2 + 1 + 1 + 2 = 9.
    TDealTest::CopyTotals(deal.SumByStyle(units), attempt);
    // Saving writes the new HistoryID back into the attempt.
    deal.SaveAttempt(attempt, units);
    QCOMPARE(attempt.HistoryID, 1);

    const QString db = m_bank->DbFile();
    // OldHistoryID defaults to -1, chapter practice is stored as kind 1, Score is stored as real,
    // and ReplyDate keeps only the date.
    QCOMPARE(
        Rows(db, u"SELECT HistoryID,Caption,TestNum,RightTestNum,ReplyStartTime,ReplyEndTime,OldHistoryID,"
                 "Cptid,TestKind,Score,typeof(Score),UserScore,ReplyDate FROM History"_s),
        QStringList{
            u"1|第一章 'A' {TestNum}|14|7|2024-03-05 08:00:00|2024-03-05 08:10:30|-1|10|1|15.5|real|9|2024-03-05"_s});
    // Key order, ids from 1; an empty field is stored as empty text.
    QStringList replyRows;
    // Expected ReplyLog rows are derived from WholePageUnits: NUL is stored as empty text, and
    // IsRight is TRUE when the answer text equals the reply text. Unit 50 is therefore TRUE
    // although it gains 0, and unit 42 ("x" against NUL) is FALSE.
    for (int i = 0; i < WholePageUnits.size(); ++i) {
        const QStringList unit = WholePageUnits.at(i).split(u'|');
        const QString answer = QString(unit.at(4)).replace(u"\\0"_s, QString());
        const QString reply = QString(unit.at(5)).replace(u"\\0"_s, QString());
        replyRows.append(QStringList{QString::number(i + 1), u"1"_s, unit.at(0), unit.at(1), unit.at(2), answer, reply,
                                     unit.at(6), unit.at(7), unit.at(4) == unit.at(5) ? u"TRUE"_s : u"FALSE"_s}
                             .join(u'|'));
    }
    QCOMPARE(Rows(db, u"SELECT ReplyLogID,HistoryID,AllTestID,ChildTableName,ChildTableID,Answer,Reply,Score,"
                      "UserScore,IsRight FROM ReplyLog ORDER BY ReplyLogID"_s),
             replyRows);
    // Every reply is stored as text and every Score as real, including empty replies and
    // whole-number points.
    QCOMPARE(Rows(db, u"SELECT COUNT(*) FROM ReplyLog WHERE typeof(Reply)<>'text' OR typeof(Score)<>'real'"_s),
             QStringList{u"0"_s});
    // Tested once per answered question (2 has nothing ticked, 42 an empty
    // field); right when more than 49 per cent of the points were gained.
    QCOMPARE(Rows(db, u"SELECT AllTestID,TestedNum,IsRight FROM AllTest ORDER BY AllTestID"_s),
             (QStringList{u"1|1|TRUE"_s, u"2|0|FALSE"_s, u"9|1|TRUE"_s, u"20|1|TRUE"_s, u"30|1|FALSE"_s,
                          u"40|1|FALSE"_s, u"41|1|TRUE"_s, u"42|0|FALSE"_s, u"50|1|FALSE"_s, u"100|1|TRUE"_s}));
    // Only the attempt's own chapter 10 is counted, once per attempt, although question 30 belongs
    // to chapter 11.
    QCOMPARE(Rows(db, u"SELECT CptID,TestedNum FROM Chapter ORDER BY CptID"_s), (QStringList{u"10|1"_s, u"11|0"_s}));
    // Saving chapter practice records its chapter as the last one.
    QCOMPARE(Rows(db, u"SELECT LastCptID FROM UserSetting"_s), QStringList{u"10"_s});
}

void TestGrading::savesOtherAttemptsWithoutChapter()
{
    TDealTest deal;
    // Score and UserScore are passed in directly here, without CopyTotals.
    THistoryRec first = Attempt(u"模拟考试"_s, u"2024-03-05 08:00:00"_s, u"2024-03-05 08:10:00"_s, 2, 3, 1.5);
    first.Cptid = 11;  // only chapter practice counts for the chapter
    deal.SaveAttempt(
        first,
        deal.ReadReplies(
            PostedPage().Reply(1, 2, u"A"_s).Answer(1, 2, u"A"_s).Reply(2, 2, u"A"_s).Answer(2, 2, u"B"_s).Bytes()));
    // The second attempt points back to the first through OldHistoryID.
    THistoryRec second = first;
    second.OldHistoryID = 1;
    deal.SaveAttempt(second, deal.ReadReplies(PostedPage().Reply(2, 2, u"B"_s).Answer(2, 2, u"B"_s).Bytes()));
    QCOMPARE(second.HistoryID, 2);

    const QString db = m_bank->DbFile();
    QCOMPARE(Rows(db, u"SELECT HistoryID,OldHistoryID,Cptid,TestKind FROM History ORDER BY HistoryID"_s),
             (QStringList{u"1|-1|11|2"_s, u"2|1|11|2"_s}));
    QCOMPARE(Rows(db, u"SELECT ReplyLogID,HistoryID,AllTestID FROM ReplyLog ORDER BY ReplyLogID"_s),
             (QStringList{u"1|1|1"_s, u"2|1|2"_s, u"3|2|2"_s}));
    // Question 2 was wrong in the first attempt and right in the second: TestedNum counts both,
    // and IsRight follows the latest attempt.
    QCOMPARE(Rows(db, u"SELECT AllTestID,TestedNum,IsRight FROM AllTest WHERE AllTestID IN (1,2) ORDER BY AllTestID"_s),
             (QStringList{u"1|1|TRUE"_s, u"2|2|TRUE"_s}));
    // Other kinds of attempt leave chapter counters and LastCptID untouched, even with a Cptid
    // set.
    QCOMPARE(Rows(db, u"SELECT SUM(TestedNum) FROM Chapter"_s), QStringList{u"0"_s});
    QCOMPARE(Rows(db, u"SELECT LastCptID FROM UserSetting"_s), QStringList{u"-1"_s});
}

// An attempt is saved whole or not at all, whichever of its writes fails.
void TestGrading::failedSaveLeavesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    // The kept attempt holds ReplyLog rows 1 and 2, so the failing attempt's first reply (3) is
    // written before its second (4) aborts. This checks that a write already made is undone.
    QTest::newRow("second reply") << u"BEFORE INSERT ON ReplyLog WHEN NEW.HistoryID=2 AND NEW.ReplyLogID=4"_s;
    QTest::newRow("question counter") << u"BEFORE UPDATE OF TestedNum ON AllTest"_s;
    QTest::newRow("question mark") << u"BEFORE UPDATE OF IsRight ON AllTest"_s;
    QTest::newRow("chapter counter") << u"BEFORE UPDATE ON Chapter"_s;
    QTest::newRow("last chapter") << u"BEFORE UPDATE ON UserSetting"_s;
}

void TestGrading::failedSaveLeavesNothing()
{
    QFETCH(QString, trigger);
    TDealTest deal;
    const QByteArray page =
        PostedPage().Reply(1, 2, u"A"_s).Answer(1, 2, u"A"_s).Reply(9, 10, u"A"_s).Answer(9, 10, u"A"_s).Bytes();
    THistoryRec kept = Attempt(u"第一章"_s, u"2024-03-05 08:00:00"_s, u"2024-03-05 08:10:00"_s, 2, 3.5, 3.5);
    kept.TestKind = TestKindChapter;
    kept.Cptid = 10;
    // A first attempt is saved before any trigger exists, so there is stored state that the
    // failure must leave untouched.
    deal.SaveAttempt(kept, deal.ReadReplies(page));

    // The trigger aborts the chosen write with "disk trouble".
    m_bank->Exec(u"CREATE TRIGGER Trouble "_s + trigger + u" BEGIN SELECT RAISE(ABORT,'disk trouble'); END"_s);
    const QString db = m_bank->DbFile();
    // Snapshot of every table the save writes to, so any leftover write shows up as a difference.
    const auto state = [&] {
        return Rows(db, u"SELECT HistoryID FROM History"_s) + Rows(db, u"SELECT ReplyLogID FROM ReplyLog"_s)
               + Rows(db, u"SELECT AllTestID,TestedNum,IsRight FROM AllTest"_s)
               + Rows(db, u"SELECT TestedNum FROM Chapter"_s) + Rows(db, u"SELECT LastCptID FROM UserSetting"_s);
    };
    const QStringList before = state();
    THistoryRec failed = kept;
    failed.HistoryID = 0;
    // Chapter 11 differs from the kept attempt's chapter 10, so an update of the chapter or of
    // LastCptID that leaked through would change the snapshot.
    failed.Cptid = 11;
    QVERIFY(ErrorOf([&] { deal.SaveAttempt(failed, deal.ReadReplies(page)); }).contains(u"disk trouble"_s));
    QCOMPARE(state(), before);
    // On failure no id is written back into the attempt.
    QCOMPARE(failed.HistoryID, 0);
}

void TestGrading::gradesInOneCall_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("kept") << true;
    QTest::newRow("not kept") << false;
}

void TestGrading::gradesInOneCall()
{
    QFETCH(bool, keep);
    TDealTest deal;
    RecordingMarker marker;
    THistoryRec attempt = Attempt(u"第一章"_s, u"2024-03-05 08:00:00"_s, u"2024-03-05 08:10:30"_s, 0, 0, 0);
    attempt.TestKind = TestKindChapter;
    attempt.Cptid = 10;

    // The question comes once, after the page is marked and the result page is built.
    int asked = 0;
    int markedWhenAsked = 0;
    QString pageWhenAsked;
    // Grade reads the page, marks it, sums by style and builds the page, then asks the callback
    // once. It saves only when the callback returns true.
    const TGradeResult result =
        deal.Grade(WholePage(), marker, u"#000080"_s, u"#FF0000"_s, attempt, [&](const TGradeResult &shown) {
            ++asked;
            markedWhenAsked = marker.calls;
            pageWhenAsked = shown.ResultPage;
            return keep;
        });
    QCOMPARE(asked, 1);
    QCOMPARE(markedWhenAsked, 1);
    QCOMPARE(marker.colors, (QStringList{u"#000080"_s, u"#FF0000"_s}));
    QCOMPARE(marker.right.size() + marker.wrong.size(), WholePageUnits.size());
    QCOMPARE(UnitTexts(result.Replies), WholePageUnits);
    // WholePage uses six styles (2, 10, 3, 4, 5, 6).
    QCOMPARE(result.Rows.size(), 7);  // six styles, then the total
    QCOMPARE(result.Rows.last().StyleName, u"合计"_s);
    // The page Grade returns is the same one BuildResultPage makes from its rows.
    QCOMPARE(result.ResultPage, TDealTest::BuildResultPage(result.Rows));
    QCOMPARE(pageWhenAsked, result.ResultPage);
    QCOMPARE(result.Saved, keep);

    // Kept: the totals are copied and everything is stored; not kept: the
    // attempt and the bank stay as they were.
    const QString db = m_bank->DbFile();
    if (keep) {
        QCOMPARE(attempt.HistoryID, 1);
        QCOMPARE(QStringList({QString::number(attempt.TestNum), QString::number(attempt.RightTestNum),
                              QString::number(attempt.Score), QString::number(attempt.UserScore)}),
                 (QStringList{u"14"_s, u"7"_s, u"15.5"_s, u"9"_s}));
        QCOMPARE(Rows(db, u"SELECT HistoryID,TestNum,RightTestNum,Score,UserScore FROM History"_s),
                 QStringList{u"1|14|7|15.5|9"_s});
    } else {
        QCOMPARE(attempt.HistoryID, 0);
        QCOMPARE(attempt.TestNum, 0);
        QCOMPARE(attempt.Score, 0.0);
        QCOMPARE(Rows(db, u"SELECT COUNT(*) FROM History"_s), QStringList{u"0"_s});
    }
    QCOMPARE(Rows(db, u"SELECT COUNT(*) FROM ReplyLog"_s), QStringList{QString::number(keep ? 14 : 0)});
    // With the page kept, eight questions count as tested: 1, 9, 20, 30, 40, 41, 50 and 100.
    // Question 2 (nothing ticked) and question 42 (empty field) do not.
    QCOMPARE(Rows(db, u"SELECT SUM(TestedNum) FROM AllTest"_s), QStringList{keep ? u"8"_s : u"0"_s});
    QCOMPARE(Rows(db, u"SELECT TestedNum FROM Chapter WHERE CptID=10"_s), QStringList{keep ? u"1"_s : u"0"_s});
    QCOMPARE(Rows(db, u"SELECT LastCptID FROM UserSetting"_s), QStringList{keep ? u"10"_s : u"-1"_s});
}

// ---------------------------------------------------------------- History

void TestGrading::addAttemptStoresRow()
{
    TTestHistory history;
    // On an empty History table GetNewID gives 0. After two adds it gives 2.
    QCOMPARE(history.GetNewID(), 0);
    THistoryRec rec = Attempt(u"O'Brien's {Caption} 模拟"_s, u"2009-03-05 08:30:00"_s, u"2009-03-05 09:00:07"_s, 3,
                              0.1 + 0.2, 1.0 / 3);
    rec.OldHistoryID = 7;
    rec.Cptid = 12;
    rec.TestKind = TestKindSearch;
    // AddAttempt returns the new row's id, so the same record added twice gets 1 and then 2.
    QCOMPARE(history.AddAttempt(rec), 1);
    QCOMPARE(history.AddAttempt(rec), 2);
    QCOMPARE(history.GetNewID(), 2);
    // RightTestNum was never set and stays 0, the search kind is stored as 6, and the row read
    // back shows 0.1 + 0.2 as 0.3 and 1/3 with 15 significant digits.
    QCOMPARE(Rows(m_bank->DbFile(), u"SELECT * FROM History WHERE HistoryID=1"_s),
             QStringList{u"1|O'Brien's {Caption} 模拟|3|0|2009-03-05 08:30:00|2009-03-05 09:00:07|7|12|6|0.3|"
                         "0.333333333333333|2009-03-05"_s});

    THistoryRec loaded;
    QVERIFY(history.LoadAttempt(2, loaded));
    QCOMPARE(loaded.Caption, rec.Caption);
    QCOMPARE(loaded.Cptid, 12);
    QCOMPARE(loaded.TestKind, int(TestKindSearch));
    // After a delete, LoadAttempt reports false instead of loading a row.
    history.DeleteByID(2);
    QVERIFY(!history.LoadAttempt(2, loaded));
}

void TestGrading::displayRowTexts_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("testNum");
    QTest::addColumn<double>("score");
    QTest::addColumn<double>("userScore");
    QTest::addColumn<QString>("shown");

    // 600 seconds / 20 questions = 30 seconds, right-aligned to four characters. 15 of 20 points
    // is 75.00%.
    QTest::newRow("20 in 10 minutes") << u"2009-03-05 08:00:00"_s << u"2009-03-05 08:10:00"_s << 20 << 20.0 << 15.0
                                      << u"20题|  30秒/题|75.00%|10分0秒|2009年03月05日"_s;
    // Hours fold into minutes (62分5秒), and 3725 seconds / 1 question fills all four characters.
    QTest::newRow("1 hour 2 minutes 5 seconds") << u"2009-03-05 08:00:00"_s << u"2009-03-05 09:02:05"_s << 1 << 2.0
                                                << 1.0 << u"1题|3725秒/题|50.00%|62分5秒|2009年03月05日"_s;
    // 90000 seconds / 100 = 900 per question uses the full time, but the duration shown drops the
    // whole day and shows 60分0秒. The date is taken from the end time.
    QTest::newRow("25 hours drop the day") << u"2009-03-05 08:00:00"_s << u"2009-03-06 09:00:00"_s << 100 << 3.0 << 3.0
                                           << u"100题| 900秒/题|100.00%|60分0秒|2009年03月06日"_s;
    // 5 seconds / 2 = 2.5, shown as 3. 1 of 3 points shows as 33.33%.
    QTest::newRow("halves round up") << u"2009-03-05 08:00:00"_s << u"2009-03-05 08:00:05"_s << 2 << 3.0 << 1.0
                                     << u"2题|   3秒/题|33.33%|0分5秒|2009年03月05日"_s;
    // With 0 points possible the rate is 0.00%.
    QTest::newRow("worth nothing") << u"2009-03-05 08:00:00"_s << u"2009-03-05 08:01:00"_s << 1 << 0.0 << 0.0
                                   << u"1题|  60秒/题|0.00%|1分0秒|2009年03月05日"_s;
    // With no questions the seconds per question are 0.
    QTest::newRow("no questions") << u"2009-03-05 08:00:00"_s << u"2009-03-05 08:01:00"_s << 0 << 0.0 << 0.0
                                  << u"0题|   0秒/题|0.00%|1分0秒|2009年03月05日"_s;
}

void TestGrading::displayRowTexts()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, testNum);
    QFETCH(double, score);
    QFETCH(double, userScore);
    QFETCH(QString, shown);

    TTestHistory history;
    // The first attempt in a fresh bank gets HistoryID 1, the id the expected row starts with.
    history.AddAttempt(Attempt(u"试卷"_s, start, end, testNum, score, userScore));
    const TTestHistory_ShowArr rows = history.ListAllAttempts();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(ShowText(rows.first()), u"1|试卷|"_s + shown);
}

void TestGrading::findsAttempts_data()
{
    QTest::addColumn<int>("findBy");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("values");  // bound to the condition's parameters

    const QDate day1(2024, 3, 4);
    const QDate day2(2024, 3, 5);
    const QDate day3(2024, 3, 6);
    // The caption is wrapped in % and bound to LIKE ?. The result comes newest first: 3, then 1.
    QTest::newRow("caption") << int(FindByCaption) << u"章"_s << QDate() << QDate() << QList<int>{3, 1}
                             << u"WHERE  [Caption] LIKE ? ORDER BY"_s << QStringList{u"%章%"_s};
    // The quote travels in the bound value, so the SQL stays unchanged.
    QTest::newRow("caption with a quote") << int(FindByCaption) << u"O'B"_s << QDate() << QDate() << QList<int>{4}
                                          << u"LIKE ?"_s << QStringList{u"%O'B%"_s};
    // Dates are bound as yyyy-MM-dd and compared by DATE() on both ends of the range.
    QTest::newRow("date range") << int(FindByDate) << QString() << day1 << day2 << QList<int>{3, 2, 1}
                                << u"WHERE  DATE([ReplyDate])>=DATE(?) AND DATE([ReplyDate])<=DATE(?) ORDER BY"_s
                                << QStringList{u"2024-03-04"_s, u"2024-03-05"_s};
    // When from equals to, the two range checks become a single equality.
    QTest::newRow("same day") << int(FindByDate) << QString() << day3 << day3 << QList<int>{4}
                              << u"WHERE  DATE([ReplyDate])=DATE(?) ORDER BY"_s << QStringList{u"2024-03-06"_s};
    QTest::newRow("caption and date") << int(FindByCaption | FindByDate) << u"第"_s << day2 << day2 << QList<int>{3}
                                      << u"WHERE  [Caption] LIKE ? AND  DATE([ReplyDate])=DATE(?)"_s
                                      << QStringList{u"%第%"_s, u"2024-03-05"_s};
    // A caption holding a NUL character runs no query at all and finds nothing. The empty
    // condition makes the contains check pass trivially.
    QTest::newRow("caption with the character 0")
        << int(FindByCaption) << u"章\0x"_s << QDate() << QDate() << QList<int>{} << QString() << QStringList{};
    // Without flags every attempt is listed, newest first.
    QTest::newRow("nothing asked") << 0 << QString() << QDate() << QDate() << QList<int>{4, 3, 2, 1}
                                   << u"FROM [History] ORDER BY"_s << QStringList{};
}

void TestGrading::findsAttempts()
{
    QFETCH(int, findBy);
    QFETCH(QString, caption);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<int>, ids);
    QFETCH(QString, condition);
    QFETCH(QStringList, values);

    TTestHistory history;
    // The four attempts get ids 1 to 4. Two captions contain 章 and 第, and the last caption holds a
    // quote.
    history.AddAttempt(Attempt(u"第一章"_s, u"2024-03-04 08:00:00"_s, u"2024-03-04 08:10:00"_s, 1, 1, 1));
    history.AddAttempt(Attempt(u"模拟考试"_s, u"2024-03-05 08:00:00"_s, u"2024-03-05 08:10:00"_s, 1, 1, 1));
    history.AddAttempt(Attempt(u"第二章"_s, u"2024-03-05 09:00:00"_s, u"2024-03-05 09:10:00"_s, 1, 1, 1));
    history.AddAttempt(Attempt(u"O'Brien"_s, u"2024-03-06 08:00:00"_s, u"2024-03-06 08:10:00"_s, 1, 1, 1));

    QStringList selects;
    QStringList bound;
    // Records the SQL and the bound values of each select, so the test can check that the caption
    // and dates are passed as parameters and not written into the SQL.
    TSQLiteDatabase::SetSelectObserver([&](const QString &sql, const QVariantList &params) {
        selects.append(sql);
        for (const QVariant &value : params)
            bound.append(value.toString());
    });
    THistoryFindRec find;
    find.FindBy = THistoryFindFlags(findBy);
    find.CaptionText = caption;
    find.DateFrom = from;
    find.DateTo = to;
    const TTestHistory_ShowArr rows = history.FindAttempts(find);
    // The observer is removed here, so the later day and list queries are not recorded.
    TSQLiteDatabase::SetSelectObserver(nullptr);
    QCOMPARE(IDsOf(rows), ids);
    QCOMPARE(selects.size(), condition.isEmpty() ? 0 : 1);
    // selects.value(0) is empty when no query ran, and containing an empty condition is then true.
    QVERIFY2(selects.value(0).contains(condition), qPrintable(selects.value(0)));
    QCOMPARE(bound, values);

    QCOMPARE(IDsOf(history.ListAttemptsOfDay(QDate(2024, 3, 5))), (QList<int>{3, 2}));
    QCOMPARE(IDsOf(history.ListAllAttempts()), (QList<int>{4, 3, 2, 1}));
}

void TestGrading::unreadableDateFails()
{
    // A History row whose end time is not a date.
    m_bank->Exec(u"INSERT INTO History VALUES (1,'x',1,1,'2024-03-05 08:00:00','gestern',-1,-1,2,1,1,'2024-03-05')"_s);
    // Listing converts the stored times and raises EConvertError on that row.
    QVERIFY_THROWS_EXCEPTION(EConvertError, TTestHistory().ListAllAttempts());
}

// ---------------------------------------------------------------- ReplyLog queries

void TestGrading::rightRateByDay()
{
    TDealTest deal;
    // Saves one attempt whose start and end are the same moment, with totals taken from its own
    // units.
    const auto save = [&](const QString &end, const QByteArray &page) {
        const TTestUserReplyArr units = deal.ReadReplies(page);
        THistoryRec attempt = Attempt(u"x"_s, end, end, 0, 0, 0);
        TDealTest::CopyTotals(deal.SumByStyle(units), attempt);
        deal.SaveAttempt(attempt, units);
    };
    // Subject 1: questions 1 and 2 (1.5 points each); subject 2: question 9 (2 points).
    save(u"2024-03-04 08:00:00"_s,
         PostedPage().Reply(1, 2, u"A"_s).Answer(1, 2, u"A"_s).Reply(9, 10, u"A"_s).Answer(9, 10, u"B"_s).Bytes());
    save(u"2024-03-05 08:00:00"_s, PostedPage().Reply(2, 2, u"A"_s).Answer(2, 2, u"B"_s).Bytes());
    save(u"2024-03-05 09:00:00"_s, PostedPage().Reply(9, 10, u"B"_s).Answer(9, 10, u"B"_s).Bytes());

    const auto texts = [](const TTestRightRateArr &days) {
        QStringList list;
        for (const TTestRightRateRec &day : days)
            list.append(u"%1|%2|%3"_s.arg(DateToText(day.ReplyDate)).arg(day.UserScore).arg(day.Score));
        return list;
    };
    TTestReplyLog log;
    // Points are summed per day over all subjects. On 2024-03-04 question 1 gains 1.5 and question
    // 9 gains 0 of 2, giving 1.5 of 3.5. On 2024-03-05 question 2 gains 0 of 1.5 and question 9
    // gains 2 of 2, giving 2 of 3.5.
    QCOMPARE(texts(log.RightRateByDay(TTestReplyLog::AllSubjects)),
             (QStringList{u"2024-03-04|1.5|3.5"_s, u"2024-03-05|2|3.5"_s}));
    // A day whose replies of the subject gained nothing is still listed, here with 0 of 1.5.
    QCOMPARE(texts(log.RightRateByDay(1)), (QStringList{u"2024-03-04|1.5|1.5"_s, u"2024-03-05|0|1.5"_s}));
    QCOMPARE(texts(log.RightRateByDay(2)), (QStringList{u"2024-03-04|0|2"_s, u"2024-03-05|2|2"_s}));
    // Subject 3 has no replies, so it has no days.
    QVERIFY(log.RightRateByDay(3).isEmpty());
}

void TestGrading::subjectsWithReplies()
{
    const auto names = [] {
        QStringList list;
        for (const TTestSubjectRec &subject : TTestReplyLog().SubjectsWithReplies())
            list.append(QString::number(subject.SbjID) + u':' + subject.Subject);
        return list;
    };
    // With no replies only the entry for all questions, id -1, is listed.
    QCOMPARE(names(), QStringList{u"-1:全部试题"_s});

    TDealTest deal;
    THistoryRec attempt = Attempt(u"x"_s, u"2024-03-04 08:00:00"_s, u"2024-03-04 08:00:00"_s, 1, 1, 1);
    // Only answers are posted, yet all three units are stored in ReplyLog and their subjects
    // appear below.
    deal.SaveAttempt(
        attempt,
        deal.ReadReplies(PostedPage().Answer(9, 10, u"A"_s).Answer(1, 2, u"A"_s).Answer(2, 2, u"A"_s).Bytes()));
    // Subjects come out with trimmed names (" 内科 " becomes "内科"), ordered 1 then 2, though
    // question 9 of subject 2 was posted first.
    QCOMPARE(names(), (QStringList{u"-1:全部试题"_s, u"1:内科"_s, u"2:外科"_s}));
    // The questions of attempt 1 that have style 2.
    QCOMPARE(TTestReplyLog().AllTestIDsOfStyle(1, 2), (QList<int>{1, 2}));
    // The attempt's styles are listed as numbers in ascending order, 2 before 10.
    QCOMPARE(TTestReplyLog().StylesOfAttempt(1), (QList<int>{2, 10}));
}

// Runs the tests without starting a GUI application.
QTEST_GUILESS_MAIN(TestGrading)
#include "test_grading.moc"
