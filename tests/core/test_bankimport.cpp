/*
 * Exercises question-bank import and export end to end: the CSV spreadsheet, Aiken and GIFT
 * readers, their rejection and warning texts, export and read-back, stable ids and the
 * command-line front end. The helpers build CSV tables in memory from one fixed header, write them
 * to temporary files and feed them through BankImport::ReadFiles into a BankImportBuilder that
 * shares an ImportProblems collector. Whole-pipeline tests instead go BankImport::Import into a
 * source folder, BankSource::Read, BankWriter::WriteBank into a database, then BankReader and
 * BankExport back out. Each data-driven slot is paired with its _data slot, which supplies one run
 * per row.
 */
#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "BankCommandLine.h"
#include "BankImport.h"
#include "BankReader.h"
#include "BankSource.h"
#include "BankWriter.h"
#include "CsvTable.h"
#include "GiftFormat.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;

namespace {

// Fixture names are relative to the import fixtures folder of the source tree, so the tests read
// the checked-in files and do not depend on the working directory.
QString FixturePath(const QString &name)
{
    return TestSupport::SourceDir() + u"/tests/fixtures/import/"_s + name;
}

// The template shipped with the docs; several tests rely on it holding seven questions, one of
// each kind, in a fixed order, plus one source.
QString TemplatePath()
{
    return TestSupport::SourceDir() + u"/docs/import-template.csv"_s;
}

// QVERIFY2 here returns from this helper only: a failed open records the test failure, but the
// caller keeps running with no file. Truncate makes a reused path hold just the new bytes.
void WriteFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(data);
}

// An unreadable file yields empty bytes instead of failing, so folder comparisons still see the
// name with empty content.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything one import produced: the built content plus the problem texts, kept as strings so
// tests can match them against expected messages.
struct Imported
{
    BankContent content;
    QStringList rejections;
    QStringList warnings;
};

// The builder and ReadFiles report to the same ImportProblems, so rejections from parsing and from
// building land in one list. The two lists are read only after Finish has run, and the app info is
// the default one with an empty name.
Imported ReadFiles(const QString &format, const QStringList &files)
{
    ImportProblems problems;
    BankImportBuilder builder(problems);
    BankImport::ReadFiles(format, files, builder, problems);
    Imported imported;
    imported.content = builder.Finish(BankImport::DefaultAppInfo(QString()));
    imported.rejections = problems.Rejections();
    imported.warnings = problems.Warnings();
    return imported;
}

// The texts of a file of the given format, imported from a temporary file.
Imported ReadText(const QString &format, const QString &fileName, const QByteArray &bytes)
{
    // The temporary folder is removed when this function returns; by then the content is already
    // held in the returned Imported, so the file need not outlive it.
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    WriteFile(path, bytes);
    Imported imported = ReadFiles(format, {path});
    // Rejection texts begin with the full temporary path; swapping it for the bare name lets
    // expected texts match, e.g. "/tmp/x/t.csv: row 2, …" becomes "t.csv: row 2, …". Warnings are
    // left untouched, so tests match them with contains or endsWith.
    const QString prefix = path + u": "_s;
    for (QString &line : imported.rejections)
        line.replace(prefix, fileName + u": "_s);
    return imported;
}

// Flattens chapters in their order, keeping each chapter's question order, so tests can index
// questions the way they appear in the input.
std::vector<BankQuestion> Questions(const BankContent &content)
{
    std::vector<BankQuestion> questions;
    for (const BankChapter &chapter : content.chapters)
        questions.insert(questions.end(), chapter.questions.begin(), chapter.questions.end());
    return questions;
}

// The columns of the spreadsheet cases: A 科目, B 章节, C 题型, D 题干, E-K 选项A-G,
// L 答案, M 解析, N 题目ID, O 共用题干组号, P 共用选项组号, Q 共用题干.
const QStringList kHeader = {u"科目"_s,  u"章节"_s,   u"题型"_s,         u"题干"_s,         u"选项A"_s,   u"选项B"_s,
                             u"选项C"_s, u"选项D"_s,  u"选项E"_s,        u"选项F"_s,        u"选项G"_s,   u"答案"_s,
                             u"解析"_s,  u"题目ID"_s, u"共用题干组号"_s, u"共用选项组号"_s, u"共用题干"_s};

// A row of the table: subject 科目一, chapter 第一章, the title 题 unless given.
QString Row(std::initializer_list<std::pair<QString, QString>> cells)
{
    // The defaults make every row valid apart from what a test sets. insert replaces a default, so
    // an explicit empty value, as in the empty-subject case, really does clear it.
    QHash<QString, QString> values{{u"科目"_s, u"科目一"_s}, {u"章节"_s, u"第一章"_s}, {u"题干"_s, u"题"_s}};
    for (const auto &[column, value] : cells)
        values.insert(column, value);
    QStringList fields;
    // Fields come out in header order and only for header columns, so a cell naming any other
    // column is dropped without notice.
    for (const QString &column : kHeader) {
        QString value = values.value(column);
        // Standard CSV quoting: a field holding a comma, quote or line break is wrapped in quotes
        // with inner quotes doubled, e.g. a"b is written as "a""b".
        if (value.contains(u',') || value.contains(u'"') || value.contains(u'\n'))
            value = u'"' + value.replace(u"\""_s, u"\"\""_s) + u'"';
        fields.append(value);
    }
    // Each row ends with its own LF, which is why Table joins rows with an empty separator.
    return fields.join(u',') + u"\n"_s;
}

QByteArray Table(const QStringList &rows)
{
    // The header is always row 1, so the first data row is the one that rejection messages call
    // row 2.
    return (kHeader.join(u',') + u"\n"_s + rows.join(QString())).toUtf8();
}

QString Choice(const QString &type, const QString &answer)
{
    // Only options A and B are filled, so any answer letter past B has no option to point to.
    return Row({{u"题型"_s, type}, {u"选项A"_s, u"甲"_s}, {u"选项B"_s, u"乙"_s}, {u"答案"_s, answer}});
}

// Every file below the folder with its bytes, by relative name.
QMap<QString, QByteArray> FolderFiles(const QString &dir)
{
    // Keys are paths relative to the folder, so two folders in different places compare equal when
    // their trees match. QMap keeps them sorted, so the comparison does not depend on the order
    // the iterator visits files in.
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), ReadFile(path));
    }
    return files;
}

}  // namespace

// Each private slot runs as a separate test function; a slot named x_data supplies the rows that
// slot x reads with QFETCH, one run per row.
class TestBankImport : public QObject
{
    Q_OBJECT

private slots:
    void templateHasEveryKindAndBuilds();
    void spreadsheetRejections_data();
    void spreadsheetRejections();
    void rejectionsAllReportedNothingWritten();
    void rejectionsListCapped();
    void warningListCapped();
    void answerForms_data();
    void answerForms();
    void encodings_data();
    void encodings();
    void csvFormulaCells_data();
    void csvFormulaCells();
    void idsStayAfterEdit();
    void aikenExamples();
    void aikenOptionForms_data();
    void aikenOptionForms();
    void giftExamples();
    void giftTexts_data();
    void giftTexts();
    void giftExportReadsBack();
    void giftCategories();
    void textFormatRejections_data();
    void textFormatRejections();
    void roundTrip_data();
    void roundTrip();
    void exportLeavesOutWhatFormatCannotHold();
    void aikenExportJoinsLines();
    void commandLine_data();
    void commandLine();
};

