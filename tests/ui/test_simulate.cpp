// The simulated exam room: its count editors and their rules, what "开始考试"
// accepts and refuses, and the way from the bar button to a graded paper.
#include <QtTest>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/util/Errors.h"
#include "ui/forms/TErrorReport.h"
#include "ui/html/THtmlView.h"
#include "ui/main/TQuizoraApplication.h"
#include "ui/main/TfrmMain.h"
#include "ui/practice/TfrmTest.h"
#include "ui/practice/TfrmTest_Result.h"
#include "ui/simulate/TfrmSimulateExam.h"
#include "ui/widgets/TCheckList.h"
#include "ui/widgets/THintControl.h"
#include "ui/widgets/TPictureButton.h"

using namespace Qt::StringLiterals;
using TestSupport::Rows;
using UiTestSupport::Evaluate;

using UiTestSupport::Child;

namespace {

// Collects every text given to the error reporter that initTestCase installs. init empties it
// before each test, and the window tests end by checking that it is still empty.
QStringList g_reportedErrors;

// The hint expected when a count editor is left holding a whole number outside 0 to 100. It is
// compared both with hintRequested payloads and with the text in the main window's hint window.
const QString RangeHint = u"题量的范围为：0～100"_s;
// The hint expected once for each keystroke a count editor drops because it is not a digit, "." or
// backspace.
const QString DigitsHint = u"只能输入数字"_s;

// Shows the dialog and makes it the active window, so focus moves as a user's would.
bool ShowActive(QWidget &dialog)
{
    // The dialog is shown before it is activated, because a widget that is not shown cannot become
    // the active window.
    dialog.show();
    dialog.activateWindow();
    // A dialog over the main window counts as active with it; wait until it has the focus itself.
    return UiTestSupport::WaitFor([&dialog] { return QApplication::activeWindow() == &dialog; });
}

// Ten styles, the last of them with a long name; three subjects, two sources.
std::unique_ptr<FixtureBank> TenStyleBank()
{
    // Ten Style rows are more than one column of seven count editors holds, so the dialog opens a
    // second column. Style 10 carries the long name that widens the dialog past its usual size.
    auto bank = std::make_unique<FixtureBank>();
    bank->Exec(QStringList{
        u"INSERT INTO Style (StyleID,Style,Score,Explain,Type,Sortid) VALUES "
        "(1,'单选题',1,'','ATEST',1),(2,'多选题',2,'','XTEST',2),(3,'共用题干单选题',1,'','A3TEST',3),"
        "(4,'案例分析题',2,'','A3TEST',4),(5,'共用备选答案题',1,'','BTEST',5),(6,'判断题',1,'','PDTEST',6),"
        "(7,'填空题',1,'','TKTEST',7),(8,'简答题',5,'','JDTEST',8),(9,'名词解释',2,'','JDTEST',9),"
        "(10,'计算分析与综合应用题（不定项选择）',2,'','XTEST',10)"_s,
        u"INSERT INTO Subject (SbjID,Subject,SortID) VALUES (1,'基础知识',1),(2,'过程与方法',2),(3,'综合案例',3)"_s,
        u"INSERT INTO Source (SrcID,Source,Sortid) VALUES (1,'同步练习',1),(2,'模拟试卷',2)"_s});
    return bank;
}

// Writes the chosen counts as "StyleID:Count" pairs joined by commas, in array order; for example
// style 1 with 2 and style 7 with 0 give "1:2,7:0". An empty array gives an empty string, which is
// what the refused rows of confirm_data leave unset.
QString StyleNumsText(const TStyleNumArr &styleNums)
{
    QStringList parts;
    for (const TStyleNumRec &styleNum : styleNums)
        parts << u"%1:%2"_s.arg(styleNum.StyleID).arg(styleNum.Count);
    return parts.join(u',');
}

// Joins one numeric field of each row, picked by a pointer to member, into a comma list; subjects
// with SbjID 1 and 3 give "1,3".
template <typename TRec, typename TId>
QString IdsText(const QList<TRec> &rows, TId TRec::*id)
{
    QStringList ids;
    for (const TRec &row : rows)
        ids << QString::number(row.*id);
    return ids.join(u',');
}

}  // namespace

