// Import of a 10,000-row spreadsheet table to a source folder, and the build of
// a 100,000-question bank from its source folder by the bank tool, with the
// tool's peak memory; the build of one chapter of 20,000 to 100,000 questions,
// which should take time in proportion to its size.
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BankCsvFormat.h"
#include "BankDumper.h"
#include "BankImport.h"
#include "BankReader.h"
#include "BenchBank.h"
#include "CsvTable.h"
#include "SynthText.h"

namespace {

// Used both as the number of rows written and as the divisor that spreads those rows over 30
// chapters. It also appears in the cached table's file name.
constexpr int TableRows = 10000;
constexpr int BankSize = 100000;

// Stops the whole benchmark run with exit status 1, so a failed write or build ends the run
// instead of timing a broken case.
[[noreturn]] void Fail(const QString &what)
{
    std::fprintf(stderr, "bench: %s\n", qPrintable(what));
    std::exit(1);
}

QString DataDir()
{
    // The directory comes from a build-time macro. It is created on demand, and the trailing slash
    // lets callers append a file or folder name directly.
    const QString dir = QStringLiteral(QUIZORA_BENCH_DATA);
    QDir().mkpath(dir);
    return dir + QLatin1Char('/');
}

// A table as a teacher's spreadsheet holds it: every kind of question over 3
// subjects and 30 chapters, groups of 2 to 5 rows, an explanation on most rows.
class TableWriter
{
public:
    // The fixed seed makes every generated table identical. m_text draws from m_random, so
    // m_random must stay declared before m_text for it to be constructed first.
    TableWriter() : m_random(20261214), m_text(m_random) {}

    QByteArray Write()
    {
        const QStringList headers = BankCsvFormat::Headers();
        QString text = CsvTable::FormatRecord(headers);
        int rows = 0;
        int group = 0;
        while (rows < TableRows) {
            // Row 5000 gives chapter 5000 * 30 / 10000 = 15, which is written as subject 15 / 10 +
            // 1 = 2 and chapter label 16.
            const int chapter = rows * 30 / TableRows;
            m_cells.clear();
            m_cells.insert(QStringLiteral("科目"), QStringLiteral("科目%1").arg(chapter / 10 + 1));
            m_cells.insert(QStringLiteral("章节"), QStringLiteral("第%1章 ").arg(chapter + 1) + m_text.Name(2));
            m_cells.insert(QStringLiteral("来源"), QStringLiteral("教材同步练习"));
            // A draw of 1 to 40 makes a single choice and 41 to 60 a multiple choice. 61 to 70
            // makes true or false, 71 to 75 fill-in, and 76 to 80 short answer. 81 to 90 makes a
            // shared-stem group and 91 to 100 a shared-options group.
            const int kind = m_text.Between(1, 100);
            if (kind <= 40) {
                Choice(QStringLiteral("单选题"), m_text.Between(4, 5), 1);
            } else if (kind <= 60) {
                Choice(QStringLiteral("多选题"), 5, m_text.Between(2, 4));
            } else if (kind <= 70) {
                Single(QStringLiteral("判断题"), m_text.Chance(50) ? QStringLiteral("正确") : QStringLiteral("错误"));
            } else if (kind <= 75) {
                Single(QStringLiteral("填空题"), m_text.Phrase(2, 8));
            } else if (kind <= 80) {
                Single(QStringLiteral("简答题"), m_text.Sentence(100, 300));
            } else {
                const bool stem = kind <= 90;
                // The group is capped by the rows still needed, so the table never exceeds
                // TableRows.
                const int items = std::min(m_text.Between(2, 5), TableRows - rows);
                ++group;
                for (int i = 0; i < items; ++i) {
                    // The cells from before the group fields are saved and restored after each
                    // row. The shared stem or shared options therefore appear only on the group's
                    // first row, while the group number is set again on every row.
                    QHash<QString, QString> cells = m_cells;
                    if (stem) {
                        m_cells.insert(QStringLiteral("共用题干组号"), QString::number(group));
                        if (i == 0)
                            m_cells.insert(QStringLiteral("共用题干"), m_text.Sentence(100, 300));
                        Choice(QStringLiteral("共用题干题"), 5, m_text.Between(1, 2));
                    } else {
                        m_cells.insert(QStringLiteral("共用选项组号"), QString::number(group));
                        if (i == 0)
                            Options(5);
                        Single(QStringLiteral("共用选项题"), QString(QChar(u'A' + m_text.Between(0, 4))));
                    }
                    text += Row(headers);
                    m_cells = cells;
                }
                rows += items;
                // Skips the single-row write below, since the group's rows were already appended
                // and counted.
                continue;
            }
            text += Row(headers);
            ++rows;
        }
        return text.toUtf8();
    }

private:
    void Options(int count)
    {
        for (int i = 0; i < count; ++i)
            m_cells.insert(QStringLiteral("选项") + QChar(u'A' + i), m_text.Phrase(5, 30));
    }

    void Single(const QString &kind, const QString &answer)
    {
        m_cells.insert(QStringLiteral("题型"), kind);
        m_cells.insert(QStringLiteral("题干"), m_text.Stem(40, 200));
        m_cells.insert(QStringLiteral("答案"), answer);
        // About four rows in five get an explanation; the rest leave that column empty.
        if (m_text.Chance(80))
            m_cells.insert(QStringLiteral("解析"), m_text.Sentence(50, 300));
    }

    // Letters are picked in order A, B, … A letter is taken when the draw falls below the number
    // of letters still needed, and the loop stops once `right` letters are chosen. For example,
    // with 5 options and 2 right, A is taken when the draw from 0..4 is below 2.
    void Choice(const QString &kind, int options, int right)
    {
        Options(options);
        QString answer;
        for (int i = 0; i < options && answer.size() < right; ++i)
            if (m_text.Between(0, options - i - 1) < right - int(answer.size()))
                answer += QChar(u'A' + i);
        Single(kind, answer);
    }