void TestBankImport::templateHasEveryKindAndBuilds()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"source"_s);
    // Import writes a source folder instead of a bank; the app name given here has to come back
    // out of that folder.
    const BankImport::Result result =
        BankImport::Import(u"csv"_s, {TemplatePath()}, out, BankImport::DefaultAppInfo(u"我的题库"_s));
    QCOMPARE(result.questions, 7);
    QVERIFY(result.warnings.isEmpty());

    // Reading the folder back checks what Import wrote, not what it holds in memory.
    const BankContent content = BankSource::Read(out);
    QCOMPARE(content.appInfo.appName, u"我的题库"_s);
    QCOMPARE(content.sources.size(), size_t(1));
    QCOMPARE(content.sources.front().name, u"教材同步练习"_s);
    QStringList kinds;
    for (const BankQuestion &question : Questions(content))
        kinds.append(question.type);
    QCOMPARE(kinds,
             (QStringList{u"ATEST"_s, u"XTEST"_s, u"A3TEST"_s, u"BTEST"_s, u"PDTEST"_s, u"TKTEST"_s, u"JDTEST"_s}));
    // Indexes follow the template order: 2 is the shared-stem group with two items, 3 the
    // shared-options group, 4 the true/false question whose "false" is stored as option B, and 6
    // the short answer whose multi-line answer must keep its line break.
    const std::vector<BankQuestion> questions = Questions(content);
    const BankQuestion &stem = questions[2];
    QCOMPARE(stem.items.size(), size_t(2));
    QCOMPARE(stem.explain, u"考查整体变更控制。"_s);
    QCOMPARE(stem.items[0].explain, u"变更须经审批后实施。"_s);
    QCOMPARE(stem.items[0].answer, u"AB"_s);
    const BankQuestion &shared = questions[3];
    QCOMPARE(shared.options, (QStringList{u"规避"_s, u"转移"_s, u"减轻"_s, u"接受"_s}));
    QCOMPARE(shared.items[1].answer, u"A"_s);
    QCOMPARE(questions[4].answer, u"B"_s);  // 错误
    QVERIFY(questions[6].answer.contains(u'\n'));

    // Building the database from the read content: AllTest has one row per question (7), and
    // A3TestItem's count matches the two items of the shared-stem question.
    const QString bank = dir.filePath(u"Maindb.db"_s);
    BankWriter::WriteBank(bank, content);
    QCOMPARE(TestSupport::Rows(bank, u"SELECT COUNT(*) FROM AllTest"_s), QStringList{u"7"_s});
    QCOMPARE(TestSupport::Rows(bank, u"SELECT COUNT(*) FROM A3TestItem"_s), QStringList{u"2"_s});
}

void TestBankImport::spreadsheetRejections_data()
{
    // Each row is a table with exactly one fault; expected is the beginning of the single
    // rejection that fault must produce.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("expected");
    // Most faults sit in the first data row; the file name is t.csv because ReadText puts the bare
    // name in place of the temporary path.
    const QString bad = u"t.csv: row 2, column "_s;
    QTest::newRow("unknown type") << Table({Choice(u"选择题"_s, u"A"_s)})
                                  << bad + u"C (题型): unknown question type \"选择题\""_s;
    QTest::newRow("empty subject") << Table({Row({{u"科目"_s, u""_s}, {u"题型"_s, u"简答题"_s}, {u"答案"_s, u"答"_s}})})
                                   << bad + u"A (科目): the subject is empty"_s;
    QTest::newRow("letter without option") << Table({Choice(u"单选题"_s, u"C"_s)})
                                           << bad + u"L (答案): answer letter C has no option (the options are A-B)"_s;
    // Options A, C and D are filled but B is empty, so letter B points at a gap; that is a
    // different fault from a letter past the last option.
    QTest::newRow("letter of empty option") << Table({Row({{u"题型"_s, u"单选题"_s},
                                                           {u"选项A"_s, u"甲"_s},
                                                           {u"选项C"_s, u"丙"_s},
                                                           {u"选项D"_s, u"丁"_s},
                                                           {u"答案"_s, u"B"_s}})})
                                            << bad + u"L (答案): answer letter B names an empty option"_s;
    QTest::newRow("two letters for one") << Table({Choice(u"单选题"_s, u"AB"_s)})
                                         << bad + u"L (答案): one answer letter expected, not \"AB\""_s;
    QTest::newRow("not a letter") << Table({Choice(u"多选题"_s, u"A+B"_s)})
                                  << bad + u"L (答案): \"+\" is not an option letter"_s;
    // With one option the fault is reported at the column of the first missing option, B, which is
    // F in the spreadsheet.
    QTest::newRow("one option") << Table({Row({{u"题型"_s, u"多选题"_s}, {u"选项A"_s, u"甲"_s}, {u"答案"_s, u"A"_s}})})
                                << bad + u"F (选项B): 多选题 needs at least two options"_s;
    // A, B and G are filled; the reader complains at G (column K) because the limit is six
    // options, A to F.
    QTest::newRow("seven options") << Table({Row({{u"题型"_s, u"单选题"_s},
                                                  {u"选项A"_s, u"1"_s},
                                                  {u"选项B"_s, u"2"_s},
                                                  {u"选项G"_s, u"7"_s},
                                                  {u"答案"_s, u"A"_s}})})
                                   << bad + u"K (选项G): 单选题 takes at most 6 options (A-F)"_s;
    QTest::newRow("options of fill-in") << Table(
        {Row({{u"题型"_s, u"填空题"_s}, {u"选项B"_s, u"乙"_s}, {u"答案"_s, u"答"_s}})})
                                        << bad + u"F (选项B): 填空题 takes no options"_s;
    QTest::newRow("empty answer") << Table({Row({{u"题型"_s, u"填空题"_s}})})
                                  << bad + u"L (答案): the answer is empty"_s;
    QTest::newRow("true/false answer") << Table({Row({{u"题型"_s, u"判断题"_s}, {u"答案"_s, u"也许"_s}})})
                                       << bad + u"L (答案): \"也许\" is not a true/false answer"_s;
    QTest::newRow("id not a number") << Table(
        {Row({{u"题型"_s, u"简答题"_s}, {u"答案"_s, u"答"_s}, {u"题目ID"_s, u"x1"_s}})})
                                     << bad + u"N (题目ID): the id \"x1\" is not a positive whole number"_s;
    // The duplicate is reported on the second occurrence, row 3; the expected text stops before
    // the position of the first one, which follows it.
    QTest::newRow("id given twice") << Table(
        {Row({{u"题型"_s, u"简答题"_s}, {u"答案"_s, u"答"_s}, {u"题目ID"_s, u"7"_s}}),
         Row({{u"题型"_s, u"填空题"_s}, {u"答案"_s, u"答"_s}, {u"题目ID"_s, u"7"_s}})})
                                    << u"t.csv: row 3, column N (题目ID): id 7 is given twice (first at "_s;
    QTest::newRow("group row without number")
        << Table({Row({{u"题型"_s, u"共用题干题"_s},
                       {u"共用题干"_s, u"案例"_s},
                       {u"选项A"_s, u"甲"_s},
                       {u"选项B"_s, u"乙"_s},
                       {u"答案"_s, u"A"_s}})})
        << bad + u"O (共用题干组号): a 共用题干题 row needs its group number in 共用题干组号"_s;
    QTest::newRow("group number on single")
        << Table({Row({{u"题型"_s, u"简答题"_s}, {u"答案"_s, u"答"_s}, {u"共用选项组号"_s, u"1"_s}})})
        << bad + u"P (共用选项组号): 共用选项组号 is only for 共用选项题 rows"_s;
    QTest::newRow("stem missing") << Table({Row({{u"题型"_s, u"共用题干题"_s},
                                                 {u"共用题干组号"_s, u"1"_s},
                                                 {u"选项A"_s, u"甲"_s},
                                                 {u"选项B"_s, u"乙"_s},
                                                 {u"答案"_s, u"A"_s}})})
                                  << bad + u"Q (共用题干): the first row of a shared-stem group needs the case text"_s;
    // The first row of shared-options group 5 carries the options. Later rows in the cases below
    // leave them empty and still get checked against A-B, so an empty option set in a later row
    // takes the group's.
    const QString sharedFirst = Row({{u"题型"_s, u"共用选项题"_s},
                                     {u"共用选项组号"_s, u"5"_s},
                                     {u"选项A"_s, u"甲"_s},
                                     {u"选项B"_s, u"乙"_s},
                                     {u"答案"_s, u"A"_s}});
    QTest::newRow("group over two chapters")
        << Table({sharedFirst, Row({{u"章节"_s, u"第二章"_s},
                                    {u"题型"_s, u"共用选项题"_s},
                                    {u"共用选项组号"_s, u"5"_s},
                                    {u"答案"_s, u"B"_s}})})
        << u"t.csv: row 3, column B (章节): a group's rows need the same 章节 as on row 2"_s;
    QTest::newRow("shared options differ") << Table(
        {sharedFirst,
         Row({{u"题型"_s, u"共用选项题"_s}, {u"共用选项组号"_s, u"5"_s}, {u"选项A"_s, u"丙"_s}, {u"答案"_s, u"B"_s}})})
                                           << u"t.csv: row 3, column E (选项A): the shared options differ from row 2"_s;
    QTest::newRow("item answer outside shared options")
        << Table({sharedFirst, Row({{u"题型"_s, u"共用选项题"_s}, {u"共用选项组号"_s, u"5"_s}, {u"答案"_s, u"D"_s}})})
        << u"t.csv: row 3, column L (答案): answer letter D has no option (the options are A-B)"_s;
    // Raw bytes skip Table so the header itself can be wrong. Faults in the header are reported on
    // row 1.
    QTest::newRow("unknown column") << QByteArray("科目,章节,题型,题干,答案,难度\n")
                                    << u"t.csv: row 1, column F (难度): unknown column \"难度\""_s;
    QTest::newRow("missing column") << QByteArray("科目,章节,题型,题干\n")
                                    << u"t.csv: row 1: the column \"答案\" is missing"_s;
    // The header ends with an empty sixth name, so the extra value in the data row has no column
    // to go to.
    QTest::newRow("value without header") << QByteArray("科目,章节,题型,题干,答案,\nS,C,填空题,题,答,多余\n")
                                          << u"t.csv: row 2, column F: a value in a column without a header"_s;
    // The quote opened in the title field is never closed; this fault is reported by text line,
    // not by spreadsheet row and column.
    QTest::newRow("open quote") << QByteArray("科目,章节,题型,题干,答案\nS,C,填空题,\"题,答\n")
                                << u"t.csv: line 2: a quoted field is not closed"_s;
}