// Drives the simulated exam dialog on its own and through the main window's bar. init builds the
// shared ten-style bank lazily, and each test that needs a different bank releases it first.
class TestSimulate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Sends error reports into g_reportedErrors, so that a test can assert afterwards that
        // nothing was reported.
        TErrorReport::SetErrorReporter([](const QString &text) { g_reportedErrors << text; });
    }
    void init()
    {
        g_reportedErrors.clear();
        // The bank is built only when missing. The three main-window tests reset m_bank, so
        // whichever test runs after them gets a fresh ten-style bank, with BuildGlobe run on it
        // again.
        if (!m_bank) {
            m_bank = TenStyleBank();
            m_bank->BuildGlobe();
        }
    }
    // Releases the shared bank while the application object in main is still alive.
    void cleanupTestCase() { m_bank.reset(); }

    void opensWithEverythingTickedAndAllQuestions();
    void tenStylesMakeTwoColumns();
    void countEditorsTakeDigitsAndRefuseOutOfRange();
    void confirm_data();
    void confirm();
    void bankWithoutStylesSaysSoFromTheBar();
    void barButtonShowsAGradedPaper();
    void weakSpotsPredictBeforeAndBesideTheResult();

private:
    // The shared ten-style bank; it is null after a test that resets it, until the next init.
    std::unique_ptr<FixtureBank> m_bank;
};

void TestSimulate::opensWithEverythingTickedAndAllQuestions()
{
    // Built directly instead of through Ask, so its widgets can be inspected while it is shown.
    TfrmSimulateExam dialog;
    QVERIFY(ShowActive(dialog));
    QCOMPARE(dialog.windowTitle(), u"模拟考场"_s);
    auto *pages = Child<QTabWidget>(dialog, u"PageControl1"_s);
    // Opens on the first page, 设置题量, and the first count editor holds the focus.
    QCOMPARE(pages->currentIndex(), 0);
    QStringList pageCaptions;
    for (int page = 0; page < pages->count(); ++page)
        pageCaptions << pages->tabText(page);
    QCOMPARE(pageCaptions, (QStringList{u"设置题量"_s, u"试题科目"_s, u"试题来源"_s}));
    QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(dialog, u"CurEdit11"_s));

    // The expected state of each range button: only 全部试题 starts checked, and 星级试题 exists but stays
    // hidden.
    const struct
    {
        const char *name;
        QString caption;
        bool checked;
        bool visible;
    } ranges[] = {{"rbAllTest", u"全部试题"_s, true, true},     {"rbNewTest", u"练习新题"_s, false, true},
                  {"rbErrTest", u"错题重做"_s, false, true},    {"rbWeakTest", u"薄弱环节"_s, false, true},
                  {"rbStartTest", u"星级试题"_s, false, false}, {"rbFavTest", u"收藏夹"_s, false, true}};
    for (const auto &range : ranges) {
        auto *button = Child<QRadioButton>(dialog, QLatin1String(range.name));
        QCOMPARE(button->text(), range.caption);
        QCOMPARE(button->isChecked(), range.checked);
        QCOMPARE(button->isVisibleTo(&dialog), range.visible);
    }

    const struct
    {
        const char *name;
        QString column;
        QStringList rows;
    } lists[] = {{"lvSubjectRange", u"科目名称"_s, {u"基础知识"_s, u"过程与方法"_s, u"综合案例"_s}},
                 {"lvSourceRange", u"来源名称"_s, {u"同步练习"_s, u"模拟试卷"_s}}};
    // Each list must show its rows in database sort order with all of them ticked. Its column
    // caption is read from the header view in the list's parent widget, column 0.
    for (const auto &list : lists) {
        auto *view = Child<TCheckList>(dialog, QLatin1String(list.name));
        QStringList rows;
        for (int row = 0; row < view->count(); ++row)
            rows << view->item(row)->text();
        QCOMPARE(rows, list.rows);
        QCOMPARE(view->CheckedCount(), int(list.rows.size()));
        auto *header = view->parentWidget()->findChild<QHeaderView *>();
        QVERIFY(header);
        QCOMPARE(header->model()->headerData(0, Qt::Horizontal).toString(), list.column);
    }

    // "取消" 24 pixels from the right edge, "开始考试" 2 pixels to its left.
    auto *ok = Child<QPushButton>(dialog, u"btnOK"_s);
    auto *cancel = Child<QPushButton>(dialog, u"btnCancel"_s);
    QCOMPARE(ok->text(), u"开始考试"_s);
    QCOMPARE(cancel->text(), u"取消"_s);
    // Mapping each button's right edge into dialog coordinates: in a dialog W pixels wide, 取消 ends
    // at W − 24, and 开始考试 ends two pixels before 取消's left edge.
    QCOMPARE(cancel->mapTo(&dialog, QPoint(cancel->width(), 0)).x(), dialog.width() - 24);
    QCOMPARE(ok->mapTo(&dialog, QPoint(ok->width(), 0)).x(), cancel->mapTo(&dialog, QPoint()).x() - 2);

    // "取消" hands back nothing.
    DialogAnswers answers;
    // The handler registered for this dialog type acts on the dialog when Ask opens it, and
    // returns the dialog's result as Ask's outcome.
    answers.On<TfrmSimulateExam>([](TfrmSimulateExam &asked) {
        Child<QLineEdit>(asked, u"CurEdit11"_s)->setText(u"5"_s);
        Child<QPushButton>(asked, u"btnCancel"_s)->click();
        return asked.result();
    });
    TSimulateExamRec settings;
    // A marker value: if Ask wrote anything back on cancel, TestRange would no longer equal
    // TestRangeWrong.
    settings.TestRange = TestRangeWrong;
    QVERIFY(!TfrmSimulateExam::Ask(settings, nullptr));
    QCOMPARE(int(settings.TestRange), int(TestRangeWrong));
    // No counts come back either, even though 5 was typed before cancelling.
    QVERIFY(settings.StyleNums.isEmpty());
}

