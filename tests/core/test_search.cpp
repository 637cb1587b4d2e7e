// The keyword search's full-text index: its token encoding against LIKE, and
// searches on banks the bank tool writes, each compared with the same bank
// without the index.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "core/catalog/TSearchIndex.h"
#include "core/catalog/TTestAllTest.h"
#include "core/catalog/TTestStyle.h"
#include "core/cipher/KeySettings.h"
#include "core/db/BankSchema.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"

using namespace Qt::StringLiterals;

namespace {

// Texts of one question each, as the index receives them.
const QList<QStringList> IndexedTexts = {
    {u"心脏的结构"_s, u"左心室"_s},
    {u"肺的功能心"_s, u"脏器"_s},  // 心|脏 across two texts
    {u"病人说'疼'"_s},
    {u"Heart RATE"_s, u"abc"_s},
    {u"表情😀符号"_s, u"😀"_s},
    {u"50%的病人"_s, u"a_b"_s},
    {u"孤"_s + QChar(0xD83D)},  // a lone surrogate
};

QList<int> Column0(TSQLiteDatabase &db, const QString &sql, const QVariantList &params = {})
{
    QList<int> values;
    TSQLiteStatement statement(db.Handle(), sql);
    statement.BindAll(params);
    while (statement.Step())
        values.append(int(statement.ColumnInt(0)));
    return values;
}

void WriteFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(data);
}

void RunBankTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(TestSupport::DistDir() + u"/quizora-bank"_s, arguments);
    QVERIFY(tool.waitForFinished(120000));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
             tool.readAllStandardError().constData());
}

// A copy of the bank without its search index, as an older bank is.
void CopyWithoutIndex(const QString &bank, const QString &copy)
{
    QVERIFY(QFile::copy(bank, copy));
    TSQLiteDatabase db(copy, KeySettings::DatabaseKey());
    db.RunStatement(u"DROP TABLE SearchText;"_s);
}

// Each question holds its keyword in one kind of column the search reads;
// the keyword table below says what each one is there to show.
const char SearchBank[] = R"({
  "appInfo": { "appName": "测试", "appEName": "Test", "appVersion": "1.0", "dbVersion": "1" },
  "sources": [ { "id": 1, "name": "来源" } ],
  "subjects": [ { "id": 1, "name": "内科" }, { "id": 2, "name": "外科" } ],
  "styles": [ { "id": 1, "name": "单选题", "type": "ATEST" }, { "id": 2, "name": "多选题", "type": "XTEST" },
              { "id": 3, "name": "共用题干", "type": "A3TEST" }, { "id": 4, "name": "共用备选", "type": "BTEST" },
              { "id": 5, "name": "判断题", "type": "PDTEST" }, { "id": 6, "name": "填空题", "type": "TKTEST" },
              { "id": 7, "name": "简答题", "type": "JDTEST" } ]
})";
const char SearchChapter1[] = R"({ "id": 1, "source": 1, "subject": 1, "name": "第一章", "questions": [
  { "id": 101, "type": "ATEST", "style": 1, "title": "心脏的结构", "options": ["左心室", "Heart Rate", "50%的病人"], "answer": "A" },
  { "id": 102, "type": "ATEST", "style": 1, "title": "肺的功能心", "options": ["脏器", "呼吸"], "answer": "B" },
  { "id": 103, "type": "XTEST", "style": 2, "title": "病人说'疼'", "options": ["甲", "乙", "丙", "丁", "戊", "己心脏"], "answer": "AB" },
  { "id": 104, "type": "PDTEST", "style": 5, "title": "判断HEART", "options": ["对", "心脏"], "answer": "A" }
] })";
const char SearchChapter2[] = R"({ "id": 2, "source": 1, "subject": 2, "name": "第二章", "questions": [
  { "id": 201, "type": "A3TEST", "style": 3, "stem": "病例一", "items": [
      { "id": 1, "title": "问题一", "options": ["甲", "乙"], "answer": "A" },
      { "id": 2, "title": "问题二", "options": ["甲", "乙", "丙", "丁", "戊", "心脏"], "answer": "A" } ] },
  { "id": 202, "type": "A3TEST", "style": 3, "stem": "病例二", "items": [
      { "id": 3, "title": "心脏杂音", "options": ["甲", "乙"], "answer": "A" },
      { "id": 4, "title": "心脏再问", "options": ["甲", "乙"], "answer": "B" } ] },
  { "id": 208, "type": "A3TEST", "style": 3, "stem": "病例三", "items": [
      { "id": 5, "title": "问题", "options": ["甲", "乙", "丙", "丁", "戊", "己", "心脏"], "answer": "A" } ] },
  { "id": 203, "type": "BTEST", "style": 4, "options": ["心脏", "肝"], "items": [ { "id": 1, "title": "配伍一", "answer": "A" } ] },
  { "id": 204, "type": "BTEST", "style": 4, "options": ["甲", "乙"], "items": [ { "id": 2, "title": "配伍心脏", "answer": "B" } ] },
  { "id": 205, "type": "TKTEST", "style": 6, "title": "填空____", "answer": "心脏" },
  { "id": 206, "type": "JDTEST", "style": 7, "title": "简答😀表情", "answer": "答案" }
] })";

