// Grading a posted paper of 300 replies on the 100,000-question bank: reading
// the replies, the result rows and page, and storing the attempt, beside the
// bare SQL of the same work. Storing writes, so everything runs on a copy of
// the bank; every run adds one more attempt to it.
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

#include "BareReplay.h"
#include "BenchBank.h"
#include "core/cipher/KeySettings.h"
#include "core/context/TGlobe.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/grading/FormEncoding.h"
#include "core/grading/IReplyMarker.h"
#include "core/grading/TDealTest.h"
#include "core/records/THistoryRec.h"

namespace {

constexpr int BankSize = 100000;
constexpr int PaperReplies = 300;

struct PaperQuestion
{
    int AllTestID = 0;
    int StyleID = 0;
    QString Type;
};

// One posted paper of single questions and what grading it writes.
struct Paper
{
    QList<PaperQuestion> questions;
    int chapter = -1;
    QByteArray posted;

    // Two of three replies right; typed answers with spaces and Chinese text.
    void Post()
    {
        TPostedFieldArr fields;
        for (int i = 0; i < questions.size(); ++i) {
            const PaperQuestion &q = questions.at(i);
            const QString id = QStringLiteral("ID_%1_NoChildTable_0_%2_").arg(q.AllTestID).arg(q.StyleID);
            const bool typed = q.Type == QLatin1String("TKTEST") || q.Type == QLatin1String("JDTEST");
            const QString answer =
                typed ? QStringLiteral("心脏 的 结构 %1").arg(i)
                      : (q.Type == QLatin1String("XTEST") ? QStringLiteral("ACD") : QStringLiteral("B"));
            const QString reply = i % 3 == 2 ? QStringLiteral("E") : answer;
            if (typed || reply.size() == 1) {
                fields.append({id + QStringLiteral("Reply"), reply});
            } else {
                for (const QChar letter : reply)
                    fields.append({id + QStringLiteral("Reply"), QString(letter)});
            }
            fields.append({id + QStringLiteral("Answer"), answer});
        }
        posted = FormEncode(fields);
    }

    // What grading asks of the database: the queries it ran, then the same
    // writes as plain SQL texts in the same transactions.
    BareReplay::Queries BareStatements(const BareReplay::Queries &queries) const
    {
        QStringList statements;
        statements.append(
            QStringLiteral("INSERT INTO History VALUES ((SELECT MAX(HistoryID)+1 FROM History),'bench',300,200,"
                           "'2024-03-05 08:00:00','2024-03-05 08:30:00',-1,%1,1,450,300,'2024-03-05')")
                .arg(chapter));
        QStringList ids;
        statements.append(QStringLiteral("BEGIN"));
        for (const PaperQuestion &q : questions) {
            statements.append(
                QStringLiteral("INSERT INTO ReplyLog VALUES (NULL,(SELECT MAX(HistoryID) FROM History),%1,"
                               "'NoChildTable',0,'B','B',1.5,1.5,'TRUE')")
                    .arg(q.AllTestID));
            ids.append(QString::number(q.AllTestID));
        }
        statements.append(QStringLiteral("COMMIT"));
        statements.append(QStringLiteral("BEGIN"));
        statements.append(
            QStringLiteral("UPDATE AllTest SET TestedNum=TestedNum+1 WHERE AllTestID IN (%1)").arg(ids.join(u',')));
        statements.append(QStringLiteral("COMMIT"));
        statements.append(QStringLiteral("BEGIN"));
        for (const QString &id : ids)
            statements.append(QStringLiteral("UPDATE AllTest SET IsRight='TRUE' WHERE AllTestID=%1").arg(id));
        statements.append(QStringLiteral("COMMIT"));
        statements.append(QStringLiteral("UPDATE Chapter SET TestedNum=TestedNum+1 WHERE CptID=%1").arg(chapter));
        statements.append(QStringLiteral("UPDATE UserSetting SET LastCptID=%1").arg(chapter));
        BareReplay::Queries all = queries;
        for (const QString &sql : statements)
            all.append({sql, {}});
        return all;
    }
};

struct GradingBench
{
    GradingBench()
    {
        const QString cached = BenchBank::Keyed(BankSize);
        bank = QFileInfo(cached).absolutePath() + QStringLiteral("/grading-copy.db");
        QFile::remove(bank);
        if (!QFile::copy(cached, bank)) {
            std::fprintf(stderr, "bench: cannot copy the bank to %s\n", qPrintable(bank));
            std::exit(1);
        }
        TGlobe::Build(bank, QStringLiteral(QUIZORA_DIST_DIR "/Menu"));
        // Chapter practice: neighbouring questions, as a chapter holds them.
        chapterPaper = ReadPaper(QStringLiteral("A.AllTestID > 50000"));
        // A simulated exam draws over the whole bank: every write touches
        // pages of its own.
        examPaper = ReadPaper(QStringLiteral("A.AllTestID % 97 = 0"));
    }

