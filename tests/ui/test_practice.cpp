// Chapter practice end to end: the real chapter window, its test window and
// the real HTML view on a copy of the sample bank.
#include <QtTest>

#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <optional>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/context/TGlobe.h"
#include "ui/forms/TErrorReport.h"
#include "ui/html/THtmlView.h"
#include "ui/practice/TPaperHost.h"
#include "ui/practice/TfrmChapter.h"
#include "ui/practice/TfrmFilterTest.h"
#include "ui/practice/TfrmGetTestError.h"
#include "ui/practice/TfrmTest.h"
#include "ui/practice/TfrmTestStar.h"
#include "ui/practice/TfrmTest_Result.h"
#include "ui/widgets/TPictureButton.h"

using namespace Qt::StringLiterals;
using TestSupport::Rows;
using UiTestSupport::Evaluate;

namespace {

// What the test window's dialogs were shown.
struct TDialogLog
{
    // Empty means no grading reached the result dialog.
    QList<int> resultRows;  // table rows of each result page shown
    // The answer the error dialog opened with, compared later with the question's hidden answer
    // field.
    QString errorDialogAnswer;
    // Stays -1 until the star dialog is shown, then holds the text length of its checked button,
    // or 0 when none is checked.
    int starShown = -1;
};

// Clicks a link of the page as the user would; the page script hands it on.
void ClickLink(THtmlView &view, const QString &selector)
{
    // The click runs inside the page, so the link goes through the page's own handling, and its
    // effect arrives later, which is why callers wait.
    Evaluate(view, u"document.querySelector('%1').click()"_s.arg(selector));
}

// The exact question texts the message sink records, so tests compare sequences of them.
const QString LeaveQuestion = u"当前试卷尚未评分，切换章节将丢失已作答内容，是否继续？"_s;
const QString EmptyGradeQuestion = u"当前试卷还没有作答，是否仍然评分？"_s;
const QString SaveQuestion = u"是否将本次测试结果保存到历史记录中？"_s;

// What the page says about its replies, as the test window asks it.
bool HasReplies(THtmlView &view, bool ungradedOnly)
{
    // HasReplies answers through a callback; the optional stays empty until it runs, and qFatal
    // stops the whole run if the page never answers.
    std::optional<bool> answer;
    view.HasReplies(ungradedOnly, [&answer](bool answered) { answer = answered; });
    if (!UiTestSupport::WaitFor([&] { return answer.has_value(); }))
        qFatal("the page did not answer");
    return *answer;
}

QString SpanDisplay(THtmlView &view, const QString &id)
{
    // An empty result means the span is shown by its inline style, and "none" means hidden.
    return Evaluate(view, u"document.getElementById('%1').style.display"_s.arg(id)).toString();
}

}  // namespace

// The test functions run in declaration order and share one chapter window, one copy of the
// database and one set of dialog handlers, so each one that needs a fresh page asks for it with
// ShowChapterAgain.
class TestPractice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void opensTheFirstChapterAndGradesAndSavesIt();
    void answeringNoKeepsHistoryAndColours();
    void commandLinks();
    void unknownCommandIsReportedNotFollowed();
    void fontSizeStopsAtItsLimits();
    void redoClearsRepliesAndColours();
    void filterRebuildsTheChapterPaper();
    void secondClickOnTheChapterDoesNotRebuild();
    void onlyChapterPapersCanBeFiltered();
    void leavingUngradedRepliesAsksFirst();
    void gradingAnEmptyPaperAsksFirst();
    void replyInputsThatCount_data();
    void replyInputsThatCount();
    void otherPapersAskAndTheLatestRequestWins();
    void toolButtonsLookAsBeforeAfterTheirCommand();
    void elapsedTimeIsNeverCut();

private:
    // Valid only after initTestCase has built m_chapter.
    THtmlView &View() { return *m_chapter->TestWindow()->View(); }
    void Click(const QString &toolName);
    void TickFirstOptionOfEveryQuestion();
    void ShowChapterAgain();
    void PressNode(QTreeWidgetItem *node);
    void AnswerDialogs();

    // Holds the copied runtime folder and its database for the whole run.
    QTemporaryDir m_dir;
    QString m_dbFile;
    std::unique_ptr<TfrmChapter> m_chapter;
    std::unique_ptr<THtmlView> m_inputsView;  // a page with a reply input of every kind
    TDialogLog m_log;
    // messages records every question or notice shown, and nextAnswers is a queue of replies used
    // in order, so {true, false} answers the first question Yes and the second No.
    std::unique_ptr<RecordingMessageSink> m_messages;
    // On<T> registers what to do when a real dialog of type T is shown, and shown lists the
    // dialogs shown so far.
    std::unique_ptr<DialogAnswers> m_dialogs;
};

