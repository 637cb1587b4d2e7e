// Question search and favourites: the search dialog, the result window and
// the favourites window on a small keyed bank, and their papers shown,
// graded and saved in the main window's test window.
#include <QtTest>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeView>
#include <memory>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/context/TGlobe.h"
#include "ui/html/THtmlView.h"
#include "ui/lookup/TfrmTest_Fav.h"
#include "ui/lookup/TfrmTest_Find.h"
#include "ui/lookup/TfrmTest_FindShow.h"
#include "ui/main/TQuizoraApplication.h"
#include "ui/main/TfrmMain.h"
#include "ui/practice/TfrmTest.h"
#include "ui/widgets/TCheckList.h"
#include "ui/widgets/TPictureButton.h"
#include "ui/widgets/TSubjectTabs.h"

using namespace Qt::StringLiterals;
using TestSupport::Rows;
using UiTestSupport::Evaluate;

using UiTestSupport::Child;

namespace {

// Questions 1-70 in 内科 and 71-120 in 外科 hold 心脏 (the first ones 内科心
// too); 121-125 in 儿科 do not. The favourites are 1-50 and 121, so 121 is
// the 51st in page order and the only favourite of 儿科.
const QString FavouritesSQL =
    u"UPDATE AllTest SET IsFav=CASE WHEN AllTestID<=50 OR AllTestID=121 THEN 'TRUE' ELSE 'FALSE' END"_s;

// Builds the bank as SQL run once in initTestCase: one source, subjects 1–3 with one chapter each
// (10, 20, 30), one single-choice style, then 125 questions, and the favourite flags last. Every
// question has answer A, which papersFromTheMainWindow relies on to grade a paper of all-A replies
// as fully right.
QStringList BankRows()
{
    QStringList rows = {
        u"INSERT INTO Source VALUES (1,'来源',1)"_s,
        u"INSERT INTO Subject VALUES (1,'内科',1),(2,'外科',2),(3,'儿科',3)"_s,
        u"INSERT INTO Chapter VALUES (10,1,1,'第一章',1,0),(20,1,2,'第二章',2,0),(30,1,3,'第三章',3,0)"_s,
        u"INSERT INTO Style VALUES (1,'单选题',1,'每题1分','ATEST',1)"_s,
    };
    // Each id gets an ATEST row and an AllTest row with the same number, so AllTestID equals
    // TableID. Id 71, for example, becomes 外科心脏题71 in chapter 20 of subject 2.
    for (int id = 1; id <= 125; ++id) {
        // The same two bounds pick the subject and the title, so a title's prefix always matches
        // its subject: 70 is the last 内科 id and 120 the last 外科 one.
        const int sbjID = id <= 70 ? 1 : id <= 120 ? 2 : 3;
        const QString title = id <= 70 ? u"内科心脏题%1"_s : id <= 120 ? u"外科心脏题%1"_s : u"儿科肺题%1"_s;
        rows << u"INSERT INTO ATEST (ATestID,Maintitle,A,B,C,D,E,Answer,ItemNum) "
                "VALUES (%1,'%2','a','b','c','d','e','A',5)"_s.arg(id)
                    .arg(title.arg(id))
             << u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID) "
                "VALUES (%1,'ATEST',%1,1,%2,%3,1)"_s.arg(id)
                    .arg(sbjID * 10)
                    .arg(sbjID);
    }
    // Ending with FavouritesSQL leaves the bank in the same state that init restores before each
    // test.
    return rows << FavouritesSQL;
}

// A request as the search dialog makes it; no ids: every subject ticked.
TTest_FindOptionRec Request(const QString &keyword, const QList<int> &sbjIDs = {})
{
    TTest_FindOptionRec request;
    request.KeyWord = keyword;
    // Conditions starts as FindByKeyWord alone.
    request.Conditions = FindByKeyWord;
    const TTestSubjectArr all = {{1, u"内科"_s}, {2, u"外科"_s}, {3, u"儿科"_s}};
    // Subjects keep the order 1, 2, 3 whatever order sbjIDs is in. Ids outside 1–3 are skipped, so
    // a list of only such ids gives no subjects but still sets FindBySubjects.
    for (const TTestSubjectRec &subject : all) {
        if (sbjIDs.isEmpty() || sbjIDs.contains(subject.SbjID))
            request.Subjects.append(subject);
    }
    // Only an explicit filter adds FindBySubjects, as the dialog does: findDialogChecks expects
    // conditions 1 with every subject ticked and 3 with some.
    if (!sbjIDs.isEmpty())
        request.Conditions |= FindBySubjects;
    return request;
}