// A hit as the search window lists it.
QStringList Rows(const TFavTestArr &page)
{
    QStringList rows;
    for (const TFavTestRec &row : page)
        rows.append(
            u"%1 %2 %3 %4 %5"_s.arg(row.RowNo).arg(row.AllTestID).arg(row.StyleID).arg(row.StyleName, row.MainTitle));
    return rows;
}

QList<int> AllTestIDs(const TFavTestArr &page)
{
    QList<int> ids;
    for (const TFavTestRec &row : page)
        ids.append(row.AllTestID);
    return ids;
}

QStringList Subjects(const TTestSubjectArr &subjects)
{
    QStringList names;
    for (const TTestSubjectRec &subject : subjects)
        names.append(QString::number(subject.SbjID) + u':' + subject.Subject);
    return names;
}

// A keyword with wildcards: whether the index narrows the rows LIKE reads.
bool NarrowedByIndex(const QString &bank, const QString &keyword)
{
    TTestAllTest index(bank);
    return index.BuildSearchSQL(u"SELECT A.[AllTestID] "_s, {}, TTestStyle(bank).GetStyleIDs(), keyword)
        .contains(u"A.[AllTestID] IN ("_s);
}

bool HasWildcard(const QString &keyword)
{
    return keyword.contains(u'%') || keyword.contains(u'_');
}

// Count, the first page, a later page and the subject list agree between the
// bank with its index and the same bank without it.
void CompareSearches(const QString &withIndex, const QString &withoutIndex, const QString &keyword,
                     const QList<int> &subjectIDs)
{
    TTestAllTest indexed(withIndex);
    TTestAllTest plain(withoutIndex);
    QCOMPARE(indexed.GetSearchCount(keyword, subjectIDs), plain.GetSearchCount(keyword, subjectIDs));
    QCOMPARE(Rows(indexed.GetSearchPage(1, 50, subjectIDs, keyword)),
             Rows(plain.GetSearchPage(1, 50, subjectIDs, keyword)));
    QCOMPARE(Rows(indexed.GetSearchPage(2, 3, subjectIDs, keyword)),
             Rows(plain.GetSearchPage(2, 3, subjectIDs, keyword)));
    QCOMPARE(Subjects(indexed.GetSearchSubjects(keyword, {})), Subjects(plain.GetSearchSubjects(keyword, {})));
}

}  // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void encoding_data();
    void encoding();
    void phraseMatchIsSubstringMatchWithinOneText_data();
    void phraseMatchIsSubstringMatchWithinOneText();
    void indexedSearchFindsWhatLikeFinds_data();
    void indexedSearchFindsWhatLikeFinds();
    void syntheticBankSearchesAlike_data();
    void syntheticBankSearchesAlike();
    void pagesOfManyHits();

private:
    QTemporaryDir m_temp;
    QString m_bank;       // built by the bank tool, with its index
    QString m_plainBank;  // the same without the index
    QString m_synthBank;
    QString m_plainSynthBank;
};

