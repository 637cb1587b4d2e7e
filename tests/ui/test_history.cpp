// The history browser and its query dialog on a copy of the sample bank: the
// query's checks and ranges, the three listings, and an attempt re-opened in
// the main window's test window with the replies given then.
#include <QtTest>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/assembly/TCreateTest_FindTest.h"
#include "core/context/TGlobe.h"
#include "core/records/TAttemptReplies.h"
#include "core/records/TTestHistory.h"
#include "core/util/TClock.h"
#include "ui/forms/TErrorReport.h"
#include "ui/history/THistoryFindInput.h"
#include "ui/history/THistoryListModel.h"
#include "ui/history/TfrmHistory.h"
#include "ui/history/TfrmHistory_Find.h"
#include "ui/html/THtmlView.h"
#include "ui/main/TfrmMain.h"
#include "ui/practice/TfrmTest.h"
#include "ui/widgets/TPictureButton.h"

using namespace Qt::StringLiterals;
using TestSupport::Rows;
using UiTestSupport::Evaluate;

// Registers the type with the meta-type system, so the data table can keep one input in each row
// and QFETCH can take it out again.
Q_DECLARE_METATYPE(THistoryFindInput)

namespace {

// Text of the entry that stands for every year, month or day. It is used both as a query input and
// as the expected current text of the dialog's boxes.
const QString All = THistoryFindInput::AllText();
// Fixed moment that initTestCase and queryDialogBoxes give to TClock. The today listing then finds
// only the attempt that ends at this moment, and its date cell reads 2009年03月05日.
const QDateTime Today(QDate(2009, 3, 5), QTime(10, 0));

// The messages one a line joined by " / ", or the search the input makes.
QString Outcome(const THistoryFindInput &input)
{
    // Problems joins its messages with CRLF. When any message is present, no search is built:
    // "year too late, no leap day" yields two messages joined as "A / B".
    const QString problems = input.Problems();
    if (!problems.isEmpty())
        return problems.split(u"\r\n"_s).join(u" / "_s);
    // The title part is added before the date part, so "title and year" reads "title:模拟
    // 2010-01-01..2010-12-31". If neither flag is set, the result is an empty string.
    const THistoryFindRec find = input.FindRec();
    QStringList parts;
    if (find.FindBy.testFlag(FindByCaption))
        parts << u"title:"_s + find.CaptionText;
    if (find.FindBy.testFlag(FindByDate))
        parts << find.DateFrom.toString(Qt::ISODate) + u".."_s + find.DateTo.toString(Qt::ISODate);
    return parts.join(u' ');
}

// HistoryIDs in model row order, so every expectation below also checks the listing's order.
QList<int> ListedIDs(const TfrmHistory &browser)
{
    QList<int> ids;
    for (int row = 0; row < browser.Rows()->rowCount(); ++row)
        ids << browser.Rows()->HistoryID(row);
    return ids;
}

// Display text of each column in one row, in column order, to compare with the expected cells.
QStringList RowTexts(const TfrmHistory &browser, int row)
{
    QStringList cells;
    for (int column = 0; column < browser.Rows()->columnCount(); ++column)
        cells << browser.Rows()->index(row, column).data().toString();
    return cells;
}

// findChild searches all descendants by object name and returns null when none matches.
QPushButton *Button(const QWidget &window, const QString &name)
{
    return window.findChild<QPushButton *>(name);
}

// Makes column 0 of the row current. As the browser tests check, this is what enables btnShowTest.
void SelectRow(const TfrmHistory &browser, int row)
{
    browser.List()->setCurrentIndex(browser.Rows()->index(row, 0));
}

// Chooses a listed entry of a date box, as picking it from the list does.
void Choose(QComboBox *box, const QString &text)
{
    // findText gives -1 for a text the box does not list, and that would leave no current entry.
    // Callers pass only listed texts.
    box->setCurrentIndex(box->findText(text));
}

// The replies the page would post: per reply input name its ticked values in
// page order, or its value.
const QString PageRepliesScript = uR"((() => {
    const replies = {};
    for (const e of document.querySelectorAll('[name$="_Reply"]')) {
        if (!(e.name in replies)) replies[e.name] = '';
        if (e.type === 'radio' || e.type === 'checkbox') { if (e.checked) replies[e.name] += e.value; }
        else replies[e.name] = e.value;
    }
    return replies;
})())"_s;