QPushButton *Button(QWidget &window, const QString &name)
{
    return Child<QPushButton>(window, name);
}

QString PageLabel(QWidget &window)
{
    // The label reads 当前第page/count页; a list with no rows reads page 1 of 0, as
    // favouritesWhenThereAreNone shows.
    return Child<QLabel>(window, u"lblPageInfo"_s)->text();
}

QStringList Tabs(QWidget &window)
{
    return UiTestSupport::TabCaptions(*Child<TSubjectTabs>(window, u"tbcSubject"_s));
}

// The list's rows, cells joined by "|".
QStringList ListRows(QTreeView &list)
{
    // Reads the model, not the view, so rows outside the visible area count too. A row reads like
    // " 1|内科心脏题1|单选题", with the number column's leading space kept.
    QStringList rows;
    const QAbstractItemModel &model = *list.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

// Which of the page buttons can be pressed, in bar order: 首页 上页 下页 尾页.
QList<bool> PageButtons(QWidget &window)
{
    QList<bool> enabled;
    // Bar order from left to right: btnFirst, btnPrior, btnNext, btnLast.
    for (const QString &name : {u"btnFirst"_s, u"btnPrior"_s, u"btnNext"_s, u"btnLast"_s})
        enabled << Button(window, name)->isEnabled();
    return enabled;
}

}  // namespace

// Every test runs against one bank and one main window built in initTestCase. Tests that change
// favourites rely on init to set them back, and cleanup fails any test during which the general
// error report showed text.
class TestLookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void findDialogOpensOnTheKeywordWithEverySubjectTicked();
    void findDialogChecks_data();
    void findDialogChecks();
    void resultTabs_data();
    void resultTabs();
    void resultPagesAndColumns();
    void twoTabsKeepTheListAndSearchAgainReplacesIt();
    void favouritesPagesAndTabs();
    void favouritesWhenThereAreNone();
    void removingAFavourite();
    void papersFromTheMainWindow_data();
    void papersFromTheMainWindow();

private:
    // Shows the window and checks that the columns fit without a horizontal
    // scroll bar beside a full page.
    void CheckColumns(QWidget &window, const QString &listName);

    // The keyed bank the main window and all lookup windows read; it is built once per test run.
    std::unique_ptr<FixtureBank> m_bank;
    std::unique_ptr<TfrmMain> m_main;
    // Records the message boxes shown and supplies queued answers to the questions asked.
    std::unique_ptr<RecordingMessageSink> m_messages;
    std::unique_ptr<ReportedErrors> m_errors;  // what the general error report showed
};

void TestLookup::initTestCase()
{
    m_bank = std::make_unique<FixtureBank>();
    // The rows go in before the main window starts, because the window builds its context from
    // this bank.
    m_bank->Exec(BankRows());
    m_errors = std::make_unique<ReportedErrors>();
    m_messages = std::make_unique<RecordingMessageSink>();
    // The main window builds the context the lookup windows read.
    m_main = UiTestSupport::StartMainWindow(m_bank->AppPath());
    // Without the main window the lookup windows have no context to read, so the whole run stops
    // here.
    QVERIFY(m_main);
}

void TestLookup::init()
{
    // removingAFavourite and favouritesWhenThereAreNone clear IsFav flags; each test starts again
    // from favourites 1–50 and 121.
    m_bank->Exec(FavouritesSQL);
    // Drops the messages recorded and the answers still queued from the previous test, so checks
    // see only this test's output.
    m_messages->messages.clear();
    m_messages->nextAnswers.clear();
    m_errors->texts.clear();
}

void TestLookup::cleanup()
{
    QCOMPARE(m_errors->texts, QStringList());
}

void TestLookup::cleanupTestCase()
{
    // The main window, started on the bank's folder, is released first and the bank last.
    m_main.reset();
    m_messages.reset();
    m_errors.reset();
    m_bank.reset();
}

