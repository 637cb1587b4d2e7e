// The question-bank catalogue: styles and their cache, user settings, sources,
// subjects, chapters, picture references, and the question index with its
// marks, search and favourites, on real keyed banks.
#include <QtTest>

#include <functional>
#include <memory>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "core/catalog/ICheckList.h"
#include "core/catalog/TTestAllTest.h"
#include "core/catalog/TTestChapter.h"
#include "core/catalog/TTestImages.h"
#include "core/catalog/TTestSource.h"
#include "core/catalog/TTestStyle.h"
#include "core/catalog/TTestSubject.h"
#include "core/catalog/TTestUserSetting.h"
#include "core/context/TGlobe.h"
#include "core/db/TLanBs_Main.h"
#include "core/db/TResultSet.h"
#include "core/util/Errors.h"
#include "core/util/THash.h"

using namespace Qt::StringLiterals;

// Registers the enum with Qt's metatype system, which QTest::addColumn and QFETCH need to carry
// TTestStyleType values in the styleType and mainTitle data rows.
Q_DECLARE_METATYPE(TTestStyleType)

namespace {

// A catalogue with every style type. The ids are chosen so that text order
// (1, 10, 11, 12, 2, ...) differs from numeric and from sort order, names
// carry spaces where trimming matters, and the text 心脏 is hidden in every
// column kind the search reads.
const QStringList CatalogueRows = {
    u"INSERT INTO Source VALUES (1,'来源一',2),(2,'来源二',1),(3,'无章节来源',3)"_s,
    u"INSERT INTO Subject VALUES (1,' 内科 ',1),(2,'外科',2),(3,'儿科',3)"_s,
    u"INSERT INTO Chapter (CptID,SrcID,SbjID,Chapter,Sortid) VALUES "
    "(10,1,1,'  第一章  ',2),(11,1,1,'第二章',1),(12,2,2,'第三章',1)"_s,
    u"INSERT INTO Style (StyleID,Style,Score,Explain,Type,Sortid) VALUES "
    "(1,' 单选题 ',1,' 每题1分 ','ATEST',1),(2,'多选题',2,'','XTEST',2),(10,'共用题干题',1,'','A3TEST',3),"
    "(11,'病例题',1,'','A3TEST',4),(12,'案例题',1,'','A3TEST',5),(3,'配伍题',1,'','BTEST',6),"
    "(4,'判断题',1,'','PDTEST',7),(5,'填空题',1,'','TKTEST',8),(6,'简答题',1,'',' JDTEST ',9)"_s,
    u"INSERT INTO ATEST (ATestID,Maintitle,A,B,C,D,E,F,Answer,ItemNum) VALUES "
    "(1,' 心脏的结构 ','左','右','上','下','','','A',4),(2,'肺的功能','心脏','b','c','d','e','f','A',6),"
    "(3,'病人说''疼''','a','b','c','d','e','f','A',6),(4,'无关','a','b','c','d','e','心脏','A',6)"_s,
    u"INSERT INTO XTEST (XTestID,Maintitle,A,B,C,D,E,F,Answer,ItemNum) VALUES "
    "(1,'多选心脏','a','b','c','d','e','f','AB',6)"_s,
    u"INSERT INTO A3TEST VALUES (1,' 病例一 '),(2,'病例二'),(3,'病例三'),(4,'病例四')"_s,
    // Group 1: single answers only. Groups 2 and 3 (style 11): one case
    // analysis by a two-letter answer, one single. Group 4: case analysis by
    // six options.
    u"INSERT INTO A3TestItem (A3TestItemID,A3TestID,Maintitle,ItemOrder,A,Answer,ItemNum) VALUES "
    "(1,1,'心脏问题一',1,'a','A',5),(2,1,'心脏问题二',2,'a','B',5),(3,2,'x',1,'a','AB',5),"
    "(4,3,'y',1,'a','A',5),(5,4,'z',1,'a','A',6)"_s,
    u"INSERT INTO BTEST (BTESTID,MainTitle,A,B,ItemNum) VALUES (1,'共用选项','a','b',2)"_s,
    u"INSERT INTO BTESTItem (BTESTItemID,BTESTID,BTitle,ItemOrder,Answer) VALUES (1,1,'心脏配伍',1,'A')"_s,
    u"INSERT INTO PDTEST VALUES (1,'判断心脏','对','错','A')"_s,
    u"INSERT INTO TKTEST VALUES (1,'填空','心脏')"_s,
    u"INSERT INTO JDTEST VALUES (1,' 简答心脏 ','答')"_s,
    u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID) VALUES "
    "(1,'ATEST',1,1,10,1,1),(2,'ATEST',2,1,10,2,1),(3,'ATEST',3,1,11,1,1),(4,'ATEST',4,1,12,2,2),"
    "(5,'XTEST',1,2,10,1,1),(6,'A3TEST',1,10,10,2,1),(7,'A3TEST',2,11,11,1,1),(8,'A3TEST',3,11,11,1,1),"
    "(9,'A3TEST',4,12,11,1,1),(10,'BTEST',1,3,10,1,1),(11,'PDTEST',1,4,12,2,2),(12,'TKTEST',1,5,12,2,2),"
    "(13,'JDTEST',1,6,12,2,2)"_s,
};