// Answers every kind of input: the second option of a single choice, the
// first and third of ticked boxes, a text, two lines, the second letter of
// every other drop-down list.
const QString AnswerPageScript = uR"((() => {
    const groups = {};
    for (const e of document.querySelectorAll('[name$="_Reply"]')) (groups[e.name] = groups[e.name] || []).push(e);
    let n = 0;
    for (const inputs of Object.values(groups)) {
        const first = inputs[0];
        if (first.type === 'radio') inputs[1].checked = true;
        else if (first.type === 'checkbox') { inputs[0].checked = true; if (inputs[2]) inputs[2].checked = true; }
        else if (first.tagName === 'SELECT') { if (n % 2 === 0) first.value = 'B'; }
        else if (first.tagName === 'TEXTAREA') first.value = '第一行\n第二行';
        else first.value = '答案' + n;
        ++n;
    }
})())"_s;

}  // namespace

// QtTest runs initTestCase first and then the other slots in declaration order. The last two slots
// use the five attempts that browserListsAllTodayAndFound adds, and the last expects its own
// attempt to follow them.
class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    // init runs after initTestCase has created m_errors, so the pointer is set here. cleanup then
    // fails any slot during which the general error report showed something.
    void init() { m_errors->texts.clear(); }
    void cleanup() { QCOMPARE(m_errors->texts, QStringList()); }
    void queryChecksAndRanges_data();
    void queryChecksAndRanges();
    void queryDialogBoxes();

    void initTestCase();
    void cleanupTestCase();
    void browserListsAllTodayAndFound();
    void chosenAttemptIsRequestedAsARepeat();
    void reopenedAttemptShowsItsRepliesAndIsStoredAsARepeat();

private:
    // Returns the HistoryID that TTestHistory gives the stored attempt. cptID stays -1 for kinds
    // that have no chapter.
    int AddAttempt(const QString &caption, const QDateTime &end, int testKind, int cptID = -1);
    // The spy is made before action runs, so a load that finishes inside action still counts.
    void WaitForPage(const std::function<void()> &action);
    void Grade();
    THtmlView &TestView() { return *m_main->TestWindow()->View(); }

    // Holds the copied runtime folder for the whole run. The database that m_dbFile names lies in
    // this copy, so the sample bank itself is never written.
    QTemporaryDir m_dir;
    QString m_dbFile;
    std::unique_ptr<RecordingMessageSink> m_messages;
    std::unique_ptr<DialogAnswers> m_dialogs;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<ReportedErrors> m_errors;  // what the general error report showed
};

void TestHistory::queryChecksAndRanges_data()
{
    // Each input lists title, year, month and day in that order. Year and title are trimmed, as "
    // 2009 " and " 第一章 " show.
    QTest::addColumn<THistoryFindInput>("input");
    QTest::addColumn<QString>("outcome");
    const auto row = [](const char *name, THistoryFindInput input, const QString &outcome) {
        QTest::newRow(name) << input << outcome;
    };
    // Year ranges run from January 1 to December 31. February ends on the 29th in 2008 and on the
    // 28th in 2009. A typed year that is not in the list, such as 2015, is still accepted.
    row("a year", {u""_s, u"2009"_s, All, All}, u"2009-01-01..2009-12-31"_s);
    row("February of a leap year", {u""_s, u"2008"_s, u"2"_s, All}, u"2008-02-01..2008-02-29"_s);
    row("February", {u""_s, u"2009"_s, u"2"_s, All}, u"2009-02-01..2009-02-28"_s);
    row("one day", {u""_s, u" 2009 "_s, u"3"_s, u"5"_s}, u"2009-03-05..2009-03-05"_s);
    row("a year not listed", {u""_s, u"2015"_s, All, All}, u"2015-01-01..2015-12-31"_s);
    row("title only", {u" 第一章 "_s, All, All, All}, u"title:第一章"_s);
    row("title and year", {u"模拟"_s, u"2010"_s, All, All}, u"title:模拟 2010-01-01..2010-12-31"_s);

    // In the refused inputs, several messages keep the order of the checks. "zeros, in order"
    // shows the month range check, then the missing year, then the day range; a blank title with
    // all dates open asks for content.
    row("nothing", {u"  "_s, All, All, All}, u"请填写要查找的内容"_s);
    row("no such day", {u""_s, u"2010"_s, u"4"_s, u"31"_s}, u"填写的日期不正确，请检查！"_s);
    row("month without year", {u""_s, All, u"5"_s, All}, u"请填写年份"_s);
    row("day out of range without month", {u""_s, All, All, u"32"_s},
        u"天数只能填写1-31的数字，请检查！ / 请填写月份"_s);
    row("day without month", {u""_s, u"2009"_s, All, u"5"_s}, u"请填写月份"_s);
    row("year too early", {u""_s, u"1898"_s, All, All}, u"请正确填写年份！"_s);
    row("year too late, no leap day", {u""_s, u"3001"_s, u"2"_s, u"29"_s},
        u"请正确填写年份！ / 填写的日期不正确，请检查！"_s);
    row("letters everywhere", {u"x"_s, u"20x9"_s, u"三"_s, u"abc"_s},
        u"年份只能填写数字，请检查！ / 月份只能填写数字，请检查！ / 天数只能填写数字，请检查！"_s);
    row("zeros, in order", {u""_s, All, u"0"_s, u"0"_s},
        u"月份只能填写1-12的数字，请检查！ / 请填写年份 / 天数只能填写1-31的数字，请检查！"_s);
}

