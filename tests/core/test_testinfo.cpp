// Syllabus and study materials: the listing and the page filled from the
// material template, on a real keyed bank.
#include <QtTest>

#include "FixtureBank.h"
#include "core/catalog/TTestTestInfo.h"
#include "core/context/TGlobe.h"
#include "core/util/FileUtils.h"

using namespace Qt::StringLiterals;

class TestTestInfo : public QObject
{
    Q_OBJECT

private slots:
    void listsInTextOrderOfTheIds();
    void fillsTheTemplate_data();
    void fillsTheTemplate();
    void templateWithoutContentPlaceShowsOnlyTheTitle();
};

// Each insert is out of order. The expected order compares the ids as text: '001' < '001001' <
// '001002' < '002' < '010'. So each six-character id follows its three-character prefix, and '010'
// comes last.
void TestTestInfo::listsInTextOrderOfTheIds()
{
    // Each test builds its own FixtureBank and inserts its rows before BuildGlobe. Globe() is read
    // only after that call.
    FixtureBank bank;
    bank.Exec(u"INSERT INTO TestInfo VALUES ('002','乙','c2'),('001002','甲二','c12'),('010','丙',''),"
              "('001','甲','c1'),('001001','甲一','c11')"_s);
    bank.BuildGlobe();

    const TTestTestInfoArr list = TTestTestInfo().ListMaterials();
    QStringList ids, titles;
    for (const TTestTestInfoRec &rec : list) {
        ids << rec.InfoID;
        titles << rec.Title;
        // The listing leaves Content empty even where the bank row stores text such as 'c1'.
        QVERIFY(rec.Content.isEmpty());
    }
    QCOMPARE(ids, QStringList({u"001"_s, u"001001"_s, u"001002"_s, u"002"_s, u"010"_s}));
    QCOMPARE(titles, QStringList({u"甲"_s, u"甲一"_s, u"甲二"_s, u"乙"_s, u"丙"_s}));
}

// shownTitle is the title as it should appear in the page, with HTML special characters escaped.
// Rows that match nothing expect every column to be a null string.
void TestTestInfo::fillsTheTemplate_data()
{
    QTest::addColumn<QString>("infoID");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("shownTitle");

    QTest::newRow("plain id") << u"001"_s << u"考试大纲"_s << u"<p id=\"c\">第一章 <b>总论</b></p>"_s << u"考试大纲"_s;
    // Placeholders inside the content are not filled again.
    QTest::newRow("content naming a place") << u"002"_s << u"资料"_s << u"<p>[标题] [LocalPath]</p>"_s << u"资料"_s;
    // The fixture writes this id with a doubled quote in its SQL literal. The lookup has to find
    // the row by the id with its quote as given.
    QTest::newRow("quote in the id") << u"0'3"_s << u"引号"_s << u"<i>q</i>"_s << u"引号"_s;
    // Nor inside the title, whichever comes later in the template.
    QTest::newRow("title naming places") << u"004"_s << u"[内容][LocalPath]"_s << u"<p>c</p>"_s
                                         << u"[内容][LocalPath]"_s;
    // The content is the bank's HTML; the title is text.
    QTest::newRow("title with markup") << u"005"_s << u"<script>x()</script>"_s << u"<p>c</p>"_s
                                       << u"&lt;script&gt;x()&lt;/script&gt;"_s;
    // No row has this id, so the page is the template with empty title and content.
    QTest::newRow("missing row") << u"999"_s << QString() << QString() << QString();
    // Taken whole as one id, this text matches no row. It gives the same empty page as the missing
    // row, not the page of some other row.
    QTest::newRow("id that tries to widen the query") << u"x' OR '1'='1"_s << QString() << QString() << QString();
}

void TestTestInfo::fillsTheTemplate()
{
    QFETCH(QString, infoID);
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, shownTitle);

    FixtureBank bank;
    bank.Exec(u"INSERT INTO TestInfo VALUES ('001','考试大纲','<p id=\"c\">第一章 <b>总论</b></p>'),"
              "('002','资料','<p>[标题] [LocalPath]</p>'),('0''3','引号','<i>q</i>'),"
              "('004','[内容][LocalPath]','<p>c</p>'),('005','<script>x()</script>','<p>c</p>')"_s);
    bank.BuildGlobe();
    // MenuPath is read after BuildGlobe so that it reflects the fixture's globe.
    const QString menuPath = Globe().MenuPath;

    // The expected page is derived from the template file itself. Template edits then need no
    // change here, as long as the content place remains, as the next check requires.
    QString expected = LoadTextFile(menuPath + u"Model/TestInfo.html"_s);
    QVERIFY(expected.contains(u"[内容]"_s));
    // Each place is marked first, so no value is searched for places.
    expected.replace(u"[LocalPath]"_s, u"\x01"_s).replace(u"[标题]"_s, u"\x02"_s).replace(u"[内容]"_s, u"\x03"_s);
    // In the 'content naming a place' row, the inserted content keeps its brackets unreplaced.
    // This mirrors what LoadMaterialPage must do.
    expected.replace(u'\x01', menuPath).replace(u'\x02', shownTitle).replace(u'\x03', content);

    const QString page = TTestTestInfo().LoadMaterialPage(infoID);
    QCOMPARE(page, expected);
    // These two checks also pin the template's own shape: a title element around the title place,
    // and a stylesheet link under the menu path.
    QVERIFY(page.contains(u"<title>"_s + shownTitle + u"</title>"_s));
    QVERIFY(page.contains(u"href=\""_s + menuPath + u"css/main.css\""_s));
}

// Overwrites the bank's template with one lacking the content place. The stored content must then
// simply not appear, and no error is raised.
void TestTestInfo::templateWithoutContentPlaceShowsOnlyTheTitle()
{
    FixtureBank bank;
    bank.Exec(u"INSERT INTO TestInfo VALUES ('001','标题甲','正文甲')"_s);
    bank.BuildGlobe();
    SaveTextFile(u"<html><head><link href=\"[LocalPath]x.css\"></head><body><h1>[标题]</h1></body></html>"_s,
                 Globe().MenuPath + u"Model/TestInfo.html"_s);

    const QString page = TTestTestInfo().LoadMaterialPage(u"001"_s);
    // The expected page ends with CR LF even though the saved template has no line end.
    QCOMPARE(page, u"<html><head><link href=\""_s + Globe().MenuPath
                       + u"x.css\"></head><body><h1>标题甲</h1></body></html>\r\n"_s);
}

QTEST_GUILESS_MAIN(TestTestInfo)
#include "test_testinfo.moc"