void TestPractice::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The tests write to a copy, so the sample bank stays untouched; TGlobe points at that copy,
    // and m_dbFile lets Rows query it directly.
    const QString appPath = TestSupport::CopyRuntimeFolder(m_dir.path());
    TGlobe::Build(appPath);
    m_dbFile = Globe().DbFile;
    m_messages = std::make_unique<RecordingMessageSink>();
    m_dialogs = std::make_unique<DialogAnswers>();
    // The handlers are registered before the chapter window exists, so no dialog can open without
    // one.
    AnswerDialogs();

    m_chapter = std::make_unique<TfrmChapter>();
    m_chapter->resize(1100, 700);
    // The spy is made before show so a load that ends during show is not missed; a count above
    // zero covers that case, since wait only waits for a new signal.
    QSignalSpy loaded(&View(), &THtmlView::DocumentComplete);
    m_chapter->show();
    QVERIFY(loaded.count() > 0 || loaded.wait(UiTestSupport::Patience));
}

void TestPractice::init()
{
    // Runs before each test function, so message and dialog counts start at zero, while the page
    // itself carries over from the previous test.
    m_messages->messages.clear();
    m_messages->nextAnswers.clear();
    m_log = {};
}

// The real dialogs, answered through their controls: the result page is read
// from the dialog's view, the star dialog picks 4, the error dialog gets "B"
// as the right answer.
void TestPractice::AnswerDialogs()
{
    // The dialog is shown so its view can load, then its table rows are counted and it is
    // cancelled; a page that never finishes loading adds no entry.
    m_dialogs->On<TfrmTest_Result>([this](TfrmTest_Result &dialog) {
        dialog.show();
        if (UiTestSupport::WaitForDocument(*dialog.View()))
            m_log.resultRows << Evaluate(*dialog.View(), u"document.querySelectorAll('tr').length"_s).toInt();
        dialog.findChild<QPushButton *>(u"btnCancel"_s)->click();
        return dialog.result();
    });
    m_dialogs->On<TfrmTestStar>([this](TfrmTestStar &dialog) {
        // The checked button is read before rbFourStar is clicked, so starShown reports the rating
        // the dialog opened with and not the one chosen.
        const QAbstractButton *checked = dialog.findChild<QButtonGroup *>()->checkedButton();
        m_log.starShown = checked ? checked->text().size() : 0;
        dialog.findChild<QRadioButton *>(u"rbFourStar"_s)->click();
        return dialog.result();
    });
    m_dialogs->On<TfrmGetTestError>([this](TfrmGetTestError &dialog) {
        // The prefilled answer is logged, then B is set as the right answer before OK, which is
        // why the ReportError row is expected to hold B.
        m_log.errorDialogAnswer = dialog.findChild<QPlainTextEdit *>(u"mmoAnswer"_s)->toPlainText();
        dialog.findChild<QPlainTextEdit *>(u"mmoRightAnswer"_s)->setPlainText(u"B"_s);
        dialog.findChild<QPushButton *>(u"btnOK"_s)->click();
        return dialog.result();
    });
}

void TestPractice::cleanupTestCase()
{
    m_chapter.reset();
    m_inputsView.reset();
    m_dialogs.reset();
    m_messages.reset();
    TGlobe::Destroy();
}

