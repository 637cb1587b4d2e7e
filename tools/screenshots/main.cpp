// quizora-screenshots APP_DIR OUTPUT_DIR: opens the program on the runtime
// folder APP_DIR, and saves the screen with the start page, with a graded
// chapter page and its result, with the syllabus, with the display settings,
// and with the simulated exam setup, the search results, the history, the
// statistics, the error feedback list, the computer-based exam's candidate
// screen, the exam with a few questions answered, a question box, and the
// window at 800 x 600 (after writing a month of sample attempts and two error reports
// into the bank of APP_DIR).
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <cstdio>
#include <memory>

#include "UiTestSupport.h"
#include "core/db/TLanBs_Main.h"
#include "core/db/TResultSet.h"
#include "core/feedback/TReportTestError.h"
#include "core/grading/TDealTest.h"
#include "core/records/TTestHistory.h"
#include "core/util/MemoryTuning.h"
#include "core/util/Messages.h"
#include "ui/exam/TfrmMachineTest.h"
#include "ui/exam/TfrmMachineTest_Msg.h"
#include "ui/exam/TfrmMachineTest_login.h"
#include "ui/exam/TfrmMachineTest_login2.h"
#include "ui/feedback/TfrmReportTestError.h"
#include "ui/forms/MessageBoxSink.h"
#include "ui/history/TfrmHistory.h"
#include "ui/html/THtmlView.h"
#include "ui/html/TfrmSetHTMLSetting.h"
#include "ui/lookup/TfrmTest_Find.h"
#include "ui/lookup/TfrmTest_FindShow.h"
#include "ui/main/TQuizoraApplication.h"
#include "ui/main/TfrmMain.h"
#include "ui/notebook/TfrmNotebook.h"
#include "ui/practice/TfrmChapter.h"
#include "ui/practice/TfrmTest.h"
#include "ui/practice/TfrmTest_Result.h"
#include "ui/simulate/TfrmSimulateExam.h"
#include "ui/stats/TfrmAnalyse.h"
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

// A month of practice, one attempt every other day with a rising correct
// rate, so that the history and the curve have something to show.
void AddSampleAttempts()
{
    TTestHistory history;
    const QDate today = QDate::currentDate();
    for (int day = 30; day >= 0; day -= 2) {
        THistoryRec attempt;
        attempt.Caption = day % 6 == 0 ? QStringLiteral("模拟考试") : QStringLiteral("第一章 项目管理概论");
        attempt.TestKind = day % 6 == 0 ? TestKindSimulatedExam : TestKindChapter;
        attempt.TestNum = 20;
        attempt.RightTestNum = 10 + (30 - day) / 4 + day % 3;
        attempt.Score = 20;
        attempt.UserScore = attempt.RightTestNum;
        attempt.ReplyStartTime = QDateTime(today.addDays(-day), QTime(20, 5));
        attempt.ReplyEndTime = attempt.ReplyStartTime.addSecs(600 + 37 * day);
        attempt.ReplyDate = attempt.ReplyStartTime;
        history.AddAttempt(attempt);
    }
}

// Two months of replies to the single-choice questions, a third of them every
// third day, so that the memory states, the notebook, the daily paper and the
// review figures have something to show; the first two are answered wrongly
// every time (persistent mistakes).
void AddSampleReplies()
{
    TLanBs_Main bank;
    QList<QPair<int, int>> questions;  // id, style
    const auto rows =
        bank.OpenDataSet(QStringLiteral("SELECT AllTestID,StyleID FROM AllTest WHERE TableName='ATEST' ORDER BY 1"));
    for (; !rows->Eof(); rows->Next())
        questions.append({int(rows->Field(0).AsInteger()), int(rows->Field(1).AsInteger())});
    TDealTest deal;
    const QDate today = QDate::currentDate();
    for (int day = 60; day >= 1; day -= 3) {
        TTestUserReplyArr units;
        for (int i = 0; i < questions.size(); ++i) {
            if (i >= 2 && (i + day) % 3 != 0)
                continue;
            const bool right = i >= 2 && (i * 7 + day) % 10 < 7;
            units.append({questions[i].first, QStringLiteral("NoChildTable"), 0, QStringLiteral("A"),
                          right ? QStringLiteral("A") : QStringLiteral("B"), questions[i].second, 1,
                          right ? 1.0 : 0.0});
        }
        THistoryRec attempt;
        attempt.Caption = QStringLiteral("试题查询");
        attempt.TestKind = TestKindSearch;
        attempt.Cptid = -1;
        attempt.OldHistoryID = -1;
        TDealTest::CopyTotals(deal.SumByStyle(units), attempt);
        attempt.ReplyStartTime = QDateTime(today.addDays(-day), QTime(7, 30));
        attempt.ReplyEndTime = attempt.ReplyDate = attempt.ReplyStartTime.addSecs(900);
        deal.SaveAttempt(attempt, units);
    }
}