void TestHistory::queryChecksAndRanges()
{
    QFETCH(THistoryFindInput, input);
    QFETCH(QString, outcome);
    QCOMPARE(Outcome(input), outcome);
}

void TestHistory::queryDialogBoxes()
{
    // The year list is built when the dialog is constructed, so a clock set to 2031 makes it run
    // from 2007 (item 1) to 2031 (the last item). The clock goes back to Today at once for the
    // later slots.
    TClock::Set(QDateTime(QDate(2031, 6, 1), QTime(9, 0)));
    RecordingMessageSink messages;
    TfrmHistory_Find dialog;
    TClock::Set(Today);
    auto *year = dialog.findChild<QComboBox *>(u"cbbYear"_s);
    auto *month = dialog.findChild<QComboBox *>(u"cbbMonth"_s);
    auto *day = dialog.findChild<QComboBox *>(u"cbbDay"_s);
    auto *caption = dialog.findChild<QLineEdit *>(u"edtCaption"_s);
    QCOMPARE(year->itemText(1), u"2007"_s);
    QCOMPARE(year->itemText(year->count() - 1), u"2031"_s);
    for (QComboBox *box : {year, month, day})
        QCOMPARE(box->currentText(), All);

    // The day list follows the month; a day the month has is kept.
    Choose(year, u"2009"_s);
    Choose(month, u"3"_s);
    Choose(day, u"31"_s);
    Choose(month, u"2"_s);
    QCOMPARE(day->itemText(day->count() - 1), u"28"_s);
    QCOMPARE(day->currentText(), All);
    Choose(day, u"15"_s);
    Choose(month, u"4"_s);
    QCOMPARE(day->count(), 31);
    QCOMPARE(day->currentText(), u"15"_s);
    // A typed leap year counts too.
    year->lineEdit()->clear();
    QTest::keyClicks(year->lineEdit(), u"2008"_s);
    Choose(month, u"2"_s);
    QCOMPARE(day->itemText(day->count() - 1), u"29"_s);
    QCOMPARE(day->currentText(), u"15"_s);
    // Choosing All for the year resets the month and the day to All as well.
    Choose(year, All);
    QCOMPARE(month->currentText(), All);
    QCOMPARE(day->currentText(), All);

    // A refused input keeps the dialog open; Enter in the title is OK.
    dialog.show();
    year->lineEdit()->setText(u"1898"_s);
    // 1898 is refused with exactly one message, the same one the data row "year too early"
    // expects.
    QTest::mouseClick(Button(dialog, u"btnOK"_s), Qt::LeftButton);
    QCOMPARE(messages.messages, QStringList{u"请正确填写年份！"_s});
    QVERIFY(dialog.isVisible());
    year->lineEdit()->setText(u"2015"_s);
    caption->setText(u"模拟"_s);
    // Return in the title field accepts the dialog. Find then holds the title and 2015's last day,
    // and the message count stays at 1, so the accepted input showed nothing.
    QTest::keyClick(caption, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Find().CaptionText, u"模拟"_s);
    QCOMPARE(dialog.Find().DateTo, QDate(2015, 12, 31));
    QCOMPARE(messages.messages.size(), 1);
}