void TestPractice::Click(const QString &toolName)
{
    // ToolButton may return null; the tool name in the failure message tells which one, and a
    // hidden button would not be clickable for a user.
    TPictureButton *button = m_chapter->TestWindow()->ToolButton(toolName);
    QVERIFY2(button && button->isVisible(), qPrintable(toolName));
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestPractice::TickFirstOptionOfEveryQuestion()
{
    // Checks option A of every radio group, which is enough to make the page count as answered.
    Evaluate(View(),
             u"for (const r of document.querySelectorAll('input[type=radio][id$=\"_Reply_A\"]')) r.checked = true;"_s);
}

void TestPractice::ShowChapterAgain()
{
    // A fresh page of the current chapter, as practising it again would give.
    QTreeWidgetItem *chapter = m_chapter->Tree()->currentItem();
    // The same chapter is pressed after another node because a second press on the current chapter
    // keeps its page; the load spy is set up before the presses.
    QTreeWidgetItem *other = m_chapter->Tree()->topLevelItem(0);
    QSignalSpy loaded(&View(), &THtmlView::DocumentComplete);
    for (QTreeWidgetItem *node : {other, chapter}) {
        const QRect place = m_chapter->Tree()->visualItemRect(node);
        QTest::mousePress(m_chapter->Tree()->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseRelease(m_chapter->Tree()->viewport(), Qt::LeftButton, {}, place.center());
    }
    QVERIFY(loaded.wait(UiTestSupport::Patience));
}

void TestPractice::PressNode(QTreeWidgetItem *node)
{
    const QRect place = m_chapter->Tree()->visualItemRect(node);
    // Press and release at the item's centre, as a mouse would, with no wait, because callers
    // sometimes expect no load at all.
    QTest::mousePress(m_chapter->Tree()->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseRelease(m_chapter->Tree()->viewport(), Qt::LeftButton, {}, place.center());
}

void TestPractice::opensTheFirstChapterAndGradesAndSavesIt()
{
    const TfrmTest &test = *m_chapter->TestWindow();
    // The window opens on the chapter with the lowest CptID.
    QCOMPARE(test.Attempt().TestKind, int(TestKindChapter));
    const int cptID = Rows(m_dbFile, u"SELECT MIN(CptID) FROM Chapter"_s).value(0).toInt();
    QCOMPARE(test.Attempt().Cptid, cptID);
    QCOMPARE(m_chapter->Tree()->currentItem()->text(0).trimmed(),
             Rows(m_dbFile, u"SELECT trim(Chapter) FROM Chapter WHERE CptID=%1"_s.arg(cptID)).value(0));
    QVERIFY2(!QFile::exists(Globe().MenuPath + u"Test.html"_s), "the page file is deleted once shown");
    QCOMPARE(test.geometry(), test.parentWidget()->rect());  // docked, filling its host

    TickFirstOptionOfEveryQuestion();
    // One Yes, used by the save question.
    m_messages->nextAnswers = {true};
    // The spy is set before the click so the attemptSaved signal, which follows the result dialog
    // and the question, is caught.
    QSignalSpy saved(m_chapter->TestWindow(), &TfrmTest::attemptSaved);
    Click(u"pyst"_s);
    QVERIFY(saved.wait(UiTestSupport::Patience));

    QCOMPARE(m_log.resultRows.size(), 1);
    QVERIFY(m_log.resultRows.at(0) > 0);
    QCOMPARE(m_messages->messages, QStringList{u"是否将本次测试结果保存到历史记录中？"_s});
    const QStringList history = Rows(m_dbFile, u"SELECT Cptid,TestKind,TestNum>0,RightTestNum<TestNum FROM History"_s);
    // Exactly one History row is expected, with TestKind stored as 1 and both comparisons true;
    // for CptID 12 the row reads "12|1|1|1", where the last 1 says fewer right questions than
    // questions, so ticking A everywhere gets some wrong.
    QCOMPARE(history, QStringList{u"%1|1|1|1"_s.arg(cptID)});
    const int replies = Rows(m_dbFile, u"SELECT COUNT(*) FROM ReplyLog"_s).value(0).toInt();
    // One row per reply unit: at least one per question of the chapter.
    QVERIFY(replies >= Rows(m_dbFile, u"SELECT COUNT(*) FROM AllTest WHERE CptID=%1"_s.arg(cptID)).value(0).toInt());

    // Right questions keep the text colour, wrong ones turn red; answers show.
    const QStringList colours = Evaluate(View(), u"Array.from(document.querySelectorAll('span[id$=\"_Color\"]'))"
                                                 ".map(e => e.style.color)"_s)
                                    .toStringList();
    QVERIFY(colours.contains(u"rgb(255, 0, 0)"_s));
    QVERIFY(colours.contains(u"rgb(0, 0, 0)"_s));
    QCOMPARE(Evaluate(View(), u"Array.from(document.querySelectorAll('span[id$=\"_Answer\"]'))"
                              ".every(e => e.style.display === '')"_s)
                 .toBool(),
             true);
    // Grading hides xsqbda and shows ycqbda.
    QVERIFY(!test.ToolButton(u"xsqbda"_s)->isVisible());
    QVERIFY(test.ToolButton(u"ycqbda"_s)->isVisible());

    // The practised chapter gets the tested picture at once.
    QVERIFY(m_chapter->Tree()->currentItem()->data(0, Qt::UserRole + 4).toBool());
}

void TestPractice::answeringNoKeepsHistoryAndColours()
{
    // A fresh page is needed because the previous test already graded this one.
    ShowChapterAgain();
    const QStringList before = Rows(m_dbFile, u"SELECT COUNT(*) FROM History"_s);
    TickFirstOptionOfEveryQuestion();
    // No to the save question: one recorded message proves it was asked, the History count stays
    // as it was and the grading colours remain.
    m_messages->nextAnswers = {false};
    Click(u"pyst"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return m_messages->messages.size() == 1; }));
    QCOMPARE(Rows(m_dbFile, u"SELECT COUNT(*) FROM History"_s), before);
    QVERIFY(Evaluate(View(), u"Array.from(document.querySelectorAll('span[id$=\"_Color\"]'))"
                             ".some(e => e.style.color === 'rgb(255, 0, 0)')"_s)
                .toBool());
}

void TestPractice::commandLinks()
{
    ShowChapterAgain();
    // The first answer span's id is kept so its display can be followed across the two clicks.
    const QString firstAnswer = Evaluate(View(), u"document.querySelector('span[id$=\"_Answer\"]').id"_s).toString();
    const QString link = u"a[href*=\"ShowHideAnswer\"]"_s;
    ClickLink(View(), link);
    // The first click shows the answers and the link text changes, and the second hides them again
    // and restores the text.
    QVERIFY(UiTestSupport::WaitFor([&] { return SpanDisplay(View(), firstAnswer).isEmpty(); }));
    QCOMPARE(Evaluate(View(), u"document.querySelector('%1').innerText"_s.arg(link)).toString(), u"隐藏答案"_s);
    ClickLink(View(), link);
    QVERIFY(UiTestSupport::WaitFor([&] { return SpanDisplay(View(), firstAnswer) == u"none"_s; }));
    QCOMPARE(Evaluate(View(), u"document.querySelector('%1').innerText"_s.arg(link)).toString(), u"显示答案"_s);

    const QString favLink =
        Evaluate(View(), u"document.querySelector('a[href*=\"FavTest\"]').getAttribute('href')"_s).toString();
    // Everything after the first '=' in the href, so "...AllTestID=57" gives "57".
    const QString allTestID = favLink.section(u'=', 1);
    ClickLink(View(), u"a[href*=\"FavTest\"]"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return !m_messages->messages.isEmpty(); }));
    QCOMPARE(m_messages->messages, QStringList{u"已成功收藏本题。"_s});
    // IsFav reads back from the database as the text TRUE.
    QCOMPARE(Rows(m_dbFile, u"SELECT IsFav FROM AllTest WHERE AllTestID=%1"_s.arg(allTestID)), QStringList{u"TRUE"_s});

    m_messages->messages.clear();
    ClickLink(View(), u"a[href*=\"ReportError\"]"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return !m_messages->messages.isEmpty(); }));
    QCOMPARE(m_messages->messages, QStringList{u"数据保存成功。"_s});
    const QString rightAnswer =
        Evaluate(View(), u"document.querySelector('input[type=hidden][name$=\"_Answer\"]').value"_s).toString();
    // The error dialog opens with the question's answer, taken from the page's hidden field.
    QCOMPARE(m_log.errorDialogAnswer, rightAnswer);
    // Exactly one ReportError row, holding the dialog's B and IsReport FALSE.
    QCOMPARE(Rows(m_dbFile, u"SELECT AllTestID,Answer,RightAnswer,IsReport FROM ReportError"_s),
             QStringList{u"%1|%2|B|FALSE"_s.arg(allTestID, rightAnswer)});

    // Rating through a star link: the dialog gets the stored rating.
    m_messages->messages.clear();
    // The page has no star link of its own, so one is added by script with the href form the
    // window handles.
    Evaluate(
        View(),
        u"const a = document.createElement('a'); a.id = 'star'; a.href = 'http://Test.html[StartTest]AllTestID=%1';"
        " document.body.appendChild(a);"_s.arg(allTestID));
    ClickLink(View(), u"#star"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return !m_messages->messages.isEmpty(); }));
    // 0 means the dialog opened with no rating checked, so the question had none stored.
    QCOMPARE(m_log.starShown, 0);
    QCOMPARE(m_messages->messages, QStringList{u"已将本题设定为4星级试题。"_s});
    QCOMPARE(Rows(m_dbFile, u"SELECT Star FROM AllTest WHERE AllTestID=%1"_s.arg(allTestID)), QStringList{u"4"_s});
}