void TestLookup::CheckColumns(QWidget &window, const QString &listName)
{
    auto *list = Child<QTreeView>(window, listName);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, UiTestSupport::Patience));
    // Both callers open on a full first page of 50 rows: there are 120 keyword hits or 51
    // favourites.
    QCOMPARE(list->model()->rowCount(), 50);
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), u"序号"_s);
    QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), u"试题"_s);
    QCOMPARE(list->model()->headerData(2, Qt::Horizontal).toString(), u"题型"_s);
    // Exact pixel widths are reproducible only because main sets AA_Use96Dpi.
    QCOMPARE(list->header()->sectionSize(0), 60);
    QCOMPARE(list->header()->sectionSize(1), 580);
    QVERIFY(list->header()->sectionSize(2) >= 100);
    // Fifty rows overflow the view, so the vertical bar appears once layout settles, hence the
    // wait. With it showing, the three columns must still fit without a horizontal bar.
    QTRY_VERIFY_WITH_TIMEOUT(list->verticalScrollBar()->isVisible(), UiTestSupport::Patience);
    QVERIFY(!list->horizontalScrollBar()->isVisible());
}

void TestLookup::findDialogOpensOnTheKeywordWithEverySubjectTicked()
{
    DialogAnswers answers;
    QStringList subjects;
    QList<int> ticked;
    QString title, pages, button, column;
    bool keywordHasFocus = false;
    // The handler runs while the dialog is open; its return value is taken as the dialog's result,
    // which makes Ask return false here.
    answers.On<TfrmTest_Find>([&](TfrmTest_Find &dialog) {
        title = dialog.windowTitle();
        auto *pcFind = Child<QTabWidget>(dialog, u"pcFind"_s);
        // Records both tab captions and the current index, expected as 查找内容|查找范围|0.
        pages = pcFind->tabText(0) + u'|' + pcFind->tabText(1) + u'|' + QString::number(pcFind->currentIndex());
        auto *list = Child<TCheckList>(dialog, u"lvSubjectRange"_s);
        for (int row = 0; row < list->count(); ++row)
            subjects << list->item(row)->text();
        ticked = list->CheckedRows();
        column = Child<QLabel>(dialog, u"lblSubjectColumn"_s)->text();
        button = Button(dialog, u"btnOK"_s)->text();
        keywordHasFocus = dialog.focusWidget() == Child<QLineEdit>(dialog, u"edtKeyWord"_s);
        // Cancel is pressed through the dialog's own button, so the dialog's reject path runs.
        Button(dialog, u"btnCancel"_s)->click();
        return dialog.result();
    });
    // The request already carries a keyword, to check that a cancelled dialog hands back nothing.
    TTest_FindOptionRec request = Request(u"不变"_s);
    QVERIFY(!TfrmTest_Find::Ask(request, nullptr));
    // After Cancel, the request's keyword is unchanged.
    QCOMPARE(request.KeyWord, u"不变"_s);
    QCOMPARE(title, u"试题查找"_s);
    QCOMPARE(pages, u"查找内容|查找范围|0"_s);
    QCOMPARE(subjects, (QStringList{u"内科"_s, u"外科"_s, u"儿科"_s}));
    QCOMPARE(ticked, (QList<int>{0, 1, 2}));
    QCOMPARE(column, u"科目名称"_s);
    QCOMPARE(button, u"查找"_s);
    QVERIFY(keywordHasFocus);
}