// Shows a module's dialog, lets it paint, saves the screen and closes it.
template <class TDialog>
void PictureDialog(DialogAnswers &dialogs, const QString &fileName, bool &ok,
                   const std::function<void(TDialog &)> &prepare = {})
{
    dialogs.On<TDialog>([&ok, fileName, prepare](TDialog &dialog) {
        dialog.show();
        if (prepare)
            prepare(dialog);
        ok = SaveScreen(fileName) && ok;
        return int(QDialog::Rejected);
    });
}

// A key pressed and released as the keyboard sends it: to the focused
// widget, where the exam's application-wide filter sees it.
void TypeKey(QWidget &window, Qt::Key key, const QString &text = {})
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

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

    // A larger font on a pale background, shown in the preview; not kept.
    PictureDialog<TfrmSetHTMLSetting>(
        dialogs, output + QStringLiteral("display-settings.png"), ok, [](TfrmSetHTMLSetting &settings) {
            WaitForDocument(settings.Preview());
            auto *fontSize = settings.findChild<QLineEdit *>(QStringLiteral("edtFontSize"));
            fontSize->setText(QStringLiteral("18"));
            emit fontSize->returnPressed();
        });
    emit test->ToolButton(QStringLiteral("jmsz"))->clicked();

    window.RunCommand(QStringLiteral("ksdg"));
    auto *syllabus = window.Module<TfrmTestInfo>(QStringLiteral("ksdg"));
    if (syllabus->Tree()->topLevelItemCount() > 0) {
        QTreeWidgetItem *first = syllabus->Tree()->topLevelItem(0);
        syllabus->OpenNode(first->childCount() > 0 ? first->child(0) : first);
        WaitForDocument(*syllabus->Browser());
    }
    ok = SaveScreen(output + QStringLiteral("syllabus.png")) && ok;

    PictureDialog<TfrmSimulateExam>(
        dialogs, output + QStringLiteral("simulated-exam.png"), ok, [](TfrmSimulateExam &setup) {
            const QStringList counts{QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5")};
            for (int row = 1; row <= counts.size(); ++row)
                if (auto *editor = setup.findChild<QLineEdit *>(QStringLiteral("CurEdit%1%2").arg(row).arg(1)))
                    editor->setText(counts.at(row - 1));
        });
    window.RunCommand(QStringLiteral("mnkc"));

    dialogs.On<TfrmTest_Find>([](TfrmTest_Find &find) {
        find.findChild<QLineEdit *>(QStringLiteral("edtKeyWord"))->setText(QStringLiteral("项目"));
        find.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        return find.result();
    });
    PictureDialog<TfrmTest_FindShow>(dialogs, output + QStringLiteral("search-results.png"), ok);
    window.RunCommand(QStringLiteral("stcz"));

    AddSampleAttempts();
    PictureDialog<TfrmHistory>(dialogs, output + QStringLiteral("history.png"), ok, [](TfrmHistory &browser) {
        auto *list = browser.findChild<QTreeView *>(QStringLiteral("lvHistory"));
        if (list && list->model() && list->model()->rowCount() > 0)
            list->setCurrentIndex(list->model()->index(0, 0));
    });
    window.RunCommand(QStringLiteral("wgzx"));
    PictureDialog<TfrmAnalyse>(dialogs, output + QStringLiteral("statistics.png"), ok);
    window.RunCommand(QStringLiteral("tjfx"));

    TReportTestError reports;
    reports.SaveReport(1, QStringLiteral("B"), QStringLiteral("C"), QString(), true, true);
    reports.SaveReport(2, QString(), QString(), QStringLiteral("解析中的公式有误。\n第二个选项与第四个选项内容重复。"),
                       false, true);
    PictureDialog<TfrmReportTestError>(dialogs, output + QStringLiteral("feedback.png"), ok);
    window.RunCommand(QStringLiteral("cwfk"));

    // The review: figures, notebook, daily paper, and a weak-spot paper graded.
    AddSampleReplies();
    for (const auto &[tab, name] : {std::pair{1, "statistics-mastery.png"}, {3, "statistics-grid.png"}}) {
        PictureDialog<TfrmAnalyse>(dialogs, output + QLatin1String(name), ok, [tab](TfrmAnalyse &analyse) {
            analyse.findChild<QTabWidget *>(QStringLiteral("pgcFigure"))->setCurrentIndex(tab);
        });
        window.RunCommand(QStringLiteral("tjfx"));
    }
    PictureDialog<TfrmNotebook>(dialogs, output + QStringLiteral("notebook.png"), ok);
    window.RunCommand(QStringLiteral("ctb"));
    window.RunCommand(QStringLiteral("mryl"));
    WaitForDocument(*window.TestWindow()->View());
    ok = SaveScreen(output + QStringLiteral("daily-paper.png")) && ok;
    dialogs.On<TfrmSimulateExam>([](TfrmSimulateExam &setup) {
        setup.show();
        if (auto *editor = setup.findChild<QLineEdit *>(QStringLiteral("CurEdit11")))
            editor->setText(QStringLiteral("20"));
        setup.findChild<QRadioButton *>(QStringLiteral("rbWeakTest"))->setChecked(true);
        setup.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        return setup.result();
    });
    dialogs.On<TfrmTest_Result>([&](TfrmTest_Result &result) {
        result.show();
        WaitForDocument(*result.View());
        ok = SaveScreen(output + QStringLiteral("weak-spot-result.png")) && ok;
        return int(QDialog::Rejected);
    });
    window.RunCommand(QStringLiteral("mnkc"));
    TfrmTest *paper = window.TestWindow();
    WaitForDocument(*paper->View());
    Evaluate(*paper->View(), QStringLiteral("for (const r of document.querySelectorAll("
                                            "'input[type=radio][id$=\"_Reply_A\"]')) r.checked = true;"));
    messages.asked = false;
    emit paper->ToolButton(QStringLiteral("pyst"))->clicked();
    while (!messages.asked)
        Wait(100);

    // The computer-based exam's candidate screen, after a login with a number.
    dialogs.On<TfrmMachineTest_login>([](TfrmMachineTest_login &login) {
        login.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("3120260007"));
        login.LogIn();
        return login.result();
    });
    PictureDialog<TfrmMachineTest_login2>(dialogs, output + QStringLiteral("exam-candidate.png"), ok);
    window.RunCommand(QStringLiteral("rjdh"));

    // The exam itself: the opening notices answered, three questions answered
    // and the fourth shown.
    dialogs.On<TfrmMachineTest_login2>([](TfrmMachineTest_login2 &screen) {
        screen.show();
        TypeKey(screen, Qt::Key_Right);
        return screen.result();
    });
    dialogs.On<TfrmMachineTest_Msg>([](TfrmMachineTest_Msg &) { return int(QDialog::Accepted); });
    dialogs.On<TfrmMachineTest>([&ok, output](TfrmMachineTest &exam) {
        exam.show();
        const auto settle = [&exam] {
            while (!exam.IsIdle())
                Wait(50);
        };
        settle();
        for (const auto &[key, letter] : {std::pair{Qt::Key_B, u"b"}, {Qt::Key_D, u"d"}, {Qt::Key_A, u"a"}}) {
            TypeKey(exam, key, QString::fromUtf16(letter));
            settle();
            TypeKey(exam, Qt::Key_Right);
            settle();
        }
        ok = SaveScreen(output + QStringLiteral("exam.png")) && ok;
        return int(QDialog::Rejected);
    });
    window.RunCommand(QStringLiteral("rjdh"));

    // The program's own question box, with Qt's buttons in Chinese.
    window.RunCommand(QStringLiteral("zytk"));
    QTimer::singleShot(0, [&ok, output] {
        ok = SaveScreen(output + QStringLiteral("question.png")) && ok;
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    MessageBoxSink().yesNo(QStringLiteral("当前试卷尚未评分，切换章节将丢失已作答内容，是否继续？"));

    // The smallest window the layout serves: the commands that do not fit
    // are in the 更多 menus.
    window.setGeometry(QRect(QPoint(0, 0), QSize(800, 600)));
    Wait(1500);
    if (!window.grab().save(output + QStringLiteral("narrow.png")))
        ok = false;

    SetMessageSink(nullptr);
    return ok ? 0 : 1;
}
