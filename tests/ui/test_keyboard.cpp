// The keyboard: tree keys, the windows' shortcuts and their tooltips, closing
// keys of the help window and dialogs, copying from a question page, and the
// computer-based exam keeping its own keys. Keys go through the real
// shortcut map (QTest::keyClick) to active windows, offscreen.
#include <QtTest>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/context/TGlobe.h"
#include "core/exam/TMcPaper.h"
#include "ui/exam/TfrmMachineTest.h"
#include "ui/exam/TfrmMachineTest_Msg.h"
#include "ui/help/TfrmHelp.h"
#include "ui/html/THtmlView.h"
#include "ui/lookup/TfrmTest_Find.h"
#include "ui/main/TfrmMain.h"
#include "ui/practice/TfrmChapter.h"
#include "ui/practice/TfrmTest.h"
#include "ui/syllabus/TfrmTestInfo.h"
#include "ui/widgets/TPictureButton.h"

using namespace Qt::StringLiterals;
using UiTestSupport::Evaluate;

namespace {

// Holds a chapter's id in a tree node; the tests compare it with the test window's
// Attempt().Cptid.
constexpr int CptIDRole = Qt::UserRole + 2;  // of the chapter tree's nodes

// Key clicks pass through the shortcut map, which acts only for the active window. Returns false
// if activation takes longer than Patience.
bool ShowActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window, UiTestSupport::Patience);
}

// A four-part exam paper with one question in each part.
TMcPaper OneQuestionPerPart()
{
    TMcPaper paper;
    paper.Parts = {{u"单选题"_s, 1.0, false, {}},
                   {u"多选题"_s, 2.0, false, {}},
                   {u"共用题干单选题"_s, 1.0, true, {}},
                   {u"案例分析题"_s, 1.0, true, {}}};
    // Each part gets one question numbered 1 to 4, answer A, and two radio inputs named R1 to R4.
    // This matches ItemNum 2.
    for (int part = 0; part < 4; ++part) {
        TMcTestDataRec test;
        test.TestNo = part + 1;
        test.SubNo = 1;
        test.Answer = u"A"_s;
        test.ItemNum = 2;
        test.TestHTML = u"<p>题%1</p><input type=\"radio\" name=\"R%1\" value=\"A\"/>"
                        "<input type=\"radio\" name=\"R%1\" value=\"B\"/>"_s.arg(part + 1);
        paper.Parts[part].Tests << test;
    }
    return paper;
}

}  // namespace

// There is no init(): each test builds its own globe or bank and its own windows, and the globe
// tests destroy it at their end.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chapterTreeOpensByEnterAndSpaceArrowsOnlyMove();
    void syllabusTreeOpensByEnterAndSpaceArrowsOnlyMove();
    void syllabusKeysWorkAsItsButtons();
    void testWindowKeysAndTooltips();
    void copiesTheSelectionOfAQuestionPage();
    void mainWindowKeysAndTooltips();
    void dialogsCloseByEscAndCtrlW();
    void examKeepsItsKeys();
};

void TestKeyboard::initTestCase()
{
    // Registers the HtmlView resource before any view in this program is created.
    Q_INIT_RESOURCE(HtmlView);
}

