/*
 * Runs the bank tool end to end and checks what it produces. Source folders of JSON are built into
 * keyed SQLite banks and dumped back into folders, and every table is compared row by row; the
 * command-line executable is also started as a child process so its exit codes and stderr messages
 * can be checked. Helpers in the anonymous namespace write small sources from text templates, read
 * whole banks through TSQLiteDatabase with the database key, and collect the fault lines that a
 * failed source read reports. Bank files that several cases create go into the shared member
 * folder, and cases that must start empty make their own QTemporaryDir. Each data-driven case is a
 * _data slot that adds rows and a slot that fetches and checks them.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "BankDumper.h"
#include "BankError.h"
#include "BankReader.h"
#include "BankSource.h"
#include "BankSynthesizer.h"
#include "BankWriter.h"
#include "TestSupport.h"
#include "core/cipher/KeySettings.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteStatement.h"
#include "core/util/Errors.h"

namespace {

using TableRows = QMap<QString, QList<QVariantList>>;

// Every RunTool call starts the executable from this path in the distribution folder, and so do
// the file-size-limited runs in failedWritesLeaveNoFolder.
QString ToolPath()
{
    return TestSupport::DistDir() + QStringLiteral("/quizora-bank");
}

// The sample source is in the source tree. Several cases build it, and runtimeBankMatchesSample
// compares that build with the bank in the distribution folder.
QString SampleDir()
{
    return TestSupport::SourceDir() + QStringLiteral("/bank/sample");
}

// Missing parent folders are created first, so nested paths such as chapters/c1.json or
// images/x.jpg can be written into a fresh temporary folder. Truncate makes a second write to the
// same path replace the content, which the cases rely on when they overwrite bank.json. A failed
// QVERIFY2 returns only from this helper, so the caller carries on even though the test is already
// marked as failed.
void WriteFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(data);
}

// Every row of the statement's result, values as stored (NULL stays null).
QList<QVariantList> Rows(TSQLiteDatabase &db, const QString &sql)
{
    // Rows are collected in the order the statement yields them, so callers that need a stable
    // order put ORDER BY in the SQL.
    QList<QVariantList> rows;
    TSQLiteStatement statement(db.Handle(), sql);
    // Step returning false ends the loop, and it does so for an empty result too, which then gives
    // an empty list.
    while (statement.Step()) {
        QVariantList row;
        for (int i = 0; i < statement.ColumnCount(); ++i)
            row.append(statement.Column(i));
        rows.append(row);
    }
    return rows;
}

// Gives the first column of the first row. An empty result gives an invalid QVariant, and toInt
// turns that into 0 while toString turns it into an empty string.
QVariant Scalar(TSQLiteDatabase &db, const QString &sql)
{
    const QList<QVariantList> rows = Rows(db, sql);
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

// Every table of the bank, all columns, in key order. Of the search index,
// the rows per question (docid and token counts) and the totals are
// compared; the virtual table cannot be read without a query, and its
// segments lay the same index out as the order of writing and merging had it.
TableRows AllTables(const QString &bankFile)
{
    // Each read in these tests opens the bank with KeySettings::DatabaseKey(). The file on disk
    // does not start with the plain SQLite header, as sampleBuildsKeyedBank checks.
    TSQLiteDatabase db(bankFile, KeySettings::DatabaseKey());
    TableRows tables;
    // Only the three named index tables are left out. SearchText_docsize stays in the list, so the
    // per-question token counts are compared like any ordinary table.
    for (const QVariantList &name :
         Rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT IN "
                                 "('SearchText','SearchText_segments','SearchText_segdir')")))
        tables.insert(name.value(0).toString(),
                      Rows(db, QStringLiteral("SELECT * FROM [%1] ORDER BY 1,2").arg(name.value(0).toString())));
    return tables;
}

// The table names are compared first, in QMap's sorted key order, so an extra or missing table
// fails before any rows are looked at. After that, each table is checked for row count and then
// row by row, and a failure message names the table and the row index.
void CompareTables(const TableRows &actual, const TableRows &expected)
{
    QCOMPARE(actual.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // The keys have already matched, so value() finds the table. Its default of an empty list
        // would only matter for a key that is absent.
        const QList<QVariantList> &rows = actual.value(it.key());
        QVERIFY2(rows.size() == it.value().size(), qPrintable(QStringLiteral("row count of %1").arg(it.key())));
        for (qsizetype i = 0; i < rows.size(); ++i)
            QVERIFY2(rows.at(i) == it.value().at(i),
                     qPrintable(QStringLiteral("table %1, row %2").arg(it.key()).arg(i)));
    }
}

// Builds in the same process. BankSource::Read throws BankError for a faulty source (SourceFaults
// catches it), so a faulty source ends the calling test with an exception.
void BuildBank(const QString &sourceDir, const QString &bankFile)
{
    BankWriter::WriteBank(bankFile, BankSource::Read(sourceDir));
}

// Reads the bank back, writes it out as a source folder, and copies pictures from picturesDir.
// Callers pass an empty picturesDir for banks that name no pictures.
void DumpBank(const QString &bankFile, const QString &outDir, const QString &picturesDir)
{
    BankDumper dumper(BankReader::Read(bankFile), outDir);
    const BankPictures::CopyOutcome pictures = dumper.Write(picturesDir);
    // An empty missing list means every picture the bank names was found. An empty outside list
    // means none of them lay outside the pictures folder.
    QCOMPARE(pictures.missing, QStringList());
    QCOMPARE(pictures.outside, QStringList());
}

// Holds the result of one run of the executable. An exitCode of -1 means the process timed out or
// did not end normally.
struct ToolRun
{
    int exitCode;
    QString out;
    QString err;
};

// Waits up to 120 seconds. If the process times out or ends by a crash or signal, the result is
// -1, which never equals the codes 0, 1 or 2 that the cases expect.
ToolRun RunTool(const QStringList &arguments)
{
    QProcess process;
    process.start(ToolPath(), arguments);
    if (!process.waitForFinished(120000))
        return {-1, {}, QStringLiteral("did not finish")};
    // Both streams are read only after the process has ended, and they are decoded as UTF-8 so
    // that Chinese messages compare as text.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// A small source of one chapter; the cases below replace its styles or its
// questions, or add a file.
const char kBankTemplate[] = R"({
  "appInfo": { "appName": "测试", "appEName": "Test", "appVersion": "1.0", "dbVersion": "1" },
  "sources": [ { "id": 1, "name": "来源" } ],
  "subjects": [ { "id": 1, "name": "科目" } ],
  "styles": [ %STYLES% ]
})";
// Five styles with ids 1 to 5, one for each of the types ATEST, XTEST, A3TEST, BTEST and PDTEST.
// The questions in the cases refer to them by id: for example, style 3 belongs to A3TEST questions
// and style 5 to PDTEST.
const char kDefaultStyles[] = R"({ "id": 1, "name": "单选题", "type": "ATEST" },
    { "id": 2, "name": "多选题", "type": "XTEST" },
    { "id": 3, "name": "共用题干", "type": "A3TEST" },
    { "id": 4, "name": "共用备选", "type": "BTEST" },
    { "id": 5, "name": "判断题", "type": "PDTEST" })";
// %SUBJECT% is "1" by default. failedBuildLeavesExistingFileUntouched passes "42" so that the
// chapter names a subject that does not exist.
const char kChapterTemplate[] = R"({
  "id": 1, "source": 1, "subject": %SUBJECT%, "name": "第一章",
  "questions": [ %QUESTIONS% ]
})";
// A valid single-choice question with id 11, three options and the answer B. The duplicate-id rows
// repeat it to get a clash.
const char kDefaultQuestion[] =
    R"({ "id": 11, "type": "ATEST", "style": 1, "title": "题", "options": ["甲", "乙", "丙"], "answer": "B" })";

// An empty styles or questions argument selects the matching default. Passing {} for both writes a
// one-chapter source that builds. The cases then overwrite or add files to bring in exactly one
// kind of fault.
void WriteSmallSource(const QString &dir, const QByteArray &styles, const QByteArray &questions,
                      const QByteArray &subject = "1")
{
    // QByteArray::replace changes the temporary copy in place and returns it, so the chained
    // replaces all act on the same bytes.
    WriteFile(dir + QStringLiteral("/bank.json"),
              QByteArray(kBankTemplate).replace("%STYLES%", styles.isEmpty() ? kDefaultStyles : styles));
    WriteFile(dir + QStringLiteral("/chapters/c1.json"),
              QByteArray(kChapterTemplate)
                  .replace("%QUESTIONS%", questions.isEmpty() ? kDefaultQuestion : questions)
                  .replace("%SUBJECT%", subject));
}

// The faults a build of the folder reports, one per line, file names relative
// to the folder; empty when it builds.
QStringList SourceFaults(const QString &sourceDir)
{
    // Only BankError is caught, so any other exception still fails the test. The source folder and
    // its slash are removed from the message, so a line reads like "chapters/c1.json:
    // questions[1].answer (...)". Splitting on newlines gives one entry per fault.
    try {
        BankSource::Read(sourceDir);
    } catch (const BankError &error) {
        return QString(error.message()).replace(sourceDir + u'/', QString()).split(u'\n');
    }
    return {};
}

}  // namespace

// Each private slot is one test case. QtTest runs the slots in the order they are declared and
// calls each name_data slot to get the rows for the slot of the same name.
class TestBankTool : public QObject
{
    Q_OBJECT

private slots:
    void sampleBuildsKeyedBank();
    void runtimeBankMatchesSample();
    void documentedExampleBuilds();
    void dumpThenBuildReproducesEveryTable();
    void specialTextsSurviveRoundTrip();
    void badSourceIsRejected_data();
    void badSourceIsRejected();
    void faultsReportedInOneRun_data();
    void faultsReportedInOneRun();
    void malformedJsonNamesTheCharacter_data();
    void malformedJsonNamesTheCharacter();
    void buildBringsPicturesIntoRuntimeFolder();
    void failedBuildLeavesExistingFileUntouched();
    void failedWritesLeaveNoFolder();
    void linksMayNotLeaveTheSource();
    void commandLineErrors_data();
    void commandLineErrors();
    void synthSpreadsOverEveryType();
    void synthIsRepeatableAndDumpsBack();

private:
    // Shared by the cases that write bank files under distinct names. The folder and everything in
    // it are removed when the test object is destroyed.
    QTemporaryDir m_temp;
};

void TestBankTool::sampleBuildsKeyedBank()
{
    const QString bank = m_temp.filePath(QStringLiteral("sample.db"));
    BuildBank(SampleDir(), bank);

    QFile file(bank);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A plain SQLite file starts with these 16 header bytes, including the final NUL. Different
    // bytes show that the bank is not stored as a plain SQLite file.
    QVERIFY(file.read(16) != QByteArray("SQLite format 3\0", 16));
    file.close();

    TSQLiteDatabase db(bank, KeySettings::DatabaseKey());
    // Reads the first column of a COUNT query as an int. An empty result counts as 0.
    const auto count = [&db](const QString &sql) { return Scalar(db, sql).toInt(); };
    // These counts and lower bounds describe the sample folder, so they must change whenever the
    // sample gains or loses records.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Source")), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Subject")), 3);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Chapter")), 6);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Style")), 8);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT TableName) FROM AllTest")), 7);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM AllTest")) >= 60);
    // Counts TestInfo rows whose InfoID is six characters long. At least three are required.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM TestInfo WHERE LENGTH(InfoID)=6")) >= 3);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM AllTest WHERE ImgID>0")), 2);
    // Every question has its row, its explanation and its row of the search index.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM AllTest A LEFT JOIN Explain E ON A.EplID=E.EplID "
                                  "WHERE E.EplID IS NULL")),
             0);
    // The join keeps a question only if a SearchText_docsize row has the question's AllTestID as
    // its docid. A result equal to the total therefore means no question is missing from the
    // index.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM AllTest A JOIN SearchText_docsize S ON S.docid=A.AllTestID")),
             count(QStringLiteral("SELECT COUNT(*) FROM AllTest")));
    // Both kinds of shared-stem group, as the program tells them apart.
    const QString caseAnalysis = QStringLiteral("(ITEMNUM>5 OR LENGTH(ANSWER)>1)");
    QVERIFY(count(QStringLiteral("SELECT COUNT(DISTINCT A3TestID) FROM A3TestItem WHERE %1").arg(caseAnalysis)) > 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM A3TEST WHERE A3TestID NOT IN "
                                 "(SELECT A3TestID FROM A3TestItem WHERE %1)")
                      .arg(caseAnalysis))
            > 0);
    // Each shared-option item must belong to a group whose ItemNum is 5.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BTESTItem I JOIN BTEST G ON I.BTESTID=G.BTESTID "
                                  "WHERE G.ItemNum<>5")),
             0);

    // Only the first row of UserSetting is read. The background colour and a LastCptID of -1 are
    // the values a fresh build writes.
    const QVariantList setting = Rows(db, QStringLiteral("SELECT TestBgColor,LastCptID FROM UserSetting")).value(0);
    QCOMPARE(setting.value(0).toString(), QStringLiteral("#FBFAFC"));
    QCOMPARE(setting.value(1).toInt(), -1);
    const QVariantList appInfo =
        Rows(db, QStringLiteral("SELECT AppName,AppEName,ShowMcTest,ExamName FROM AppInfo")).value(0);
    // The stored text must differ from the plain name, and deciphering it must give the name back;
    // this shows the application texts are ciphered. ShowMcTest is compared as stored, as the text
    // "TRUE".
    QVERIFY(appInfo.value(0).toString() != QStringLiteral("Quizora 考试练习"));
    QCOMPARE(KeySettings::DecipherAppText(appInfo.value(0).toString()), QStringLiteral("Quizora 考试练习"));
    QCOMPARE(KeySettings::DecipherAppText(appInfo.value(1).toString()), QStringLiteral("Quizora"));
    QCOMPARE(appInfo.value(2).toString(), QStringLiteral("TRUE"));
    QCOMPARE(KeySettings::DecipherAppText(appInfo.value(3).toString()), QStringLiteral("项目管理专业资格考试"));
}

void TestBankTool::runtimeBankMatchesSample()
{
    const QString bank = m_temp.filePath(QStringLiteral("sample-again.db"));
    BuildBank(SampleDir(), bank);
    // The bank shipped in Data/Maindb.db must equal a fresh build of the sample, table by table,
    // so the shipped copy has to be rebuilt whenever the sample changes.
    CompareTables(AllTables(TestSupport::DistDir() + QStringLiteral("/Data/Maindb.db")), AllTables(bank));
    // The runtime folder carries the sample's pictures.
    QVERIFY(QFile::exists(TestSupport::DistDir() + QStringLiteral("/Menu/TestImages/network.jpg")));
}

void TestBankTool::documentedExampleBuilds()
{
    // The format guide's example: its blocks "```json example/<path>" are the files of a source folder.
    QFile guide(TestSupport::SourceDir() + QStringLiteral("/docs/bank-format.md"));
    // The guide is read from the source tree, so this case follows the documentation as it is now.
    QVERIFY(guide.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(guide.readAll());
    // The lazy .*? stops at the nearest closing fence, and DotMatchesEverythingOption lets it run
    // across newlines. Capture 1 is the path relative to the source folder and capture 2 is the
    // file content.
    static const QRegularExpression block(QStringLiteral("```json example/(\\S+)\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QString source = m_temp.filePath(QStringLiteral("example"));
    int files = 0;
    // The ++files step counts one per block, so the check after the loop shows that all three
    // example files were found.
    for (auto it = block.globalMatch(text); it.hasNext(); ++files) {
        const QRegularExpressionMatch match = it.next();
        WriteFile(source + u'/' + match.captured(1), match.captured(2).toUtf8());
    }
    QCOMPARE(files, 3);
    const QString bank = m_temp.filePath(QStringLiteral("example.db"));
    BuildBank(source, bank);
    TSQLiteDatabase db(bank, KeySettings::DatabaseKey());
    // A COUNT of 7 distinct table names means the example covers seven question types. The example
    // also carries exactly two TestInfo rows.
    QCOMPARE(Scalar(db, QStringLiteral("SELECT COUNT(DISTINCT TableName) FROM AllTest")).toInt(), 7);
    QCOMPARE(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM TestInfo")).toInt(), 2);
}

void TestBankTool::dumpThenBuildReproducesEveryTable()
{
    const QString first = m_temp.filePath(QStringLiteral("first.db"));
    const QString dumpDir = m_temp.filePath(QStringLiteral("dump"));
    const QString second = m_temp.filePath(QStringLiteral("second.db"));
    BuildBank(SampleDir(), first);
    // The sample's images folder is passed so the dump can copy the pictures it names. The dumped
    // folder then has its own images/ for the second build.
    DumpBank(first, dumpDir, SampleDir() + QStringLiteral("/images"));
    QVERIFY(QFile::exists(dumpDir + QStringLiteral("/images/defects.jpg")));
    BuildBank(dumpDir, second);
    // A build of the dump must give exactly the same tables as the original build, search index
    // included.
    CompareTables(AllTables(second), AllTables(first));
}

void TestBankTool::specialTextsSurviveRoundTrip()
{
    // The text mixes both kinds of quote, the placeholders %1 and %s, an emoji outside the Basic
    // Multilingual Plane, LF and CRLF line breaks, a tab, HTML markup and a backslash. Each of
    // these could be changed by escaping or formatting on the way through the tool.
    const QString tricky =
        QStringLiteral("引号\"双\"与'单'，百分号 100% 与 %1 %s，😀 表情\n第二行\r\n第三行\t制表 <b>&amp;</b> \\ 反斜杠");
    // The text is encoded as a one-element JSON array and the brackets are cut off. What remains
    // is the quoted, escaped literal, ready to be put wherever %T stands. For the text a"b the
    // array is ["a\"b"] and the slice is "a\"b".
    const QByteArray json = QJsonDocument(QJsonArray{tricky}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    const QString source = m_temp.filePath(QStringLiteral("tricky"));
    // The text is placed in titles, options, stems, explanations and items of four question types.
    // The order, tableId, imgId, itemOrder and itemNum values are given explicitly so the round
    // trip must keep them rather than fill in its own.
    WriteSmallSource(source, {},
                     // Explicit values where the build would fill in others must come back too.
                     QByteArray(R"({ "id": 11, "type": "ATEST", "style": 1, "title": %T, "options": [%T, "乙"],
                                     "answer": "A", "explain": %T, "order": 9, "tableId": 900, "imgId": 3 },
                                   { "id": 12, "type": "A3TEST", "style": 3, "stem": %T, "explain": "组",
                                     "items": [ { "id": 1, "title": %T, "options": ["甲", %T], "answer": "AB", "explain": %T,
                                                  "itemOrder": 5, "order": 7, "imgId": 2, "itemNum": 9 },
                                                { "id": 2, "title": "问", "options": ["甲", "", "丙"], "answer": "C", "explain": "二" } ] },
                                   { "id": 13, "type": "BTEST", "style": 4, "title": %T, "options": [%T, "乙", "丙"], "itemNum": 7,
                                     "items": [ { "id": 1, "title": %T, "answer": "C" } ] },
                                   { "id": 14, "type": "PDTEST", "style": 5, "title": %T, "options": [%T, "错"], "answer": "A" })")
                         .replace("%T", json));
    // The application texts go through the cipher.
    WriteFile(source + QStringLiteral("/bank.json"), QByteArray(kBankTemplate)
                                                         .replace("%STYLES%", kDefaultStyles)
                                                         .replace(R"("appName": "测试")", "\"appName\": " + json));

    const QString first = m_temp.filePath(QStringLiteral("tricky1.db"));
    const QString second = m_temp.filePath(QStringLiteral("tricky2.db"));
    const QString dumpDir = m_temp.filePath(QStringLiteral("tricky-dump"));
    // Build, dump without pictures, build again. The two banks must match, and the queries below
    // must return the text exactly.
    BuildBank(source, first);
    DumpBank(first, dumpDir, {});
    BuildBank(dumpDir, second);
    CompareTables(AllTables(second), AllTables(first));

    TSQLiteDatabase db(second, KeySettings::DatabaseKey());
    // Each query reads one column that was given the text in the source, one for each table that
    // holds question content.
    for (const QString &sql :
         {QStringLiteral("SELECT Maintitle FROM ATEST"), QStringLiteral("SELECT A FROM ATEST"),
          QStringLiteral("SELECT E.Explain FROM Explain E JOIN AllTest A ON A.EplID=E.EplID WHERE A.AllTestID=11"),
          QStringLiteral("SELECT FrontTitle FROM A3TEST"), QStringLiteral("SELECT B FROM A3TestItem"),
          QStringLiteral("SELECT MainTitle FROM BTEST"), QStringLiteral("SELECT BTitle FROM BTESTItem"),
          QStringLiteral("SELECT A FROM PDTEST")})
        QVERIFY2(Scalar(db, sql).toString() == tricky, qPrintable(sql));
    // AppName is stored ciphered, so it is deciphered before the comparison. BankReader must give
    // back the same plain text.
    QCOMPARE(KeySettings::DecipherAppText(Scalar(db, QStringLiteral("SELECT AppName FROM AppInfo")).toString()),
             tricky);
    QCOMPARE(BankReader::Read(second).appInfo.appName, tricky);
}

void TestBankTool::badSourceIsRejected_data()
{
    // Each row gives a styles list and a questions list for WriteSmallSource, plus an optional
    // extra file written afterwards, and the fragments that stderr must contain. An extra file
    // named bank.json replaces the templated one.
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QByteArray>("questions");
    QTest::addColumn<QString>("extraFile");
    QTest::addColumn<QByteArray>("extraContent");
    QTest::addColumn<QStringList>("expected");

    // Most rows expect the fault in the default chapter file, so its relative path is one of their
    // fragments.
    const QString chapter = QStringLiteral("chapters/c1.json");
    QTest::newRow("missing field")
        << QByteArray()
        << QByteArray(R"({ "id": 11, "type": "ATEST", "style": 1, "title": "题", "options": ["甲", "乙"] })")
        << QString() << QByteArray()
        << QStringList{chapter, QStringLiteral("questions[0] (question 11)"),
                       QStringLiteral("missing required field \"answer\"")};
    QTest::newRow("unknown style type") << QByteArray(R"({ "id": 1, "name": "单选题", "type": "ZTEST" })")
                                        << QByteArray() << QString() << QByteArray()
                                        << QStringList{QStringLiteral("bank.json"),
                                                       QStringLiteral("styles[0].type (style 1)"),
                                                       QStringLiteral("unknown style type \"ZTEST\"")};
    QTest::newRow("kind differs from style")
        << QByteArray()
        << QByteArray(
               R"({ "id": 11, "type": "XTEST", "style": 1, "title": "题", "options": ["甲", "乙"], "answer": "AB" })")
        << QString() << QByteArray()
        << QStringList{chapter, QStringLiteral("questions[0].type (question 11)"),
                       QStringLiteral("whose type is ATEST")};
    QTest::newRow("answer letter without option")
        << QByteArray()
        << QByteArray(
               R"({ "id": 11, "type": "ATEST", "style": 1, "title": "题", "options": ["甲", "乙", "丙"], "answer": "D" })")
        << QString() << QByteArray()
        << QStringList{chapter, QStringLiteral("questions[0].answer (question 11)"),
                       QStringLiteral("answer letter D has no option")};
    QTest::newRow("answer letter names an empty option")
        << QByteArray()
        << QByteArray(
               R"({ "id": 11, "type": "XTEST", "style": 2, "title": "题", "options": ["甲", "", "丙"], "answer": "AB" })")
        << QString() << QByteArray()
        << QStringList{chapter, QStringLiteral("questions[0].answer"),
                       QStringLiteral("answer letter B names an empty option")};
    QTest::newRow("shared-stem item answer")
        << QByteArray() << QByteArray(R"({ "id": 12, "type": "A3TEST", "style": 3, "stem": "案例",
                           "items": [ { "id": 7, "title": "问", "options": ["甲", "乙", "丙", "丁"], "answer": "AE" } ] })")
        << QString() << QByteArray()
        << QStringList{chapter, QStringLiteral("questions[0].items[0].answer (item 7 of question 12)"),
                       QStringLiteral("answer letter E has no option")};
    QTest::newRow("shared-option item answer")
        << QByteArray() << QByteArray(R"({ "id": 13, "type": "BTEST", "style": 4, "options": ["甲", "乙", "丙"],
                           "items": [ { "id": 8, "title": "问", "answer": "F" } ] })")
        << QString() << QByteArray()
        << QStringList{chapter, QStringLiteral("items[0].answer (item 8 of question 13)"),
                       QStringLiteral("answer letter F has no option")};
    QTest::newRow("true/false answer")
        << QByteArray() << QByteArray(R"({ "id": 14, "type": "PDTEST", "style": 5, "title": "说法", "answer": "C" })")
        << QString() << QByteArray()
        << QStringList{chapter, QStringLiteral("questions[0].answer (question 14)"), QStringLiteral("A or B")};
    QTest::newRow("duplicate question id")
        << QByteArray() << QByteArray(kDefaultQuestion) + ", " + kDefaultQuestion << QString() << QByteArray()
        << QStringList{chapter, QStringLiteral("questions[1].id (question 11)"),
                       QStringLiteral("duplicate question id 11")};
    // The second chapter file reuses id 1, so the message must name both the new file and
    // chapters/c1.json.
    QTest::newRow("duplicate chapter id")
        << QByteArray() << QByteArray() << QStringLiteral("chapters/c2.json")
        << QByteArray(R"({ "id": 1, "source": 1, "subject": 1, "name": "又一章", "questions": [] })")
        << QStringList{QStringLiteral("chapters/c2.json"), QStringLiteral("duplicate chapter id 1"), chapter};
    QTest::newRow("duplicate style id") << QByteArray(
        R"({ "id": 1, "name": "单选题", "type": "ATEST" }, { "id": 1, "name": "又一个", "type": "XTEST" })")
                                        << QByteArray() << QString() << QByteArray()
                                        << QStringList{QStringLiteral("bank.json"), QStringLiteral("styles[1].id"),
                                                       QStringLiteral("duplicate style id 1")};
    QTest::newRow("unknown style")
        << QByteArray()
        << QByteArray(
               R"({ "id": 11, "type": "ATEST", "style": 9, "title": "题", "options": ["甲", "乙"], "answer": "A" })")
        << QString() << QByteArray()
        << QStringList{chapter, QStringLiteral("questions[0].style"), QStringLiteral("unknown style 9")};
    QTest::newRow("unknown field")
        << QByteArray()
        << QByteArray(
               R"({ "id": 11, "type": "ATEST", "style": 1, "title": "题", "options": ["甲", "乙"], "answer": "A", "explian": "x" })")
        << QString() << QByteArray()
        << QStringList{chapter, QStringLiteral("questions[0].explian"), QStringLiteral("unknown field \"explian\"")};
    QTest::newRow("malformed JSON") << QByteArray() << QByteArray() << QStringLiteral("chapters/c2.json")
                                    << QByteArray("{\n  \"id\": 2,\n  \"name\": \"第二章\"\n  \"source\": 1\n}")
                                    << QStringList{
                                           QStringLiteral("chapters/c2.json: line 4, column 3: malformed JSON")};
    // Adds an examName field to appInfo by rewriting the text that closes dbVersion, and fills in
    // the template's styles.
    const auto bankWithExamName = [](const QString &examName) {
        return QByteArray(kBankTemplate)
            .replace("%STYLES%", kDefaultStyles)
            .replace(R"("dbVersion": "1" })", R"("dbVersion": "1", "examName": ")" + examName.toUtf8() + R"(" })");
    };
    // A name of two spaces counts as empty, so blanks are ignored before the emptiness check.
    QTest::newRow("blank exam name") << QByteArray() << QByteArray() << QStringLiteral("bank.json")
                                     << bankWithExamName(QStringLiteral("  "))
                                     << QStringList{QStringLiteral("examName"), QStringLiteral("must not be empty")};
    // 256 copies of one character, one more than the 255 the message names.
    QTest::newRow("long exam name") << QByteArray() << QByteArray() << QStringLiteral("bank.json")
                                    << bankWithExamName(QString(256, u'考'))
                                    << QStringList{QStringLiteral("examName"), QStringLiteral("at most 255")};
    QTest::newRow("missing picture")
        << QByteArray()
        << QByteArray(
               R"({ "id": 11, "type": "ATEST", "style": 1, "title": "见图[nothere.jpg]", "options": ["甲", "乙"], "answer": "A" })")
        << QString() << QByteArray()
        << QStringList{chapter, QStringLiteral("questions[0].title (question 11)"),
                       QStringLiteral("picture \"nothere.jpg\" not found"), QStringLiteral("images/nothere.jpg")};
    // Names from a source stay inside its folders, whatever exists outside.
    QTest::newRow("picture outside the images folder")
        << QByteArray()
        << QByteArray(
               R"({ "id": 11, "type": "ATEST", "style": 1, "title": "见图[../bank.json.jpg]", "options": ["甲", "乙"], "answer": "A" })")
        << QStringLiteral("bank.json.jpg") << QByteArray("x")
        << QStringList{chapter, QStringLiteral("questions[0].title (question 11)"),
                       QStringLiteral("picture \"../bank.json.jpg\" lies outside the images folder")};
    // Builds a syllabus.json with a single material whose contentFile is the given name.
    const auto materialFile = [](const char *name) {
        return QByteArray(R"({ "materials": [ { "id": "010101", "title": "大纲", "contentFile": ")") + name
               + QByteArray(R"(" } ] })");
    };
    // An absolute path, a path that climbs out, a path that climbs back in through .., and a file
    // at the source root are all rejected, even when the target exists, because only files under
    // syllabus/ are accepted. The row name is built from the path.
    for (const char *name : {"/etc/hostname", "../../../../etc/os-release", "syllabus/../bank.json", "bank.json"})
        QTest::newRow(qPrintable(QStringLiteral("content file %1").arg(QLatin1String(name))))
            << QByteArray() << QByteArray() << QStringLiteral("syllabus.json") << materialFile(name)
            << QStringList{QStringLiteral("syllabus.json"), QStringLiteral("contentFile"),
                           QStringLiteral("the content file \"%1\" lies outside the folder syllabus/")
                               .arg(QLatin1String(name))};
}

void TestBankTool::badSourceIsRejected()
{
    QFETCH(QByteArray, styles);
    QFETCH(QByteArray, questions);
    QFETCH(QString, extraFile);
    QFETCH(QByteArray, extraContent);
    QFETCH(QStringList, expected);

    // Each row gets its own temporary folder, so a file left behind by one row cannot affect the
    // next.
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    WriteSmallSource(source, styles, questions);
    if (!extraFile.isEmpty())
        WriteFile(source + u'/' + extraFile, extraContent);
    const QString outFile = dir.filePath(QStringLiteral("out/bank.db"));
    // The output folder is created in advance, so the emptiness check at the end shows that the
    // tool wrote nothing there, not even a temporary file.
    QDir().mkpath(dir.filePath(QStringLiteral("out")));

    // Runs the real executable. The fragments are looked for anywhere in stderr, so the wording
    // around them may change.
    const ToolRun run = RunTool({QStringLiteral("build"), source, outFile});
    QCOMPARE(run.exitCode, 1);
    for (const QString &fragment : expected)
        QVERIFY2(run.err.contains(fragment), qPrintable(QStringLiteral("'%1' not in: %2").arg(fragment, run.err)));
    // A rejected source leaves no bank and no partial file in the output folder.
    QVERIFY(QDir(dir.filePath(QStringLiteral("out"))).isEmpty());
}

void TestBankTool::faultsReportedInOneRun_data()
{
    // The columns are the same as for badSourceIsRejected, but each expected entry is a whole
    // fault line, and the list is compared exactly, in order.
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QByteArray>("questions");
    QTest::addColumn<QString>("extraFile");
    QTest::addColumn<QByteArray>("extraContent");
    QTest::addColumn<QStringList>("expected");

    // Question 13 has three options, so the letter D is out of range. badAnswerLine is the exact
    // line for that fault, including the range A-C.
    const QByteArray badAnswer =
        R"({ "id": 13, "type": "ATEST", "style": 1, "title": "题", "options": ["甲", "乙", "丙"], "answer": "D" })";
    const QString badAnswerLine =
        QStringLiteral("chapters/c1.json: questions[1].answer (question 13): answer letter D has no option (the "
                       "options are A-C)");
    // The expected order shows that the shape faults of questions 0 and 2 (an id given as text, an
    // unknown field) are listed before the content fault of question 1. The unknown-field line
    // also lists the fields allowed for an ATEST question.
    QTest::newRow("shape and content faults together")
        << QByteArray()
        << R"({ "id": "12", "type": "ATEST", "style": 1, "title": "题", "options": ["甲", "乙"], "answer": "A" }, )"
               + badAnswer
               + R"(, { "id": 14, "type": "PDTEST", "style": 5, "title": "说法", "answer": "A", "explian": "x" })"
        << QString() << QByteArray()
        << QStringList{QStringLiteral("chapters/c1.json: questions[0].id: must be an integer, not the text \"12\""),
                       QStringLiteral("chapters/c1.json: questions[2].explian (question 14): unknown field "
                                      "\"explian\" (allowed here: id, type, style, explain, imgId, order, tableId, "
                                      "title, answer, options)"),
                       badAnswerLine};
    // The second chapter has no questions list. The answer fault in the first chapter must still
    // be reported in the same run.
    QTest::newRow("missing list beside a content fault")
        << QByteArray() << QByteArray(kDefaultQuestion) + ", " + badAnswer << QStringLiteral("chapters/c2.json")
        << QByteArray(R"({ "id": 2, "source": 1, "subject": 1, "name": "第二章" })")
        << QStringList{QStringLiteral("chapters/c2.json (chapter 2): missing required field \"questions\""),
                       badAnswerLine};
    // A record that could not be read is not blamed a second time by the
    // records that refer to it.
    QTest::newRow("style id given as text")
        << QByteArray(R"({ "id": "1", "name": "单选题", "type": "ATEST" })") << QByteArray() << QString()
        << QByteArray()
        << QStringList{QStringLiteral("bank.json: styles[0].id: must be an integer, not the text \"1\"")};
    // The file ends after 16 characters: "{ \"appInfo\": {} " has the brace at column 1, the inner
    // pair at 14 and 15, and a space at 16. So the end is reported at column 17, and the chapter's
    // answer fault still follows.
    QTest::newRow("malformed bank.json")
        << QByteArray() << QByteArray(kDefaultQuestion) + ", " + badAnswer << QStringLiteral("bank.json")
        << QByteArray("{ \"appInfo\": {} ")
        << QStringList{QStringLiteral("bank.json: line 1, column 17: malformed JSON: the file ends inside an object "
                                      "(missing \"}\")"),
                       badAnswerLine};
    // The message lists all seven known question types, in the order the tool gives them.
    QTest::newRow("unknown question type")
        << QByteArray() << QByteArray(R"({ "id": 11, "type": "QTEST", "style": 1, "stem": "x" })") << QString()
        << QByteArray()
        << QStringList{QStringLiteral("chapters/c1.json: questions[0].type (question 11): unknown question type "
                                      "\"QTEST\" (one of ATEST, XTEST, A3TEST, BTEST, PDTEST, TKTEST, JDTEST)")};
    QTest::newRow("type given as number")
        << QByteArray() << QByteArray(R"({ "id": 11, "type": 1, "style": 1, "stem": "x" })") << QString()
        << QByteArray()
        << QStringList{QStringLiteral("chapters/c1.json: questions[0].type (question 11): must be a text, not the "
                                      "number 1")};
    QTest::newRow("items not a list")
        << QByteArray() << QByteArray(R"({ "id": 12, "type": "A3TEST", "style": 3, "stem": "案例", "items": {} })")
        << QString() << QByteArray()
        << QStringList{QStringLiteral("chapters/c1.json: questions[0].items (question 12): must be a list, not an "
                                      "object")};
    // 3000000000 is above the largest 32-bit signed integer, and 1.5 is not whole. Each number
    // gets its own line, and the expected list puts tableId first.
    QTest::newRow("integers out of kind")
        << QByteArray()
        << QByteArray(R"({ "id": 11, "type": "ATEST", "style": 1, "title": "题", "options": ["甲", "乙"], "answer": "A",
                           "order": 1.5, "tableId": 3000000000 })")
        << QString() << QByteArray()
        << QStringList{QStringLiteral("chapters/c1.json: questions[0].tableId (question 11): must be an integer from "
                                      "-2147483648 to 2147483647"),
                       QStringLiteral("chapters/c1.json: questions[0].order (question 11): must be an integer, not "
                                      "the number 1.5")};
    QTest::newRow("options not a list")
        << QByteArray()
        << QByteArray(R"({ "id": 11, "type": "ATEST", "style": 1, "title": "题", "options": "甲乙", "answer": "B" })")
        << QString() << QByteArray()
        << QStringList{QStringLiteral("chapters/c1.json: questions[0].options (question 11): must be a list of "
                                      "texts, not the text \"甲乙\"")};
    // Six questions give seven lines, because question 16 has both three options and the answer C.
    // Questions 14 and 15 show that an answer must list each upper-case letter once, in
    // alphabetical order.
    QTest::newRow("content messages")
        << QByteArray()
        << QByteArray(
               R"({ "id": 11, "type": "XTEST", "style": 1, "title": "题", "options": ["甲", "乙"], "answer": "A" },
                        { "id": 12, "type": "BTEST", "style": 1, "options": ["甲", "乙"], "items": [ { "id": 1, "title": "问", "answer": "A" } ] },
                        { "id": 13, "type": "XTEST", "style": 2, "title": "题", "options": ["甲", "", "丙"], "answer": "AB" },
                        { "id": 14, "type": "XTEST", "style": 2, "title": "题", "options": ["甲", "乙", "丙"], "answer": "CA" },
                        { "id": 15, "type": "XTEST", "style": 2, "title": "题", "options": ["甲", "乙", "丙"], "answer": "ab" },
                        { "id": 16, "type": "PDTEST", "style": 5, "title": "说法", "options": ["对", "错", "不知"], "answer": "C" })")
        << QString() << QByteArray()
        << QStringList{
               QStringLiteral("chapters/c1.json: questions[0].type (question 11): an XTEST question cannot belong to "
                              "style 1, whose type is ATEST"),
               QStringLiteral("chapters/c1.json: questions[1].type (question 12): a BTEST question cannot belong to "
                              "style 1, whose type is ATEST"),
               QStringLiteral("chapters/c1.json: questions[2].answer (question 13): answer letter B names an empty "
                              "option"),
               QStringLiteral("chapters/c1.json: questions[3].answer (question 14): answer \"CA\" must name each "
                              "letter once, in alphabetical order"),
               QStringLiteral("chapters/c1.json: questions[4].answer (question 15): answer \"ab\" must be made of "
                              "upper-case option letters"),
               QStringLiteral("chapters/c1.json: questions[5].options (question 16): a true/false question needs "
                              "exactly 2 options, not 3"),
               QStringLiteral("chapters/c1.json: questions[5].answer (question 16): the answer of a true/false "
                              "question must be A or B, not \"C\"")};
    // a.jpg is missing in two places, so it is reported once for each field. The expected order
    // puts the item's fields before the stem.
    QTest::newRow("missing pictures name their field")
        << QByteArray() << QByteArray(R"({ "id": 12, "type": "A3TEST", "style": 3, "stem": "见[a.jpg]",
                           "items": [ { "id": 7, "title": "问", "options": ["甲", "见[b.gif]"], "answer": "A",
                                        "explain": "[a.jpg]" } ] })")
        << QString() << QByteArray()
        << QStringList{
               QStringLiteral("chapters/c1.json: questions[0].items[0].explain (item 7 of question 12): picture "
                              "\"a.jpg\" not found: images/a.jpg"),
               QStringLiteral("chapters/c1.json: questions[0].items[0].options[1] (item 7 of question 12): picture "
                              "\"b.gif\" not found: images/b.gif"),
               QStringLiteral("chapters/c1.json: questions[0].stem (question 12): picture \"a.jpg\" not found: "
                              "images/a.jpg")};
}

// Runs in the same process through SourceFaults. The list is compared exactly, so both the wording
// and the order of the lines matter.
void TestBankTool::faultsReportedInOneRun()
{
    QFETCH(QByteArray, styles);
    QFETCH(QByteArray, questions);
    QFETCH(QString, extraFile);
    QFETCH(QByteArray, extraContent);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    // The source is written straight into the temporary folder, so the fault paths start at
    // chapters/ or bank.json.
    WriteSmallSource(dir.path(), styles, questions);
    if (!extraFile.isEmpty())
        WriteFile(dir.filePath(extraFile), extraContent);
    QCOMPARE(SourceFaults(dir.path()), expected);
}

// Each row gives the bytes of a second chapter file and the text that follows the file name in its
// single fault line.
void TestBankTool::malformedJsonNamesTheCharacter_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");

    // Columns count characters, not bytes: Chinese and emoji come before the faults.
    QTest::newRow("missing comma") << QByteArray("{\n  \"id\": 2,\n  \"name\": \"第二章\"  \"source\": 1\n}")
                                   << QStringLiteral("line 3, column 18: malformed JSON: expected \",\" or \"}\" "
                                                     "after the value");
    // The comma is column 17 only if the emoji counts as one character. Counted in UTF-16 units it
    // would be column 18.
    QTest::newRow("trailing comma") << QByteArray("{ \"name\": \"😀第二章\", }")
                                    << QStringLiteral("line 1, column 17: malformed JSON: a comma before \"}\" is not "
                                                      "allowed");
    QTest::newRow("bare word") << QByteArray("{\r\n\"章\": 第二章 }")
                               << QStringLiteral("line 2, column 6: malformed JSON: expected a value");
    // The brace, the quoted one-character name, the colon and a space fill columns 1 to 6, so
    // "tru" starts at column 7.
    QTest::newRow("misspelt true") << QByteArray("{\"名\": tru }")
                                   << QStringLiteral("line 1, column 7: malformed JSON: expected a value, not \"tru\" "
                                                     "(texts are written in double quotes)");
    QTest::newRow("missing colon") << QByteArray("{\"名\" 1 }")
                                   << QStringLiteral("line 1, column 6: malformed JSON: expected \":\" after the field "
                                                     "name");
    // The list is still open when the closing brace arrives at column 17.
    QTest::newRow("unclosed list") << QByteArray("{\"名\": [\"甲\", \"乙\" }")
                                   << QStringLiteral("line 1, column 17: malformed JSON: expected \",\" or \"]\" after "
                                                     "the value");
    // Column 13 is the quote that opens the unclosed text, not the end of the file.
    QTest::newRow("unclosed text") << QByteArray("{\"名\": [\"甲\", \"乙]}")
                                   << QStringLiteral("line 1, column 13: malformed JSON: the text is never closed "
                                                     "(missing \")");
    // The number 012 starts at column 8, after "{\"id\": ".
    QTest::newRow("leading zero") << QByteArray("{\"id\": 012 }")
                                  << QStringLiteral("line 1, column 8: malformed JSON: malformed number");
    QTest::newRow("text after the end") << QByteArray("{\"id\": 1 }\n}")
                                        << QStringLiteral("line 2, column 1: malformed JSON: unexpected text after the "
                                                          "end of the document");
    QTest::newRow("empty file") << QByteArray()
                                << QStringLiteral("line 1, column 1: malformed JSON: the file ends where a value is "
                                                  "expected");
}

// The valid default chapter is written next to the faulty one, and only one fault line is
// expected, so the rest of the source adds no faults.
void TestBankTool::malformedJsonNamesTheCharacter()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    WriteSmallSource(dir.path(), {}, {});
    WriteFile(dir.filePath(QStringLiteral("chapters/c2.json")), json);
    QCOMPARE(SourceFaults(dir.path()), QStringList{QStringLiteral("chapters/c2.json: ") + expected});
}

void TestBankTool::buildBringsPicturesIntoRuntimeFolder()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    // The question's title names a picture with a Chinese file name, so the lookup and the copy
    // have to handle non-ASCII names.
    WriteSmallSource(
        source, {},
        R"({ "id": 11, "type": "ATEST", "style": 1, "title": "见图[网络.jpg]", "options": ["甲", "乙"], "answer": "A" })");
    // The bytes are not a real image. The tool copies them unread, so the copies can be compared
    // byte for byte.
    const QByteArray picture("GIF89a not really a picture");
    const QString pictures = dir.filePath(QStringLiteral("pictures"));
    WriteFile(pictures + QStringLiteral("/网络.jpg"), picture);
    const auto readFile = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Creates Data and Menu side by side. The tool treats a bank in such a Data folder as part of
    // a runtime folder and copies pictures into Menu/TestImages.
    const auto makeRuntime = [&dir](const QString &name) {
        QDir().mkpath(dir.filePath(name + QStringLiteral("/Data")));
        QDir().mkpath(dir.filePath(name + QStringLiteral("/Menu")));
        return dir.filePath(name);
    };

    // The default folder is images/ of the source, which has no such picture.
    const QString runtime = makeRuntime(QStringLiteral("runtime"));
    const QString bank = runtime + QStringLiteral("/Data/Maindb.db");
    // Without --images the tool looks in the source's images/ folder, so the build fails with exit
    // code 1 and reports the title that names the picture.
    ToolRun run = RunTool({QStringLiteral("build"), source, bank});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("questions[0].title (question 11): picture \"网络.jpg\" not found")),
             qPrintable(run.err));

    // --images comes before the two positional arguments. The picture is copied next to the bank
    // under Menu/TestImages, and stdout reports the single copy.
    run = RunTool({QStringLiteral("build"), QStringLiteral("--images"), pictures, source, bank});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QStringLiteral("1 picture copied to ")), qPrintable(run.out));
    QCOMPARE(readFile(runtime + QStringLiteral("/Menu/TestImages/网络.jpg")), picture);

    // The dump finds the picture beside the bank, and its build carries it on.
    const QString dumpDir = dir.filePath(QStringLiteral("dump"));
    // The dump takes the picture from the runtime folder of the bank, so it needs no --images
    // option and must write nothing to stderr.
    run = RunTool({QStringLiteral("dump"), bank, dumpDir});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(readFile(dumpDir + QStringLiteral("/images/网络.jpg")), picture);
    const QString again = makeRuntime(QStringLiteral("again")) + QStringLiteral("/Data/Maindb.db");
    QCOMPARE(RunTool({QStringLiteral("build"), dumpDir, again}).exitCode, 0);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("again/Menu/TestImages/网络.jpg"))), picture);
    // The rebuild from the dump must match the bank it came from, table by table.
    CompareTables(AllTables(again), AllTables(bank));

    // A picture name from a bank never leads the dump out of its folders.
    {
        // The edit is made in its own scope so the database closes before the tool opens the same
        // file.
        TSQLiteDatabase db(bank, KeySettings::DatabaseKey());
        db.RunStatement(QStringLiteral("UPDATE ATEST SET Maintitle='见图[../../escaped.jpg]'"));
    }
    // The climbing path resolves from runtime/Menu/TestImages to runtime/escaped.jpg, where a file
    // is written, so the dump cannot simply skip the picture as missing. The dump still exits with
    // 0 but warns on stderr. From the dump's images/ folder the same path would lead to
    // hostile/escaped.jpg, and that file must not appear.
    WriteFile(runtime + QStringLiteral("/escaped.jpg"), picture);
    const QString hostileDump = dir.filePath(QStringLiteral("hostile/dump"));
    run = RunTool({QStringLiteral("dump"), bank, hostileDump});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(QStringLiteral("picture \"../../escaped.jpg\" leads outside the images folder")),
             qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("hostile/escaped.jpg"))));

    // Only a Data folder with a Menu beside it is a runtime folder.
    QDir().mkpath(dir.filePath(QStringLiteral("plain/Data")));
    // plain/Data has no Menu beside it, so the build succeeds without copying anything and without
    // creating Menu.
    run = RunTool({QStringLiteral("build"), dumpDir, dir.filePath(QStringLiteral("plain/Data/Maindb.db"))});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.out.contains(QStringLiteral("copied")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("plain/Menu"))));
}

// Symbolic links in a source are followed only while they stay inside it:
// material text, chapters and pictures never come from elsewhere.
void TestBankTool::linksMayNotLeaveTheSource()
{
    // outside.txt lies next to the source folder, not inside it, so every link to it leads
    // outside.
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    WriteFile(outside, "secret");
    const QString source = dir.filePath(QStringLiteral("source"));
    const QByteArray materials =
        R"({ "materials": [ { "id": "010", "title": "大纲", "contentFile": "syllabus/page.html" } ] })";
    const QByteArray question =
        R"({ "id": 11, "type": "ATEST", "style": 1, "title": "见图[pic.jpg]", "options": ["甲", "乙"], "answer": "A" })";
    WriteSmallSource(source, {}, question);
    WriteFile(source + QStringLiteral("/syllabus.json"), materials);
    QDir().mkpath(source + QStringLiteral("/syllabus"));
    QDir().mkpath(source + QStringLiteral("/images"));
    // Two links are absolute. The chapter link is relative: from chapters/ it climbs two levels to
    // the same outside.txt.
    QVERIFY(QFile::link(outside, source + QStringLiteral("/syllabus/page.html")));
    QVERIFY(QFile::link(outside, source + QStringLiteral("/images/pic.jpg")));
    QVERIFY(QFile::link(QStringLiteral("../../outside.txt"), source + QStringLiteral("/chapters/c2.json")));
    QDir().mkpath(dir.filePath(QStringLiteral("runtime/Data")));
    QDir().mkpath(dir.filePath(QStringLiteral("runtime/Menu")));
    const QString bank = dir.filePath(QStringLiteral("runtime/Data/Maindb.db"));

    // All three link faults must appear in one run. The bank is not created, and no picture
    // reaches the runtime folder.
    const ToolRun run = RunTool({QStringLiteral("build"), source, bank});
    QCOMPARE(run.exitCode, 1);
    for (const QString &fault :
         {QStringLiteral("chapters/c2.json: the file is a link that leads outside the source folder"),
          QStringLiteral("(material 010): the content file \"syllabus/page.html\" is a link that leads "
                         "outside the source folder"),
          QStringLiteral("questions[0].title (question 11): picture \"pic.jpg\" lies outside the images folder")})
        QVERIFY2(run.err.contains(fault), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(bank));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("runtime/Menu/TestImages/pic.jpg"))));

    // Nor does a dump take a linked picture from a runtime folder.
    const QString target = dir.filePath(QStringLiteral("copied"));
    // Calls BankPictures::Copy directly with the link in images/ still pointing outside. The name
    // must be listed as outside and nothing must be copied.
    const BankPictures::CopyOutcome copied =
        BankPictures::Copy({QStringLiteral("pic.jpg")}, source + QStringLiteral("/images"), target);
    QCOMPARE(copied.outside, QStringList{QStringLiteral("pic.jpg")});
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/pic.jpg")));

    // Links that stay inside the source are followed.
    for (const char *link : {"/syllabus/page.html", "/images/pic.jpg", "/chapters/c2.json"})
        QVERIFY(QFile::remove(source + QLatin1String(link)));
    WriteFile(source + QStringLiteral("/notes/page.html"), "<p>大纲</p>");
    WriteFile(source + QStringLiteral("/images/real.jpg"), "picture");
    // The relative targets resolve inside the source: syllabus/page.html leads to notes/page.html,
    // and images/pic.jpg leads to images/real.jpg.
    QVERIFY(QFile::link(QStringLiteral("../notes/page.html"), source + QStringLiteral("/syllabus/page.html")));
    QVERIFY(QFile::link(QStringLiteral("real.jpg"), source + QStringLiteral("/images/pic.jpg")));
    const ToolRun built = RunTool({QStringLiteral("build"), source, bank});
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    // The material's content is the target's text. The copied picture has the link's name and the
    // target's bytes.
    QCOMPARE(BankReader::Read(bank).materials.at(0).content, QStringLiteral("<p>大纲</p>"));
    QFile picture(dir.filePath(QStringLiteral("runtime/Menu/TestImages/pic.jpg")));
    QVERIFY(picture.open(QIODevice::ReadOnly));
    QCOMPARE(picture.readAll(), QByteArray("picture"));
}

void TestBankTool::failedBuildLeavesExistingFileUntouched()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    // Subject 42 does not exist, so the build of this source fails.
    WriteSmallSource(source, {}, {}, "42");
    const QString outFile = dir.filePath(QStringLiteral("bank.db"));
    // Content that is not a bank stands in for an earlier output. It must survive a failed build
    // byte for byte.
    WriteFile(outFile, "the bank of yesterday");

    const ToolRun run = RunTool({QStringLiteral("build"), source, outFile});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("unknown subject 42")), qPrintable(run.err));
    QFile file(outFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the bank of yesterday"));
    // The output folder still holds only bank.db, so the failed build left no temporary file
    // beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("bank.db")});

    // A failure while writing rows leaves no temporary file either.
    QVERIFY_THROWS_EXCEPTION(
        QuizoraError, BankWriter::CreateBank(outFile, [](BankWriter &writer) {
            writer.Insert(QStringLiteral("Source"), QStringLiteral("SrcID,Source"), {1, QStringLiteral("来源")});
            throw QuizoraError(QStringLiteral("stopped half way"));
        }));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("bank.db")});
    // The file is still open from the earlier read, so it is rewound before the content is read
    // again.
    QVERIFY(file.seek(0));
    QCOMPARE(file.readAll(), QByteArray("the bank of yesterday"));

    // The same source, once fixed, replaces the file.
    WriteSmallSource(source, {}, {});
    QCOMPARE(RunTool({QStringLiteral("build"), source, outFile}).exitCode, 0);
    // The replaced file reads back as a bank with exactly one chapter.
    QCOMPARE(BankReader::Read(outFile).chapters.size(), size_t(1));
}

// import and dump that cannot write everything (a full disk; here a limit on
// the size of a file) leave neither the folder nor a part of it to be taken
// for a whole source.
void TestBankTool::failedWritesLeaveNoFolder()
{
    // Two thousand Aiken questions make the output of both import and dump larger than the 64 KiB
    // limit set below.
    QTemporaryDir dir;
    QByteArray questions;
    for (int i = 0; i < 2000; ++i)
        questions += QStringLiteral("第%1题：下列说法正确的是？\nA. 甲\nB. 乙\nANSWER: A\n\n").arg(i).toUtf8();
    const QString aiken = dir.filePath(QStringLiteral("many.txt"));
    WriteFile(aiken, questions);
    const QString whole = dir.filePath(QStringLiteral("whole"));
    // The unlimited import and the in-process build give the bank that the limited dump run reads.
    QCOMPARE(RunTool({QStringLiteral("import"), QStringLiteral("aiken"), aiken, whole}).exitCode, 0);
    const QString bank = dir.filePath(QStringLiteral("bank.db"));
    BuildBank(whole, bank);

    // Each run names an output folder that does not exist yet, so the check afterwards can tell
    // whether anything was left.
    const QList<QStringList> runs = {
        {QStringLiteral("import"), QStringLiteral("aiken"), aiken, dir.filePath(QStringLiteral("imported"))},
        {QStringLiteral("dump"), bank, dir.filePath(QStringLiteral("dumped"))},
    };
    for (const QStringList &arguments : runs) {
        // Writes past 64 KiB fail as on a full disk, instead of ending the tool.
        QProcess process;
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // process. ulimit -f 64 sets the limit in 1024-byte blocks. exec "$@" replaces the shell
        // with the tool; the extra "bash" argument fills $0 so that $@ holds the tool path and its
        // arguments.
        process.start(QStringLiteral("bash"),
                      QStringList{QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 64; exec \"$@\""),
                                  QStringLiteral("bash"), ToolPath()}
                          + arguments);
        QVERIFY(process.waitForFinished(120000));
        // A normal exit with a non-zero code shows the tool saw the failed write and stopped by
        // itself.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() != 0, qPrintable(arguments.first()));
        QVERIFY2(!QFileInfo::exists(arguments.last()), qPrintable(arguments.last()));
        // Neither the target folder nor any *.part-* entry may remain in the test folder.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.part-*")}, QDir::AllEntries), QStringList());
    }
}

void TestBankTool::commandLineErrors_data()
{
    // Exit code 2 marks a usage error, such as a wrong number of arguments or an unknown command
    // or option. Exit code 1 marks a failure on valid arguments, such as a folder or file that
    // does not exist.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString usage = QStringLiteral("usage: quizora-bank build");
    QTest::newRow("no command") << QStringList() << 2 << usage;
    QTest::newRow("unknown command") << QStringList{QStringLiteral("make")} << 2
                                     << QStringLiteral("unknown command \"make\"");
    QTest::newRow("build without output") << QStringList{QStringLiteral("build"), QStringLiteral("x")} << 2 << usage;
    QTest::newRow("build with --images alone")
        << QStringList{QStringLiteral("build"), QStringLiteral("--images")} << 2 << usage;
    // The arguments are complete, but the pictures folder does not exist, so this is a failure
    // with exit code 1, not a usage error.
    QTest::newRow("build with a missing pictures folder")
        << QStringList{QStringLiteral("build"), QStringLiteral("--images"), QStringLiteral("/nonexistent/pictures"),
                       SampleDir(), QStringLiteral("/tmp/x.db")}
        << 1 << QStringLiteral("/nonexistent/pictures: no such pictures folder");
    QTest::newRow("synth without count") << QStringList{QStringLiteral("synth"), QStringLiteral("x.db")} << 2 << usage;
    QTest::newRow("synth with a bad count") << QStringList{QStringLiteral("synth"), QStringLiteral("--questions"),
                                                           QStringLiteral("many"), QStringLiteral("x.db")}
                                            << 2 << QStringLiteral("cannot use \"many\"");
    QTest::newRow("dump with a stray option") << QStringList{QStringLiteral("dump"), QStringLiteral("--pictures"),
                                                             QStringLiteral("a.db"), QStringLiteral("out")}
                                              << 2 << usage;
    QTest::newRow("missing source folder")
        << QStringList{QStringLiteral("build"), QStringLiteral("/nonexistent/source"), QStringLiteral("/tmp/x.db")} << 1
        << QStringLiteral("/nonexistent/source: no such source folder");
    QTest::newRow("missing bank to dump")
        << QStringList{QStringLiteral("dump"), QStringLiteral("/nonexistent/bank.db"), QStringLiteral("/tmp/never")}
        << 1 << QStringLiteral("no such bank file");
    // The output file's folder does not exist, so synth fails with exit code 1 before writing.
    QTest::newRow("missing output folder") << QStringList{QStringLiteral("synth"), QStringLiteral("--questions"),
                                                          QStringLiteral("10"), QStringLiteral("/nonexistent/out.db")}
                                           << 1 << QStringLiteral("the folder does not exist");
}

void TestBankTool::commandLineErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    const ToolRun run = RunTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // No errors are reported on stdout; it must stay empty.
    QVERIFY(run.out.isEmpty());
}

void TestBankTool::synthSpreadsOverEveryType()
{
    const QString bank = m_temp.filePath(QStringLiteral("synth.db"));
    // Asks for 500 questions with variant 7. The output must hold exactly 500 questions spread
    // over all seven types.
    const ToolRun run = RunTool({QStringLiteral("synth"), QStringLiteral("--questions"), QStringLiteral("500"),
                                 QStringLiteral("--variant"), QStringLiteral("7"), bank});
    QCOMPARE(run.exitCode, 0);
    // stdout must be a single line that mentions the number of questions.
    QVERIFY2(run.out.contains(QStringLiteral("500 questions")) && run.out.count(u'\n') == 1, qPrintable(run.out));

    TSQLiteDatabase db(bank, KeySettings::DatabaseKey());
    const auto count = [&db](const QString &sql) { return Scalar(db, sql).toInt(); };
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM AllTest")), 500);
    // Each question must have a row in the search index.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM AllTest A JOIN SearchText_docsize S ON S.docid=A.AllTestID")),
             500);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT TableName) FROM AllTest")), 7);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Style")) >= 9);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Source")), 3);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Subject")), 6);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM TestInfo")) >= 30);
    // Every index row has its question row, with the style's type.
    for (const QString &type :
         {QStringLiteral("ATEST"), QStringLiteral("XTEST"), QStringLiteral("A3TEST"), QStringLiteral("BTEST"),
          QStringLiteral("PDTEST"), QStringLiteral("TKTEST"), QStringLiteral("JDTEST")})
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM AllTest A JOIN %1 B ON A.TableID=B.%1ID "
                                      "JOIN Style S ON S.StyleID=A.StyleID AND S.Type='%1' WHERE A.TableName='%1'")
                           .arg(type)),
                 count(QStringLiteral("SELECT COUNT(*) FROM AllTest WHERE TableName='%1'").arg(type)));
    // Both kinds of shared-stem group must occur, told apart by the same condition as in
    // sampleBuildsKeyedBank.
    const QString caseAnalysis = QStringLiteral("(ITEMNUM>5 OR LENGTH(ANSWER)>1)");
    QVERIFY(count(QStringLiteral("SELECT COUNT(DISTINCT A3TestID) FROM A3TestItem WHERE %1").arg(caseAnalysis)) > 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM A3TEST WHERE A3TestID NOT IN "
                                 "(SELECT A3TestID FROM A3TestItem WHERE %1)")
                      .arg(caseAnalysis))
            > 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM BTESTItem")) > 0);

    // Attempts: 500 / 20, each with 20 to 100 replies that point at real questions.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM History")), 25);
    // Each attempt's TestNum must equal its number of ReplyLog rows.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM History H WHERE TestNum<>"
                                  "(SELECT COUNT(*) FROM ReplyLog R WHERE R.HistoryID=H.HistoryID)")),
             0);
    // Each attempt must have between 20 and 100 replies, a TestKind from 1, 2, 4 and 6, and a user
    // score no higher than its Score.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM History WHERE TestNum<20 OR TestNum>100 "
                                  "OR TestKind NOT IN (1,2,4,6) OR UserScore>Score")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ReplyLog R LEFT JOIN AllTest A ON R.AllTestID=A.AllTestID "
                                  "WHERE A.AllTestID IS NULL")),
             0);
    // A reply marked right must equal the stored answer.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ReplyLog WHERE IsRight='TRUE' AND Answer<>Reply")), 0);
    // No attempt may be older than 366 days before the current date.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM History WHERE ReplyDate<DATE('now','-366 days')")) == 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM AllTest WHERE TestedNum>0")) > 0);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM AllTest WHERE IsFav='TRUE' OR Star>0")) > 0);
}

void TestBankTool::synthIsRepeatableAndDumpsBack()
{
    // The synthesizer is given a fixed day rather than the current one, so two runs see the same
    // day.
    const QDate today(2026, 6, 1);
    const QString first = m_temp.filePath(QStringLiteral("synth-a.db"));
    const QString again = m_temp.filePath(QStringLiteral("synth-b.db"));
    // Two syntheses with the same count, variant and day must give identical tables.
    BankSynthesizer(300, 11, today).Write(first);
    BankSynthesizer(300, 11, today).Write(again);
    const TableRows original = AllTables(first);
    CompareTables(AllTables(again), original);

    // The shipped content builds back from a dump; the user's data is not part of it.
    const QString dumpDir = m_temp.filePath(QStringLiteral("synth-dump"));
    const QString rebuilt = m_temp.filePath(QStringLiteral("synth-c.db"));
    // A dump leaves out the user's data, so the tables holding it cannot match after a rebuild and
    // are removed from both sides before the comparison.
    DumpBank(first, dumpDir, {});
    BuildBank(dumpDir, rebuilt);
    TableRows rebuiltTables = AllTables(rebuilt);
    TableRows expected = original;
    for (const QString &userTable : {QStringLiteral("AllTest"), QStringLiteral("Chapter"), QStringLiteral("History"),
                                     QStringLiteral("ReplyLog"), QStringLiteral("UserSetting")}) {
        rebuiltTables.remove(userTable);
        expected.remove(userTable);
    }
    CompareTables(rebuiltTables, expected);
    // These columns of AllTest come from the shipped content and must come back unchanged. Columns
    // that record use, such as TestedNum, IsFav and Star, are not selected.
    const QString shipped = QStringLiteral("SELECT AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,EplID,ImgID,"
                                           "OrderID FROM AllTest ORDER BY AllTestID");
    TSQLiteDatabase a(first, KeySettings::DatabaseKey());
    TSQLiteDatabase b(rebuilt, KeySettings::DatabaseKey());
    QVERIFY(Rows(a, shipped) == Rows(b, shipped));
}

// Runs the tests without a GUI application object. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBankTool)
#include "test_banktool.moc"
