// The windows' own figures on a large synthetic bank, with the real HTML view
// (offscreen): a chapter's page from the click to the page shown, grading a
// fully answered page up to the result page shown, and the list windows of
// the main bar from their creation to their first rows shown, a change in the
// display settings up to the preview painted with it, and a restore of a long
// history behind its progress dialog.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

#include "BenchBank.h"
#include "UiTestSupport.h"
#include "core/assembly/TCreateTest_Chapter.h"
#include "core/backup/TDataBackup.h"
#include "core/catalog/TTestChapter.h"
#include "core/cipher/KeySettings.h"
#include "core/context/TGlobe.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteTable.h"
#include "core/util/MemoryTuning.h"
#include "core/util/Messages.h"
#include "ui/backup/TWorkProgress.h"
#include "ui/exam/TfrmMachineTest.h"
#include "ui/forms/TErrorReport.h"
#include "ui/history/TfrmHistory.h"
#include "ui/html/THtmlView.h"
#include "ui/html/TfrmSetHTMLSetting.h"
#include "ui/lookup/TfrmTest_Fav.h"
#include "ui/lookup/TfrmTest_FindShow.h"
#include "ui/main/TQuizoraApplication.h"
#include "ui/main/TfrmMain.h"
#include "ui/practice/TfrmChapter.h"
#include "ui/practice/TfrmTest.h"
#include "ui/practice/TfrmTest_Result.h"
#include "ui/stats/TfrmAnalyse.h"
#include "ui/widgets/TNumberEdit.h"
#include "ui/widgets/TPictureButton.h"

namespace {

constexpr int BankSize = 100000;

using UiTestSupport::WaitForDocument;

// The result dialog is shown without its modal loop; the time ends when its
// page is shown. The page is set before the dialog runs, so the dialog waits
// for the load that is already under way.
int ShowResultPage(TfrmTest_Result &dialog)
{
    dialog.show();
    WaitForDocument(*dialog.View(), 60000);
    return QDialog::Rejected;
}

class NoToEverything : public MessageSink
{
public:
    void info(const QString &) override {}
    bool yesNo(const QString &) override { return false; }
};

struct WindowBench
{
    WindowBench()
    {
        const QString bank = BenchBank::Keyed(BankSize);
        TGlobe::Build(bank, QStringLiteral(QUIZORA_DIST_DIR "/Menu"));
        SetMessageSink(&messages);
        TSQLiteDatabase db(bank, KeySettings::DatabaseKey());
        const auto table = db.Select(
            QStringLiteral("SELECT CptID, COUNT(*) FROM AllTest GROUP BY CptID ORDER BY ABS(COUNT(*) - 300) LIMIT 1"));
        chapter = int(table->CellInt(0));
        questions = int(table->CellInt(1));
        window = std::make_unique<TfrmTest>();
        dialogs.On<TfrmTest_Result>(ShowResultPage);
        test().resize(1280, 760);
        test().show();
    }
    ~WindowBench() { SetMessageSink(nullptr); }

    void OpenChapter()
    {
        THistoryRec attempt;
        attempt.Caption = TTestChapter().GetChapterName(chapter);
        attempt.Cptid = chapter;
        attempt.TestKind = TestKindChapter;
        test().ShowPaper(TCreateTest_Chapter::CreateTestPage(chapter), attempt, false, nullptr);
        WaitForDocument(*test().View(), 60000);
    }

    void AnswerEverything()
    {
        QEventLoop loop;
        test().View()->RunScript(
            QStringLiteral(
                "for (const e of document.querySelectorAll('input[type=radio][id$=\"_A\"], input[type=checkbox]')) e.checked = true;"
                "for (const e of document.querySelectorAll('input[type=text], textarea')) e.value = '答案';"
                "for (const e of document.getElementsByTagName('SELECT')) e.selectedIndex = e.options.length - 1;"),
            [&](const QVariant &) { loop.quit(); });
        loop.exec();
    }