void TestPractice::unknownCommandIsReportedNotFollowed()
{
    QString reported;
    // SetErrorReporter returns the previous reporter so it can be put back; until then error
    // reports land in reported.
    const auto previous = TErrorReport::SetErrorReporter([&](const QString &text) { reported = text; });
    const QUrl page = View().url();
    // One link names an unknown command, and the other gives a non-integer AllTestID to a known
    // one.
    Evaluate(
        View(),
        u"for (const [id, href] of [['odd', 'http://Test.html[Nothing]X=1/'], ['bad', 'http://Test.html[FavTest]AllTestID=x']]) {"
        " const a = document.createElement('a'); a.id = id; a.href = href; document.body.appendChild(a); }"_s);
    ClickLink(View(), u"#odd"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return !m_messages->messages.isEmpty(); }));
    // The notice quotes the url lowercased and without its trailing slash.
    QCOMPARE(m_messages->messages, QStringList{u"Url=http://test.html[nothing]x=1，没有相应的操作"_s});

    ClickLink(View(), u"#bad"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return !reported.isEmpty(); }));
    // Restored before the comparisons, since a failing QCOMPARE returns at once and would leave a
    // reporter holding a reference to this local string.
    TErrorReport::SetErrorReporter(previous);
    QCOMPARE(reported, u"'x' is not a valid integer value"_s);
    // The same url proves that neither link navigated the view away.
    QCOMPARE(View().url(), page);
}