void TestKeyboard::chapterTreeOpensByEnterAndSpaceArrowsOnlyMove()
{
    QTemporaryDir dir;
    // A fresh copy of the runtime folder in a temporary directory, so the globe built from it
    // changes no shared files.
    TGlobe::Build(TestSupport::CopyRuntimeFolder(dir.path()));
    RecordingMessageSink sink;
    {
        // The inner block destroys the window before TGlobe::Destroy runs.
        TfrmChapter chapter;
        chapter.resize(1000, 600);
        QVERIFY(ShowActive(chapter));
        QTreeWidget &tree = *chapter.Tree();
        // The first source is open; its first subject is not.
        QTreeWidgetItem *source = tree.topLevelItem(0);
        QVERIFY(source->isExpanded() && source->childCount() > 0);
        QTreeWidgetItem *subject = source->child(0);
        // Collapsed first, so that Return can be seen to expand it.
        subject->setExpanded(false);
        tree.setFocus();
        tree.setCurrentItem(source);

        // Down only moves the highlight: the subject stays collapsed.
        QTest::keyClick(&tree, Qt::Key_Down);
        QCOMPARE(tree.currentItem(), subject);
        QVERIFY(!subject->isExpanded());
        QTest::keyClick(&tree, Qt::Key_Return);
        QVERIFY(subject->isExpanded());
        QVERIFY(subject->childCount() > 0);

        // A chapter other than the one shown.
        const int shownBefore = chapter.TestWindow()->isVisible() ? chapter.TestWindow()->Attempt().Cptid : -1;
        QTreeWidgetItem *target = subject->child(0);
        // A chapter that differs from the one shown, so a change in Cptid proves that Space opened
        // it.
        if (target->data(0, CptIDRole).toInt() == shownBefore) {
            QVERIFY(subject->childCount() > 1);
            target = subject->child(1);
        }
        while (tree.currentItem() != target)
            QTest::keyClick(&tree, Qt::Key_Down);
        // Arrowing onto the chapter opened nothing.
        QVERIFY(chapter.TestWindow()->isHidden() || chapter.TestWindow()->Attempt().Cptid == shownBefore);
        QTest::keyClick(&tree, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(chapter.TestWindow()->Attempt().Cptid, target->data(0, CptIDRole).toInt(),
                                  UiTestSupport::Patience);
        QVERIFY(chapter.TestWindow()->isVisible());
        // No message box appeared along the way.
        QVERIFY(sink.messages.isEmpty());
    }
    TGlobe::Destroy();
}

void TestKeyboard::syllabusTreeOpensByEnterAndSpaceArrowsOnlyMove()
{
    FixtureBank bank;
    // Rows 001 and 002 are top-level materials, and 001001 is a child of 001.
    bank.Exec(u"INSERT INTO TestInfo VALUES ('001','第一篇','<p>一</p>'),('001001','第一篇一节','<p>一一</p>'),"
              "('002','第二篇','<p>二</p>')"_s);
    bank.BuildGlobe();
    TfrmTestInfo window;
    QVERIFY(ShowActive(window));
    QTreeWidget &tree = *window.Tree();
    THtmlView &view = *window.Browser();
    auto *print = window.findChild<QPushButton *>(u"btnPrint"_s);
    // The window opens on its first material.
    QCOMPARE(tree.currentItem()->text(0), u"第一篇一节"_s);
    QTRY_COMPARE_WITH_TIMEOUT(Evaluate(view, u"document.title"_s).toString(), u"第一篇一节"_s, 20000);
    QVERIFY(print->isEnabled());
    tree.setFocus();

    // Arrows move the highlight only.
    QTest::keyClick(&tree, Qt::Key_Up);
    QCOMPARE(tree.currentItem()->text(0), u"第一篇"_s);
    QTest::qWait(200);
    QCOMPARE(Evaluate(view, u"document.title"_s).toString(), u"第一篇一节"_s);

    const struct
    {
        Qt::Key key;
        QString title;
    } opens[] = {{Qt::Key_Return, u"第一篇"_s}, {Qt::Key_Space, u"第二篇"_s}, {Qt::Key_Enter, u"第一篇一节"_s}};
    for (const auto &open : opens) {
        while (tree.currentItem()->text(0) != open.title)
            QTest::keyClick(&tree, open.key == Qt::Key_Enter ? Qt::Key_Up : Qt::Key_Down);
        // The keypad's Enter arrives as Key_Enter with KeypadModifier.
        QTest::keyClick(&tree, open.key, open.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QTRY_COMPARE_WITH_TIMEOUT(Evaluate(view, u"document.title"_s).toString(), open.title, 20000);
    }
}

void TestKeyboard::syllabusKeysWorkAsItsButtons()
{
    FixtureBank bank;
    bank.Exec(u"INSERT INTO TestInfo VALUES ('001','第一篇','<p>一</p>')"_s);
    bank.BuildGlobe();
    RecordingMessageSink sink;
    TfrmTestInfo window;
    QVERIFY(ShowActive(window));
    // Selects the only material, so there is a page for Ctrl+P to print.
    window.Tree()->setCurrentItem(window.Tree()->topLevelItem(0));
    const QString tips[][2] = {{u"btnBig"_s, u"字体放大 (Ctrl+=)"_s},
                               {u"btnLittle"_s, u"字体缩小 (Ctrl+-)"_s},
                               {u"btnPrint"_s, u"打印 (Ctrl+P)"_s}};
    for (const auto &tip : tips)
        QCOMPARE(window.findChild<QPushButton *>(tip[0])->toolTip(), tip[1]);

    if (THtmlView::IsPrintAvailable())
        QSKIP("this computer has a printer");
    // The material shown on opening prints by its key (declined as PDF here).
    sink.nextAnswers = {false};
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    // The question is declined, so it is the only message.
    QCOMPARE(sink.messages, QStringList{u"您的电脑没有安装打印机，是否将本页保存为PDF文件？"_s});
}

void TestKeyboard::testWindowKeysAndTooltips()
{
    QTemporaryDir dir;
    TGlobe::Build(TestSupport::CopyRuntimeFolder(dir.path()));
    RecordingMessageSink sink;
    {
        TfrmChapter chapter;
        chapter.resize(1000, 600);
        QVERIFY(ShowActive(chapter));
        QTreeWidget &tree = *chapter.Tree();
        // If no chapter is open yet, Return on the first subject expands it, and Return on its
        // first chapter opens the test window.
        if (chapter.TestWindow()->isHidden()) {
            QTreeWidgetItem *subject = tree.topLevelItem(0)->child(0);
            tree.setCurrentItem(subject);
            QTest::keyClick(&tree, Qt::Key_Return);
            tree.setCurrentItem(subject->child(0));
            QTest::keyClick(&tree, Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(chapter.TestWindow() && chapter.TestWindow()->isVisible(),
                                     UiTestSupport::Patience);
        }
        TfrmTest &test = *chapter.TestWindow();

        // Tool buttons looked up by object name. Those with a key show it in brackets; the others
        // show the plain name only.
        const QString tips[][2] = {{u"da"_s, u"字体放大 (Ctrl+=)"_s}, {u"xiao"_s, u"字体缩小 (Ctrl+-)"_s},
                                   {u"dyst"_s, u"打印 (Ctrl+P)"_s},   {u"qpxs"_s, u"全屏显示 (F11)"_s},
                                   {u"tcqp"_s, u"退出全屏 (Esc)"_s},  {u"pyst"_s, u"评分"_s},
                                   {u"jmsz"_s, u"界面设置"_s}};
        for (const auto &tip : tips)
            QCOMPARE(test.ToolButton(tip[0])->toolTip(), tip[1]);

        // Ctrl+= and Ctrl++ each raise the font step by one, and Ctrl+- lowers it by one.
        const int step = test.FontStep();
        QTest::keyClick(&test, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(test.FontStep(), step + 1);
        QTest::keyClick(&test, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(test.FontStep(), step + 2);
        QTest::keyClick(&test, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(test.FontStep(), step + 1);

        // The base form's signal carries whether full window is asked on or off.
        QSignalSpy full(&chapter, &TfrmBaseForm::fullWindowRequested);
        QTest::keyClick(&test, Qt::Key_Escape);  // not in full window: Esc is not taken
        QCOMPARE(full.count(), 0);
        const struct
        {
            Qt::Key key;
            bool on;
        } switches[] = {{Qt::Key_F11, true}, {Qt::Key_F11, false}, {Qt::Key_F11, true}, {Qt::Key_Escape, false}};
        for (const auto &change : switches) {
            QTest::keyClick(&test, change.key);
            QCOMPARE(full.takeLast().at(0).toBool(), change.on);
            QCOMPARE(test.ToolButton(u"tcqp"_s)->isVisible(), change.on);
            QCOMPARE(test.ToolButton(u"qpxs"_s)->isVisible(), !change.on);
        }
        // Once out of full window, Esc is not taken again.
        QTest::keyClick(&test, Qt::Key_Escape);
        QCOMPARE(full.count(), 0);

        // A modal dialog above the window keeps its keys from it.
        {
            // While the modal dialog is active, neither Ctrl+= nor F11 changes the test window.
            QDialog dialog(&chapter);
            dialog.setModal(true);
            QVERIFY(ShowActive(dialog));
            QTest::keyClick(&dialog, Qt::Key_Equal, Qt::ControlModifier);
            QTest::keyClick(&dialog, Qt::Key_F11);
            QCOMPARE(test.FontStep(), step + 1);
            QCOMPARE(full.count(), 0);
        }
        // The chapter window must be active again before Ctrl+P can reach its shortcut.
        QVERIFY(ShowActive(chapter));

        if (!THtmlView::IsPrintAvailable()) {
            sink.nextAnswers = {false};
            QTest::keyClick(&test, Qt::Key_P, Qt::ControlModifier);
            QCOMPARE(sink.messages, QStringList{u"您的电脑没有安装打印机，是否将本页保存为PDF文件？"_s});
        }
    }
    // Runs after the window block has ended.
    TGlobe::Destroy();
}

void TestKeyboard::copiesTheSelectionOfAQuestionPage()
{
    QTemporaryDir dir;
    RecordingMessageSink sink;
    DialogAnswers dialogs;
    auto window = UiTestSupport::StartMainWindow(TestSupport::CopyRuntimeFolder(dir.path()));
    QVERIFY(window);
    // A paper of another module, in the main window's own test window.
    THistoryRec attempt;
    attempt.OldHistoryID = -1;
    window->ShowTestPage(
        u"<html><head><meta charset=\"utf-8\"></head><body><form name=\"form1\"><p id=\"q\">下列哪项正确</p></form></body></html>"_s,
        attempt);
    TfrmTest &test = *window->TestWindow();
    QTRY_VERIFY_WITH_TIMEOUT(test.isVisible(), UiTestSupport::Patience);
    // Polled until the page's q element exists, so the selection below has its text.
    QTRY_VERIFY_WITH_TIMEOUT(Evaluate(*test.View(), u"!!document.getElementById('q')"_s).toBool(),
                             UiTestSupport::Patience);
    QVERIFY(ShowActive(*window));

    // Selection is on for the test window's papers (the exam's view turns it off).
    QCOMPARE(Evaluate(*test.View(), u"getComputedStyle(document.body).userSelect"_s).toString(), u"auto"_s);
    // Cleared first, so text left on the clipboard cannot pass the check.
    QGuiApplication::clipboard()->clear();
    Evaluate(*test.View(), u"window.getSelection().selectAllChildren(document.getElementById('q'))"_s);
    QCOMPARE(Evaluate(*test.View(), u"window.getSelection().toString()"_s).toString(), u"下列哪项正确"_s);
    test.View()->setFocus();
    // The key goes to the view's focus proxy, the widget that takes its keyboard input.
    QTest::keyClick(test.View()->focusProxy(), Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), u"下列哪项正确"_s, 20000);
}

void TestKeyboard::mainWindowKeysAndTooltips()
{
    QTemporaryDir dir;
    RecordingMessageSink sink;
    DialogAnswers dialogs;  // the search dialog is cancelled
    const QString appPath = TestSupport::CopyRuntimeFolder(dir.path());
    // Copies the help pages, so F1 has something to open.
    QVERIFY(TestSupport::CopyFolder(TestSupport::DistDir() + u"/help"_s, appPath + u"help"_s));
    // At this narrow width the help button is in the More menu.
    auto window = UiTestSupport::StartMainWindow(appPath, QSize(700, 545));
    QVERIFY(window);
    QVERIFY(ShowActive(*window));

    const QString tips[][2] = {{u"stcz"_s, u"试题查询 (Ctrl+F)"_s},
                               {u"sybz"_s, u"使用帮助 (F1)"_s},
                               {u"x"_s, u"关闭 (Ctrl+Q)"_s},
                               {u"zytk"_s, u"专业题库"_s},
                               {u"m"_s, u"最小化"_s}};
    for (const auto &tip : tips)
        QCOMPARE(window->Button(tip[0])->toolTip(), tip[1]);
    // This narrow the help command is in the menu, which names its key too.
    const QAction *help = window->MoreButton()->menu()->findChild<QAction *>(u"sybz"_s);
    QVERIFY(help);
    QCOMPARE(help->toolTip(), u"使用帮助 (F1)"_s);

    // DialogAnswers records the search dialog by class name and cancels it.
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(dialogs.shown, QStringList{u"TfrmTest_Find"_s});

    // F1 opens the help window; Esc and Ctrl+W close it.
    for (const QKeyCombination close : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        QTest::keyClick(window.get(), Qt::Key_F1);
        QPointer<TfrmHelp> help = TfrmHelp::Instance();
        QVERIFY2(help, qPrintable(sink.messages.join(u'|')));
        help->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), help.data(), UiTestSupport::Patience);
        QTest::keyClick(help, close.key(), close.keyboardModifiers());
        // The QPointer becomes null only when the help window is deleted, so this proves it was
        // destroyed, not just hidden.
        QTRY_VERIFY_WITH_TIMEOUT(!help, UiTestSupport::Patience);
        // The main window is made active again so the next F1 reaches it.
        QVERIFY(ShowActive(*window));
    }

    sink.nextAnswers = {false};
    // The quit question is declined, so the main window stays open.
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(sink.messages, QStringList{u"是否要退出系统？"_s}, UiTestSupport::Patience);
    QVERIFY(window->isVisible());
    sink.nextAnswers = {true};
    // Accepted this time: the window closes and the globe is torn down.
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), UiTestSupport::Patience);
    QVERIFY(!TGlobe::IsBuilt());
}

void TestKeyboard::dialogsCloseByEscAndCtrlW()
{
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        // A new dialog for each key.
        TfrmBaseModalForm dialog;
        QVERIFY(ShowActive(dialog));
        // The key works with the focus on one of the dialog's controls.
        QPushButton *ok = dialog.findChild<QPushButton *>(u"btnOK"_s);
        ok->setFocus();
        QTest::keyClick(ok, keys.key(), keys.keyboardModifiers());
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
}

// None of the program's keys reach past the exam: it is a modal dialog and
// refuses the dialogs' closing keys.
void TestKeyboard::examKeepsItsKeys()
{
    QTemporaryDir dir;
    RecordingMessageSink sink;
    DialogAnswers dialogs;
    // Accepts each of the exam's message dialogs without waiting for input.
    dialogs.On<TfrmMachineTest_Msg>([](TfrmMachineTest_Msg &) { return int(QDialog::Accepted); });
    auto window = UiTestSupport::StartMainWindow(TestSupport::CopyRuntimeFolder(dir.path()));
    QVERIFY(window);
    // A paper in the main window, whose font keys would otherwise act.
    THistoryRec attempt;
    attempt.OldHistoryID = -1;
    window->ShowTestPage(u"<html><body><form name=\"form1\">题</form></body></html>"_s, attempt);
    TfrmTest &test = *window->TestWindow();
    QTRY_VERIFY_WITH_TIMEOUT(test.isVisible(), UiTestSupport::Patience);
    // Loaded before the exam writes its own page file.
    QTRY_VERIFY_WITH_TIMEOUT(Evaluate(*test.View(), u"!!document.forms.form1"_s).toBool(), UiTestSupport::Patience);
    TfrmMachineTest exam(u"2046"_s, OneQuestionPerPart(), window.get());
    // Application-modal, so no other window of the program takes key input while the exam is open.
    exam.setWindowModality(Qt::ApplicationModal);
    QVERIFY(ShowActive(exam));
    QVERIFY(UiTestSupport::WaitFor([&] { return exam.IsIdle(); }));
    // Dialogs shown while the exam opened, so the check below counts only dialogs the keys might
    // open.
    const QStringList shownAtOpen = dialogs.shown;
    const int step = test.FontStep();

    // Search, help, quit, close, Esc and font increase; each of these acts in some other window.
    const QKeyCombination keys[] = {Qt::CTRL | Qt::Key_F, QKeyCombination(Qt::Key_F1),     Qt::CTRL | Qt::Key_Q,
                                    Qt::CTRL | Qt::Key_W, QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_Equal};
    for (const QKeyCombination key : keys)
        QTest::keyClick(&exam, key.key(), key.keyboardModifiers());
    QVERIFY(exam.isVisible());
    QVERIFY(window->isVisible());
    QVERIFY(!TfrmHelp::Instance());
    QCOMPARE(dialogs.shown, shownAtOpen);
    QVERIFY(sink.messages.isEmpty());
    // The font key did not reach the test window behind the exam.
    QCOMPARE(test.FontStep(), step);
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