// The AllTest ids holding 心脏, in the search's page order (style, id).
const QList<int> HeartHits = {1, 2, 4, 5, 10, 11, 12, 13, 6};

// An ICheckList that records calls in memory. subjects() uses it to check that FillSubjectList
// clears the list once before it adds the subjects.
class RecordingCheckList : public ICheckList
{
public:
    void clear() override
    {
        // Clearing drops the recorded items and also counts the call, so a test can tell a clear
        // from a list that was never filled.
        items.clear();
        ++clears;
    }
    void addItem(const QString &caption, bool checked) override { items.append({caption, checked}); }

    // Caption and checked state of each addItem call, in call order.
    QList<QPair<QString, bool>> items;
    int clears = 0;
};

// The message shown before the silent abort the call ends with.
QString AbortMessage(const std::function<void()> &call)
{
    // The sink records messages only while it lives, so it must exist before the call runs.
    // QList::value(0) gives an empty string if the abort came with no message.
    RecordingMessageSink sink;
    try {
        call();
    } catch (const EAbort &) {
        return sink.messages.value(0);
    }
    // Returned when the call ends normally, so a QCOMPARE against the expected message fails with
    // a readable value. Exceptions other than EAbort are not caught and pass on to the test.
    return u"<no abort>"_s;
}

// Builds a reply row for one AllTest id with a fixed child table name. With the default scores,
// Reply(id, text) is worth one point and earns nothing.
TTestUserReplyRec Reply(int allTestID, const QString &reply, double score = 1, double userScore = 0)
{
    TTestUserReplyRec unit;
    unit.AllTestID = allTestID;
    unit.ChildTableName = u"NoChildTable"_s;
    unit.Reply = reply;
    unit.Score = score;
    unit.UserScore = userScore;
    return unit;
}

// Keeps row order, so whole pages can be compared with expected id lists.
QList<int> AllTestIDsOf(const TFavTestArr &rows)
{
    QList<int> ids;
    for (const TFavTestRec &row : rows)
        ids.append(row.AllTestID);
    return ids;
}

// Writes each subject as "id:name" without trimming, so stored spaces show in comparisons, as in
// "1: 内科 ".
QStringList SubjectNames(const TTestSubjectArr &subjects)
{
    QStringList names;
    for (const TTestSubjectRec &subject : subjects)
        names.append(QString::number(subject.SbjID) + u':' + subject.Subject);
    return names;
}

}  // namespace

class TestCatalog : public QObject
{
    Q_OBJECT

private:
    // Created in init and destroyed in cleanup, so each test slot starts from CatalogueRows alone
    // and its writes never reach the next slot.
    std::unique_ptr<FixtureBank> m_bank;

    // One value of the bank, read through a business object of its own.
    QString Value(const QString &sql) const
    {
        // A separate business object reads the value, so the check does not depend on state held
        // by the object under test. Only the first column of the first row is read.
        TLanBs_Main reader;
        const auto rs = reader.OpenDataSet(sql);
        return rs->RecordCount() == 0 ? u"<no row>"_s : rs->Field(0).AsString();
    }

private slots:
    void init()
    {
        m_bank = std::make_unique<FixtureBank>();
        // The fixture rows go in before BuildGlobe is called. Each test therefore starts with the
        // same catalogue and a fresh globe.
        m_bank->Exec(CatalogueRows);
        m_bank->BuildGlobe();
    }

    void cleanup() { m_bank.reset(); }

    // ------------------------------------------------------------ THash

    void hashKeepsCaseInsensitiveTextOrder()
    {
        THash<int> hash;
        // Each key stores its own length, so the values are 1, 1, 2, 1, 2 in insertion order.
        for (const QString &key : {u"9"_s, u"b"_s, u"10"_s, u"A"_s, u"_x"_s})
            hash.Store(key, key.size());
        QStringList keys;
        for (const auto &entry : hash)
            keys.append(entry.key);
        // The expected order is text order, not numeric order: "10" comes before "9". It also puts
        // "_x" before "A", which matches comparing lower-cased text, where '_' (0x5F) sorts below
        // 'a' (0x61).
        QCOMPARE(keys, (QStringList{u"10"_s, u"9"_s, u"_x"_s, u"A"_s, u"b"_s}));

        // Another spelling of a key replaces the value and keeps the key.
        hash.Store(u"a"_s, 42);
        QCOMPARE(hash.Count(), 5);
        QCOMPARE(*hash.Lookup(u"A"), 42);
        QCOMPARE(hash.KeyAt(3), u"A"_s);
        QVERIFY(hash.Lookup(u"c") == nullptr);
        // FindOrAdd finds the existing "b" entry, whose value is 1 (the length of "b"), and
        // returns a reference to it. The increment therefore gives 2 instead of adding a new key
        // "B".
        hash.FindOrAdd(u"B"_s) += 1;
        QCOMPARE(*hash.Lookup(u"b"), 2);
    }