void TestSearch::initTestCase()
{
    const QString source = m_temp.filePath(u"source"_s);
    WriteFile(source + u"/bank.json"_s, SearchBank);
    WriteFile(source + u"/chapters/c1.json"_s, SearchChapter1);
    WriteFile(source + u"/chapters/c2.json"_s, SearchChapter2);
    m_bank = m_temp.filePath(u"bank.db"_s);
    m_plainBank = m_temp.filePath(u"plain.db"_s);
    RunBankTool({u"build"_s, source, m_bank});
    CopyWithoutIndex(m_bank, m_plainBank);

    // Large enough that a word of the synthetic text leaves too many
    // candidates for the index to help.
    m_synthBank = m_temp.filePath(u"synth.db"_s);
    m_plainSynthBank = m_temp.filePath(u"synth-plain.db"_s);
    RunBankTool({u"synth"_s, u"--questions"_s, u"4000"_s, u"--variant"_s, u"5"_s, m_synthBank});
    CopyWithoutIndex(m_synthBank, m_plainSynthBank);
}

// The encoding is part of the bank format: a bank the tool wrote stays
// searchable by later programs only while it does not change.
void TestSearch::encoding_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("match");
    QTest::newRow("Chinese") << QStringList{u"心脏"_s} << u"x5fc3 x810f"_s << u"心脏"_s << u"\"x5fc3 x810f\""_s;
    QTest::newRow("ASCII case folded") << QStringList{u"aZ"_s, u"b"_s} << u"x61 x7a sep x62"_s << u"Az"_s
                                       << u"\"x61 x7a\""_s;
    QTest::newRow("non-ASCII case kept") << QStringList{u"Ä"_s} << u"xc4"_s << u"ä"_s << u"\"xe4\""_s;
    QTest::newRow("emoji is one character") << QStringList{u"😀!"_s} << u"x1f600 x21"_s << u"😀"_s << u"\"x1f600\""_s;
    QTest::newRow("quote") << QStringList{u"'"_s} << u"x27"_s << u"说'"_s << u"\"x8bf4 x27\""_s;
    QTest::newRow("lone surrogate as stored in UTF-8")
        << QStringList{QString(QChar(0xD800)) + u'a'} << u"x3f x61"_s << QString(QChar(0xDC00)) << u"\"x3f\""_s;
    QTest::newRow("wildcards split the keyword")
        << QStringList{u"%_"_s} << u"x25 x5f"_s << u"%心_脏%%病人_"_s << u"\"x5fc3\" \"x810f\" \"x75c5 x4eba\""_s;
    QTest::newRow("wildcards only") << QStringList{u""_s, u""_s} << u" sep "_s << u"%_%"_s << QString();
    QTest::newRow("empty keyword") << QStringList() << QString() << QString() << QString();
}

void TestSearch::encoding()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, body);
    QFETCH(QString, keyword);
    QFETCH(QString, match);
    QCOMPARE(TSearchIndex::BodyFor(texts), body);
    QCOMPARE(TSearchIndex::MatchQuery(keyword), match);
}

void TestSearch::phraseMatchIsSubstringMatchWithinOneText_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QList<int>>("likeHits");  // any one text LIKE the keyword pattern
    QTest::addColumn<QList<int>>("indexHits");
    QTest::newRow("Chinese, not across two texts") << u"心脏"_s << QList<int>{1} << QList<int>{1};
    QTest::newRow("one character") << u"心"_s << QList<int>{1, 2} << QList<int>{1, 2};
    QTest::newRow("ASCII in another case") << u"heart rate"_s << QList<int>{4} << QList<int>{4};
    QTest::newRow("quote") << u"说'疼"_s << QList<int>{3} << QList<int>{3};
    QTest::newRow("emoji") << u"情😀符"_s << QList<int>{5} << QList<int>{5};
    // The bank holds the lone surrogate as "?", and LIKE finds it so.
    QTest::newRow("lone surrogate") << u"孤?"_s << QList<int>{7} << QList<int>{7};
    QTest::newRow("not there") << u"肝脏"_s << QList<int>{} << QList<int>{};
    // With wildcards the index finds every text holding all the literal
    // runs, and LIKE picks those holding them in order.
    QTest::newRow("percent") << u"心%构"_s << QList<int>{1} << QList<int>{1};
    QTest::newRow("percent, other order") << u"构%心"_s << QList<int>{} << QList<int>{1};
    QTest::newRow("underscore") << u"a_b"_s << QList<int>{6} << QList<int>{4, 6};
    QTest::newRow("literal percent is a wildcard") << u"50%的"_s << QList<int>{6} << QList<int>{6};
}