void TestBankImport::spreadsheetRejections()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, expected);
    const Imported imported = ReadText(u"csv"_s, u"t.csv"_s, csv);
    // Exactly one rejection is required, so a fault must not also set off follow-on complaints;
    // startsWith lets the expected text be a prefix.
    QVERIFY2(imported.rejections.size() == 1, qPrintable(imported.rejections.join(u'\n')));
    QVERIFY2(imported.rejections.first().startsWith(expected), qPrintable(imported.rejections.first()));
}

void TestBankImport::rejectionsAllReportedNothingWritten()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"bank.csv"_s);
    // Rows 2, 4 and 5 are faulty (answer C without an option, unknown type, empty answer) while
    // row 3 is valid, so the report has to go past the first fault and skip good rows.
    WriteFile(file, Table({Choice(u"单选题"_s, u"C"_s), Choice(u"单选题"_s, u"A"_s), Choice(u"选择题"_s, u"A"_s),
                           Row({{u"题型"_s, u"填空题"_s}})}));
    const QString out = dir.filePath(u"out"_s);
    // The import is expected to fail, and the error text lists one line per rejection in row order
    // followed by a summary line.
    const QString error =
        TestSupport::ErrorOf([&] { BankImport::Import(u"csv"_s, {file}, out, BankImport::DefaultAppInfo(QString())); });
    const QStringList lines = error.split(u'\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].contains(u"row 2, column L (答案)"_s));
    QVERIFY(lines[1].contains(u"row 4, column C (题型)"_s));
    QVERIFY(lines[2].contains(u"row 5, column L (答案)"_s));
    QCOMPARE(lines[3], u"3 problems rejected; nothing was written"_s);
    // The output folder must not even be created when anything is rejected.
    QVERIFY(!QFileInfo::exists(out));
}

// Every question of the file is faulty: the message shows the first hundred and counts the rest.
void TestBankImport::rejectionsListCapped()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"t.txt"_s);
    WriteFile(file, u"无选项的题\n\n"_s.repeated(250).toUtf8());
    const QString error = TestSupport::ErrorOf(
        [&] { BankImport::Import(u"aiken"_s, {file}, dir.filePath(u"out"_s), BankImport::DefaultAppInfo(QString())); });
    const QStringList lines = error.split(u'\n');
    // 100 listed rejections, one "... and 150 more" line and the summary make 102 lines; the
    // summary still counts all 250.
    QCOMPARE(lines.size(), 102);
    QVERIFY2(lines[99].contains(u"line 199, column 1: the question has no options"_s), qPrintable(lines[99]));
    QCOMPARE(lines[100], u"... and 150 more"_s);
    QCOMPARE(lines[101], u"250 problems rejected; nothing was written"_s);
}

void TestBankImport::warningListCapped()
{
    QString gift;
    // Each of the 150 questions gives one warning, so the cap applies to warnings as well: 100
    // listed plus one count line is 101.
    for (int i = 0; i < 150; ++i)
        gift += u"题%1{=甲 =乙}\n\n"_s.arg(i);
    const Imported imported = ReadText(u"gift"_s, u"t.gift"_s, gift.toUtf8());
    QVERIFY2(imported.rejections.isEmpty(), qPrintable(imported.rejections.join(u'\n')));
    QCOMPARE(imported.warnings.size(), 101);
    QCOMPARE(imported.warnings.last(), u"... and 50 more"_s);
}

void TestBankImport::answerForms_data()
{
    // Each row is a typed answer and the normalised form stored for it: trimmed and upper-cased,
    // separators dropped, letters sorted and de-duplicated, true/false words or signs turned into
    // A or B, and an option's text matched to its letter.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("lower case") << u"单选题"_s << u" b "_s << u"B"_s;
    QTest::newRow("separated, unordered") << u"多选题"_s << u"C、a, B"_s << u"ABC"_s;
    QTest::newRow("repeated letter") << u"多选题"_s << u"AA"_s << u"A"_s;
    QTest::newRow("kind code") << u"XTEST"_s << u"CB"_s << u"BC"_s;
    QTest::newRow("true word") << u"判断题"_s << u"对"_s << u"A"_s;
    QTest::newRow("false sign") << u"是非题"_s << u"×"_s << u"B"_s;
    QTest::newRow("option text") << u"判断题"_s << u"乙"_s << u"B"_s;
}