void TestSimulate::tenStylesMakeTwoColumns()
{
    TfrmSimulateExam dialog;
    QVERIFY(ShowActive(dialog));
    QStringList names;
    // CountEditors lists the editors column by column, named CurEdit<row><column>: seven rows in
    // column 1, then the other three styles in column 2.
    for (const QLineEdit *editor : dialog.CountEditors())
        names << editor->objectName();
    QCOMPARE(names, (QStringList{u"CurEdit11"_s, u"CurEdit21"_s, u"CurEdit31"_s, u"CurEdit41"_s, u"CurEdit51"_s,
                                 u"CurEdit61"_s, u"CurEdit71"_s, u"CurEdit12"_s, u"CurEdit22"_s, u"CurEdit32"_s}));

    // Each column's editors line up after the widest name of that column only.
    const QList<QLineEdit *> &editors = dialog.CountEditors();
    QWidget *area = editors.first()->parentWidget();
    const QStringList styleNames = {
        u"单选题"_s, u"多选题"_s, u"共用题干单选题"_s, u"案例分析题"_s, u"共用备选答案题"_s,
        u"判断题"_s, u"填空题"_s, u"简答题"_s,         u"名词解释"_s,   u"计算分析与综合应用题（不定项选择）"_s};
    // Returns the width of the widest visible style label whose text lies in styleNames from first
    // up to but not including last. Labels are matched by text, so each column is chosen by its
    // index range.
    const auto widestName = [&](int first, int last) {
        int widest = 0;
        for (const QLabel *label : area->findChildren<QLabel *>()) {
            if (label->isVisibleTo(area) && styleNames.mid(first, last - first).contains(label->text()))
                widest = qMax(widest, label->width());
        }
        return widest;
    };
    // Column 1 editors sit at the 16-pixel left margin, plus the widest column-1 name, plus a
    // 4-pixel gap.
    QCOMPARE(editors.at(0)->x(), 16 + widestName(0, 7) + 4);
    for (int row = 1; row < 7; ++row) {
        QCOMPARE(editors.at(row)->x(), editors.at(0)->x());
        // Rows are one editor height plus 4 pixels apart.
        QCOMPARE(editors.at(row)->y() - editors.at(row - 1)->y(), editors.at(0)->height() + 4);
    }
    // Column 2 starts again at the top row: its first editor shares row 1's y, and its third
    // shares row 3's.
    QCOMPARE(editors.at(7)->y(), editors.at(0)->y());
    QCOMPARE(editors.at(9)->y(), editors.at(2)->y());

    // Column 2 starts 16 pixels after column 1's "题" labels; the dialog ends
    // 32 pixels after column 2's.
    int column1Right = 0;
    int column2Right = 0;
    int units = 0;
    // Each editor has a "题" unit label 4 pixels to its right. A label belongs to column 1 when it
    // starts left of column 2's first editor, and each column's rightmost label edge is kept.
    for (const QLabel *label : area->findChildren<QLabel *>()) {
        if (label->text() != u"题"_s)
            continue;
        ++units;
        const int right = label->x() + label->width();
        QCOMPARE(label->x(), label->x() < editors.at(7)->x() ? editors.at(0)->x() + editors.at(0)->width() + 4
                                                             : editors.at(7)->x() + editors.at(7)->width() + 4);
        int &columnRight = label->x() < editors.at(7)->x() ? column1Right : column2Right;
        columnRight = qMax(columnRight, right);
    }
    // Ten unit labels, one for each style.
    QCOMPARE(units, 10);
    // Column 2 begins after column 1's rightmost 题 edge, a 16-pixel gap, column 2's widest name
    // and a 4-pixel gap.
    QCOMPARE(editors.at(7)->x(), column1Right + 16 + widestName(7, 10) + 4);
    // The long name in column 2 makes the dialog wider than its minimum.
    QVERIFY(dialog.width() > 430);
    // The dialog's width follows the layout, ending 32 pixels after column 2's last 题 label.
    QCOMPARE(dialog.width(), column2Right + 32);

    // An editor stands for its style.
    DialogAnswers answers;
    // CurEdit32 is the tenth editor, so the 5 typed there goes to StyleID 10. Only styles whose
    // editor has text get an entry, which gives "10:5".
    answers.On<TfrmSimulateExam>([](TfrmSimulateExam &asked) {
        Child<QLineEdit>(asked, u"CurEdit32"_s)->setText(u"5"_s);
        Child<QPushButton>(asked, u"btnOK"_s)->click();
        return asked.result();
    });
    TSimulateExamRec settings;
    QVERIFY(TfrmSimulateExam::Ask(settings, nullptr));
    QCOMPARE(StyleNumsText(settings.StyleNums), u"10:5"_s);
}

