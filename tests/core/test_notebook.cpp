// The wrong-question notebook as its window reads it: the due texts, the short
// question texts, and the grouping by subject and chapter in catalogue order.
#include <QtTest>

#include "FixtureBank.h"
#include "core/review/TMemoryStates.h"
#include "core/review/TNotebookRows.h"

using namespace Qt::Literals::StringLiterals;

class TestNotebook : public QObject
{
    Q_OBJECT

private slots:
    void dueText_data()
    {
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QString>("text");
        // The reference day is 2026-03-01; it counts as today.
        QTest::newRow("today") << QDate(2026, 3, 1) << u"今天"_s;
        QTest::newRow("yesterday") << QDate(2026, 2, 28) << u"已过期1天"_s;
        // Overdue counts whole days: 31 + 31 + 28 = 90 from 2025-12-01.
        QTest::newRow("last year") << QDate(2025, 12, 1) << u"已过期90天"_s;
        // A future day in the same year shows month and day only.
        QTest::newRow("tomorrow") << QDate(2026, 3, 2) << u"3月2日"_s;
        // A future day in another year adds the year.
        QTest::newRow("next year") << QDate(2027, 1, 5) << u"2027年1月5日"_s;
    }

    void dueText()
    {
        QFETCH(QDate, due);
        QFETCH(QString, text);
        // The due day is passed as a Julian day number.
        QCOMPARE(TNotebookRows::DueText(int(due.toJulianDay()), QDate(2026, 3, 1)), text);
    }