    NoToEverything messages;
    DialogAnswers dialogs;
    std::unique_ptr<TfrmTest> window;
    TfrmTest &test() { return *window; }
    int chapter = 0;
    int questions = 0;
};

std::unique_ptr<WindowBench> bench;

// Built on first use: the synthetic bank is made only when a benchmark runs.
WindowBench &Bench()
{
    if (!bench)
        bench = std::make_unique<WindowBench>();
    return *bench;
}

// From creating the main window on the sample bank to the last chapter's
// page shown. The first run includes starting the browser engine, as the
// program's start does.
void BM_StartToChapterPage(benchmark::State &state)
{
    for (auto _ : state) {
        auto window = std::make_unique<TfrmMain>(QStringLiteral(QUIZORA_DIST_DIR));
        window->show();
        WaitForDocument(*window->Module<TfrmChapter>(QStringLiteral("zytk"))->TestWindow()->View(), 60000);
        state.PauseTiming();
        window.reset();  // and with it the context
        state.ResumeTiming();
    }
}

void BM_ChapterClickToPageShown(benchmark::State &state)
{
    WindowBench &windows = Bench();
    for (auto _ : state)
        windows.OpenChapter();
    state.counters["questions"] = windows.questions;
}

void BM_GradeAnsweredPageToResultShown(benchmark::State &state)
{
    WindowBench &windows = Bench();
    for (auto _ : state) {
        state.PauseTiming();
        windows.OpenChapter();
        windows.AnswerEverything();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        emit windows.test().ToolButton(QStringLiteral("pyst"))->clicked();
        // Grading ends with the save question, after the result page showed.
        QEventLoop loop;
        struct Sink : MessageSink
        {
            QEventLoop *loop;
            void info(const QString &) override {}
            bool yesNo(const QString &) override
            {
                loop->quit();
                return false;
            }
        } sink;
        sink.loop = &loop;
        SetMessageSink(&sink);
        loop.exec();
        SetMessageSink(&windows.messages);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["questions"] = windows.questions;
}

// A list window of the main bar, from its creation to its first rows shown.
void OpenListWindow(benchmark::State &state, const std::function<QWidget *()> &create)
{
    Bench();
    for (auto _ : state) {
        std::unique_ptr<QWidget> window(create());
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

// Search results for a word found in a third of the bank.
void BM_OpenSearchResults(benchmark::State &state)
{
    TTest_FindOptionRec request;
    request.KeyWord = QStringLiteral("风险");
    request.Conditions = FindByKeyWord;
    OpenListWindow(state, [&] { return new TfrmTest_FindShow(request); });
}

void BM_OpenFavourites(benchmark::State &state)
{
    OpenListWindow(state, [] { return new TfrmTest_Fav; });
}

void BM_OpenHistory(benchmark::State &state)
{
    OpenListWindow(state, [] { return new TfrmHistory; });
}

void BM_OpenStatistics(benchmark::State &state)
{
    OpenListWindow(state, [] { return new TfrmAnalyse; });
}

// The font size typed and confirmed with Enter, up to the second animation
// frame after it: the first frame that was painted with the new style. Sizes
// alternate so that every change is a real one.
void BM_DisplaySettingsChangeToPreview(benchmark::State &state)
{
    Bench();
    TfrmSetHTMLSetting dialog;
    dialog.show();
    WaitForDocument(dialog.Preview(), 60000);
    auto *fontSize = dialog.findChild<TNumberEdit *>(QStringLiteral("edtFontSize"));
    int size = 20;
    for (auto _ : state) {
        size = size == 20 ? 24 : 20;
        fontSize->setText(QString::number(size));
        emit fontSize->returnPressed();
        dialog.Preview().RunScript(QStringLiteral("window.paintedSize = '';"
                                                  "requestAnimationFrame(() => requestAnimationFrame(() => {"
                                                  "  window.paintedSize = getComputedStyle(document.body).fontSize;"
                                                  "}));"));
        const QString expected = QStringLiteral("%1px").arg(size);
        for (QString painted; painted != expected;) {
            QEventLoop loop;
            dialog.Preview().RunScript(QStringLiteral("window.paintedSize"), [&](const QVariant &value) {
                painted = value.toString();
                loop.quit();
            });
            loop.exec();
        }
    }
}

// A restore of 1,000,000 reply rows (with the safety backup before it) run
// as the restore dialog runs it, while a timer on the window thread measures
// the longest time the windows went without handling events.
void BM_RestoreBehindProgress(benchmark::State &state)
{
    Bench();
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("Maindb.db"));
    const QString backup = dir.filePath(QStringLiteral("restore-from.bib"));
    if (!QFile::copy(BenchBank::WithReplyRows(BankSize, 1000000), bank))
        state.SkipWithError("cannot copy the bank");
    TDataBackup(bank).BackupTo(backup);
    qint64 longestFrozen = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { longestFrozen = qMax(longestFrozen, sinceTick.restart()); });
        tick.start(10);
        TWorkProgress::Run(QStringLiteral("正在还原数据，请稍候……"), &Bench().test(), [&] {
            TDataBackup restore(bank);
            restore.RestoreKeepingCurrent(backup, restore.NextSafetyFileName());
        });
        longestFrozen = qMax(longestFrozen, sinceTick.elapsed());
        state.PauseTiming();
        for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("*还原前数据备份*.bib")}))
            QFile::remove(dir.filePath(name));
        state.ResumeTiming();
    }
    state.counters["longest_frozen_ms"] = double(longestFrozen);
}