void TestSimulate::countEditorsTakeDigitsAndRefuseOutOfRange()
{
    TfrmSimulateExam dialog;
    QVERIFY(ShowActive(dialog));
    // hintRequested carries the hint text first and the widget it concerns second. hinted drains
    // the spy, so each step sees only its own hints.
    QSignalSpy hints(&dialog, &TfrmBaseModalForm::hintRequested);
    auto *first = Child<QLineEdit>(dialog, u"CurEdit11"_s);
    auto *second = Child<QLineEdit>(dialog, u"CurEdit21"_s);
    const auto hinted = [&hints] {
        QStringList texts;
        for (const QList<QVariant> &hint : std::as_const(hints))
            texts << hint.at(0).toString();
        hints.clear();
        return texts;
    };

    // Digits, "." and backspace pass; other characters are dropped, each with
    // a hint; shortcuts type nothing and pass.
    QTest::keyClicks(first, u"1a2. -"_s);
    QCOMPARE(first->text(), u"12."_s);
    QCOMPARE(hinted(), QStringList(3, DigitsHint));
    // A full-width digit is sent as a raw key event carrying that text. It is not accepted as a
    // digit: the text stays the same, and exactly one hint is addressed to this editor.
    QKeyEvent fullWidthDigit(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"５"_s);
    QApplication::sendEvent(first, &fullWidthDigit);
    QCOMPARE(first->text(), u"12."_s);
    QCOMPARE(hints.size(), 1);
    QCOMPARE(hints.at(0).at(1).value<QWidget *>(), first);
    hints.clear();
    QTest::keyClick(first, Qt::Key_Backspace);
    QCOMPARE(first->text(), u"12"_s);
    // Ctrl+A selects the whole text without typing anything or giving a hint, so the 7 replaces
    // "12".
    QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(first, u"7"_s);
    QCOMPARE(first->text(), u"7"_s);
    QVERIFY(hinted().isEmpty());

    // Leaving: a whole number outside 0 to 100 is cleared and keeps the focus;
    // anything else is left for "开始考试".
    const struct
    {
        QString typed;
        QString kept;
    } leaves[] = {{u"101"_s, QString()}, {u"100"_s, u"100"_s}, {u"0"_s, u"0"_s}, {u"1.5"_s, u"1.5"_s}};
    for (const auto &leave : leaves) {
        first->setFocus();
        first->clear();
        QTest::keyClicks(first, leave.typed);
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(first->text(), leave.kept);
        // A refusal clears the editor, keeps the focus there so Tab never reaches the second
        // editor, and shows the range hint once.
        const bool refused = leave.kept.isEmpty();
        QCOMPARE(first->hasFocus(), refused);
        QCOMPARE(second->hasFocus(), !refused);
        QCOMPARE(hinted(), refused ? QStringList{RangeHint} : QStringList{});
    }

    // A pasted negative number is refused as well.
    first->setFocus();
    first->setText(u"-3"_s);
    second->setFocus(Qt::MouseFocusReason);
    QVERIFY(first->text().isEmpty());
    QVERIFY(first->hasFocus());
    QCOMPARE(hinted(), QStringList{RangeHint});
}