void TestHistory::initTestCase()
{
    // The clock is set before the main window starts. The error recorder exists before startup, so
    // a failed start reports its errors in the QVERIFY2 text. The database path is read from Globe
    // only once the window is running.
    QVERIFY(m_dir.isValid());
    TClock::Set(Today);
    m_messages = std::make_unique<RecordingMessageSink>();
    m_dialogs = std::make_unique<DialogAnswers>();
    m_errors = std::make_unique<ReportedErrors>();
    m_main = UiTestSupport::StartMainWindow(TestSupport::CopyRuntimeFolder(m_dir.path()), QSize(1000, 700));
    QVERIFY2(m_main, qPrintable(m_errors->texts.join(u'\n')));
    m_dbFile = Globe().DbFile;
}

void TestHistory::cleanupTestCase()
{
    // Releases everything in reverse order of creation, main window first, then puts TClock back.
    m_main.reset();
    m_errors.reset();
    m_dialogs.reset();
    m_messages.reset();
    TClock::Reset();
}

int TestHistory::AddAttempt(const QString &caption, const QDateTime &end, int testKind, int cptID)
{
    // With 20 questions, 15 right and a 600-second span, the row shows 20题, 30秒/题 (600 / 20),
    // 10分0秒, and 75.00%. Both 15 of 20 and 30 of 40 equal that 75.00%.
    THistoryRec attempt;
    attempt.Caption = caption;
    attempt.TestNum = 20;
    attempt.RightTestNum = 15;
    attempt.ReplyStartTime = end.addSecs(-600);
    attempt.ReplyEndTime = end;
    attempt.ReplyDate = end;
    attempt.TestKind = testKind;
    attempt.Cptid = cptID;
    attempt.Score = 40;
    attempt.UserScore = 30;
    return TTestHistory().AddAttempt(attempt);
}

void TestHistory::browserListsAllTodayAndFound()
{
    // The smallest chapter ID in the copied bank, so the chapter attempts point at a real chapter.
    const int cptID = Rows(m_dbFile, u"SELECT MIN(CptID) FROM Chapter"_s).value(0).toInt();
    // The expected IDs 1 to 5 follow the order of these calls. Their end dates put two attempts in
    // 2009 before Today and one after it, plus one in 2008 and one in 2010.
    AddAttempt(u"第一章"_s, QDateTime(QDate(2008, 2, 29), QTime(9, 0)), TestKindChapter, cptID);
    AddAttempt(u"模拟考试"_s, QDateTime(QDate(2009, 1, 1), QTime(9, 0)), TestKindSimulatedExam);
    AddAttempt(u"第一章"_s, Today, TestKindChapter, cptID);
    AddAttempt(u"精华试题"_s, QDateTime(QDate(2009, 12, 31), QTime(9, 0)), TestKindFavourites);
    AddAttempt(u"模拟考试"_s, QDateTime(QDate(2010, 1, 1), QTime(9, 0)), TestKindSimulatedExam);

    TfrmHistory browser;
    browser.show();
    QCOMPARE(browser.windowTitle(), u"温故知新"_s);
    // Row 2 of the full listing is ID 3, the attempt that ended at Today.
    QCOMPARE(ListedIDs(browser), (QList<int>{5, 4, 3, 2, 1}));
    QCOMPARE(RowTexts(browser, 2),
             (QStringList{u"第一章"_s, u"20题"_s, u"  30秒/题"_s, u"75.00%"_s, u"10分0秒"_s, u"2009年03月05日"_s}));
    // The first five columns have fixed widths. The date column is only checked to be at least 100
    // and wider than a full date.
    QList<int> widths;
    for (int column = 0; column < THistoryListModel::ColumnCount; ++column)
        widths << browser.List()->header()->sectionSize(column);
    QCOMPARE(widths.mid(0, 5), (QList<int>{350, 70, 70, 70, 70}));
    // At least its design width, and never cutting a date.
    QVERIFY(widths.at(5) >= 100);
    QVERIFY(widths.at(5) > browser.List()->fontMetrics().horizontalAdvance(u"2009年03月05日"_s));

    QPushButton *showTest = Button(browser, u"btnShowTest"_s);
    // The show button is the default one, but it stays disabled until a row is current.
    QVERIFY(showTest->isDefault());
    QVERIFY(!showTest->isEnabled());
    SelectRow(browser, 0);
    QVERIFY(showTest->isEnabled());

    // Only ID 3 ended on Today's date. The show button stays enabled after the list is reloaded.
    QTest::mouseClick(Button(browser, u"btnShowToday"_s), Qt::LeftButton);
    QCOMPARE(ListedIDs(browser), QList<int>{3});
    QVERIFY(showTest->isEnabled());

    // The query's year, then a title; Cancel leaves the list alone.
    QString title;
    QString year = u"2009"_s;
    m_dialogs->On<TfrmHistory_Find>([&](TfrmHistory_Find &dialog) {
        dialog.findChild<QLineEdit *>(u"edtCaption"_s)->setText(title);
        Choose(dialog.findChild<QComboBox *>(u"cbbYear"_s), year);
        Button(dialog, u"btnOK"_s)->click();
        return dialog.result();
    });
    QPushButton *find = Button(browser, u"btnFind"_s);
    QTest::mouseClick(find, Qt::LeftButton);
    // Year 2009 matches IDs 4, 3 and 2, whose end dates are 2009-12-31, 2009-03-05 and 2009-01-01.
    QCOMPARE(ListedIDs(browser), (QList<int>{4, 3, 2}));
    title = u"模拟"_s;
    year = All;
    QTest::mouseClick(find, Qt::LeftButton);
    // Title 模拟 with every year left open matches the two 模拟考试 attempts, 5 and 2.
    QCOMPARE(ListedIDs(browser), (QList<int>{5, 2}));
    // This handler returns without clicking OK, so the dialog is not accepted and the listing
    // keeps 5 and 2. All three clicks still opened the dialog.
    m_dialogs->On<TfrmHistory_Find>([](TfrmHistory_Find &dialog) { return dialog.result(); });
    QTest::mouseClick(find, Qt::LeftButton);
    QCOMPARE(ListedIDs(browser), (QList<int>{5, 2}));
    QCOMPARE(m_dialogs->shown.count(u"TfrmHistory_Find"_s), 3);

    QTest::mouseClick(Button(browser, u"btnShowAll"_s), Qt::LeftButton);
    QCOMPARE(ListedIDs(browser), (QList<int>{5, 4, 3, 2, 1}));
    QVERIFY(m_messages->messages.isEmpty());
}