    // Fields follow the header order. A header with no cell set on this row yields an empty field.
    QString Row(const QStringList &headers) const
    {
        QStringList fields;
        for (const QString &header : headers)
            fields.append(m_cells.value(header));
        return CsvTable::FormatRecord(fields);
    }

    QRandomGenerator m_random;
    SynthText m_text;
    QHash<QString, QString> m_cells;
};

QString Table()
{
    // An existing file is reused as it is, so a change to TableWriter takes effect only after the
    // cached file is deleted.
    const QString file = DataDir() + QStringLiteral("import%1.csv").arg(TableRows);
    if (!QFile::exists(file)) {
        QFile out(file);
        const QByteArray bytes = TableWriter().Write();
        // A short write is treated as a failure, just like a failed open.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            Fail(QStringLiteral("cannot write %1").arg(file));
    }
    return file;
}

// The synthetic bank dumped to a source folder once.
QString SourceFolder()
{
    const QString dir = DataDir() + QStringLiteral("source%1").arg(BankSize);
    // bank.json serves as the marker of a finished dump. A folder without it is wiped first, so a
    // partial earlier dump is never reused.
    if (!QFile::exists(dir + QStringLiteral("/bank.json"))) {
        QDir(dir).removeRecursively();
        BankDumper(BankReader::Read(BenchBank::Keyed(BankSize)), dir).Write();
    }
    return dir;
}

void BM_ImportTable(benchmark::State &state)
{
    const QString table = Table();
    int questions = 0;
    for (auto _ : state) {
        // The timer is paused while the fresh output folder is chosen, so each iteration imports
        // into an empty location.
        state.PauseTiming();
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("source"));
        state.ResumeTiming();
        // Only the count from the last iteration is reported; every iteration imports the same
        // table.
        questions =
            BankImport::Import(QStringLiteral("csv"), {table}, out, BankImport::DefaultAppInfo(QString())).questions;
    }
    state.counters["rows"] = TableRows;
    state.counters["questions"] = questions;
}

// One chapter of single-choice questions, imported from an Aiken file once.
QString OneChapterFolder(int questions)
{
    const QString dir = DataDir() + QStringLiteral("chapter%1").arg(questions);
    // Uses the same bank.json marker rule as SourceFolder. There is one cached folder per question
    // count.
    if (!QFile::exists(dir + QStringLiteral("/bank.json"))) {
        QDir(dir).removeRecursively();
        QTemporaryDir work;
        const QString file = work.filePath(QStringLiteral("chapter.txt"));
        QFile aiken(file);
        if (!aiken.open(QIODevice::WriteOnly))
            Fail(file);
        // Every question has the same answer, B. The number i makes each stem and the first two
        // options distinct.
        for (int i = 0; i < questions; ++i)
            aiken.write(QStringLiteral("第%1题：下列说法正确的是？\nA. 选项甲%1\nB. 选项乙%1\nC. 选项丙\nD. 选项丁\n"
                                       "ANSWER: B\n\n")
                            .arg(i)
                            .toUtf8());
        aiken.close();
        BankImport::Import(QStringLiteral("aiken"), {file}, dir, BankImport::DefaultAppInfo(QString()));
    }
    return dir;
}

// Runs the tool's build as its own process, so its peak resident size is the
// build's alone; adds its peak and processor time to the counters.
void RunBuild(benchmark::State &state, const QString &source, int questions)
{
    QTemporaryDir dir;
    const QByteArray tool = QByteArrayLiteral(QUIZORA_BANK_TOOL);
    const QByteArray sourceArg = source.toLocal8Bit();
    const QByteArray outArg = dir.filePath(QStringLiteral("Maindb.db")).toLocal8Bit();
    long peakKb = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        // The output file is removed before every run so each build starts without an existing
        // database.
        QFile::remove(QString::fromLocal8Bit(outArg));
        const pid_t child = fork();
        if (child == 0) {
            // In the child, standard output is discarded while standard error stays visible. If
            // execl returns, exit code 127 makes the parent's check fail.
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            execl(tool.constData(), tool.constData(), "build", sourceArg.constData(), outArg.constData(),
                  static_cast<char *>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        // wait4 returns the resource usage of this child alone. Any fork failure, signal or
        // nonzero exit aborts the run.
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            Fail(QStringLiteral("the build of %1 failed").arg(source));
        // The peak is the largest over iterations, not a sum. ru_maxrss is in kilobytes on Linux,
        // hence the division by 1024 below.
        peakKb = std::max(peakKb, usage.ru_maxrss);
        // User and system time are summed over all iterations; kAvgIterations then divides the
        // total by the iteration count.
        cpuSeconds += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                      + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    state.counters["questions"] = questions;
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
    // The tool's processor time: on a busy machine the wall time says less.
    state.counters["tool_cpu_s"] = benchmark::Counter(cpuSeconds, benchmark::Counter::kAvgIterations);
}

void BM_BuildFromSource(benchmark::State &state)
{
    RunBuild(state, SourceFolder(), BankSize);
}

void BM_BuildOneChapter(benchmark::State &state)
{
    // The question count comes from the Arg values registered below, one chapter folder for each.
    const int questions = int(state.range(0));
    RunBuild(state, OneChapterFolder(questions), questions);
}

}  // namespace

// Real time is used because the builds run in child processes, whose work the benchmark's own
// processor time would not include.
BENCHMARK(BM_ImportTable)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFromSource)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildOneChapter)
    ->ArgName("questions")
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