    void hashOwnsItsObjects()
    {
        // Each destruction adds one to the shared counter, so the test can count exactly how many
        // owned objects the hash released.
        struct Counted
        {
            explicit Counted(int *counter) : released(counter) {}
            ~Counted() { ++*released; }
            int *released;
        };
        int released = 0;
        {
            THash<std::unique_ptr<Counted>> hash;
            hash.Store(u"1"_s, std::make_unique<Counted>(&released));
            hash.Store(u"1"_s, std::make_unique<Counted>(&released));  // the first one goes
            QCOMPARE(released, 1);
            hash.Store(u"2"_s, std::make_unique<Counted>(&released));
            // FreeObjects releases the replacement stored under "1" and the object under "2",
            // which brings the count from 1 to 3. It also empties the hash.
            hash.FreeObjects();
            QCOMPARE(released, 3);
            QCOMPARE(hash.Count(), 0);
            hash.Store(u"3"_s, std::make_unique<Counted>(&released));
        }
        // The object stored under "3" is released by the hash's destructor when the block ends.
        QCOMPARE(released, 4);
    }

    // ------------------------------------------------------------ styles

    void styleLookUps()
    {
        TTestStyle styles;
        // Ids come back in text order (1, 10, 11, 12, 2, ...), not by Sortid, which would put 2
        // before 10.
        QCOMPARE(styles.GetStyleIDs(), (QList<int>{1, 10, 11, 12, 2, 3, 4, 5, 6}));
        // Single lookups trim what is stored: ' 单选题 ' comes back as 单选题, and ' 每题1分 ' as 每题1分.
        QCOMPARE(styles.GetStyleName(1), u"单选题"_s);
        QCOMPARE(styles.GetStyleExplain(1), u"每题1分"_s);
        QCOMPARE(styles.GetStyleScore(2), 2.0);
        // An unknown id gives empty values.
        QCOMPARE(styles.GetStyleName(99), QString());
        QCOMPARE(styles.GetStyleScore(99), 0.0);

        // The list keeps catalogue order and the names as stored.
        const TTestStyleArr all = styles.GetAllStyles();
        QCOMPARE(all.size(), 9);
        // GetAllStyles keeps Sortid order and the untrimmed names, so style 10 (Sortid 3) is third
        // and style 6 (Sortid 9) is last.
        QCOMPARE(all.at(0).Style, u" 单选题 "_s);
        QCOMPARE(all.at(2).StyleID, 10);
        QCOMPARE(all.at(8).StyleID, 6);
        QCOMPARE(all.at(1).Score, 2.0);
    }

    void styleType_data()
    {
        QTest::addColumn<int>("styleID");
        QTest::addColumn<TTestStyleType>("type");
        QTest::newRow("ATEST") << 1 << TTestStyleType::ATEST;
        QTest::newRow("XTEST") << 2 << TTestStyleType::XTEST;
        QTest::newRow("A3TEST") << 10 << TTestStyleType::A3TEST;
        QTest::newRow("BTEST") << 3 << TTestStyleType::BTEST;
        QTest::newRow("PDTEST") << 4 << TTestStyleType::PDTEST;
        QTest::newRow("TKTEST") << 5 << TTestStyleType::TKTEST;
        // Style 6 is stored as ' JDTEST ' with spaces. This row shows the type is trimmed before
        // it is matched.
        QTest::newRow("JDTEST, trimmed") << 6 << TTestStyleType::JDTEST;
    }

    void styleType()
    {
        QFETCH(int, styleID);
        QFETCH(TTestStyleType, type);
        TTestStyle styles;
        QCOMPARE(styles.GetStyleType(styleID), type);
    }

    void styleTypeOutsideTheSevenAborts()
    {
        m_bank->Exec(u"UPDATE Style SET Type='atest' WHERE StyleID=2"_s);
        TTestStyle styles;
        // Lower-case 'atest' is not accepted as one of the seven types and ends in an abort. For
        // an unknown id the type in the message is empty.
        QCOMPARE(AbortMessage([&] { styles.GetStyleType(2); }), u"对题型TYPE=atest不能进行判断，请检查表Style"_s);
        QCOMPARE(AbortMessage([&] { styles.GetStyleType(99); }), u"对题型TYPE=不能进行判断，请检查表Style"_s);
    }

    void styleCacheIsDroppedWhenAnyStyleObjectGoes()
    {
        TTestStyle kept;
        QCOMPARE(kept.GetStyleScore(1), 1.0);
        m_bank->Exec(u"UPDATE Style SET Score=3 WHERE StyleID=1"_s);
        // The first read filled the cache, so the update in the bank is not seen yet.
        QCOMPARE(kept.GetStyleScore(1), 1.0);  // still the cached value
        {
            TTestStyle other;
            // A second object also returns the old score, so the cache is shared by all TTestStyle
            // objects, not held per object.
            QCOMPARE(other.GetStyleScore(1), 1.0);  // shared, not per object
        }
        // Destroying other dropped the shared cache, so kept reads the bank again and sees 3.
        QCOMPARE(kept.GetStyleScore(1), 3.0);
    }