void TestSimulate::confirm_data()
{
    // Each entry, such as "CurEdit11=3", names an editor and the text set into it; editors not
    // listed stay empty.
    QTest::addColumn<QStringList>("counts");  // "editor=text"
    QTest::addColumn<QString>("range");
    QTest::addColumn<QList<int>>("untickedSubjects");
    QTest::addColumn<QList<int>>("untickedSources");
    QTest::addColumn<QStringList>("messages");
    // The page shown after the click is the page of the last check that failed. It stays at 2 when
    // the settings are accepted.
    QTest::addColumn<int>("page");           // after the click; it starts on 试题来源
    QTest::addColumn<QString>("focus");      // when not empty: the editor that has the focus after the click
    QTest::addColumn<QString>("styleNums");  // when accepted
    QTest::addColumn<int>("testRange");
    QTest::addColumn<QString>("subjects");
    QTest::addColumn<QString>("sources");
    QTest::addColumn<int>("conditions");

    const QList<int> none;
    const QString all = u"rbAllTest"_s;
    const QStringList accepted;
    const QString noFocus;
    const QString unset;
    // Zero is a valid count, but zero in every editor still means no count is set. Only the count
    // message appears, and the dialog returns to page 0.
    QTest::newRow("counts 0,0,0") << QStringList{u"CurEdit11=0"_s, u"CurEdit21=0"_s, u"CurEdit31=0"_s} << all << none
                                  << none << QStringList{u"请设置题量！"_s} << 0 << noFocus << unset << 0 << unset
                                  << unset << 0;
    // The messages of several failed checks are joined with CRLF into one message text. The dialog
    // moves to the page of the last one, here subjects on page 1.
    QTest::newRow("nothing typed, no subject") << QStringList{} << all << QList<int>{0, 1, 2} << none
                                               << QStringList{u"请设置题量！\r\n最少要选择一个试题科目！"_s} << 1
                                               << noFocus << unset << 0 << unset << unset << 0;
    QTest::newRow("no subject, no source")
        << QStringList{u"CurEdit11=3"_s} << all << QList<int>{0, 1, 2} << QList<int>{0, 1}
        << QStringList{u"最少要选择一个试题科目！\r\n最少要选择一个试题来源！"_s} << 2 << noFocus << unset << 0 << unset
        << unset << 0;
    // An invalid number stops before the other checks, on its editor.
    QTest::newRow("\".\" alone") << QStringList{u"CurEdit11=3"_s, u"CurEdit21=."_s, u"CurEdit12=x"_s} << all
                                 << QList<int>{0, 1, 2} << none << QStringList{u"请正确填写题量，.不是有效的数字"_s}
                                 << 0 << u"CurEdit21"_s << unset << 0 << unset << unset << 0;
    QTest::newRow("one editor with 5") << QStringList{u"CurEdit21=5"_s} << all << none << none << accepted << 2
                                       << noFocus << u"2:5"_s << 1 << u"1,2,3"_s << u"1,2"_s << 0;
    // An explicit 0 still gives an entry, and entries follow column-by-column editor order:
    // CurEdit11 is style 1, CurEdit71 style 7 and CurEdit12 style 8, which gives "1:2,7:0,8:4".
    QTest::newRow("0 gives an entry, column by column")
        << QStringList{u"CurEdit12=4"_s, u"CurEdit71=0"_s, u"CurEdit11=2"_s} << all << none << none << accepted << 2
        << noFocus << u"1:2,7:0,8:4"_s << 1 << u"1,2,3"_s << u"1,2"_s << 0;
    // Unticking row 1, SbjID 2, leaves the subjects "1,3".
    QTest::newRow("one subject unticked") << QStringList{u"CurEdit11=1"_s} << all << QList<int>{1} << none << accepted
                                          << 2 << noFocus << u"1:1"_s << 1 << u"1,3"_s << u"1,2"_s << 2;
    // Unticking source row 0 leaves only SrcID 2.
    QTest::newRow("wrong ones, one source unticked")
        << QStringList{u"CurEdit11=1"_s} << u"rbErrTest"_s << none << QList<int>{0} << accepted << 2 << noFocus
        << u"1:1"_s << 3 << u"1,2,3"_s << u"2"_s << 5;
    QTest::newRow("favourites") << QStringList{u"CurEdit11=1"_s} << u"rbFavTest"_s << none << none << accepted << 2
                                << noFocus << u"1:1"_s << 5 << u"1,2,3"_s << u"1,2"_s << 1;
    // The weak spots choose among all questions: no range restriction.
    QTest::newRow("weak spots, one subject unticked")
        << QStringList{u"CurEdit11=1"_s} << u"rbWeakTest"_s << QList<int>{2} << none << accepted << 2 << noFocus
        << u"1:1"_s << 6 << u"1,2"_s << u"1,2"_s << 2;
}