void TestLookup::findDialogChecks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("tickedRows");
    // An empty message means the search is accepted; the other columns are then checked against
    // the filled request.
    QTest::addColumn<QString>("message");        // empty: accepted
    QTest::addColumn<QList<int>>("subjectIDs");  // the request's filter
    QTest::addColumn<int>("conditions");

    const QString tooShort = u"为了更精确的查找，填写的查找内容不能少于2个字。"_s;
    const QList<int> all = {0, 1, 2};
    QTest::newRow("one Chinese character") << u"心"_s << all << tooShort << QList<int>() << 0;
    // This character takes two UTF-16 units, so length() is 2, yet it is one character and must be
    // refused as too short.
    QTest::newRow("one character of two UTF-16 units") << u"𠀀"_s << all << tooShort << QList<int>() << 0;
    // Spaces are trimmed first, leaving nothing to search for.
    QTest::newRow("blank") << u"   "_s << all << tooShort << QList<int>() << 0;
    // " 心脏 " trims to two characters and is accepted with conditions 1, keyword only.
    QTest::newRow("two characters, trimmed") << u" 心脏 "_s << all << QString() << QList<int>() << 1;
    // Rows 0 and 2 are 内科 and 儿科, so the filter holds ids 1 and 3 and conditions becomes 3.
    QTest::newRow("some subjects") << u"心脏"_s << QList<int>{0, 2} << QString() << QList<int>{1, 3} << 3;
    // With no subject ticked, even a valid keyword is refused.
    QTest::newRow("no subject") << u"心脏"_s << QList<int>() << u"最少要选择一个试题科目！"_s << QList<int>() << 0;
}

// Enter in the keyword runs "查找"; a refused search keeps the dialog open.
void TestLookup::findDialogChecks()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, tickedRows);
    QFETCH(QString, message);
    QFETCH(QList<int>, subjectIDs);
    QFETCH(int, conditions);

    DialogAnswers answers;
    bool openAfterEnter = false;
    answers.On<TfrmTest_Find>([&](TfrmTest_Find &dialog) {
        // Every row's tick is set explicitly, so each case starts from exactly tickedRows whatever
        // the dialog opened with.
        auto *list = Child<TCheckList>(dialog, u"lvSubjectRange"_s);
        for (int row = 0; row < list->count(); ++row)
            list->SetChecked(row, tickedRows.contains(row));
        dialog.show();
        auto *keyWord = Child<QLineEdit>(dialog, u"edtKeyWord"_s);
        keyWord->setText(typed);
        // Enter in the keyword box must trigger 查找. A refusal shows its message through the sink
        // and leaves the dialog visible, which openAfterEnter records.
        QTest::keyClick(keyWord, Qt::Key_Return);
        openAfterEnter = dialog.isVisible();
        return dialog.result();
    });
    // An empty request: the dialog fills it only when the search is accepted.
    TTest_FindOptionRec request;
    const bool accepted = TfrmTest_Find::Ask(request, nullptr);
    QCOMPARE(m_messages->messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(accepted, message.isEmpty());
    QCOMPARE(openAfterEnter, !accepted);
    if (accepted) {
        // The stored keyword is the trimmed text, not what was typed.
        QCOMPARE(request.KeyWord, typed.trimmed());
        QCOMPARE(int(request.Conditions), conditions);
        QCOMPARE(request.SubjectIDs(), subjectIDs);
        QCOMPARE(request.Subjects.size(), tickedRows.size());
    }
}

void TestLookup::resultTabs_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QList<int>>("tickedIDs");  // empty: every subject
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QList<int>>("pageCounts");  // of each tab, visited in order
    QTest::addColumn<QStringList>("messages");

    const QString noHeart = u"查找不到关键字=\"心脏\"的试题。"_s;
    // 心脏 matches 1–120. 全部试题 has 120 hits on 3 pages of 50, 内科 70 hits on 2 pages, 外科 50 on 1; 儿科
    // has none and gets no tab.
    QTest::newRow("every subject: the subjects with hits")
        << u"心脏"_s << QList<int>() << QStringList{u"全部试题"_s, u"内科"_s, u"外科"_s} << QList<int>{3, 2, 1}
        << QStringList();
    // Ticked subjects get tabs even without hits: 全部试题 and 外科 have 50 hits on 1 page, 儿科 has 0
    // pages, and one noHeart message is expected.
    QTest::newRow("some subjects: exactly those")
        << u"心脏"_s << QList<int>{2, 3} << QStringList{u"全部试题"_s, u"外科"_s, u"儿科"_s} << QList<int>{1, 1, 0}
        << QStringList{noHeart};
    // No hits at all leaves only 全部试题, with zero pages and a message naming the keyword.
    QTest::newRow("no hits") << u"没有这个"_s << QList<int>() << QStringList{u"全部试题"_s} << QList<int>{0}
                             << QStringList{u"查找不到关键字=\"没有这个\"的试题。"_s};
}