    void groupStyles_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QList<int>>("styleIDs");
        QTest::newRow("single choice") << u"单选题"_s << QList<int>{1};
        QTest::newRow("multiple choice") << u"多选题"_s << QList<int>{2};
        // Style 11 has one group of each kind, so it is in both lists.
        QTest::newRow("shared stem") << u"共用题干单选题"_s << QList<int>{10, 11};
        // Style 12 is case analysis because its one group's item has six options, even though the
        // answer is a single letter.
        QTest::newRow("case analysis") << u"案例分析题"_s << QList<int>{11, 12};
    }

    void groupStyles()
    {
        QFETCH(QString, group);
        QFETCH(QList<int>, styleIDs);
        TTestStyle styles;
        QList<int> ids;
        for (const TTestStyleRec &style : styles.GetGroupStyles(group))
            ids.append(style.StyleID);
        QCOMPARE(ids, styleIDs);
    }

    void groupStylesRefuseOtherNames()
    {
        TTestStyle styles;
        try {
            styles.GetGroupStyles(u"判断题"_s);
            QFAIL("no exception");
        } catch (const QuizoraError &e) {
            // Names outside the four group kinds throw QuizoraError with the name in the message,
            // instead of the silent abort used elsewhere.
            QCOMPARE(e.message(), u"不能处理：判断题"_s);
        }
    }

    // ------------------------------------------------------------ user settings

    void saveUserSettingWritesPointsOnlyWhenChanged()
    {
        const QLocale previous;
        // The guard puts back the previous default locale even when a failing QCOMPARE returns
        // from the slot early.
        const auto restoreLocale = qScopeGuard([&] { QLocale::setDefault(previous); });
        // German formats 2.5 with a decimal comma, so this run checks that the score is written
        // into SQL with a point.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TTestUserSetting settings;
        TUserSettingRec rec;
        settings.LoadUserSetting(rec);
        QCOMPARE(rec.Styles.size(), 9);
        rec.Styles[0].Score = 2.5;

        settings.SaveUserSetting(rec);
        // Without Changed set, saving writes nothing, so the stored score is still 1.
        QCOMPARE(Value(u"SELECT Score FROM Style WHERE StyleID=1"_s), u"1"_s);

        // Made before the save, this object fills the shared style cache with the old score of 1.
        TTestStyle alive;  // holds the styles read before the change
        QCOMPARE(alive.GetStyleScore(1), 1.0);
        rec.Changed = true;
        settings.SaveUserSetting(rec);  // a decimal comma would break the statement
        QCOMPARE(Value(u"SELECT Score FROM Style WHERE StyleID=1"_s), u"2.5"_s);
        QCOMPARE(Value(u"SELECT Score FROM Style WHERE StyleID=2"_s), u"2"_s);
        // After the save, the object made earlier reads 2.5, so saving also drops the shared style
        // cache.
        QCOMPARE(alive.GetStyleScore(1), 2.5);  // the next paper and grading see it
    }

    void lastChapterMigratesOldBanks()
    {
        // Rebuilds UserSetting in a layout without a LastCptID column.
        m_bank->Exec(QStringList{u"DROP TABLE UserSetting"_s,
                                 u"CREATE TABLE UserSetting (UserSettingID INTEGER NOT NULL PRIMARY KEY,"
                                 "TestBgColor TEXT NOT NULL,ExtraText1 VARCHAR(50),ExtraText2 VARCHAR(50))"_s,
                                 u"INSERT INTO UserSetting VALUES (1,'#FFFFFF',NULL,NULL)"_s});
        TTestUserSetting settings;
        // The first read on the old layout returns -1, and the next line shows it also added
        // LastCptID with -1 stored.
        QCOMPARE(settings.GetLastCptID(), -1);
        QCOMPARE(Value(u"SELECT LastCptID FROM UserSetting"_s), u"-1"_s);
        // A stored -1 is replaced by the smallest chapter id, so the second read gives 10.
        QCOMPARE(settings.GetLastCptID(), 10);  // the smallest chapter id

        // Static call: it writes the id to the bank without an instance, and the existing object
        // reads it back.
        TTestUserSetting::StoreLastCptID(12);
        QCOMPARE(settings.GetLastCptID(), 12);
    }

    void lastChapterWithoutChapters()
    {
        m_bank->Exec(u"DELETE FROM Chapter"_s);
        TTestUserSetting settings;
        // With no chapters the id stays -1. With no UserSetting row at all it is also -1, and
        // there is no abort.
        QCOMPARE(settings.GetLastCptID(), -1);
        m_bank->Exec(u"DELETE FROM UserSetting"_s);
        QCOMPARE(settings.GetLastCptID(), -1);
    }

    // ------------------------------------------------------------ sources, subjects, chapters

    void sourcesAndChapters()
    {
        TTestSource source;
        const TTestSourceArr all = source.GetAllSources();
        QCOMPARE(all.size(), 3);
        // Sources are ordered by sort key, so 来源二 (sort key 1) comes before 来源一 (sort key 2).
        QCOMPARE(all.at(0).SrcID, 2);  // by sort key
        QCOMPARE(all.at(2).Source, u"无章节来源"_s);

        TTestChapter chapter;
        const TTestSourceArr withChapters = chapter.GetSourcesWithChapters();
        // Source 3 has no chapter rows and is left out. The remaining two keep the sort-key order.
        QCOMPARE(withChapters.size(), 2);
        QCOMPARE(withChapters.at(0).SrcID, 2);
        QCOMPARE(withChapters.at(1).SrcID, 1);

        const TTestSubjectArr subjects = chapter.GetSubjectsOfSource(1);
        // Both chapters of source 1 belong to subject 1, so only that subject is listed, with its
        // stored spaces.
        QCOMPARE(subjects.size(), 1);
        QCOMPARE(subjects.at(0).Subject, u" 内科 "_s);

        const TTestChapterArr chapters = chapter.GetChapters(1, 1);
        QCOMPARE(chapters.size(), 2);
        // Chapters come back by Sortid, so 11 (Sortid 1) comes before 10 (Sortid 2), with
        // untrimmed names. GetChapterName trims its name.
        QCOMPARE(chapters.at(0).CptID, 11);
        QCOMPARE(chapters.at(1).Chapter, u"  第一章  "_s);
        QCOMPARE(chapter.GetChapterName(10), u"第一章"_s);
        QCOMPARE(chapter.GetChapterName(99), QString());
        // Source 2's only chapter belongs to subject 2, so the pair (2, 1) has no chapters.
        QVERIFY(chapter.GetChapters(2, 1).isEmpty());
    }

    void chapterPlaceAndCounter()
    {
        TTestChapter chapter;
        int srcID = 0;
        int sbjID = 0;
        // Chapter 12 belongs to source 2 and subject 2, which the method returns through the two
        // output references.
        chapter.GetChapterPlace(12, srcID, sbjID);
        QCOMPARE(srcID, 2);
        QCOMPARE(sbjID, 2);
        QCOMPARE(AbortMessage([&] { chapter.GetChapterPlace(99, srcID, sbjID); }),
                 u"表Chapter不存在[CptID]=99的数据，请检查"_s);

        chapter.IncChapterTestedNum(10);
        chapter.IncChapterTestedNum(10);
        chapter.IncChapterTestedNum(99);  // no such chapter: nothing, no error
        // Chapter 10 is second in the Sortid order of GetChapters(1, 1). Its count of 2 shows both
        // increments landed and the call for the missing chapter added nothing.
        QCOMPARE(chapter.GetChapters(1, 1).at(1).TestedNum, 2);
        QCOMPARE(Value(u"SELECT SUM(TestedNum) FROM Chapter"_s), u"2"_s);
    }

    void subjects()
    {
        TTestSubject subject;
        QCOMPARE(SubjectNames(subject.GetAllSubjects()), (QStringList{u"1: 内科 "_s, u"2:外科"_s, u"3:儿科"_s}));
        QCOMPARE(subject.GetSubjectName(1), u"内科"_s);
        QCOMPARE(subject.GetSubjectName(99), QString());

        RecordingCheckList list;
        list.addItem(u"old"_s, false);
        subject.FillSubjectList(list);
        // The stale "old" item is dropped by one clear. All three subjects are then added checked,
        // with names as stored.
        QCOMPARE(list.clears, 1);
        QCOMPARE(list.items.size(), 3);
        QCOMPARE(list.items.at(0), qMakePair(u" 内科 "_s, true));
        QCOMPARE(list.items.at(2), qMakePair(u"儿科"_s, true));
    }

    // ------------------------------------------------------------ picture references

    void pictureReferences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString longName(99, u'n');
        QTest::newRow("gif first, every spelling, then jpg")
            << u"见[a.GIF]和[b.jpg]及[A.gif]"_s << u"见<img src='@a.GIF'/>和<img src='@b.jpg'/>及<img src='@a.GIF'/>"_s;
        // The opening bracket is taken as the nearest one before the name, so the earlier "[x"
        // stays as text.
        QTest::newRow("nearest bracket") << u"[x[c.Jpg]"_s << u"[x<img src='@c.Jpg'/>"_s;
        // The name is 99 characters long, so the bracket sits 100 characters before the extension,
        // and the reference is still replaced.
        QTest::newRow("bracket 100 back")
            << u"["_s + longName + u".gif]"_s << u"<img src='@"_s + longName + u".gif'/>"_s;
        // With one more character the bracket is 101 back. That gif is left alone, and so is the
        // later [c.gif], because gif replacement stops there.
        QTest::newRow("bracket 101 back stops everything")
            << u"[n"_s + longName + u".gif] [c.gif]"_s << u"[n"_s + longName + u".gif] [c.gif]"_s;
        // A gif with no opening bracket stops only the gif pass. The jpg after it is still
        // replaced.
        QTest::newRow("a gif without bracket leaves jpg") << u"x.gif] [b.jpg]"_s << u"x.gif] <img src='@b.jpg'/>"_s;
        // Only .gif and .jpg in brackets are references, so a bracketed png and a bare gif stay as
        // they are.
        QTest::newRow("no reference") << u"[a.png] a.gif"_s << u"[a.png] a.gif"_s;
    }

    void pictureReferences()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TTestImages images;
        images.ReplaceImageTokens(text);
        // The expected rows write @ where the image directory goes. It is replaced with
        // Globe().TestImagesPath before comparing.
        QCOMPARE(text, QString(expected).replace(u'@', Globe().TestImagesPath));
    }

    // ------------------------------------------------------------ marks

    void marks()
    {
        TTestAllTest index;
        index.AddFav(3);
        index.SetStar(3, 5);
        index.SetIsRight(3, true);
        // The flags are stored as the text TRUE/FALSE, and the star as a number.
        QCOMPARE(Value(u"SELECT IsFav||','||Star||','||IsRight FROM AllTest WHERE AllTestID=3"_s), u"TRUE,5,TRUE"_s);
        QCOMPARE(index.GetStar(3), 5);
        // An unknown id gives 0 stars rather than an abort.
        QCOMPARE(index.GetStar(99), 0);
        index.RemoveFav(3);
        index.SetIsRight(3, false);
        QCOMPARE(Value(u"SELECT IsFav||','||IsRight FROM AllTest WHERE AllTestID=3"_s), u"FALSE,FALSE"_s);
    }

    void testedNumCountsAnsweredQuestionsOnce()
    {
        const QString nul(QChar(u'\0'));
        TTestAllTest index;
        // An empty list is accepted and changes nothing.
        index.IncTestedNum({});
        // Empty replies and replies made of a single NUL character both count as unanswered. The
        // next check shows ids 2 and 3 unchanged.
        index.IncTestedNum({Reply(1, u"A"_s), Reply(2, QString()), Reply(3, nul),
                            // a group answered in two items, listed twice
                            Reply(6, u"A"_s), Reply(6, u"B"_s),
                            // a group with one empty and one answered item
                            Reply(7, nul), Reply(7, u"AB"_s)});
        // Ids 6 and 7 appear twice in the list but go up by one only. An id counts once when any
        // of its replies is answered.
        QCOMPARE(Value(u"SELECT group_concat(AllTestID||'='||TestedNum) FROM "
                       "(SELECT * FROM AllTest WHERE AllTestID IN (1,2,3,6,7) ORDER BY AllTestID)"_s),
                 u"1=1,2=0,3=0,6=1,7=1"_s);
        index.IncTestedNum({Reply(2, nul), Reply(3, QString())});  // nothing answered
        // The second call holds only unanswered replies, so the total stays at 3: one each for ids
        // 1, 6 and 7.
        QCOMPARE(Value(u"SELECT SUM(TestedNum) FROM AllTest"_s), u"3"_s);
    }

    void scoresAndRightMarks()
    {
        // Setting every mark to TRUE first makes each FALSE below the work of UpdateIsRight.
        m_bank->Exec(u"UPDATE AllTest SET IsRight='TRUE'"_s);
        const TTestUserReplyArr replies = {
            Reply(9, u"A"_s, 1, 1),  Reply(10, u"A"_s, 1, 1), Reply(10, u"B"_s, 1, 0),  // half right
            Reply(11, u"A"_s, 2, 0),                                                    // none
            Reply(12, u"A"_s, 0, 0),                                                    // worth nothing
        };
        TTestAllTest index;
        const TAllTestIDScoreArr sums = index.SumScoresByTest(replies);
        // Replies are summed per id. For id 10: Score 1+1 = 2 and UserScore 1+0 = 1.
        QCOMPARE(sums.size(), 4);
        // Ids are ordered as text, so 10, 11 and 12 come before 9.
        QCOMPARE(sums.at(0).AllTestID, 10);  // text order: "10" before "9"
        QCOMPARE(sums.at(0).Score, 2.0);
        QCOMPARE(sums.at(0).UserScore, 1.0);
        QCOMPARE(sums.at(3).AllTestID, 9);

        index.UpdateIsRight(replies);
        // Id 9 earned full marks and id 10 earned half, so both are TRUE. Id 11 earned 0 of 2 and
        // id 12 was worth 0, so both are FALSE.
        QCOMPARE(Value(u"SELECT group_concat(AllTestID||'='||IsRight) FROM "
                       "(SELECT * FROM AllTest WHERE AllTestID BETWEEN 9 AND 12 ORDER BY AllTestID)"_s),
                 u"9=TRUE,10=TRUE,11=FALSE,12=FALSE"_s);
    }

    void chapterStyleSections()
    {
        TTestAllTest index;
        // Chapter 10 holds styles 1, 2, 3 and 10. They come in style Sortid order (1, 2, 3, 6),
        // which puts 10 before 3.
        QCOMPARE(index.GetChapterStyleIDs(10), (QList<int>{1, 2, 10, 3}));
        QCOMPARE(index.GetChapterStyleIDs(11), (QList<int>{1, 11, 12}));
        QVERIFY(index.GetChapterStyleIDs(99).isEmpty());
    }

    // ------------------------------------------------------------ search

    void searchFindsEveryColumnKindAndCountsGroupsOnce()
    {
        TTestAllTest index;
        // Group 1 has two items holding 心脏 but counts as one hit. Option columns count too: id 2
        // matches through its A option and id 4 through F.
        QCOMPARE(index.GetSearchCount(u"心脏"_s, {}), HeartHits.size());
        const TFavTestArr page = index.GetSearchPage(1, 50, {}, u"心脏"_s);
        QCOMPARE(AllTestIDsOf(page), HeartHits);
        QCOMPARE(page.at(0).RowNo, 1);
        // Titles are trimmed. Shared-option questions (row 4) get the fixed title B型题. A group's
        // title comes from A3TEST and is trimmed to 病例一.
        QCOMPARE(page.at(0).MainTitle, u"心脏的结构"_s);
        QCOMPARE(page.at(0).StyleName, u"单选题"_s);
        QCOMPARE(page.at(4).MainTitle, u"B型题"_s);
        QCOMPARE(page.at(8).MainTitle, u"病例一"_s);
        QCOMPARE(page.at(8).StyleName, u"共用题干题"_s);

        // Page 2 of size 4 holds hits 5 to 8, and RowNo numbers them across the whole result, so
        // the first is 5.
        const TFavTestArr second = index.GetSearchPage(2, 4, {}, u"心脏"_s);
        QCOMPARE(AllTestIDsOf(second), HeartHits.mid(4, 4));
        QCOMPARE(second.at(0).RowNo, 5);
        QCOMPARE(AllTestIDsOf(index.GetSearchPage(3, 4, {}, u"心脏"_s)), QList<int>{6});
        // Page 3 holds the one hit left, and a page past the end is empty rather than an error.
        QVERIFY(index.GetSearchPage(4, 4, {}, u"心脏"_s).isEmpty());
    }

    void searchBySubjects_data()
    {
        QTest::addColumn<QList<int>>("subjectIDs");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QList<int>>("hits");
        // One subject is filtered with =, several with IN, and none adds no condition.
        QTest::newRow("one id") << QList<int>{1} << u" (A.[SbjID]=1) AND "_s << QList<int>{1, 5, 10};
        QTest::newRow("two ids") << QList<int>{2, 3} << u" (A.[SbjID] IN (2,3)) AND "_s
                                 << QList<int>{2, 4, 11, 12, 13, 6};
        QTest::newRow("none") << QList<int>{} << QString() << HeartHits;
    }

    void searchBySubjects()
    {
        QFETCH(QList<int>, subjectIDs);
        QFETCH(QString, condition);
        QFETCH(QList<int>, hits);
        TTestAllTest index;
        // Styles 1 and 2 each give their own SELECT over their question table, joined by UNION,
        // and each carries the subject condition.
        const QString sql = index.BuildSearchSQL(u"SELECT A.[AllTestID] "_s, subjectIDs, {1, 2}, u"心脏"_s);
        QVERIFY2(sql.startsWith(u"SELECT A.[AllTestID]  FROM [AllTest] A INNER JOIN [ATest] B ON A.[StyleID]=1 "_s),
                 qPrintable(sql));
        QCOMPARE(sql.count(u" UNION SELECT A.[AllTestID]  FROM [AllTest] A INNER JOIN [XTest] B"_s), 1);
        // The keyword is the one parameter, bound in every LIKE.
        QCOMPARE(sql.count(u"WHERE "_s + condition + u" ((B.[Maintitle] LIKE ?1)"_s), 2);
        // The keyword is bound as parameter ?1 and never written into the SQL text.
        QVERIFY2(!sql.contains(u"心脏"_s), qPrintable(sql));

        // Hits are limited to the listed subjects. With subject 1 only ids 1, 5 and 10 remain,
        // since group 6 belongs to subject 2.
        QCOMPARE(index.GetSearchCount(u"心脏"_s, subjectIDs), hits.size());
        QCOMPARE(AllTestIDsOf(index.GetSearchPage(1, 50, subjectIDs, u"心脏"_s)), hits);
    }

    void searchKeywordIsALiteral_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QList<int>>("hits");
        // Because the keyword is bound, quotes and SQL text in it are matched as plain characters,
        // so those rows find only the stored text or nothing.
        QTest::newRow("quote") << u"说'疼"_s << QList<int>{3};
        QTest::newRow("injection") << u"x' OR 1=1 --"_s << QList<int>{};
        QTest::newRow("closing the pattern") << u"%' OR '1'='1"_s << QList<int>{};
        // % and _ are still LIKE wildcards: 心%构 finds 心脏的结构, and 判断_脏 finds 判断心脏.
        QTest::newRow("percent stays a wildcard") << u"心%构"_s << QList<int>{1};
        QTest::newRow("underscore stays a wildcard") << u"判断_脏"_s << QList<int>{11};
    }

    void searchKeywordIsALiteral()
    {
        QFETCH(QString, keyword);
        QFETCH(QList<int>, hits);
        TTestAllTest index;
        QCOMPARE(index.GetSearchCount(keyword, {}), hits.size());
        QCOMPARE(AllTestIDsOf(index.GetSearchPage(1, 50, {}, keyword)), hits);
        // The subject list always starts with the "all" entry. Each of these keywords hits a
        // single subject, so the size is 2 with a hit and 1 without.
        QCOMPARE(index.GetSearchSubjects(keyword, {}).size(), hits.isEmpty() ? 1 : 2);
    }

    void searchSubjects()
    {
        TTestAllTest index;
        QCOMPARE(SubjectNames(index.GetSearchSubjects(u"心脏"_s, {})),
                 (QStringList{u"-1:全部试题"_s, u"1:内科"_s, u"2:外科"_s}));
        QCOMPARE(SubjectNames(index.GetSearchSubjects(u"判断"_s, {})), (QStringList{u"-1:全部试题"_s, u"2:外科"_s}));
        // Listed subjects are taken as they are, hits or not.
        QCOMPARE(SubjectNames(index.GetSearchSubjects(u"判断"_s, {1, 3})),
                 (QStringList{u"-1:全部试题"_s, u"1:内科"_s, u"3:儿科"_s}));
    }

    // ------------------------------------------------------------ favourites and titles

    void favourites()
    {
        QStringList rows;
        // Adds favourites 100 to 124, each with the title 题 followed by its id. Even ids get
        // subject 1 and odd ids subject 2 (id % 2 + 1).
        for (int id = 100; id < 125; ++id) {
            rows.append(u"INSERT INTO ATEST (ATestID,Maintitle) VALUES (%1,'题%1')"_s.arg(id));
            rows.append(u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,IsFav) "
                        "VALUES (%1,'ATEST',%1,1,10,%2,1,'TRUE')"_s.arg(id)
                            .arg(id % 2 + 1));
        }
        m_bank->Exec(rows);
        TTestAllTest index;
        // Id 10 is a shared-option question of style 3, so it sorts after the 25 style-1
        // favourites.
        index.AddFav(10);  // a shared-option question, sorted after style 1

        QCOMPARE(index.GetFavCount(0), 26);
        // Both 0 and -1 mean all subjects: 25 + 1 = 26.
        QCOMPARE(index.GetFavCount(-1), 26);
        // 100 to 124 holds 13 even ids in subject 1, and favourite 10 is subject 1 too, which
        // makes 14.
        QCOMPARE(index.GetFavCount(1), 14);  // the even ids and question 10
        QCOMPARE(index.GetFavCount(3), 0);
        QCOMPARE(SubjectNames(index.GetFavSubjects()), (QStringList{u"-1:全部试题"_s, u"1:内科"_s, u"2:外科"_s}));

        const TFavTestArr page = index.GetFavPage(2, 20, 0);
        // Page 2 of size 20 covers rows 21 to 26: ids 120 to 124, then 10, numbered across the
        // whole list.
        QCOMPARE(AllTestIDsOf(page), (QList<int>{120, 121, 122, 123, 124, 10}));
        QCOMPARE(page.at(0).RowNo, 21);
        QCOMPARE(page.at(5).RowNo, 26);
        QCOMPARE(page.at(0).MainTitle, u"题120"_s);
        QCOMPARE(page.at(5).MainTitle, u"B型题"_s);
        QCOMPARE(page.at(5).StyleName, u"配伍题"_s);
        // Filtered to subject 2, the first page of 3 holds the three smallest odd ids.
        QCOMPARE(AllTestIDsOf(index.GetFavPage(1, 3, 2)), (QList<int>{101, 103, 105}));
    }

    void favouritesWhenThereAreNone()
    {
        TTestAllTest index;
        QCOMPARE(index.GetFavCount(0), 0);
        // With no favourites the subject list still holds the "all" entry.
        QCOMPARE(SubjectNames(index.GetFavSubjects()), QStringList{u"-1:全部试题"_s});
        QVERIFY(index.GetFavPage(1, 50, 0).isEmpty());
    }

    void mainTitle_data()
    {
        QTest::addColumn<TTestStyleType>("type");
        QTest::addColumn<int>("tableID");
        QTest::addColumn<QString>("title");
        QTest::newRow("ATEST") << TTestStyleType::ATEST << 1 << u"心脏的结构"_s;
        QTest::newRow("XTEST") << TTestStyleType::XTEST << 1 << u"多选心脏"_s;
        QTest::newRow("A3TEST") << TTestStyleType::A3TEST << 1 << u"病例一"_s;
        QTest::newRow("BTEST") << TTestStyleType::BTEST << 1 << u"B型题"_s;
        // Shared-option questions always get the fixed title, even without a row.
        QTest::newRow("BTEST without row") << TTestStyleType::BTEST << 99 << u"B型题"_s;
        QTest::newRow("PDTEST") << TTestStyleType::PDTEST << 1 << u"判断心脏"_s;
        QTest::newRow("TKTEST") << TTestStyleType::TKTEST << 1 << u"填空"_s;
        QTest::newRow("JDTEST") << TTestStyleType::JDTEST << 1 << u"简答心脏"_s;
        // For other types a missing row gives an empty title.
        QTest::newRow("no row") << TTestStyleType::ATEST << 99 << QString();
    }

    void mainTitle()
    {
        QFETCH(TTestStyleType, type);
        QFETCH(int, tableID);
        QFETCH(QString, title);
        TTestAllTest index;
        QCOMPARE(index.GetMainTitle(tableID, type), title);
    }

    void mainTitleOutsideTheEnumerationAborts()
    {
        TTestAllTest index;
        // A value outside the seven types ends in an abort whose message carries the number.
        QCOMPARE(AbortMessage([&] { index.GetMainTitle(1, static_cast<TTestStyleType>(9)); }),
                 u"无法处理ATestStyleType=9的情况。"_s);
    }
};

// Runs the tests on a QCoreApplication without a GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCatalog)
#include "test_catalog.moc"