void TestHistory::chosenAttemptIsRequestedAsARepeat()
{
    // Depends on the five attempts added by the previous slot; the last row is ID 1.
    const int cptID = Rows(m_dbFile, u"SELECT MIN(CptID) FROM Chapter"_s).value(0).toInt();
    TfrmHistory browser;
    browser.show();
    QSignalSpy requested(&browser, &TfrmHistory::paperRequested);

    // Without a chosen row the button does nothing.
    SelectRow(browser, 0);
    QTest::mouseClick(Button(browser, u"btnShowAll"_s), Qt::LeftButton);
    QTest::mouseClick(Button(browser, u"btnShowTest"_s), Qt::LeftButton);
    QCOMPARE(requested.count(), 0);
    QVERIFY(browser.isVisible());

    // A double click on the chapter attempt of 2008 (the last row).
    const QModelIndex last = browser.Rows()->index(browser.Rows()->rowCount() - 1, 0);
    browser.List()->scrollTo(last);
    const QPoint place = browser.List()->visualRect(last).center();
    QTest::mouseClick(browser.List()->viewport(), Qt::LeftButton, {}, place);
    QTest::mouseDClick(browser.List()->viewport(), Qt::LeftButton, {}, place);
    // The double click emits one request, accepts the browser and hides it. Argument 1 is the
    // attempt with OldHistoryID set to the chosen ID 1 and its chapter and kind kept. Argument 0
    // is text that contains the caption.
    QCOMPARE(requested.count(), 1);
    QCOMPARE(browser.result(), int(QDialog::Accepted));
    QVERIFY(!browser.isVisible());
    const auto attempt = requested.at(0).at(1).value<THistoryRec>();
    QCOMPARE(attempt.Caption, u"第一章"_s);
    QCOMPARE(attempt.OldHistoryID, 1);
    QCOMPARE(attempt.Cptid, cptID);
    QCOMPARE(attempt.TestKind, int(TestKindChapter));
    QVERIFY(requested.at(0).at(0).toString().contains(u"第一章"_s));
}

// count() > 0 covers a page that finished loading during action. Otherwise it waits up to
// UiTestSupport::Patience.
void TestHistory::WaitForPage(const std::function<void()> &action)
{
    QSignalSpy loaded(&TestView(), &THtmlView::DocumentComplete);
    action();
    QVERIFY(loaded.count() > 0 || loaded.wait(UiTestSupport::Patience));
}