    void shortText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain, trimmed") << u"  心脏的位置  "_s << 60 << u"心脏的位置"_s;
        // Each tag and line break turns into a space, runs of spaces collapse to one, and the ends
        // are trimmed.
        QTest::newRow("tags and line breaks") << u"<p>关于<b>心脏</b>，<br/>\n下列说法<img src=\"a.png\">正确的是</p>"_s
                                              << 60 << u"关于 心脏 ， 下列说法 正确的是"_s;
        // Entities are decoded once, so &amp;lt; becomes &lt; and not <.
        QTest::newRow("entities") << u"a&lt;b&nbsp;&amp;&nbsp;&amp;lt;"_s << 60 << u"a<b & &lt;"_s;
        QTest::newRow("exactly the limit") << QString(10, u'字') << 10 << QString(10, u'字');
        // Past the limit, the text keeps maxChars - 1 characters and adds an ellipsis, so the
        // result is exactly maxChars long.
        QTest::newRow("cut with an ellipsis") << QString(11, u'字') << 10 << QString(9, u'字') + u'…';
        // Tags are removed before cutting, giving 一二三 四五 (6 characters). The cut keeps 4
        // characters, and the space before the ellipsis does not survive.
        QTest::newRow("cut after the tags are out") << u"<b>一二三</b> <i>四五</i>"_s << 5 << u"一二三…"_s;
    }

    void shortText()
    {
        QFETCH(QString, title);
        QFETCH(int, maxChars);
        QFETCH(QString, text);
        QCOMPARE(TNotebookRows::ShortText(title, maxChars), text);
    }

    // Chapters come in catalogue order, not id order; a chapter missing from
    // the catalogue comes last; within a chapter the earliest due first.
    void groupsByChapterInCatalogueOrder()
    {
        const auto item = [](int id, int sbj, int cpt, int due) {
            TReviewItem item;
            item.AllTestID = id;
            item.SbjID = sbj;
            item.CptID = cpt;
            item.DueDay = due;
            return item;
        };
        const QList<TReviewItem> items = {item(1, 1, 10, 5), item(2, 1, 20, 3), item(3, 1, 10, 2),
                                          item(4, 2, 30, 1), item(5, 1, 99, 1), item(6, 1, 20, 3)};
        const QHash<int, TNotebookRows::TCatalogChapter> chapters = {
            {10, {1, u"第二章"_s, 1}}, {20, {1, u"第一章"_s, 0}}, {30, {2, u"总论"_s, 2}}};
        const QHash<int, QString> subjects = {{1, u"内科"_s}, {2, u"外科"_s}};

        const auto shape = [](const TNotebookChapterArr &groups) {
            QStringList rows;
            for (const TNotebookChapter &group : groups) {
                QStringList ids;
                for (const TReviewItem &item : group.Items)
                    ids << QString::number(item.AllTestID);
                rows << group.Caption + u':' + ids.join(u',');
            }
            return rows;
        };
        // Items 2 and 6 tie on due day 3 and keep their input order. Item 3 (due 2) comes before
        // item 1 (due 5). Chapter 99 has no catalogue entry and is captioned 章节99.
        QCOMPARE(shape(TNotebookRows::Group(items, chapters, subjects, 1)),
                 (QStringList{u"第一章:2,6"_s, u"第二章:3,1"_s, u"章节99:5"_s}));
        // -1 takes every subject and prefixes each caption with 【subject】. Catalogue chapters come
        // first in catalogue order, then the unknown one.
        QCOMPARE(shape(TNotebookRows::Group(items, chapters, subjects, -1)),
                 (QStringList{u"【内科】第一章:2,6"_s, u"【内科】第二章:3,1"_s, u"【外科】总论:4"_s,
                              u"【内科】章节99:5"_s}));
        // Subject 3 has no items, so the result is empty.
        QVERIFY(TNotebookRows::Group(items, chapters, subjects, 3).isEmpty());
    }

    // On a real bank: the subjects with wrong questions after "全部试题", the
    // chapters with their questions, short texts read by id, and the paper.
    void readsTheBank()
    {
        FixtureBank bank;
        // Subject sort values 2, 1, 3 put 外科 before 内科 in the tabs.
        QStringList sql = {
            u"INSERT INTO Source VALUES (1,'来源',1)"_s,
            u"INSERT INTO Subject VALUES (1,'内科',2),(2,'外科',1),(3,'儿科',3)"_s,
            u"INSERT INTO Chapter VALUES (10,1,1,'心脏',1,0),(20,1,2,'骨折',1,0),(30,1,3,'发热',1,0)"_s,
            u"INSERT INTO Style VALUES (1,'单选题',1,'','ATEST',1)"_s,
        };
        const struct
        {
            int id;
            int sbj;
            int wrong;
        } questions[] = {{1, 1, 1}, {2, 1, 9}, {3, 2, 2}, {4, 3, 0}};
        // Each question's chapter is its subject id times 10, so subject 1 holds only chapter 10
        // (心脏).
        for (const auto &q : questions) {
            sql << u"INSERT INTO ATEST (ATestID,Maintitle,A,B,C,D,E,Answer,ItemNum) "
                   "VALUES (%1,'<p>题%1 &amp; 说明</p>','a','b','c','d','e','A',5)"_s.arg(q.id)
                << u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID) "
                   "VALUES (%1,'ATEST',%1,1,%2,%3,1)"_s.arg(q.id)
                       .arg(q.sbj * 10)
                       .arg(q.sbj);
        }
        bank.Exec(sql);
        TMemoryStates(bank.DbFile()).RecomputeAll();
        const QDate today(2026, 3, 1);
        sql.clear();
        // Every state is due yesterday; the third value is the question's wrong count, 0 for
        // question 4.
        for (const auto &q : questions)
            sql << u"INSERT INTO MemoryState VALUES (%1,10,5,%2,3,%3,0,0)"_s.arg(q.id)
                       .arg(today.toJulianDay() - 1)
                       .arg(q.wrong);
        bank.Exec(sql);
        bank.BuildGlobe();

        TNotebookRows rows;
        rows.Load(today, 0.9);
        QCOMPARE(rows.Count(), 3);  // question 4 was never wrong
        QStringList tabs;
        for (const TTestSubjectRec &subject : rows.Subjects())
            tabs << u"%1 %2"_s.arg(subject.SbjID).arg(subject.Subject);
        QCOMPARE(tabs, (QStringList{u"-1 全部试题"_s, u"2 外科"_s, u"1 内科"_s}));  // by SortID

        // Subject 1 holds questions 1 and 2, both in chapter 10.
        const TNotebookChapterArr chapters = rows.Chapters(1);
        QCOMPARE(chapters.size(), 1);
        QCOMPARE(chapters[0].Caption, u"心脏"_s);
        QCOMPARE(chapters[0].Items.size(), 2);
        QVERIFY(chapters[0].Items[1].Persistent() != chapters[0].Items[0].Persistent());

        // Titles are read by id with tags stripped and &amp; decoded. An id with no question still
        // gets an entry, with empty text.
        const QHash<int, QString> titles = rows.ShortTitles({2, 3, 777});
        QCOMPARE(titles.value(2), u"题2 & 说明"_s);
        QCOMPARE(titles.value(3), u"题3 & 说明"_s);
        QVERIFY(titles.contains(777) && titles.value(777).isEmpty());

        // The page carries the given title, and two tool bars are expected in it.
        const QString page = TNotebookRows::CreateTestPage(chapters[0].Items, u"错题本"_s);
        QVERIFY(page.contains(u"错题本"_s));
        QCOMPARE(page.count(u"id=\"ToolBar"_s), 2);
        QVERIFY(page.contains(u"id=\"ToolBar1\""_s) && page.contains(u"id=\"ToolBar2\""_s));
    }
};

QTEST_GUILESS_MAIN(TestNotebook)
#include "test_notebook.moc"