void TestPractice::fontSizeStopsAtItsLimits()
{
    ShowChapterAgain();
    // Reads the font size of the first stylesheet rule that sets one.
    const QString firstSize = u"Array.from(document.styleSheets).flatMap(s => Array.from(s.cssRules))"
                              ".find(r => r.style && r.style.fontSize).style.fontSize"_s;
    QCOMPARE(Evaluate(View(), firstSize).toString(), u"16px"_s);
    for (int i = 0; i < 5; ++i)
        Click(u"da"_s);
    QCOMPARE(Evaluate(View(), firstSize).toString(), u"49px"_s);  // 16 20 25 31 39 49
    QVERIFY(m_messages->messages.isEmpty());
    // From the largest step a sixth click is refused with a notice and changes nothing.
    Click(u"da"_s);
    QCOMPARE(m_messages->messages, QStringList{u"不能将字体设置得过大。"_s});
    // Eight steps down from step 5 reach -3 without a notice, and the ninth is refused, so the
    // steps run from -3 to 5.
    for (int i = 0; i < 8; ++i)
        Click(u"xiao"_s);
    QCOMPARE(m_messages->messages.size(), 1);
    Click(u"xiao"_s);
    QCOMPARE(m_messages->messages.last(), u"不能将字体设置得过小。"_s);
    QCOMPARE(m_chapter->TestWindow()->FontStep(), -3);
    ShowChapterAgain();
    // A fresh page starts again at step 0.
    QCOMPARE(m_chapter->TestWindow()->FontStep(), 0);
}

void TestPractice::redoClearsRepliesAndColours()
{
    ShowChapterAgain();
    TickFirstOptionOfEveryQuestion();
    // No to the save question after grading.
    m_messages->nextAnswers = {false};
    Click(u"pyst"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return m_messages->messages.size() == 1; }));

    // Yes to the question asked before replies are cleared.
    m_messages->nextAnswers = {true};
    Click(u"cxdt"_s);
    QCOMPARE(m_messages->messages.last(), u"重新答题会清除当前所选择的答案，是否继续？"_s);
    const QVariantList state =
        Evaluate(
            View(),
            u"[document.querySelectorAll('input:checked').length,"
            " Array.from(document.querySelectorAll('span[id$=\"_Color\"]')).every(e => e.style.color === 'rgb(0, 0, 0)'),"
            " Array.from(document.querySelectorAll('span[id$=\"_Answer\"]')).every(e => e.style.display === 'none')]"_s)
            .toList();
    // After the redo there are no checked inputs, every question is black again and every answer
    // is hidden.
    QCOMPARE(state, (QVariantList{0, true, true}));
    QVERIFY(m_chapter->TestWindow()->ToolButton(u"xsqbda"_s)->isVisible());

    // Grading mode is over: a plain submission is not graded.
    const int shown = m_log.resultRows.size();
    // The empty Evaluate and qWait(0) let any grading set off by the submission reach the result
    // dialog before the count is compared.
    View().SubmitForm(u"form1"_s);
    Evaluate(View(), u"1"_s);
    QTest::qWait(0);
    QCOMPARE(m_log.resultRows.size(), shown);
}

void TestPractice::filterRebuildsTheChapterPaper()
{
    ShowChapterAgain();
    const int cptID = m_chapter->TestWindow()->Attempt().Cptid;
    const QStringList styles =
        Rows(m_dbFile, u"SELECT DISTINCT A.StyleID, S.Style FROM AllTest A JOIN Style S ON S.StyleID=A.StyleID "
                       "WHERE A.CptID=%1 ORDER BY A.StyleID"_s.arg(cptID));
    // At least two styles are needed, or keeping one would leave the paper unchanged.
    QVERIFY(styles.size() > 1);
    // Keep the chapter's first style, all questions.
    const int keptStyleID = styles.at(0).section(u'|', 0, 0).toInt();
    const QString keptStyle = styles.at(0).section(u'|', 1);
    // Only the kept style stays checked before OK, and the filter is left with all its questions.
    m_dialogs->On<TfrmFilterTest>([keptStyle](TfrmFilterTest &dialog) {
        auto *list = dialog.findChild<QTreeWidget *>(u"lvStyleRange"_s);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QTreeWidgetItem *item = list->topLevelItem(row);
            item->setCheckState(0, item->text(0) == keptStyle ? Qt::Checked : Qt::Unchecked);
        }
        dialog.findChild<QPushButton *>(u"btnOK"_s)->click();
        return dialog.result();
    });
    // Yes to the question that filtering clears the replies.
    m_messages->nextAnswers = {true};

    QSignalSpy loaded(&View(), &THtmlView::DocumentComplete);
    Click(u"stgl"_s);
    QVERIFY(loaded.wait(UiTestSupport::Patience));
    QCOMPARE(m_messages->messages, QStringList{u"试题过滤会清除当前所选择的答案，是否继续？"_s});
    const int questions = Evaluate(View(), u"document.querySelectorAll('span[id$=\"_Color\"]').length"_s).toInt();
    QVERIFY(questions > 0);
    const int ofStyle =
        Rows(m_dbFile, u"SELECT COUNT(*) FROM AllTest WHERE CptID=%1 AND StyleID=%2"_s.arg(cptID).arg(keptStyleID))
            .value(0)
            .toInt();
    // The rebuilt page has one colour span per question of the kept style in this chapter.
    QCOMPARE(questions, ofStyle);
}