void TestBankImport::answerForms()
{
    QFETCH(QString, type);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // True/false kinds get only options A and B; every other kind also gets option C, so answers
    // such as "C、a, B" are valid.
    const QString options = ImportRules::KindOf(type) == u"PDTEST" ? u"乙"_s : u"丙"_s;
    const Imported imported = ReadText(u"csv"_s, u"t.csv"_s,
                                       Table({Row({{u"题型"_s, type},
                                                   {u"选项A"_s, u"甲"_s},
                                                   {u"选项B"_s, u"乙"_s},
                                                   {u"选项C"_s, options == u"丙" ? options : QString()},
                                                   {u"答案"_s, typed}})}));
    QVERIFY2(imported.rejections.isEmpty(), qPrintable(imported.rejections.join(u'\n')));
    QCOMPARE(Questions(imported.content).front().answer, stored);
    // The style name keeps the type as typed, e.g. 是非题 or XTEST, even though the question kind is
    // normalised.
    QCOMPARE(imported.content.styles.front().name, type);
}

void TestBankImport::encodings_data()
{
    // The same one-question table in several byte forms: plain UTF-8, UTF-8 with a byte-order
    // mark, LF line ends and GB18030. The explanation is a quoted field that holds a CRLF, a
    // full-width comma and doubled quotes.
    QTest::addColumn<QByteArray>("bytes");
    const QString text = u"科目,章节,题型,题干,答案,解析\r\n"
                         u"管理,第一章,简答题,简述“范围”。,要点,\"第一行，含逗号\r\n第二行\"\"引号\"\"\"\r\n"_s;
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("UTF-8, LF") << QString(text).replace(u"\r\n"_s, u"\n"_s).toUtf8();
    // isValid is false when the Qt build cannot encode GB18030, which would otherwise turn this
    // row into empty bytes.
    QStringEncoder gb18030("GB18030");
    QVERIFY(gb18030.isValid());
    QTest::newRow("GB18030") << QByteArray(gb18030.encode(text));
}

void TestBankImport::encodings()
{
    QFETCH(QByteArray, bytes);
    const Imported imported = ReadText(u"csv"_s, u"t.csv"_s, bytes);
    QVERIFY2(imported.rejections.isEmpty(), qPrintable(imported.rejections.join(u'\n')));
    const BankQuestion question = Questions(imported.content).front();
    QCOMPARE(imported.content.subjects.front().name, u"管理"_s);
    QCOMPARE(question.title, u"简述“范围”。"_s);
    // The CRLF inside the quoted field comes back as a single LF and each doubled quote as one
    // quote, whatever the encoding and line ends of the file.
    QCOMPARE(question.explain, u"第一行，含逗号\n第二行\"引号\""_s);
}

void TestBankImport::csvFormulaCells_data()
{
    // A cell that starts with =, +, -, @, a tab or a carriage return gets a leading apostrophe. A
    // cell of apostrophes followed by such a start gets one more apostrophe, e.g. '=x is written
    // ''=x, while 'tis and a lone apostrophe stay as they are. Quoting is applied after the prefix
    // when the cell holds a quote or a carriage return.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("written");
    QTest::newRow("hyperlink") << u"=HYPERLINK(\"http://a.test\",\"点\")"_s
                               << u"\"'=HYPERLINK(\"\"http://a.test\"\",\"\"点\"\")\""_s;
    QTest::newRow("command") << u"=cmd|' /C calc'!A0"_s << u"'=cmd|' /C calc'!A0"_s;
    QTest::newRow("plus") << u"+1"_s << u"'+1"_s;
    QTest::newRow("minus") << u"-1"_s << u"'-1"_s;
    QTest::newRow("at") << u"@SUM(A1)"_s << u"'@SUM(A1)"_s;
    QTest::newRow("tab") << u"\tx"_s << u"'\tx"_s;
    QTest::newRow("carriage return") << u"\rx"_s << u"\"'\rx\""_s;
    QTest::newRow("apostrophe before a formula") << u"'=x"_s << u"''=x"_s;
    QTest::newRow("apostrophes before a formula") << u"''-"_s << u"'''-"_s;
    QTest::newRow("apostrophe before text") << u"'tis"_s << u"'tis"_s;
    QTest::newRow("lone apostrophe") << u"'"_s << u"'"_s;
    QTest::newRow("formula sign inside") << u"a=b"_s << u"a=b"_s;
}

// A cell a spreadsheet would run is written as text and read back as it was.
void TestBankImport::csvFormulaCells()
{
    QFETCH(QString, cell);
    QFETCH(QString, written);
    // FormatRecord ends the record with CRLF; the second field checks that the prefixing touches
    // only the cell that needs it.
    const QString record = CsvTable::FormatRecord({cell, u"z"_s});
    QCOMPARE(record, written + u",z\r\n"_s);
    // Parse removes the added apostrophe only where the cell was prefixed, so every case, 'tis
    // included, reads back exactly as the original cell.
    const std::vector<CsvTable::Record> read = CsvTable::Parse(record);
    QCOMPARE(read.size(), size_t(1));
    QCOMPARE(read.front().fields, (QStringList{cell, u"z"_s}));
}

void TestBankImport::idsStayAfterEdit()
{
    // Two questions share a title, one has its own id, one is a group.
    const QString same = u"下列说法正确的是（　）。"_s;
    // Builds the table before and after an edit. The edited version changes the first answer (A to
    // B), the short answer's text and the second item's answer, prepends a new fill-in row and
    // moves the id-42 row to the end.
    auto table = [&](const QString &firstAnswer, bool edited) {
        QStringList rows{
            Row({{u"题干"_s, same},
                 {u"题型"_s, u"单选题"_s},
                 {u"选项A"_s, u"甲"_s},
                 {u"选项B"_s, u"乙"_s},
                 {u"答案"_s, firstAnswer}}),
            Row({{u"题干"_s, same},
                 {u"题型"_s, u"单选题"_s},
                 {u"选项A"_s, u"丙"_s},
                 {u"选项B"_s, u"丁"_s},
                 {u"答案"_s, u"A"_s}}),
            Row({{u"题干"_s, u"简述。"_s},
                 {u"题型"_s, u"简答题"_s},
                 {u"答案"_s, edited ? u"改过"_s : u"答"_s},
                 {u"题目ID"_s, u"42"_s}}),
            Row({{u"题型"_s, u"共用题干题"_s},
                 {u"共用题干组号"_s, u"1"_s},
                 {u"共用题干"_s, u"案例"_s},
                 {u"题干"_s, u"问一"_s},
                 {u"选项A"_s, u"甲"_s},
                 {u"选项B"_s, u"乙"_s},
                 {u"答案"_s, u"A"_s}}),
            Row({{u"题型"_s, u"共用题干题"_s},
                 {u"共用题干组号"_s, u"1"_s},
                 {u"题干"_s, u"问二"_s},
                 {u"选项A"_s, u"甲"_s},
                 {u"选项B"_s, u"乙"_s},
                 {u"答案"_s, edited ? u"AB"_s : u"B"_s}}),
        };
        if (edited) {
            rows.prepend(Row({{u"题干"_s, u"新题"_s}, {u"题型"_s, u"填空题"_s}, {u"答案"_s, u"答"_s}}));
            // After the prepend the id-42 row sits at index 3 (new row, two same-title rows, then
            // it), and this moves it to the last place.
            rows.move(3, rows.size() - 1);  // the question with id 42 moves to the end
        }
        return Table(rows);
    };
    // Questions are keyed by title plus first option, so the two questions with the same title are
    // told apart by 甲 and 丙; group items are keyed by their own titles.
    auto ids = [](const Imported &imported) {
        QMap<QString, int> byText;
        for (const BankQuestion &question : Questions(imported.content)) {
            byText.insert(question.title + question.options.value(0), question.id);
            for (const BankItem &item : question.items)
                byText.insert(item.title, item.id);
        }
        return byText;
    };
    const QMap<QString, int> before = ids(ReadText(u"csv"_s, u"t.csv"_s, table(u"A"_s, false)));
    const QMap<QString, int> after = ids(ReadText(u"csv"_s, u"t.csv"_s, table(u"B"_s, true)));
    // Six keys before the edit: the two same-title questions, the short answer, the group question
    // and its two items; the new fill-in makes seven after it.
    QCOMPARE(before.size(), 6);
    QCOMPARE(before.value(u"简述。"_s), 42);
    QVERIFY(before.value(same + u"甲"_s) != before.value(same + u"丙"_s));
    // Every question and item keeps its id across edited answers, inserted rows and moved rows.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(after.value(it.key()), it.value());
    QCOMPARE(after.size(), 7);
}

