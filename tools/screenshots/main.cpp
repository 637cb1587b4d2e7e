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

#include "UiTestSupport.h"
#include "core/util/MemoryTuning.h"
#include "core/util/Messages.h"
#include "ui/html/THtmlView.h"
#include "ui/main/TQuizoraApplication.h"
#include "ui/main/TfrmMain.h"
#include "ui/practice/TfrmChapter.h"
#include "ui/practice/TfrmTest.h"
#include "ui/practice/TfrmTest_Result.h"
#include "ui/syllabus/TfrmTestInfo.h"
#include "ui/widgets/TPictureButton.h"

namespace {

using UiTestSupport::Evaluate;
using UiTestSupport::Wait;
using UiTestSupport::WaitForDocument;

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

}  // namespace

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
    TfrmTest *test = window.Module<TfrmChapter>(QStringLiteral("zytk"))->TestWindow();
    // The result dialog is pictured open beside the graded page.
    bool ok = true;
    DialogAnswers dialogs;
    dialogs.On<TfrmTest_Result>([&](TfrmTest_Result &result) {
        result.show();
        WaitForDocument(*result.View());
        ok = SaveScreen(output + QStringLiteral("result.png")) && ok;
        return int(QDialog::Rejected);
    });
    // Xvfb has no window manager to maximise the window.
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();
    WaitForDocument(*test->View());
    ok = SaveScreen(output + QStringLiteral("main-window.png")) && ok;

    // Some answers right, some wrong: the first option of every question.
    Evaluate(
        *test->View(),
        QStringLiteral(
            "for (const r of document.querySelectorAll('input[type=radio][id$=\"_Reply_A\"]')) r.checked = true;"));
    emit test->ToolButton(QStringLiteral("pyst"))->clicked();
    QEventLoop graded;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &graded, [&] {
        if (messages.asked)
            graded.quit();
    });
    poll.start(100);
    graded.exec();
    Evaluate(*test->View(), QStringLiteral("const wrong = Array.from(document.querySelectorAll('span[id$=\"_Color\"]'))"
                                           ".find(e => e.style.color === 'rgb(255, 0, 0)');"
                                           "if (wrong) wrong.scrollIntoView({block: 'center'});"));
    ok = SaveScreen(output + QStringLiteral("graded-chapter.png")) && ok;

    window.RunCommand(QStringLiteral("ksdg"));
    auto *syllabus = window.Module<TfrmTestInfo>(QStringLiteral("ksdg"));
    if (syllabus->Tree()->topLevelItemCount() > 0) {
        QTreeWidgetItem *first = syllabus->Tree()->topLevelItem(0);
        syllabus->Tree()->setCurrentItem(first->childCount() > 0 ? first->child(0) : first);
        WaitForDocument(*syllabus->Browser());
    }
    ok = SaveScreen(output + QStringLiteral("syllabus.png")) && ok;

    SetMessageSink(nullptr);
    return ok ? 0 : 1;
}