void TestLookup::resultTabs()
{
    QFETCH(QString, keyword);
    QFETCH(QList<int>, tickedIDs);
    QFETCH(QStringList, tabs);
    QFETCH(QList<int>, pageCounts);
    QFETCH(QStringList, messages);

    TfrmTest_FindShow window(Request(keyword, tickedIDs));
    QCOMPARE(window.windowTitle(), u"试题查找结果"_s);
    QCOMPARE(Tabs(window), tabs);
    auto *tabBar = Child<TSubjectTabs>(window, u"tbcSubject"_s);
    for (int tab = 0; tab < tabs.size(); ++tab) {
        // Each tab switch starts on page 1, so 首页 and 上页 are off, and 下页 and 尾页 are on only when
        // there is more than one page.
        tabBar->setCurrentIndex(tab);
        const int pages = pageCounts.at(tab);
        QCOMPARE(PageLabel(window), u"当前第1/%1页"_s.arg(pages));
        QCOMPARE(PageButtons(window), (QList<bool>{false, false, pages > 1, pages > 1}));
        // A tab with no hits disables 显示 and shows no rows.
        QCOMPARE(Button(window, u"btnShowTest"_s)->isEnabled(), pages > 0);
        QCOMPARE(Child<QTreeView>(window, u"lvFindTest"_s)->model()->rowCount() > 0, pages > 0);
    }
    // Messages are compared only after every tab has been visited.
    QCOMPARE(m_messages->messages, messages);
    QVERIFY(Button(window, u"btnFind"_s)->isEnabled());
    QVERIFY(Button(window, u"btnFind"_s)->isDefault());
    QCOMPARE(Button(window, u"btnClose"_s)->text(), u"关闭"_s);
}