void TestBankImport::aikenExamples()
{
    // With no category in the file, the subject falls back to 导入 and the chapter is the file name
    // with only its last extension dropped, so examples.aiken.txt gives examples.aiken.
    const Imported imported = ReadFiles(u"aiken"_s, {FixturePath(u"examples.aiken.txt"_s)});
    QVERIFY2(imported.rejections.isEmpty(), qPrintable(imported.rejections.join(u'\n')));
    QCOMPARE(imported.content.subjects.front().name, u"导入"_s);
    QCOMPARE(imported.content.chapters.front().name, u"examples.aiken"_s);
    const std::vector<BankQuestion> questions = Questions(imported.content);
    QCOMPARE(questions.size(), size_t(3));
    QCOMPARE(questions[0].options.size(), 4);
    QCOMPARE(questions[0].answer, u"A"_s);
    QCOMPARE(questions[1].options, (QStringList{u"零"_s, u"一天"_s, u"不确定"_s}));
    QCOMPARE(questions[2].type, u"XTEST"_s);
    // A question with more than one answer letter becomes a multiple-choice question, with letters
    // sorted as "AC".
    QCOMPARE(questions[2].answer, u"AC"_s);
}

void TestBankImport::aikenOptionForms_data()
{
    // Option markers may use ) or . with or without a following space. The first line of a block
    // is always the title, even when it starts like an option, as "A.B." or "E.coli" do.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("options");
    const QStringList options{u"甲"_s, u"乙"_s};
    QTest::newRow("no space after the letter") << u"题\nA)甲\nB.乙\nANSWER: B\n"_s << u"题"_s << options;
    QTest::newRow("title starting like an option")
        << u"A.B. 测试是什么？\nA.甲\nB.乙\nANSWER: A\n"_s << u"A.B. 测试是什么？"_s << options;
    QTest::newRow("title of a letter and a dot")
        << u"E.coli 属于\nA) 甲\nB) 乙\nANSWER: A\n"_s << u"E.coli 属于"_s << options;
}

void TestBankImport::aikenOptionForms()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QStringList, options);
    const Imported imported = ReadText(u"aiken"_s, u"t.txt"_s, text.toUtf8());
    QVERIFY2(imported.rejections.isEmpty(), qPrintable(imported.rejections.join(u'\n')));
    const std::vector<BankQuestion> questions = Questions(imported.content);
    QCOMPARE(questions.size(), size_t(1));
    QCOMPARE(questions[0].title, title);
    QCOMPARE(questions[0].options, options);
}

void TestBankImport::giftExamples()
{
    const Imported imported = ReadFiles(u"gift"_s, {FixturePath(u"examples.gift"_s)});
    QVERIFY2(imported.rejections.isEmpty(), qPrintable(imported.rejections.join(u'\n')));
    // The only warning comes from the fill-in question that has two right answers, of which only
    // the first is kept.
    QCOMPARE(imported.warnings.size(), 1);  // the second answer of the fill-in question
    QVERIFY(imported.warnings.first().contains(
        u"examples.gift: line 27, column 17: a fill-in question keeps one answer: \"AC\""_s));
    QCOMPARE(imported.content.chapters.size(), size_t(2));
    QCOMPARE(imported.content.chapters[1].name, u"第二章 范围管理"_s);
    QCOMPARE(imported.content.subjects.size(), size_t(1));

    // One row per question in file order: kind, title, stored answer and option count. Fill-in and
    // short-answer questions have no options, and a true/false question gets the two generated
    // ones.
    struct Expected
    {
        QString type;
        QString title;
        QString answer;
        int options;
    };
    const Expected expected[] = {
        {u"ATEST"_s, u"项目区别于日常运营工作的本质特征是（　）。"_s, u"A"_s, 4},
        {u"XTEST"_s, u"下列工作中属于项目的有（　）。"_s, u"AC"_s, 4},
        {u"PDTEST"_s, u"项目的临时性意味着\n项目工期一定很短。"_s, u"B"_s, 2},
        {u"PDTEST"_s, u"每个项目都有明确的开始和结束。"_s, u"A"_s, 2},
        {u"TKTEST"_s, u"成本绩效指数CPI等于EV除以 ______ 。"_s, u"AC"_s, 0},
        {u"ATEST"_s, u"WBS 的最底层称为 （　） 。"_s, u"B"_s, 3},
        {u"JDTEST"_s, u"简述WBS的作用。"_s, u"1. 界定范围；\n2. 作为估算和计划的基础。"_s, 0},
        {u"ATEST"_s, u"转义：a=b~c{d}#1:2\\ 成立吗？"_s, u"A"_s, 2},
    };
    const std::vector<BankQuestion> questions = Questions(imported.content);
    QCOMPARE(questions.size(), std::size(expected));
    for (size_t i = 0; i < questions.size(); ++i) {
        QCOMPARE(questions[i].type, expected[i].type);
        QCOMPARE(questions[i].title, expected[i].title);
        QCOMPARE(questions[i].answer, expected[i].answer);
        QCOMPARE(int(questions[i].options.size()), expected[i].options);
    }
    // The first question's id is 101 rather than a position-based number, and its explanation
    // comes from the question's general feedback.
    QCOMPARE(questions[0].id, 101);
    QCOMPARE(questions[0].explain, u"项目是为创造独特成果而进行的临时性工作。"_s);
    QCOMPARE(questions[0].options[2], u"由团队完成"_s);  // the answer's feedback is not part of it
    QVERIFY(questions[6].explain.isEmpty());
}