void TestSimulate::confirm()
{
    QFETCH(QStringList, counts);
    QFETCH(QString, range);
    QFETCH(QList<int>, untickedSubjects);
    QFETCH(QList<int>, untickedSources);
    QFETCH(QStringList, messages);
    QFETCH(int, page);

    // sink records the text of each message box. answers runs the handler below when Ask opens the
    // dialog.
    RecordingMessageSink sink;
    DialogAnswers answers;
    int pageAfter = -1;
    bool stayedOpen = false;
    QString focused;
    answers.On<TfrmSimulateExam>([&](TfrmSimulateExam &dialog) {
        // If the dialog cannot be made active, the handler returns 0 so that Ask reports a
        // rejection and the comparisons below fail.
        if (!ShowActive(dialog))
            return 0;
        for (const QString &count : std::as_const(counts)) {
            const QStringList parts = count.split(u'=');
            Child<QLineEdit>(dialog, parts.at(0))->setText(parts.at(1));
        }
        Child<QRadioButton>(dialog, range)->click();
        for (int row : std::as_const(untickedSubjects))
            Child<TCheckList>(dialog, u"lvSubjectRange"_s)->SetChecked(row, false);
        for (int row : std::as_const(untickedSources))
            Child<TCheckList>(dialog, u"lvSourceRange"_s)->SetChecked(row, false);
        auto *pages = Child<QTabWidget>(dialog, u"PageControl1"_s);
        // Starting on 试题来源 lets pageAfter show which page, if any, the checks switch to.
        pages->setCurrentIndex(2);
        Child<QPushButton>(dialog, u"btnOK"_s)->click();
        pageAfter = pages->currentIndex();
        // Read after the click: a refused confirm leaves the dialog visible, and an accepted one
        // closes it.
        stayedOpen = dialog.isVisible();
        if (QWidget *focus = QApplication::focusWidget())
            focused = focus->objectName();
        return dialog.result();
    });

    TSimulateExamRec settings;
    const bool accepted = TfrmSimulateExam::Ask(settings, nullptr);
    QCOMPARE(sink.messages, messages);
    // Accepted exactly when no message was shown, and open afterwards exactly when refused.
    QCOMPARE(accepted, messages.isEmpty());
    QCOMPARE(stayedOpen, !accepted);
    QCOMPARE(pageAfter, page);
    QFETCH(QString, focus);
    if (!focus.isEmpty())
        QCOMPARE(focused, focus);
    // The settings are only compared for accepted rows.
    if (!accepted)
        return;
    QTEST(StyleNumsText(settings.StyleNums), "styleNums");
    QTEST(int(settings.TestRange), "testRange");
    QTEST(IdsText(settings.Subjects, &TTestSubjectRec::SbjID), "subjects");
    QTEST(IdsText(settings.Sources, &TTestSourceRec::SrcID), "sources");
    QTEST(int(settings.Conditions), "conditions");
}

void TestSimulate::bankWithoutStylesSaysSoFromTheBar()
{
    // This test needs a bank with no styles, so the shared bank is released and an empty
    // FixtureBank is used instead.
    m_bank.reset();
    FixtureBank bank;
    RecordingMessageSink sink;
    DialogAnswers answers;
    auto window = UiTestSupport::StartMainWindow(bank.AppPath());
    QVERIFY(window);
    QTest::mouseClick(window->Button(u"mnkc"_s), Qt::LeftButton);
    QCOMPARE(sink.messages, QStringList{u"题库中没有题型，无法设置模拟考试。"_s});
    // The refusal comes before any dialog, so answers records none as shown.
    QVERIFY(answers.shown.isEmpty());
    QVERIFY(g_reportedErrors.isEmpty());
}