void TestPractice::secondClickOnTheChapterDoesNotRebuild()
{
    ShowChapterAgain();
    QTreeWidgetItem *chapter = m_chapter->Tree()->currentItem();
    // A rebuilt page would lose this marker, so finding it again proves the page was kept.
    Evaluate(View(), u"document.body.dataset.marker = 'kept'"_s);
    const QRect place = m_chapter->Tree()->visualItemRect(chapter);
    QTest::mousePress(m_chapter->Tree()->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseRelease(m_chapter->Tree()->viewport(), Qt::LeftButton, {}, place.center());
    QCOMPARE(Evaluate(View(), u"document.body.dataset.marker"_s).toString(), u"kept"_s);
}

void TestPractice::onlyChapterPapersCanBeFiltered()
{
    // A stand-alone test window holding a simulated exam: its filter button only gives a notice,
    // and no dialog opens.
    TfrmTest exam;
    THistoryRec attempt;
    attempt.Caption = u"模拟考试"_s;
    attempt.TestKind = TestKindSimulatedExam;
    exam.ShowPaper(u"<html><body><form name=\"form1\"></form></body></html>"_s, attempt, false, nullptr);
    QVERIFY(UiTestSupport::WaitForDocument(*exam.View()));
    const int dialogsShown = int(m_dialogs->shown.size());
    QTest::mouseClick(exam.ToolButton(u"stgl"_s), Qt::LeftButton);
    QCOMPARE(m_messages->messages, QStringList{u"只有章节练习才能过滤试题。"_s});
    QCOMPARE(m_dialogs->shown.size(), dialogsShown);
}

void TestPractice::leavingUngradedRepliesAsksFirst()
{
    ShowChapterAgain();
    QTreeWidgetItem *first = m_chapter->Tree()->currentItem();
    QTreeWidgetItem *second = nullptr;
    // Takes the first sibling under the same parent that is not the current chapter, so the
    // current chapter must have a parent.
    for (int i = 0; i < first->parent()->childCount() && !second; ++i)
        second = first->parent()->child(i) != first ? first->parent()->child(i) : nullptr;
    QVERIFY(second);
    const int firstID = m_chapter->TestWindow()->Attempt().Cptid;
    // Qt::UserRole + 2 holds the chapter id, checked against Cptid once the page opens.
    const int secondID = second->data(0, Qt::UserRole + 2).toInt();

    // Nothing answered: the other chapter opens at once, and at its top.
    Evaluate(View(), u"window.scrollTo(0, document.body.scrollHeight)"_s);
    QVERIFY(Evaluate(View(), u"window.scrollY"_s).toInt() > 0);
    {
        QSignalSpy loaded(&View(), &THtmlView::DocumentComplete);
        PressNode(second);
        QVERIFY(loaded.wait(UiTestSupport::Patience));
    }
    QCOMPARE(m_chapter->TestWindow()->Attempt().Cptid, secondID);
    QCOMPARE(Evaluate(View(), u"window.scrollY"_s).toInt(), 0);
    QVERIFY(m_messages->messages.isEmpty());

    // Answered, not graded: No keeps the page and its chapter's highlight.
    TickFirstOptionOfEveryQuestion();
    // The marker shows below whether the page survived the No.
    Evaluate(View(), u"document.body.dataset.marker = 'kept'"_s);
    m_messages->nextAnswers = {false};
    PressNode(first);
    QVERIFY(UiTestSupport::WaitFor([&] { return !m_messages->messages.isEmpty(); }));
    QCOMPARE(m_messages->messages, QStringList{LeaveQuestion});
    QCOMPARE(Evaluate(View(), u"document.body.dataset.marker"_s).toString(), u"kept"_s);
    QCOMPARE(m_chapter->TestWindow()->Attempt().Cptid, secondID);
    // After No the tree selection goes back to the chapter still shown.
    QCOMPARE(m_chapter->Tree()->currentItem(), second);

    // Yes: the chapter clicked opens.
    m_messages->messages.clear();
    m_messages->nextAnswers = {true};
    {
        QSignalSpy loaded(&View(), &THtmlView::DocumentComplete);
        PressNode(first);
        QVERIFY(loaded.wait(UiTestSupport::Patience));
    }
    QCOMPARE(m_messages->messages, QStringList{LeaveQuestion});
    QCOMPARE(m_chapter->TestWindow()->Attempt().Cptid, firstID);
    QCOMPARE(m_chapter->Tree()->currentItem(), first);

    // Graded replies are not lost by leaving, until one of them changes.
    TickFirstOptionOfEveryQuestion();
    m_messages->messages.clear();
    m_messages->nextAnswers = {false};
    Click(u"pyst"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return m_messages->messages.size() == 1; }));
    const QString firstOption = u"document.querySelector('input[type=radio][id$=\"_Reply_A\"]')"_s;
    Evaluate(View(),
             u"const a = %1; Array.from(document.getElementsByName(a.name)).find(e => e !== a).checked = true"_s.arg(
                 firstOption));
    m_messages->nextAnswers = {false};
    PressNode(second);
    QVERIFY(UiTestSupport::WaitFor([&] { return m_messages->messages.size() == 2; }));
    QCOMPARE(m_messages->messages, (QStringList{SaveQuestion, LeaveQuestion}));
    Evaluate(View(), firstOption + u".checked = true"_s);
    {
        QSignalSpy loaded(&View(), &THtmlView::DocumentComplete);
        PressNode(second);
        QVERIFY(loaded.wait(UiTestSupport::Patience));
    }
    QCOMPARE(m_messages->messages.size(), 2);
    QCOMPARE(m_chapter->TestWindow()->Attempt().Cptid, secondID);
}