void TestLookup::resultPagesAndColumns()
{
    TfrmTest_FindShow window(Request(u"心脏"_s));
    auto &list = *Child<QTreeView>(window, u"lvFindTest"_s);
    CheckColumns(window, u"lvFindTest"_s);
    QCOMPARE(ListRows(list).first(), u" 1|内科心脏题1|单选题"_s);
    QCOMPARE(PageLabel(window), u"当前第1/3页"_s);

    // 尾页 jumps to page 3, whose 20 rows are 101–120: 120 hits minus two full pages.
    QTest::mouseClick(Button(window, u"btnLast"_s), Qt::LeftButton);
    const QStringList lastPage = ListRows(list);
    QCOMPARE(lastPage.size(), 20);
    QCOMPARE(lastPage.first(), u" 101|外科心脏题101|单选题"_s);
    QCOMPARE(lastPage.last(), u" 120|外科心脏题120|单选题"_s);
    QCOMPARE(PageLabel(window), u"当前第3/3页"_s);
    QCOMPARE(PageButtons(window), (QList<bool>{true, true, false, false}));
    // Changing page leaves nothing selected.
    QVERIFY(list.selectionModel()->selectedRows().isEmpty());

    QTest::mouseClick(Button(window, u"btnPrior"_s), Qt::LeftButton);
    QCOMPARE(PageLabel(window), u"当前第2/3页"_s);
    QCOMPARE(ListRows(list).first(), u" 51|内科心脏题51|单选题"_s);
    // On a middle page all four page buttons are enabled, and page 2 starts with question 51.
    QCOMPARE(PageButtons(window), (QList<bool>{true, true, true, true}));
    QTest::mouseClick(Button(window, u"btnFirst"_s), Qt::LeftButton);
    QCOMPARE(PageLabel(window), u"当前第1/3页"_s);
    QTest::mouseClick(Button(window, u"btnNext"_s), Qt::LeftButton);
    // PageRows holds the records behind the shown page, so after 首页 and then 下页 the first one is
    // 51 again.
    QCOMPARE(window.PageRows().first().AllTestID, 51);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestLookup::twoTabsKeepTheListAndSearchAgainReplacesIt()
{
    // 内科心 matches only 1–70, all in 内科, so both tabs hold the same 70 rows on 2 pages.
    TfrmTest_FindShow window(Request(u"内科心"_s));
    auto &list = *Child<QTreeView>(window, u"lvFindTest"_s);
    QCOMPARE(Tabs(window), (QStringList{u"全部试题"_s, u"内科"_s}));
    QTest::mouseClick(Button(window, u"btnNext"_s), Qt::LeftButton);
    QCOMPARE(PageLabel(window), u"当前第2/2页"_s);
    // Both tabs hold the same rows: the list stays on its page.
    Child<TSubjectTabs>(window, u"tbcSubject"_s)->setCurrentIndex(1);
    // Because the rows are the same, switching tabs keeps page 2 instead of going back to page 1.
    QCOMPARE(PageLabel(window), u"当前第2/2页"_s);
    QCOMPARE(ListRows(list).first(), u" 51|内科心脏题51|单选题"_s);

    // "试题查找...": a cancelled dialog changes nothing, a confirmed one
    // loads its search from the first tab.
    DialogAnswers answers;
    QString nextKeyword;
    answers.On<TfrmTest_Find>([&](TfrmTest_Find &dialog) {
        // An empty nextKeyword makes the handler return Rejected without touching the dialog, so
        // the first 试题查找 click acts as a cancel.
        if (nextKeyword.isEmpty())
            return int(QDialog::Rejected);
        Child<QLineEdit>(dialog, u"edtKeyWord"_s)->setText(nextKeyword);
        Button(dialog, u"btnOK"_s)->click();
        return dialog.result();
    });
    QTest::mouseClick(Button(window, u"btnFind"_s), Qt::LeftButton);
    // The cancelled search leaves the list on page 2 of 2.
    QCOMPARE(PageLabel(window), u"当前第2/2页"_s);
    nextKeyword = u"心脏"_s;
    QTest::mouseClick(Button(window, u"btnFind"_s), Qt::LeftButton);
    // Both clicks opened the dialog: the cancelled one and the confirmed one.
    QCOMPARE(answers.shown, QStringList(2, u"TfrmTest_Find"_s));
    QCOMPARE(window.FindKeyWord(), u"心脏"_s);
    // The confirmed search replaces the tabs with those for 心脏, selects the first tab and goes
    // back to page 1 of 3.
    QCOMPARE(Tabs(window), (QStringList{u"全部试题"_s, u"内科"_s, u"外科"_s}));
    QCOMPARE(Child<TSubjectTabs>(window, u"tbcSubject"_s)->currentIndex(), 0);
    QCOMPARE(PageLabel(window), u"当前第1/3页"_s);
    QCOMPARE(ListRows(list).first(), u" 1|内科心脏题1|单选题"_s);
}

void TestLookup::favouritesPagesAndTabs()
{
    TfrmTest_Fav window;
    auto &list = *Child<QTreeView>(window, u"lvFavTest"_s);
    QCOMPARE(window.windowTitle(), u"收藏夹试题"_s);
    // Favourites 1–50 are in 内科 and 121 is in 儿科, so 外科 gets no tab.
    QCOMPARE(Tabs(window), (QStringList{u"全部试题"_s, u"内科"_s, u"儿科"_s}));
    CheckColumns(window, u"lvFavTest"_s);
    QCOMPARE(PageLabel(window), u"当前第1/2页"_s);
    // 取消收藏 waits for a selection, while 显示 is ready at once.
    QVERIFY(!Button(window, u"btnRemoveFav"_s)->isEnabled());
    QVERIFY(Button(window, u"btnShowTest"_s)->isEnabled());

    QTest::mouseClick(Button(window, u"btnNext"_s), Qt::LeftButton);
    // Page 2 holds only question 121, numbered 51 by its place in the whole list.
    QCOMPARE(ListRows(list), QStringList{u" 51|儿科肺题121|单选题"_s});
    QCOMPARE(PageLabel(window), u"当前第2/2页"_s);
    QCOMPARE(PageButtons(window), (QList<bool>{true, true, false, false}));

    // Tab index 2 is 儿科, so CurSubject is 3 and the same question is numbered 1 on a page of its
    // own.
    Child<TSubjectTabs>(window, u"tbcSubject"_s)->setCurrentIndex(2);
    QCOMPARE(window.CurSubject(), 3);
    QCOMPARE(ListRows(list), QStringList{u" 1|儿科肺题121|单选题"_s});
    QCOMPARE(PageLabel(window), u"当前第1/1页"_s);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestLookup::favouritesWhenThereAreNone()
{
    // Every flag is cleared here; init restores them for the next test.
    m_bank->Exec(u"UPDATE AllTest SET IsFav='FALSE'"_s);
    TfrmTest_Fav window;
    QCOMPARE(Tabs(window), QStringList{u"全部试题"_s});
    QCOMPARE(Child<QTreeView>(window, u"lvFavTest"_s)->model()->rowCount(), 0);
    // With no rows the label still reads page 1 of 0, and all four page buttons are off.
    QCOMPARE(PageLabel(window), u"当前第1/0页"_s);
    QCOMPARE(PageButtons(window), (QList<bool>{false, false, false, false}));
    QVERIFY(!Button(window, u"btnShowTest"_s)->isEnabled());
    QVERIFY(!Button(window, u"btnRemoveFav"_s)->isEnabled());
    QVERIFY(Button(window, u"btnClose"_s)->isEnabled());
    QVERIFY(m_messages->messages.isEmpty());
}

// The only favourite of 儿科: selecting enables "取消收藏" for good; the
// removed row reads "已经取消收藏", its tab stays, and the page's paper
// still holds it.
void TestLookup::removingAFavourite()
{
    TfrmTest_Fav window;
    auto &list = *Child<QTreeView>(window, u"lvFavTest"_s);
    QPushButton *remove = Button(window, u"btnRemoveFav"_s);
    // The 儿科 tab holds the single row for question 121.
    Child<TSubjectTabs>(window, u"tbcSubject"_s)->setCurrentIndex(2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, UiTestSupport::Patience));
    // The centre of row 0's title cell, used to select the row with a click.
    const QPoint firstRow = list.visualRect(list.model()->index(0, 1)).center();
    // Five pixels above the viewport's bottom, below the only row, so a click there lands on empty
    // space.
    const QPoint belowRows = QPoint(firstRow.x(), list.viewport()->height() - 5);
    // Reads question 121's flag straight from the bank file, not through the window.
    const auto isFav = [this] { return Rows(m_bank->DbFile(), u"SELECT IsFav FROM AllTest WHERE AllTestID=121"_s); };

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, firstRow);
    QVERIFY(remove->isEnabled());
    // Clicking empty space clears the selection, yet the button stays enabled; pressing it then
    // only asks for a selection first.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, belowRows);
    QVERIFY(list.selectionModel()->selectedRows().isEmpty());
    QVERIFY(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(m_messages->messages, QStringList{u"请选择试题，再取消收藏。"_s});

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, firstRow);
    m_messages->messages.clear();
    // The two queued answers go to the two confirmations in turn: No, which leaves the flag and
    // the row unchanged, then Yes.
    m_messages->nextAnswers = {false, true};
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(isFav(), QStringList{u"TRUE"_s});
    QCOMPARE(ListRows(list), QStringList{u" 1|儿科肺题121|单选题"_s});
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(m_messages->messages, QStringList(2, u"是否要取消收藏此题？"_s));
    QCOMPARE(isFav(), QStringList{u"FALSE"_s});
    // The removed row stays in place with its title replaced, and the tabs and page are unchanged.
    QCOMPARE(ListRows(list), QStringList{u" 1|已经取消收藏|单选题"_s});
    QCOMPARE(Tabs(window), (QStringList{u"全部试题"_s, u"内科"_s, u"儿科"_s}));
    QCOMPARE(PageLabel(window), u"当前第1/1页"_s);

    // 显示 emits paperRequested with the page's HTML, which still contains the removed question, and
    // a THistoryRec for a favourites paper with -1 ids.
    QSignalSpy requested(&window, &TfrmTest_Fav::paperRequested);
    QTest::mouseClick(Button(window, u"btnShowTest"_s), Qt::LeftButton);
    QCOMPARE(requested.size(), 1);
    QVERIFY(requested.at(0).at(0).toString().contains(u"儿科肺题121"_s));
    const auto attempt = requested.at(0).at(1).value<THistoryRec>();
    QCOMPARE(attempt.Caption, u"精华试题"_s);
    QCOMPARE(attempt.TestKind, int(TestKindFavourites));
    QCOMPARE(attempt.Cptid, -1);
    QCOMPARE(attempt.OldHistoryID, -1);
    // Asking for the paper closes the window with Accepted.
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
}