// From creating the exam window (the paper drawn from the bank) to its first
// question shown; the opening notices are answered at once. "create_ms" is
// the window's construction alone (the draw and the controls), "draw_ms" a
// draw on its own, made outside the timed part.
void BM_ExamStartToFirstQuestion(benchmark::State &state)
{
    Bench();
    int questions = 0;
    double createSeconds = 0;
    double drawSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto drawStart = std::chrono::steady_clock::now();
        TMcPaper::Draw();
        drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - drawStart).count();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        auto window = std::make_unique<TfrmMachineTest>(QStringLiteral("1001"));
        createSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        QEventLoop loop;
        QObject::connect(window.get(), &TfrmMachineTest::questionShown, &loop, &QEventLoop::quit);
        window->show();
        loop.exec();
        state.PauseTiming();
        questions = window->Navigator().Paper().TotalCount();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["questions"] = questions;
    state.counters["create_ms"] = benchmark::Counter(createSeconds * 1000 / double(state.iterations()));
    state.counters["draw_ms"] = benchmark::Counter(drawSeconds * 1000 / double(state.iterations()));
}

// A key (→, then ← back) released to the application, up to the move made in
// the program (panels recoloured, the page asked for: "program_ms") and up to
// the next question's page shown (the iteration time).
void BM_ExamKeyToNextQuestion(benchmark::State &state)
{
    Bench();
    TfrmMachineTest window(QStringLiteral("1001"));
    {
        QEventLoop loop;
        QObject::connect(&window, &TfrmMachineTest::questionShown, &loop, &QEventLoop::quit);
        window.show();
        loop.exec();
    }
    while (!window.IsIdle())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    double programSeconds = 0;
    bool forward = true;
    for (auto _ : state) {
        const int key = forward ? Qt::Key_Right : Qt::Key_Left;
        forward = !forward;
        const int from = window.Navigator().CurIndex();
        QEventLoop loop;
        const auto connection = QObject::connect(&window, &TfrmMachineTest::questionShown, &loop, &QEventLoop::quit);
        const auto start = std::chrono::steady_clock::now();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(qApp, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(qApp, &release);
        while (window.Navigator().CurIndex() == from)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        programSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        loop.exec();
        QObject::disconnect(connection);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        while (!window.IsIdle())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["program_ms"] = benchmark::Counter(programSeconds * 1000 / double(state.iterations()));
}

}  // namespace

BENCHMARK(BM_OpenSearchResults)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenFavourites)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenHistory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenStatistics)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RestoreBehindProgress)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_DisplaySettingsChangeToPreview)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartToChapterPage)->Name("BM_StartToChapterPage/cold")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartToChapterPage)->Name("BM_StartToChapterPage/warm")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ChapterClickToPageShown)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GradeAnsweredPageToResultShown)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(BM_ExamStartToFirstQuestion)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ExamKeyToNextQuestion)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

int main(int argc, char **argv)
{
    KeepLargeBlocksInHeap();  // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    TQuizoraApplication app(argc, argv);
    TErrorReport::SetErrorReporter([](const QString &text) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(text));
        std::exit(1);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench.reset();  // windows go before the application object
    TGlobe::Destroy();
    return 0;
}