void TestBankImport::giftTexts_data()
{
    // Each row is a one-question GIFT text and what the bank must hold for it; warning is the end
    // of the single expected warning, or empty when none is allowed.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("explain");
    QTest::addColumn<QString>("warning");
    // Format markers are stripped from the title and every answer. Weight %0% leaves "three"
    // wrong, so the one = answer, "two", gives B, and the #### text becomes the explanation.
    QTest::newRow("format markers") << u"[markdown]一{~[moodle]one =[plain]two ~%0%[html]three ####[html]Because.}"_s
                                    << u"一"_s << QStringList{u"one"_s, u"two"_s, u"three"_s} << u"B"_s << u"Because."_s
                                    << QString();
    // A question with only a #### block is a short answer, and the #### text is taken as its
    // answer, not as an explanation.
    QTest::newRow("essay marker") << u"简述。{####[plain]答案}"_s << u"简述。"_s << QStringList() << u"答案"_s
                                  << QString() << QString();
    QTest::newRow("arrows in a choice") << u"How to make coffee?{~go to starbucks -> order a coffee =get coffee "
                                           "powder -> add water}"_s
                                        << u"How to make coffee?"_s
                                        << QStringList{u"go to starbucks -> order a coffee"_s,
                                                       u"get coffee powder -> add water"_s}
                                        << u"B"_s << QString() << QString();
    // CRLF and lone CR in the title both become LF, and {T} produces the two generated true/false
    // options with A as the answer.
    QTest::newRow("carriage returns") << u"题\r\n干\r末{T}"_s << u"题\n干\n末"_s << QStringList{u"正确"_s, u"错误"_s}
                                      << u"A"_s << QString() << QString();
    // With [html], tags are dropped, <br/> and paragraph breaks become line breaks, &nbsp; becomes
    // a space, named and numeric entities are decoded while an unknown entity and a lone < stay as
    // text. The warning names the dropped tags other than p and br, lower-cased.
    QTest::newRow("html") << u"::t::[html]<p>A <B>WERE</B><br/>B&amp;C &lt;x&gt; &#25105;&#x4E00; &bogus; a < b</p>"
                             "{=<i>one</i> ~two&nbsp;x ~3 ####<p>Because</p><p>so.</p>}"_s
                          << u"A WERE\nB&C <x> 我一 &bogus; a < b"_s << QStringList{u"one"_s, u"two x"_s, u"3"_s}
                          << u"A"_s << u"Because\nso."_s
                          << u"t.gift: line 1, column 1: HTML left out of the question "
                             "\"A WERE\": <b>, <i>"_s;
    // Without a marker the text is still read as HTML: script and style contents vanish and link
    // text stays. Answers marked [plain] or [markdown] keep their tags as literal text, and two =
    // answers among three give "AB".
    QTest::newRow("html by default")
        << u"<b>WERE</b><br>ok<script>alert(1)</script><a href=\"x\" onclick=\"y()\">link</a><img src=x "
           "onerror=z><style>p\\{\\}</style>{=[plain]<b>a</b> =[markdown]<i>b</i> ~c}"_s
        << u"WERE\noklink"_s << QStringList{u"<b>a</b>"_s, u"<i>b</i>"_s, u"c"_s} << u"AB"_s << QString()
        << u"HTML left out of the question \"WERE\": <b>, <script>, <a>, <img>, <style>"_s;
}

// One question of a small GIFT file, as the bank holds it.
void TestBankImport::giftTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QStringList, options);
    QFETCH(QString, answer);
    QFETCH(QString, explain);
    QFETCH(QString, warning);
    // Warnings keep the full temporary path, so they are matched with endsWith.
    const Imported imported = ReadText(u"gift"_s, u"t.gift"_s, text.toUtf8());
    QVERIFY2(imported.rejections.isEmpty(), qPrintable(imported.rejections.join(u'\n')));
    const std::vector<BankQuestion> questions = Questions(imported.content);
    QCOMPARE(questions.size(), size_t(1));
    QCOMPARE(questions[0].title, title);
    QCOMPARE(questions[0].options, options);
    QCOMPARE(questions[0].answer, answer);
    QCOMPARE(questions[0].explain, explain);
    QCOMPARE(imported.warnings.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
        QVERIFY2(imported.warnings.first().endsWith(warning), qPrintable(imported.warnings.first()));
}

// Every kind GIFT holds, with every character the GIFT reader treats specially, leading ones included.
void TestBankImport::giftExportReadsBack()
{
    // Covers every GIFT special character plus an escaped line break, a comment-like line, a
    // category-like line and HTML, so the export has to escape each one for the reader to give
    // back the same text.
    const QString special = u"a~b=c#d{e}f:g\\h\\ni -> j %k%\n// 行\n$CATEGORY: x <b>&amp;</b><br>"_s;
    // Besides the special text, options look like weights, format markers, arrows and answer
    // markers, a title is {T}, and the chapter name holds a slash; all of it must survive the trip
    // through GIFT unchanged.
    const QByteArray table = Table({
        Row({{u"章节"_s, u"第一/二章"_s},
             {u"题型"_s, u"单选题"_s},
             {u"题干"_s, u"::题::"_s + special},
             {u"选项A"_s, u"%50% 以上"_s},
             {u"选项B"_s, u"[html]x -> y"_s},
             {u"选项C"_s, u"T"_s},
             {u"答案"_s, u"B"_s},
             {u"解析"_s, u"[plain]解析 "_s + special}}),
        Row({{u"题型"_s, u"多选题"_s},
             {u"题干"_s, u"[markdown]多选"_s},
             {u"选项A"_s, u"=1"_s},
             {u"选项B"_s, u"~2 -> 3"_s},
             {u"选项C"_s, u"####4"_s},
             {u"答案"_s, u"AC"_s}}),
        Row({{u"题型"_s, u"判断题"_s}, {u"题干"_s, u"{T}"_s}, {u"答案"_s, u"错"_s}, {u"解析"_s, u"%"_s}}),
        Row({{u"题型"_s, u"填空题"_s}, {u"题干"_s, u"填空"_s}, {u"答案"_s, u"%5 -> 6"_s}, {u"解析"_s, special}}),
        Row({{u"题型"_s, u"简答题"_s}, {u"题干"_s, u"简答"_s}, {u"答案"_s, u"[html]"_s + special}}),
    });
    const Imported original = ReadText(u"csv"_s, u"t.csv"_s, table);
    QVERIFY2(original.rejections.isEmpty(), qPrintable(original.rejections.join(u'\n')));
    QStringList warnings;
    const QByteArray gift = BankExport::Export(u"gift"_s, original.content, warnings);
    // Every kind in this table fits GIFT, so the export must not drop anything or give warnings.
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    const Imported again = ReadText(u"gift"_s, u"t.gift"_s, gift);
    QVERIFY2(again.rejections.isEmpty(), qPrintable(again.rejections.join(u'\n') + u'\n' + QString::fromUtf8(gift)));
    // The slash in the chapter name comes back as part of the name rather than splitting off a
    // sub-category.
    QCOMPARE(again.content.chapters.front().name, u"第一/二章"_s);
    // Each line end, whether CRLF or a lone CR, becomes one escaped \n, e.g. "a\r\nb\rc" gives
    // "a\nb\nc" written with backslashes.
    QCOMPARE(GiftFormat::Escape(u"a\r\nb\rc"_s), u"a\\nb\\nc"_s);  // line ends of every system
    const std::vector<BankQuestion> before = Questions(original.content);
    const std::vector<BankQuestion> after = Questions(again.content);
    QCOMPARE(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        QCOMPARE(after[i].type, before[i].type);
        QCOMPARE(after[i].title, before[i].title);
        QCOMPARE(after[i].options, before[i].options);
        QCOMPARE(after[i].answer, before[i].answer);
        QCOMPARE(after[i].explain, before[i].explain);
    }
}