void TestSearch::phraseMatchIsSubstringMatchWithinOneText()
{
    QFETCH(QString, keyword);
    QFETCH(QList<int>, likeHits);
    QFETCH(QList<int>, indexHits);

    QTemporaryDir dir;
    TSQLiteDatabase db(dir.filePath(u"index.db"_s), KeySettings::DatabaseKey());
    for (const QString &statement : BankSchema::SearchIndex())
        db.RunStatement(statement);
    db.RunStatement(u"CREATE TABLE Texts (ID INTEGER, Text TEXT);"_s);
    TSQLiteStatement addBody(db.Handle(), u"INSERT INTO SearchText (docid,Body) VALUES (?,?)"_s);
    TSQLiteStatement addText(db.Handle(), u"INSERT INTO Texts (ID,Text) VALUES (?,?)"_s);
    for (qsizetype i = 0; i < IndexedTexts.size(); ++i) {
        const int id = int(i) + 1;
        addBody.BindAll({id, TSearchIndex::BodyFor(IndexedTexts.at(i))});
        addBody.Execute();
        for (const QString &text : IndexedTexts.at(i)) {
            addText.BindAll({id, text});
            addText.Execute();
        }
    }

    QCOMPARE(Column0(db, u"SELECT DISTINCT ID FROM Texts WHERE Text LIKE ? ORDER BY ID"_s,
                     {TTestAllTest::KeywordPattern(keyword)}),
             likeHits);
    QCOMPARE(Column0(db, u"SELECT docid FROM SearchText WHERE SearchText MATCH '"_s + TSearchIndex::MatchQuery(keyword)
                             + u"' ORDER BY docid"_s),
             indexHits);
}

void TestSearch::indexedSearchFindsWhatLikeFinds_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QList<int>>("subjectIDs");
    QTest::addColumn<QList<int>>("hits");  // the first page, by style and id
    // Titles, options A to F of every kind, item titles and options, the
    // fill-in answer; group 202 has it in two items and counts once. Not
    // found: 心|脏 across title and option A of 102, option G of an item of 208.
    QTest::newRow("every column kind") << u"心脏"_s << QList<int>{}
                                       << QList<int>{101, 103, 201, 202, 203, 204, 104, 205};
    QTest::newRow("one subject") << u"心脏"_s << QList<int>{2} << QList<int>{201, 202, 203, 204, 205};
    QTest::newRow("two subjects") << u"心脏"_s << QList<int>{1, 2}
                                  << QList<int>{101, 103, 201, 202, 203, 204, 104, 205};
    QTest::newRow("ASCII in another case") << u"heart"_s << QList<int>{} << QList<int>{101, 104};
    QTest::newRow("quote") << u"说'疼"_s << QList<int>{} << QList<int>{103};
    QTest::newRow("percent") << u"心%构"_s << QList<int>{} << QList<int>{101};
    QTest::newRow("underscore") << u"判断_EA"_s << QList<int>{} << QList<int>{104};
    QTest::newRow("percent in the text") << u"50%的"_s << QList<int>{} << QList<int>{101};
    QTest::newRow("wildcards only") << u"%"_s << QList<int>{}
                                    << QList<int>{101, 102, 103, 201, 202, 208, 203, 204, 104, 205, 206};
    QTest::newRow("items of groups") << u"问题"_s << QList<int>{} << QList<int>{201, 208};
    QTest::newRow("shared-option items") << u"配伍"_s << QList<int>{} << QList<int>{203, 204};
    QTest::newRow("emoji") << u"😀表"_s << QList<int>{} << QList<int>{206};
    QTest::newRow("short-answer answer") << u"答案"_s << QList<int>{} << QList<int>{206};
    QTest::newRow("nowhere") << u"肝脏"_s << QList<int>{} << QList<int>{};
    // No stored text holds the character 0: a keyword with it finds nothing.
    QTest::newRow("character 0") << u"心\0脏"_s << QList<int>{} << QList<int>{};
    QTest::newRow("character 0 with a wildcard") << u"心%\0"_s << QList<int>{} << QList<int>{};
}

