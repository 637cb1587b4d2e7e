// quizora-screenshots APP_DIR OUTPUT_DIR: opens the program on the runtime
// folder APP_DIR, and saves the screen with the start page, with a graded
// chapter page and its result, and with the syllabus.
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <memory>

#include "TQuizoraApplication.h"
#include "dialogs/TfrmTest_Result.h"
#include "html/THtmlView.h"
#include "util/MemoryTuning.h"
#include "util/Messages.h"
#include "widgets/TPictureButton.h"
#include "windows/IPaperDialogs.h"
#include "windows/TfrmChapter.h"
#include "windows/TfrmMain.h"
#include "windows/TfrmTest.h"
#include "windows/TfrmTestInfo.h"

namespace {

void Wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void WaitForDocument(THtmlView &view)
{
    QEventLoop loop;
    QObject::connect(&view, &THtmlView::DocumentComplete, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
}

void RunScript(THtmlView &view, const QString &script)
{
    QEventLoop loop;
    view.RunScript(script, [&](const QVariant &) { loop.quit(); });
    loop.exec();
}

bool SaveScreen(const QString &fileName)
{
    Wait(1500);  // let the pages paint
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    if (!screen.save(fileName)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(fileName));
        return false;
    }
    std::printf("%s\n", qPrintable(fileName));
    return true;
}

// The result dialog stays open beside the graded page for the picture.
class OpenResultDialogs : public IPaperDialogs
{
public:
    bool ShowStar(int &, QWidget *) override { return false; }
    bool ShowFilter(TTestFilter &, QWidget *) override { return false; }
    void ShowResult(const QString &pageHtml, QWidget *parent) override
    {
        result = std::make_unique<TfrmTest_Result>(parent);
        result->show();
        result->ShowPage(pageHtml);
        WaitForDocument(*result->View());
    }
    bool ShowErrorDialog(QString &, QString &, QString &, QWidget *) override { return false; }
    bool ShowHTMLSetting(QWidget *) override { return false; }

    std::unique_ptr<TfrmTest_Result> result;
};

// Answers no to the save question and remembers that it was asked.
class QuietMessages : public MessageSink
{
public:
    void info(const QString &) override {}
    bool yesNo(const QString &) override
    {
        asked = true;
        return false;
    }
    bool asked = false;
};

} // namespace

int main(int argc, char **argv)
{
    KeepLargeBlocksInHeap();
    TQuizoraApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quizora-screenshots APP_DIR OUTPUT_DIR\n");
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
    QuietMessages messages;
    SetMessageSink(&messages);

    TfrmMain window(QString::fromLocal8Bit(argv[1]));
    if (!window.IsReady())
        return 1;
    TfrmTest *test = window.ChapterWindow()->TestWindow();
    auto dialogs = std::make_unique<OpenResultDialogs>();
    OpenResultDialogs &results = *dialogs;
    test->SetDialogs(std::move(dialogs));
    // Xvfb has no window manager to maximise the window.
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();
    WaitForDocument(*test->View());
    bool ok = SaveScreen(output + QStringLiteral("main-window.png"));

    // Some answers right, some wrong: the first option of every question.
    RunScript(*test->View(), QStringLiteral("for (const r of document.querySelectorAll('input[type=radio][id$=\"_Reply_A\"]')) r.checked = true;"));
    emit test->ToolButton(QStringLiteral("pyst"))->clicked();
    QEventLoop graded;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &graded, [&] {
        if (messages.asked)
            graded.quit();
    });
    poll.start(100);
    graded.exec();
    if (results.result)
        ok = SaveScreen(output + QStringLiteral("result.png")) && ok;
    results.result.reset();
    RunScript(*test->View(), QStringLiteral("const wrong = Array.from(document.querySelectorAll('span[id$=\"_Color\"]'))"
                                            ".find(e => e.style.color === 'rgb(255, 0, 0)');"
                                            "if (wrong) wrong.scrollIntoView({block: 'center'});"));
    ok = SaveScreen(output + QStringLiteral("graded-chapter.png")) && ok;

    window.RunCommand(QStringLiteral("ksdg"));
    TfrmTestInfo *syllabus = window.TestInfoWindow();
    if (syllabus->Tree()->topLevelItemCount() > 0) {
        QTreeWidgetItem *first = syllabus->Tree()->topLevelItem(0);
        syllabus->Tree()->setCurrentItem(first->childCount() > 0 ? first->child(0) : first);
        WaitForDocument(*syllabus->Browser());
    }
    ok = SaveScreen(output + QStringLiteral("syllabus.png")) && ok;

    SetMessageSink(nullptr);
    return ok ? 0 : 1;
}