// From the bar button through the dialog to a paper in the main window's test
// window, graded and stored as a simulated exam. A range without questions
// keeps the dialog open for other settings.
void TestSimulate::barButtonShowsAGradedPaper()
{
    // Works on a copy of the runtime folder, so the attempt saved at the end goes into a temporary
    // Maindb.db.
    m_bank.reset();
    QTemporaryDir dir;
    const QString appPath = TestSupport::CopyRuntimeFolder(dir.path());
    const QString dbFile = appPath + u"Data/Maindb.db"_s;
    RecordingMessageSink sink;
    DialogAnswers answers;
    auto window = UiTestSupport::StartMainWindow(appPath);
    QVERIFY(window);

    QString hintShown;
    QStringList messagesWhileOpen;
    answers.On<TfrmSimulateExam>([&](TfrmSimulateExam &dialog) {
        if (!ShowActive(dialog))
            return 0;
        // Hints reach the main window's balloon.
        auto *single = Child<QLineEdit>(dialog, u"CurEdit11"_s);
        // Typing 101 and tabbing away triggers the range refusal. The hint text is read from the
        // main window's hint window right after.
        QTest::keyClicks(single, u"101"_s);
        QTest::keyClick(single, Qt::Key_Tab);
        hintShown = window->Hint()->HintWindow()->text();

        // Counts of 3 and 2 in the first two editors add up to the five questions checked on the
        // paper below.
        single->setText(u"3"_s);
        Child<QLineEdit>(dialog, u"CurEdit21"_s)->setText(u"2"_s);
        auto *ok = Child<QPushButton>(dialog, u"btnOK"_s);
        // With no wrong answers yet, the first click finds no questions, shows a message and
        // leaves the dialog open. Switching back to 全部试题 lets the second click succeed.
        Child<QRadioButton>(dialog, u"rbErrTest"_s)->click();  // nothing answered wrongly yet
        ok->click();
        if (dialog.isVisible())
            messagesWhileOpen = sink.messages;
        Child<QRadioButton>(dialog, u"rbAllTest"_s)->click();
        ok->click();
        return dialog.result();
    });
    answers.On<TfrmTest_Result>([](TfrmTest_Result &result) {
        Child<QPushButton>(result, u"btnCancel"_s)->click();
        return result.result();
    });

    // The test window exists before the click, so the spy is watching its view before the paper
    // starts loading.
    TfrmTest *test = window->TestWindow();
    QSignalSpy loaded(test->View(), &THtmlView::DocumentComplete);
    QTest::mouseClick(window->Button(u"mnkc"_s), Qt::LeftButton);
    // The document may finish loading before wait starts, so a signal already counted is accepted
    // too.
    QVERIFY(loaded.count() > 0 || loaded.wait(UiTestSupport::Patience));
    QCOMPARE(hintShown, RangeHint);
    QCOMPARE(messagesWhileOpen, QStringList{u"没有试题可以显示，请重新设置模拟考试的条件。"_s});
    QVERIFY(test->isVisible());
    QCOMPARE(test->parentWidget(), window->TestPanel());
    QCOMPARE(test->Attempt().Caption, u"模拟考试"_s);
    QCOMPARE(test->Attempt().TestKind, int(TestKindSimulatedExam));
    // Five spans whose id ends in "_Color", one for each drawn question.
    QCOMPARE(Evaluate(*test->View(), u"document.querySelectorAll('span[id$=\"_Color\"]').length"_s).toInt(), 5);

    // Ticks option A on every radio question. nextAnswers answers the save question with yes when
    // pyst grades the paper.
    Evaluate(*test->View(),
             u"for (const r of document.querySelectorAll('input[type=radio][id$=\"_Reply_A\"]')) r.checked = true;"_s);
    sink.nextAnswers = {true};
    QSignalSpy saved(test, &TfrmTest::attemptSaved);
    QTest::mouseClick(test->ToolButton(u"pyst"_s), Qt::LeftButton);
    QVERIFY(saved.wait(UiTestSupport::Patience));
    QCOMPARE(answers.shown, (QStringList{u"TfrmSimulateExam"_s, u"TfrmTest_Result"_s}));
    // One History row, with TestNum 5 matching the 3 + 2 counts.
    QCOMPARE(Rows(dbFile, u"SELECT Caption,TestNum,Cptid,OldHistoryID,TestKind FROM History"_s),
             QStringList{u"模拟考试|5|-1|-1|2"_s});
    // Only two messages came up in the whole run: the refusal for the empty range and the save
    // question.
    QCOMPARE(sink.messages, (QStringList{u"没有试题可以显示，请重新设置模拟考试的条件。"_s,
                                         u"是否将本次测试结果保存到历史记录中？"_s}));
    QVERIFY(g_reportedErrors.isEmpty());
}