void TestSearch::indexedSearchFindsWhatLikeFinds()
{
    QFETCH(QString, keyword);
    QFETCH(QList<int>, subjectIDs);
    QFETCH(QList<int>, hits);

    QCOMPARE(TTestAllTest(m_bank).AnswersFromIndex(keyword), !HasWildcard(keyword));
    if (HasWildcard(keyword))
        QCOMPARE(NarrowedByIndex(m_bank, keyword), !TSearchIndex::MatchQuery(keyword).isEmpty());
    QVERIFY(!TTestAllTest(m_plainBank).AnswersFromIndex(keyword));
    QVERIFY(!NarrowedByIndex(m_plainBank, keyword));
    CompareSearches(m_bank, m_plainBank, keyword, subjectIDs);
    TTestAllTest index(m_bank);
    QCOMPARE(index.GetSearchCount(keyword, subjectIDs), hits.size());
    QCOMPARE(AllTestIDs(index.GetSearchPage(1, 50, subjectIDs, keyword)), hits);
}

void TestSearch::syntheticBankSearchesAlike_data()
{
    QTest::addColumn<QString>("keyword");
    // Words of the synthetic text stand in a third of the questions and more.
    QTest::newRow("common word") << u"管理"_s;
    QTest::newRow("common word, in longer words too") << u"项目"_s;
    QTest::newRow("common word, three characters") << u"管理的"_s;
    QTest::newRow("common word with a wildcard") << u"管%理"_s;
    // Pairs across two words are rare.
    QTest::newRow("rare pair") << u"托的"_s;
    QTest::newRow("rare pair with a wildcard") << u"托_的"_s;
    QTest::newRow("word and punctuation") << u"管理，"_s;
    QTest::newRow("four characters") << u"风险管理"_s;
    QTest::newRow("nowhere") << u"心脏"_s;
}

void TestSearch::syntheticBankSearchesAlike()
{
    QFETCH(QString, keyword);
    CompareSearches(m_synthBank, m_plainSynthBank, keyword, {});
    CompareSearches(m_synthBank, m_plainSynthBank, keyword, {2, 5});
}

// 120 hits over two subjects and five misses: three pages of 50, the last
// one numbered on from 101; the same with the index and without it.
void TestSearch::pagesOfManyHits()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"source"_s);
    WriteFile(source + u"/bank.json"_s, SearchBank);
    for (int chapter = 1; chapter <= 2; ++chapter) {
        QStringList questions;
        for (int i = 0; i < (chapter == 1 ? 70 : 55); ++i) {
            const int id = chapter * 1000 + i;
            const QString title = i < (chapter == 1 ? 70 : 50) ? u"第%1题心脏"_s.arg(id) : u"第%1题肝"_s.arg(id);
            questions.append(
                uR"({ "id": %1, "type": "ATEST", "style": 1, "title": "%2", "options": ["甲", "乙"], "answer": "A" })"_s
                    .arg(id)
                    .arg(title));
        }
        WriteFile(source + u"/chapters/c%1.json"_s.arg(chapter),
                  uR"({ "id": %1, "source": 1, "subject": %1, "name": "第%1章", "questions": [ %2 ] })"_s.arg(chapter)
                      .arg(questions.join(u",\n"_s))
                      .toUtf8());
    }
    const QString bank = dir.filePath(u"bank.db"_s);
    const QString plain = dir.filePath(u"plain.db"_s);
    RunBankTool({u"build"_s, source, bank});
    CopyWithoutIndex(bank, plain);

    for (const QString &file : {bank, plain}) {
        TTestAllTest index(file);
        QCOMPARE(index.GetSearchCount(u"心脏"_s, {}), 120);
        QCOMPARE(index.GetSearchCount(u"心脏"_s, {2}), 50);
        const TFavTestArr page3 = index.GetSearchPage(3, 50, {}, u"心脏"_s);
        QCOMPARE(page3.size(), 20);
        QCOMPARE(page3.first().RowNo, 101);
        QCOMPARE(page3.last().RowNo, 120);
        QCOMPARE(page3.last().AllTestID, 2049);
        QCOMPARE(page3.first().MainTitle, u"第2030题心脏"_s);
        QVERIFY(index.GetSearchPage(4, 50, {}, u"心脏"_s).isEmpty());
    }
    CompareSearches(bank, plain, u"心脏"_s, {1});
}

QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