void TestPractice::gradingAnEmptyPaperAsksFirst()
{
    ShowChapterAgain();
    const QStringList before = Rows(m_dbFile, u"SELECT COUNT(*) FROM History"_s);
    const QString firstAnswer = Evaluate(View(), u"document.querySelector('span[id$=\"_Answer\"]').id"_s).toString();

    // No: nothing happens, not even the answers showing.
    m_messages->nextAnswers = {false};
    Click(u"pyst"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return !m_messages->messages.isEmpty(); }));
    Evaluate(View(), u"1"_s);
    QTest::qWait(0);
    QCOMPARE(m_messages->messages, QStringList{EmptyGradeQuestion});
    QVERIFY(m_log.resultRows.isEmpty());
    QCOMPARE(SpanDisplay(View(), firstAnswer), u"none"_s);
    QVERIFY(m_chapter->TestWindow()->ToolButton(u"xsqbda"_s)->isVisible());

    // Yes: graded as usual.
    m_messages->nextAnswers = {true, false};
    Click(u"pyst"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return m_messages->messages.size() == 3; }));
    QCOMPARE(m_messages->messages.mid(1), (QStringList{EmptyGradeQuestion, SaveQuestion}));
    QCOMPARE(m_log.resultRows.size(), 1);
    QCOMPARE(Rows(m_dbFile, u"SELECT COUNT(*) FROM History"_s), before);
}

void TestPractice::replyInputsThatCount_data()
{
    QTest::addColumn<QString>("fill");
    QTest::addColumn<bool>("answered");
    QTest::newRow("untouched, hidden fields set") << QString() << false;
    QTest::newRow("radio") << u"document.getElementById('r').checked = true"_s << true;
    QTest::newRow("check box") << u"document.getElementById('c').checked = true"_s << true;
    QTest::newRow("blank text") << u"document.getElementById('t').value = '  '"_s << false;
    QTest::newRow("text") << u"document.getElementById('t').value = '答'"_s << true;
    QTest::newRow("text area") << u"document.getElementById('a').value = '答'"_s << true;
    QTest::newRow("list") << u"document.getElementById('s').value = 'B'"_s << true;
    QTest::newRow("list cleared") << u"window.quizora.clearReplies()"_s << false;
}

void TestPractice::replyInputsThatCount()
{
    QFETCH(QString, fill);
    QFETCH(bool, answered);
    // Built once and reused by every data row.
    if (!m_inputsView) {
        m_inputsView = std::make_unique<THtmlView>();
        m_inputsView->ShowHTMLPage(
            u"<html><body><form name=\"form1\"><input type=\"hidden\" name=\"h\" value=\"A\">"
            "<input type=\"radio\" id=\"r\" name=\"q1\" value=\"A\"><input type=\"checkbox\" id=\"c\" name=\"q2\" value=\"A\">"
            "<input type=\"text\" id=\"t\" name=\"q3\"><textarea id=\"a\" name=\"q4\"></textarea>"
            "<select id=\"s\" name=\"q5\"><option value=\"\">答案</option><option value=\"B\">B</option></select>"
            "</form></body></html>"_s);
        QVERIFY(UiTestSupport::WaitForDocument(*m_inputsView));
    }
    THtmlView &view = *m_inputsView;
    // The form is reset before each fill, so every row starts from the defaults, and the hidden
    // field's preset A must not count as a reply.
    Evaluate(view, u"document.forms.form1.reset(); "_s + fill);
    QCOMPARE(HasReplies(view, false), answered);
    QCOMPARE(HasReplies(view, true), answered);
    // Once marked graded, the same inputs no longer count as ungraded replies.
    view.MarkRepliesGraded();
    QVERIFY(!HasReplies(view, true));
}