void TestBankImport::giftCategories()
{
    // Three categories: a path whose first part is the subject and whose doubled slash is a
    // literal slash, a $course$ path, and a $module$ path.
    const QByteArray gift = "$CATEGORY: 甲/乙/丙//丁\n\n一{T}\n\n$CATEGORY: $course$/top\n\n二{T}\n\n"
                            "$CATEGORY: $module$/top/单\n\n三{T}\n"_ba;
    const Imported imported = ReadText(u"gift"_s, u"t.gift"_s, gift);
    QVERIFY2(imported.rejections.isEmpty(), qPrintable(imported.rejections.join(u'\n')));
    QHash<int, QString> subjects;
    for (const BankCatalogueEntry &subject : imported.content.subjects)
        subjects.insert(subject.id, subject.name);
    QStringList places;
    for (const BankChapter &chapter : imported.content.chapters)
        places.append(subjects.value(chapter.subjectId) + u" > "_s + chapter.name);
    // 甲/乙/丙//丁 gives subject 甲 and chapter 乙/丙/丁; $course$/top falls back to subject 导入 and a
    // chapter named after the file, t; $module$/top/单 gives both subject and chapter 单.
    QCOMPARE(places, (QStringList{u"甲 > 乙/丙/丁"_s, u"导入 > t"_s, u"单 > 单"_s}));
}

void TestBankImport::textFormatRejections_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString gift = u"gift"_s;
    // Positions are 1-based lines and characters. In "题{=甲 ~}" the empty answer's ~ is character
    // 6, and in the two-block case the second { is character 11.
    const QString head = u"// 注释\n\n"_s;  // the question starts on line 3
    QTest::newRow("gift no block") << gift << head + u"只有题干。"_s
                                   << u"t.txt: line 3, column 1: the question has no answer block"_s;
    QTest::newRow("gift open block") << gift << head + u"题目{=甲 ~乙"_s
                                     << u"t.txt: line 3, column 3: the answer block is not closed"_s;
    QTest::newRow("gift numerical") << gift << head + u"题{#3:1}"_s
                                    << u"t.txt: line 3, column 2: numerical questions are not supported"_s;
    QTest::newRow("gift matching") << gift << head + u"题{\n=甲 -> 1\n=乙 -> 2\n}"_s
                                   << u"t.txt: line 4, column 1: matching questions are not supported"_s;
    QTest::newRow("gift no right answer")
        << gift << head + u"题{~甲 ~乙}"_s << u"t.txt: line 3, column 2: no right answer"_s;
    QTest::newRow("gift empty answer") << gift << head + u"题{=甲 ~}"_s
                                       << u"t.txt: line 3, column 6: the answer is empty"_s;
    QTest::newRow("gift text before answers")
        << gift << head + u"题{甲 =乙}"_s << u"t.txt: line 3, column 3: an answer starts with ="_s;
    QTest::newRow("gift essay without answer")
        << gift << head + u"题{}"_s << u"t.txt: line 3, column 2: an essay question needs"_s;
    // The seventh answer's ~ is character 21, where the reader stops counting answers and rejects
    // the question.
    QTest::newRow("gift seven answers") << gift << head + u"题{=1 ~2 ~3 ~4 ~5 ~6 ~7}"_s
                                        << u"t.txt: line 3, column 21: a choice question takes at most 6"_s;
    QTest::newRow("gift bad weight") << gift << head + u"题{~%半%甲 =乙}"_s
                                     << u"t.txt: line 3, column 4: a weight is written %50%"_s;
    QTest::newRow("gift two blocks") << gift << head + u"题{=甲 ~乙} 又{T}"_s
                                     << u"t.txt: line 3, column 11: a question takes one answer block"_s;
    const QString aiken = u"aiken"_s;
    QTest::newRow("aiken no answer line")
        << aiken << u"题\nA. 甲\nB. 乙\n"_s << u"t.txt: line 1, column 1: the question has no ANSWER line"_s;
    QTest::newRow("aiken letter skipped")
        << aiken << u"题\nA. 甲\nC. 丙\nANSWER: A\n"_s << u"t.txt: line 3, column 1: option B expected, not C"_s;
    QTest::newRow("aiken answer without option")
        << aiken << u"题\nA. 甲\nB. 乙\nANSWER: C\n"_s << u"t.txt: line 4, column 9: answer letter C has no option"_s;
    // The block "题" ends at the blank line with no options and is rejected alone; the next
    // question still imports.
    QTest::newRow("aiken no options") << aiken << u"题\n\n下一题\nA. 甲\nB. 乙\nANSWER: A\n"_s
                                      << u"t.txt: line 1, column 1: the question has no options"_s;
    QTest::newRow("aiken lone answer") << aiken << u"\nANSWER: A\n"_s
                                       << u"t.txt: line 2, column 1: an ANSWER line without a question"_s;
    QTest::newRow("aiken seven options") << aiken << u"题\nA. 1\nB. 2\nC. 3\nD. 4\nE. 5\nF. 6\nG. 7\nANSWER: A\n"_s
                                         << u"t.txt: line 8, column 1: a question takes at most 6 options"_s;
    // A blank line ends the first question before any ANSWER line is seen, so only that question
    // is rejected.
    QTest::newRow("aiken answer line missing before the next question")
        << aiken << u"题\nA. 甲\nB. 乙\n\n下一题\nA. 甲\nB. 乙\nANSWER: A\n"_s
        << u"t.txt: line 1, column 1: the question has no ANSWER line"_s;
    QString manyOptions = u"题\n"_s;
    for (int i = 0; i < 2000; ++i)
        manyOptions += QChar(u'A' + i % 26) + u". 项\n"_s;
    QTest::newRow("aiken option lines past Z")
        << aiken << manyOptions + u"ANSWER: A\n"_s << u"t.txt: line 8, column 1: a question takes at most 6 options"_s;
}

void TestBankImport::textFormatRejections()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const Imported imported = ReadText(format, u"t.txt"_s, text.toUtf8());
    // As for spreadsheets: exactly one rejection, whose start must match the expected text.
    QVERIFY2(imported.rejections.size() == 1, qPrintable(imported.rejections.join(u'\n')));
    QVERIFY2(imported.rejections.first().startsWith(expected), qPrintable(imported.rejections.first()));
}

void TestBankImport::roundTrip_data()
{
    // Each format is run once on its normal example and, for CSV and Aiken, once on a file of
    // awkward characters.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << u"csv"_s << TemplatePath();
    QTest::newRow("gift") << u"gift"_s << FixturePath(u"examples.gift"_s);
    QTest::newRow("aiken") << u"aiken"_s << FixturePath(u"examples.aiken.txt"_s);
    QTest::newRow("csv tricky characters") << u"csv"_s << FixturePath(u"csv-tricky-characters.csv"_s);
    QTest::newRow("aiken tricky characters") << u"aiken"_s << FixturePath(u"aiken-tricky-characters.txt"_s);
}