// 薄弱环节 draws one question of each chapter (none answered yet, so each
// counts at one half), says what the memory model predicts before the paper
// shows, and the result shows the prediction beside the actual score.
void TestSimulate::weakSpotsPredictBeforeAndBesideTheResult()
{
    m_bank.reset();
    FixtureBank bank;
    // Two chapters: chapter 10 holds questions 1 and 2, and chapter 20 holds question 3. All are
    // single choice worth 2 points each.
    bank.Exec(QStringList{
        u"INSERT INTO Style (StyleID,Style,Score,Explain,Type,Sortid) VALUES (1,'单选题',2,'','ATEST',1)"_s,
        u"INSERT INTO Subject (SbjID,Subject,SortID) VALUES (1,'基础知识',1)"_s,
        u"INSERT INTO Source (SrcID,Source,Sortid) VALUES (1,'同步练习',1)"_s,
        u"INSERT INTO Chapter VALUES (10,1,1,'第一章',1,0),(20,1,1,'第二章',2,0)"_s,
        u"INSERT INTO ATEST (ATestID,Maintitle,A,B,Answer,ItemNum) VALUES (1,'问一','对','错','A',2),"
        "(2,'问二','对','错','A',2),(3,'问三','对','错','A',2)"_s,
        u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID,OrderID) VALUES "
        "(1,'ATEST',1,1,10,1,1,1),(2,'ATEST',2,1,10,1,1,2),(3,'ATEST',3,1,20,1,1,3)"_s,
    });
    RecordingMessageSink sink;
    DialogAnswers answers;
    auto window = UiTestSupport::StartMainWindow(bank.AppPath());
    QVERIFY(window);

    answers.On<TfrmSimulateExam>([](TfrmSimulateExam &dialog) {
        // Asks for two questions under 薄弱环节; the page checks below show one from each chapter.
        Child<QLineEdit>(dialog, u"CurEdit11"_s)->setText(u"2"_s);
        Child<QRadioButton>(dialog, u"rbWeakTest"_s)->click();
        Child<QPushButton>(dialog, u"btnOK"_s)->click();
        return dialog.result();
    });
    QString comparison;
    bool fitsPage = false;
    bool withinScreen = false;
    answers.On<TfrmTest_Result>([&](TfrmTest_Result &result) {
        // Shown so that the page can load and the dialog can size itself to it.
        result.show();
        // The last table of the page once it is there (the load may already be over).
        const QString script =
            u"(() => { const t = [...document.querySelectorAll('table')].pop();"
            " return t ? [...t.querySelectorAll('th,td')].map(c => c.textContent).join('|') : ''; })()"_s;
        (void)UiTestSupport::WaitFor([&] {
            comparison = Evaluate(*result.View(), script).toString();
            return comparison.startsWith(u"预计得分"_s);
        });
        // The dialog takes the page's size: the total row and the prediction
        // show without scrolling, within the screen.
        fitsPage = UiTestSupport::WaitFor([&] {
            // When scrollHeight is no more than innerHeight, the page needs no vertical scrolling.
            return Evaluate(*result.View(), u"document.documentElement.scrollHeight <= window.innerHeight"_s).toBool();
        });
        // frameGeometry includes the window frame, so the whole window must fit the screen's
        // available area.
        withinScreen = result.screen()->availableGeometry().contains(result.frameGeometry());
        Child<QPushButton>(result, u"btnCancel"_s)->click();
        return result.result();
    });

    TfrmTest *test = window->TestWindow();
    QSignalSpy loaded(test->View(), &THtmlView::DocumentComplete);
    QTest::mouseClick(window->Button(u"mnkc"_s), Qt::LeftButton);
    QVERIFY(loaded.count() > 0 || loaded.wait(UiTestSupport::Patience));
    // Two questions at 2 points each make a full mark of 4. Neither has been answered yet, so each
    // counts at one half, which predicts 2.
    QCOMPARE(sink.messages, QStringList{u"根据记忆模型，本卷预计得分约 2 分（满分 4 分）。"_s});
    QCOMPARE(test->Attempt().TestKind, int(TestKindSimulatedExam));
    const QString page = Evaluate(*test->View(), u"document.body.textContent"_s).toString();
    QVERIFY(page.contains(u"问一"_s) && page.contains(u"问三"_s));
    QVERIFY(!page.contains(u"问二"_s));

    Evaluate(*test->View(),
             u"for (const r of document.querySelectorAll('input[type=radio][id$=\"_Reply_A\"]')) r.checked = true;"_s);
    sink.nextAnswers = {true};
    QSignalSpy saved(test, &TfrmTest::attemptSaved);
    QTest::mouseClick(test->ToolButton(u"pyst"_s), Qt::LeftButton);
    QVERIFY(saved.wait(UiTestSupport::Patience));
    // Predicted 2.00, actual 4.00 with both questions answered A correctly, out of 4.00.
    QCOMPARE(comparison, u"预计得分|实际得分|总分|2.00|4.00|4.00"_s);
    QVERIFY(fitsPage);
    QVERIFY(withinScreen);
    // Both drawn questions are recorded as right.
    QCOMPARE(Rows(bank.DbFile(), u"SELECT TestNum,RightTestNum FROM History"_s), QStringList{u"2|2"_s});
    QVERIFY(g_reportedErrors.isEmpty());
}

int main(int argc, char *argv[])
{
    // The application is built by hand, so the DPI attribute can be set before any test runs.
    TQuizoraApplication app(argc, argv);
    // Assuming 96 DPI keeps font sizes in pixels the same on every screen, so the layout tests'
    // pixel positions do not depend on the host's settings.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSimulate test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_simulate.moc"