void TestLookup::papersFromTheMainWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("testKind");
    QTest::addColumn<QString>("firstQuestion");

    // The result-window handler presses 下页 before 显示, so the paper is page 2 of 3, starting at
    // question 51, and its caption names the page.
    QTest::newRow("search, page 2 of 3") << u"stcz"_s << u"包含“心脏”的试题(第2页/共3页)"_s << int(TestKindSearch)
                                         << u"内科心脏题51"_s;
    // The favourites paper is page 1, starting with question 1.
    QTest::newRow("favourites") << u"scj"_s << u"精华试题"_s << int(TestKindFavourites) << u"内科心脏题1"_s;
}

// The command's window asks for a page's paper; it shows in the main
// window's test window, is graded there and saved with its kind.
void TestLookup::papersFromTheMainWindow()
{
    QFETCH(QString, command);
    QFETCH(QString, caption);
    QFETCH(int, testKind);
    QFETCH(QString, firstQuestion);

    DialogAnswers answers;
    // Handlers for all three windows are registered; only those the command opens are run. stcz
    // passes through the find dialog and then the result window.
    answers.On<TfrmTest_Find>([](TfrmTest_Find &dialog) {
        Child<QLineEdit>(dialog, u"edtKeyWord"_s)->setText(u"心脏"_s);
        Button(dialog, u"btnOK"_s)->click();
        return dialog.result();
    });
    answers.On<TfrmTest_FindShow>([](TfrmTest_FindShow &dialog) {
        Button(dialog, u"btnNext"_s)->click();
        Button(dialog, u"btnShowTest"_s)->click();
        return dialog.result();
    });
    answers.On<TfrmTest_Fav>([](TfrmTest_Fav &dialog) {
        Button(dialog, u"btnShowTest"_s)->click();
        return dialog.result();
    });
    TfrmTest &test = *m_main->TestWindow();
    // The spy is created before the click, so the page's load cannot be missed.
    QSignalSpy loaded(test.View(), &THtmlView::DocumentComplete);
    QTest::mouseClick(m_main->Button(command), Qt::LeftButton);
    QVERIFY(loaded.wait(UiTestSupport::Patience));
    QVERIFY(test.isVisible());
    QCOMPARE(test.Attempt().Caption, caption);
    QCOMPARE(test.Attempt().TestKind, testKind);
    QCOMPARE(test.Attempt().Cptid, -1);
    QCOMPARE(test.Attempt().OldHistoryID, -1);

    THtmlView &view = *test.View();
    // One radio per question has an id ending in _Reply_A, so a count of 50 means a full page of
    // questions.
    const QString firstOptions = u"document.querySelectorAll('input[type=radio][id$=\"_Reply_A\"]')"_s;
    QCOMPARE(Evaluate(view, firstOptions + u".length"_s).toInt(), 50);
    const QString text = Evaluate(view, u"document.body.innerText"_s).toString();
    QVERIFY2(text.contains(firstQuestion), qPrintable(firstQuestion));

    // Option A is ticked everywhere; since every question's answer is A, all 50 should grade
    // right.
    Evaluate(view, u"for (const r of %1) r.checked = true;"_s.arg(firstOptions));
    // One Yes is queued for the question the sink may be asked while grading.
    m_messages->nextAnswers = {true};
    QSignalSpy saved(&test, &TfrmTest::attemptSaved);
    QTest::mouseClick(test.ToolButton(u"pyst"_s), Qt::LeftButton);
    QVERIFY(saved.wait(UiTestSupport::Patience));
    // The newest History row must carry the caption, the kind, the -1 ids and 50 right out of 50.
    QCOMPARE(Rows(m_bank->DbFile(), u"SELECT Caption,TestKind,Cptid,OldHistoryID,TestNum,RightTestNum FROM History "
                                    "ORDER BY HistoryID DESC LIMIT 1"_s),
             QStringList{u"%1|%2|-1|-1|50|50"_s.arg(caption).arg(testKind)});
}

int main(int argc, char *argv[])
{
    // The application object is TQuizoraApplication, which the main window and the lookup windows
    // run under.
    TQuizoraApplication app(argc, argv);
    // Pixel checks such as the 60- and 580-pixel column widths hold only with 96 DPI assumed.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestLookup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_lookup.moc"