// import → build → export of the built bank → import gives the same source folder.
void TestBankImport::roundTrip()
{
    QFETCH(QString, format);
    QFETCH(QString, file);
    QTemporaryDir dir;
    const BankAppInfo info = BankImport::DefaultAppInfo(QString());
    const QString first = dir.filePath(u"first"_s);
    // The first source folder is what the later import has to reproduce.
    BankImport::Import(format, {file}, first, info);
    const QString bank = dir.filePath(u"Maindb.db"_s);
    BankWriter::WriteBank(bank, BankSource::Read(first));

    QStringList warnings;
    // The export reads the database through BankReader, so the trip also covers the writer and
    // reader, not only the source folder.
    const QByteArray exported = BankExport::Export(format, BankReader::Read(bank), warnings);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    QDir(dir.path()).mkdir(u"again"_s);
    const QString again = dir.filePath(u"again/"_s) + QFileInfo(file).fileName();  // the chapter keeps its name
    WriteFile(again, exported);
    const QString second = dir.filePath(u"second"_s);
    BankImport::Import(format, {again}, second, info);

    const QMap<QString, QByteArray> expected = FolderFiles(first);
    // Guards against a pass on two empty or chapterless folders.
    QVERIFY(expected.contains(u"chapters/chapter-001.json"_s));
    // Compares every file of both folders byte for byte, relative names included.
    QCOMPARE(FolderFiles(second), expected);
}

void TestBankImport::exportLeavesOutWhatFormatCannotHold()
{
    QTemporaryDir dir;
    BankImport::Import(u"csv"_s, {TemplatePath()}, dir.path(), BankImport::DefaultAppInfo(QString()));
    const BankContent content = BankSource::Read(dir.path());
    const std::vector<BankQuestion> questions = Questions(content);
    // Warning prefix for a question dropped from the export, built from that question's id.
    auto leftOut = [&](size_t index) { return u"question %1 left out: "_s.arg(questions[index].id); };

    QStringList warnings;
    BankExport::Export(u"gift"_s, content, warnings);
    // For GIFT: sources are dropped, the shared-stem (index 2) and shared-options (index 3)
    // questions are dropped, and one short-answer explanation is dropped.
    QCOMPARE(warnings.size(), 4);
    QCOMPARE(warnings[0], u"sources left out: GIFT has no place for them"_s);
    QCOMPARE(warnings[1], leftOut(2) + u"GIFT holds no 共用题干题"_s);
    QCOMPARE(warnings[2], leftOut(3) + u"GIFT holds no 共用选项题"_s);
    QVERIFY(warnings[3].startsWith(u"1 explanations of short-answer questions left out"_s));

    warnings.clear();
    const QByteArray aiken = BankExport::Export(u"aiken"_s, content, warnings);
    // Aiken gives six warnings; the fifth names the short answer at index 6 and the last counts
    // the dropped explanations.
    QCOMPARE(warnings.size(), 6);
    QCOMPARE(warnings[4], leftOut(6) + u"Aiken holds choice questions only, not 简答题"_s);
    QCOMPARE(warnings[5], u"1 explanations left out: Aiken has no place for them"_s);
    // Reading the Aiken export back gives two questions, the single- and multiple-choice ones at
    // the start of the template; the other kinds were left out.
    QCOMPARE(ReadText(u"aiken"_s, u"a.txt"_s, aiken).content.chapters.front().questions.size(), size_t(2));
}

// Aiken holds a question text on one line: export joins its lines and says so.
void TestBankImport::aikenExportJoinsLines()
{
    QTemporaryDir dir;
    BankImport::Import(u"csv"_s, {FixturePath(u"csv-tricky-characters.csv"_s)}, dir.path(),
                       BankImport::DefaultAppInfo(QString()));
    // Questions of the tricky fixture in order; the third starts like an ANSWER line and cannot be
    // written as an Aiken title.
    const std::vector<BankQuestion> questions = Questions(BankSource::Read(dir.path()));
    QStringList warnings;
    const QByteArray aiken = BankExport::Export(u"aiken"_s, BankSource::Read(dir.path()), warnings);
    QVERIFY(warnings.contains(u"question %1 left out: its text starts like an ANSWER line"_s.arg(questions[2].id)));

    const Imported again = ReadText(u"aiken"_s, u"a.txt"_s, aiken);
    QVERIFY2(again.rejections.isEmpty(), qPrintable(again.rejections.join(u'\n')));
    const std::vector<BankQuestion> read = Questions(again.content);
    QCOMPARE(read.size(), size_t(2));
    // Expected titles of the two questions that remain after reading the export back, each with
    // its line breaks turned into single spaces.
    const QStringList joined{u"含逗号, 引号\"和 换行的题干 空行之后"_s, u"A. 像选项的题干 ANSWER: 像答案的行"_s};
    for (size_t i = 0; i < read.size(); ++i) {
        QCOMPARE(read[i].title, joined[i]);
        QCOMPARE(read[i].type, questions[i].type);
        QCOMPARE(read[i].options, questions[i].options);
        QCOMPARE(read[i].answer, questions[i].answer);
        const QString warning = u"question %1: its lines are joined by spaces"_s.arg(questions[i].id);
        // Exactly one join warning per question, matched by its id.
        QVERIFY2(warnings.filter(warning).size() == 1, qPrintable(warnings.join(u'\n')));
    }
}

void TestBankImport::commandLine_data()
{
    // Status 2 comes with argument errors and status 1 with a failure while running; error is a
    // part the error output must contain.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown format") << QStringList{u"import"_s, u"xls"_s, u"a.xls"_s, u"out"_s} << 2
                                    << u"import: unknown format \"xls\""_s;
    QTest::newRow("no files") << QStringList{u"import"_s, u"csv"_s, u"out"_s} << 2
                              << u"import takes FORMAT, one or more files and OUT_DIR"_s;
    QTest::newRow("missing file") << QStringList{u"import"_s, u"csv"_s, u"nonexistent.csv"_s, u"out"_s} << 1
                                  << u"nonexistent.csv: cannot read the file"_s;
    QTest::newRow("export arguments") << QStringList{u"export"_s, u"gift"_s, u"src"_s} << 2
                                      << u"export takes FORMAT, SOURCE_DIR and OUT_FILE"_s;
    QTest::newRow("export no folder") << QStringList{u"export"_s, u"gift"_s, u"nonexistent"_s, u"o.txt"_s} << 1
                                      << u"nonexistent: no such source folder"_s;
}

void TestBankImport::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, error);
    // The working directory moves into a temporary folder so the relative outputs "out" and
    // "o.txt" would land there and can be checked.
    QTemporaryDir dir;
    const QString current = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    QCOMPARE(BankCommandLine(out, err).Run(arguments), status);
    // QTextStream buffers its output, so it has to be flushed before errText holds what Run wrote.
    err.flush();
    QVERIFY2(errText.contains(error), qPrintable(errText));
    // Checked while the working directory is still the temporary one, since both paths are
    // relative; it is then restored before the check can end the test.
    const bool nothingWritten = !QFileInfo::exists(u"out"_s) && !QFileInfo::exists(u"o.txt"_s);
    QDir::setCurrent(current);
    QVERIFY(nothingWritten);
}

// Creates a QCoreApplication rather than a GUI one and runs every slot of TestBankImport.
QTEST_GUILESS_MAIN(TestBankImport)
#include "test_bankimport.moc"