    ~GradingBench() { QFile::remove(bank); }

    Paper ReadPaper(const QString &condition) const
    {
        TSQLiteDatabase db(bank, KeySettings::DatabaseKey());
        const auto table = db.Select(
            QStringLiteral(
                "SELECT A.AllTestID,A.StyleID,TRIM(UPPER(S.Type)),A.CptID FROM AllTest A INNER JOIN Style S ON "
                "A.StyleID=S.StyleID WHERE TRIM(UPPER(S.Type)) IN ('ATEST','XTEST','PDTEST','TKTEST','JDTEST') "
                "AND %1 ORDER BY A.AllTestID LIMIT %2")
                .arg(condition)
                .arg(PaperReplies));
        Paper paper;
        for (; !table->AtEnd(); table->NextRow()) {
            paper.questions.append({int(table->CellInt(0)), int(table->CellInt(1)), table->CellText(2)});
            if (paper.chapter < 0)
                paper.chapter = int(table->CellInt(3));
        }
        if (paper.questions.size() < PaperReplies) {
            std::fprintf(stderr, "bench: only %d single questions found\n", int(paper.questions.size()));
            std::exit(1);
        }
        paper.Post();
        return paper;
    }

    QString bank;
    Paper chapterPaper;
    Paper examPaper;
};

GradingBench &Bench()
{
    static GradingBench bench;
    return bench;
}

THistoryRec ChapterAttempt(int chapter)
{
    THistoryRec attempt;
    attempt.Caption = QStringLiteral("第一章 总论");
    attempt.TestKind = TestKindChapter;
    attempt.Cptid = chapter;
    attempt.ReplyStartTime = QDateTime(QDate(2024, 3, 5), QTime(8, 0));
    attempt.ReplyEndTime = attempt.ReplyStartTime.addSecs(1800);
    attempt.ReplyDate = attempt.ReplyEndTime;
    return attempt;
}

// The page's colouring is the view's work, not the database's.
class NoMarker : public IReplyMarker
{
public:
    void ColorMarkers(const QStringList &rightIDs, const QString &, const QStringList &wrongIDs,
                      const QString &) override
    {
        benchmark::DoNotOptimize(rightIDs.size() + wrongIDs.size());
    }
};

// Grading as the test window runs it when the user agrees to keep the
// attempt. Both papers are stored as chapter practice, so every step of
// storing runs.
void GradeAndSave(const Paper &paper)
{
    TDealTest deal;
    NoMarker marker;
    THistoryRec attempt = ChapterAttempt(paper.chapter);
    const TGradeResult result = deal.Grade(paper.posted, marker, QStringLiteral("#000080"), QStringLiteral("#FF0000"),
                                           attempt, [](const TGradeResult &) { return true; });
    benchmark::DoNotOptimize(result.ResultPage);
}

enum Variant { Operation = 0, BareSqlCold = 1 };

void Measure(benchmark::State &state, const Paper &paper)
{
    if (state.range(0) == Operation) {
        for (auto _ : state)
            GradeAndSave(paper);
    } else {
        const BareReplay::Queries statements = paper.BareStatements(BareReplay::Record([&] { GradeAndSave(paper); }));
        BareReplay replay(Bench().bank, KeySettings::DatabaseKey());
        for (auto _ : state)
            replay.RunCold(statements);
        state.counters["statements"] = double(statements.size());
    }
    state.counters["replies"] = double(paper.questions.size());
}

void BM_GradeAndSave_ChapterPaper300(benchmark::State &state)
{
    Measure(state, Bench().chapterPaper);
}

void BM_GradeAndSave_ExamPaper300(benchmark::State &state)
{
    Measure(state, Bench().examPaper);
}

// Reading, summing and the result page alone: the part without the database
// writes.
void BM_ReadAndSum_300Replies(benchmark::State &state)
{
    const Paper &paper = Bench().chapterPaper;
    TDealTest deal;
    for (auto _ : state) {
        const TTestUserReplyArr units = deal.ReadReplies(paper.posted);
        benchmark::DoNotOptimize(TDealTest::BuildResultPage(deal.SumByStyle(units)));
    }
}

}  // namespace

// bare:0 the operation; bare:1 the queries it ran and the same writes as
// plain SQL on one new connection. Storing commits several times (each step
// in its own transaction), so the disk's sync time is part of both figures.
#define QUIZORA_GRADING_BENCHMARK(name)                                                                                \
    BENCHMARK(name)->ArgName("bare")->Arg(Operation)->Arg(BareSqlCold)->Unit(benchmark::kMillisecond)
QUIZORA_GRADING_BENCHMARK(BM_GradeAndSave_ChapterPaper300);
QUIZORA_GRADING_BENCHMARK(BM_GradeAndSave_ExamPaper300);
BENCHMARK(BM_ReadAndSum_300Replies)->Unit(benchmark::kMillisecond);