void TestPractice::otherPapersAskAndTheLatestRequestWins()
{
    // The path of the main window's papers (search, favourites, history, the simulated exam).
    QWidget panel;
    panel.resize(600, 400);
    panel.show();
    // The path of the main window's papers, as the comment above says, with a checkbox so a page
    // can be answered.
    TPaperHost host(panel);
    const auto page = [](const QString &name) {
        return u"<html><body><form name=\"form1\"><input type=\"checkbox\" id=\"c\" name=\"q\" value=\"A\">"
               "</form><p id=\"name\">%1</p></body></html>"_s.arg(name);
    };
    const auto shown = [&host] {
        return Evaluate(*host.TestWindow()->View(), u"document.getElementById('name').innerText"_s).toString();
    };
    THistoryRec attempt;
    attempt.TestKind = TestKindSearch;
    host.ShowPaper(page(u"one"_s), attempt);
    QVERIFY(UiTestSupport::WaitForDocument(*host.TestWindow()->View()));
    Evaluate(*host.TestWindow()->View(), u"document.getElementById('c').checked = true"_s);

    // Two requests while the page is asked: one question, for the later one.
    m_messages->nextAnswers = {false};
    host.ShowPaper(page(u"two"_s), attempt);
    host.ShowPaper(page(u"three"_s), attempt);
    QVERIFY(UiTestSupport::WaitFor([&] { return !m_messages->messages.isEmpty(); }));
    QCOMPARE(shown(), u"one"_s);

    m_messages->nextAnswers = {true};
    QSignalSpy loaded(host.TestWindow()->View(), &THtmlView::DocumentComplete);
    host.ShowPaper(page(u"four"_s), attempt);
    QVERIFY(loaded.wait(UiTestSupport::Patience));
    QCOMPARE(shown(), u"four"_s);
    // Two questions in all: one for the pair of quick requests and one for page four.
    QCOMPARE(m_messages->messages, (QStringList{LeaveQuestion, LeaveQuestion}));
}

// No command leaves a pressed look behind, and a button offered again comes
// back looking normal.
void TestPractice::toolButtonsLookAsBeforeAfterTheirCommand()
{
    ShowChapterAgain();
    TfrmTest &test = *m_chapter->TestWindow();
    // Every command is clicked with No queued for any question it asks.
    const QStringList commands{u"da"_s,     u"xiao"_s, u"jmsz"_s, u"dyst"_s, u"stgl"_s, u"xsqbda"_s,
                               u"ycqbda"_s, u"cxdt"_s, u"pyst"_s, u"qpxs"_s, u"tcqp"_s};
    for (const QString &command : commands) {
        m_messages->messages.clear();
        m_messages->nextAnswers = {false};
        Click(command);
        // Grading asks about the empty paper once the page answered.
        if (command == u"pyst"_s)
            QVERIFY(UiTestSupport::WaitFor([&] { return !m_messages->messages.isEmpty(); }));
        // After each command every picture button of the window is checked for a pressed look.
        for (const TPictureButton *button : test.findChildren<TPictureButton *>())
            QVERIFY2(button->State() != TPictureButton::Pressed, qPrintable(command + u": "_s + button->objectName()));
    }
    // These two are expected to be offered again by the end, and to look normal.
    for (const QString &again : {u"xsqbda"_s, u"qpxs"_s})
        QCOMPARE(test.ToolButton(again)->State(), TPictureButton::Normal);
}

// The test window's width runs from the chapter window beside its tree in an
// 800-pixel main window to the whole of a wide main window.
void TestPractice::elapsedTimeIsNeverCut()
{
    QWidget panel;
    panel.show();
    TPaperHost host(panel);
    THistoryRec attempt;
    attempt.TestKind = TestKindSearch;
    host.ShowPaper(u"<html><body><form name=\"form1\"></form></body></html>"_s, attempt);
    TfrmTest &test = *host.TestWindow();
    // The offscreen screen is 800 pixels wide; a real one lets the window grow.
    test.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QLabel *time = test.findChild<QLabel *>(u"lblTime"_s);
    QVERIFY(time);
    QVERIFY(time->text().startsWith(u"答题耗时："_s));
    // Steps through every width from 540 to 1920, checking that the time label is visible, not
    // narrower than its size hint and inside its bar.
    for (int width = 540; width <= 1920; ++width) {
        panel.resize(width, 400);
        QVERIFY(UiTestSupport::WaitFor([&] { return test.width() == width; }));
        QCoreApplication::sendPostedEvents();  // the bar's layout after its fitting
        QVERIFY2(time->isVisible() && time->width() >= time->sizeHint().width(),
                 qPrintable(u"%1: %2 of %3"_s.arg(width).arg(time->width()).arg(time->sizeHint().width())));
        // The right edge must lie inside the parent's width, or the label is cut at the window's
        // edge.
        QVERIFY2(time->geometry().right() < time->parentWidget()->width(), qPrintable(QString::number(width)));
    }
}

// Unlike the picture test, this one needs no setup before the application is created, so the
// standard main is enough.
QTEST_MAIN(TestPractice)
#include "test_practice.moc"