void TestHistory::Grade()
{
    // The next question put to the message sink is answered true. The grade is only confirmed once
    // attemptSaved arrives.
    m_messages->nextAnswers = {true};
    QSignalSpy saved(m_main->TestWindow(), &TfrmTest::attemptSaved);
    QTest::mouseClick(m_main->TestWindow()->ToolButton(u"pyst"_s), Qt::LeftButton);
    QVERIFY(saved.wait(UiTestSupport::Patience));
}

void TestHistory::reopenedAttemptShowsItsRepliesAndIsStoredAsARepeat()
{
    // A search paper with a question of every kind of input.
    TFavTestArr questions;
    // Rows come back as "AllTestID|StyleID". The six IDs are meant to cover every kind of input,
    // and the size check fails if the bank lacks any of them.
    for (const QString &row : Rows(m_dbFile, u"SELECT AllTestID,StyleID FROM AllTest WHERE AllTestID IN "
                                             "(101,105,109,110,207,307) ORDER BY AllTestID"_s))
        questions.append({0, row.section(u'|', 0, 0).toInt(), {}, row.section(u'|', 1, 1).toInt(), {}});
    QCOMPARE(questions.size(), 6);
    THistoryRec searched;
    searched.Caption = u"查询结果"_s;
    searched.TestKind = TestKindSearch;
    // The page is shown with an attempt record of search kind, and the scripts run only after it
    // has loaded.
    WaitForPage(
        [&] { m_main->ShowTestPage(TCreateTest_FindTest::CreateTestPage(questions, u"查询结果"_s), searched); });
    Evaluate(TestView(), AnswerPageScript);
    const QVariantMap answered = Evaluate(TestView(), PageRepliesScript).toMap();
    // The script ticks the second radio option and the first and third boxes. The stored values
    // must then read B and AC.
    QCOMPARE(answered.value(u"ID_101_NoChildTable_0_1_Reply"_s).toString(), u"B"_s);
    QCOMPARE(answered.value(u"ID_105_NoChildTable_0_2_Reply"_s).toString(), u"AC"_s);
    Grade();
    // The highest HistoryID after grading is the attempt just saved.
    const int first = Rows(m_dbFile, u"SELECT MAX(HistoryID) FROM History"_s).value(0).toInt();

    // The stored replies, named as the page names its inputs.
    const TReplyFields stored = TAttemptReplies().ReplyFields(first);
    QVariantMap storedMap;
    for (auto reply = stored.cbegin(); reply != stored.cend(); ++reply)
        storedMap.insert(reply.key(), reply.value());
    QCOMPARE(storedMap, answered);
    QVERIFY(TAttemptReplies().ReplyFields(first + 100).isEmpty());

    // Chosen from the main bar: the browser closes and the test window shows
    // the paper with those replies.
    m_dialogs->On<TfrmHistory>([](TfrmHistory &browser) {
        SelectRow(browser, 0);
        Button(browser, u"btnShowTest"_s)->click();
        return browser.result();
    });
    // The main-bar button opens the browser, and the chosen attempt loads into the test window.
    WaitForPage([&] { QTest::mouseClick(m_main->Button(u"wgzx"_s), Qt::LeftButton); });
    QCOMPARE(m_dialogs->shown.last(), u"TfrmHistory"_s);
    // The reopened record points at first. It keeps the caption and kind, and Cptid stays -1
    // because a search paper has no chapter.
    const THistoryRec &again = m_main->TestWindow()->Attempt();
    QCOMPARE(again.OldHistoryID, first);
    QCOMPARE(again.Caption, u"查询结果"_s);
    QCOMPARE(again.TestKind, int(TestKindSearch));
    QCOMPARE(again.Cptid, -1);
    QVERIFY(m_main->TestWindow()->isVisible());
    // The replies go in after the page has loaded; a busy machine may report
    // an earlier load first.
    QTRY_COMPARE_WITH_TIMEOUT(Evaluate(TestView(), PageRepliesScript).toMap(), answered, 20000);

    // Graded again: a new attempt that refers to the earlier one.
    Grade();
    // Grading again adds exactly one row after first, with ID first+1, whose OldHistoryID is
    // first. Its stored replies equal the earlier ones.
    QCOMPARE(
        Rows(m_dbFile, u"SELECT HistoryID,OldHistoryID,TestKind,Caption FROM History WHERE HistoryID>%1"_s.arg(first)),
        QStringList{u"%1|%2|6|查询结果"_s.arg(first + 1).arg(first)});
    QCOMPARE(TAttemptReplies().ReplyFields(first + 1), stored);
}

// QTEST_MAIN builds the application and runs the class. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestHistory)
#include "test_history.moc"
