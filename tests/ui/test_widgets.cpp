// The shared list widgets: the paged model over a counted row source, the
// page bar bound to it, the subject tabs and the check list the core fills.
#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <stdexcept>

#include "UiTestSupport.h"
#include "core/catalog/ICheckList.h"
#include "ui/widgets/TCheckList.h"
#include "ui/widgets/TPageBar.h"
#include "ui/widgets/TPagedListModel.h"
#include "ui/widgets/TSubjectTabs.h"

using namespace Qt::StringLiterals;

namespace {

// A source of `total` rows ("r<i>", "c<i>", data 1000 + i) that records what
// the model asks of it.
struct FakeSource
{
    // total can be changed between Reload calls to simulate a source that grows or shrinks.
    explicit FakeSource(int rows) : total(rows) {}

    int total;
    // counts records how many times the model asked for the row count; fetchedPages and
    // fetchedSizes record each fetch's arguments in call order.
    int counts = 0;
    QList<int> fetchedPages;
    QList<int> fetchedSizes;
    // When set, every fetch throws, as a failing query would.
    bool failing = false;

    void Attach(TPagedListModel &model)
    {
        // Both lambdas capture this, so the source must outlive any use the model makes of them.
        const auto count = [this] {
            ++counts;
            return total;
        };
        // Returns rows page × pageSize up to the total. For example, page 2 of size 50 over 120
        // rows gives rows 100 to 119, which is 20 rows.
        const auto fetch = [this](int page, int pageSize) {
            if (failing)
                throw std::runtime_error("source failed");
            fetchedPages.append(page);
            fetchedSizes.append(pageSize);
            TPagedListModel::TRows rows;
            for (int i = page * pageSize; i < std::min(total, (page + 1) * pageSize); ++i)
                rows.append({{u"r%1"_s.arg(i), u"c%1"_s.arg(i)}, 1000 + i});
            return rows;
        };
        model.SetSource(count, fetch);
    }
};

// Two headers give the model two columns.
const QStringList Headers = {u"题目"_s, u"题型"_s};

// EnabledButtons reports button names in this order.
const QStringList AllButtons = {u"btnFirst"_s, u"btnPrior"_s, u"btnNext"_s, u"btnLast"_s};

QStringList EnabledButtons(const TPageBar &bar)
{
    QStringList names;
    for (const QString &name : AllButtons) {
        if (bar.findChild<QPushButton *>(name)->isEnabled())
            names.append(name);
    }
    return names;
}

QString PageText(const TPageBar &bar)
{
    return bar.findChild<QLabel *>(u"lblPage"_s)->text();
}

// "3:外科,1:内科" as subject records.
TTestSubjectArr Subjects(const QString &text)
{
    TTestSubjectArr subjects;
    // Parses "id:name" pairs with the third field 0. Names are passed through untrimmed, so the
    // tabs are left to trim them.
    for (const QString &entry : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u':');
        subjects.append({parts.at(0).toInt(), parts.at(1), 0});
    }
    return subjects;
}

// Fills the list the way core code does, knowing only the interface.
void FillAsCore(ICheckList &list, const QList<QPair<QString, bool>> &items)
{
    // Clears and refills only through ICheckList, as core code does.
    list.clear();
    for (const auto &[caption, checked] : items)
        list.addItem(caption, checked);
}

// Asks the style where it draws the check indicator, so the click lands on the box under any
// style.
QPoint CheckBoxCentre(TCheckList &list, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = list.visualItemRect(list.item(row));
    // These features describe a checkable item with text, so the indicator's rectangle matches the
    // one actually drawn.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list.item(row)->text();
    return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list).center();
}

}  // namespace

class TestWidgets : public QObject
{
    Q_OBJECT

private slots:
    void modelPages_data();
    void modelPages();
    void modelReload_data();
    void modelReload();
    void modelKeepsPageWhenSourceFails();

    void pageBarButtons_data();
    void pageBarButtons();
    void pageBarFollowsModel();

    void subjectTabsStartWithAll();
    void subjectTabsRefill_data();
    void subjectTabsRefill();

    void checkListFilledAndRead();
    void checkListTickedByUser();
};

void TestWidgets::modelPages_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("rows");

    // The page size is 50. For example, 120 rows make three pages, and the last holds 20.
    QTest::newRow("first of 120") << 120 << 0 << 0 << 3 << 50;
    QTest::newRow("middle") << 120 << 1 << 1 << 3 << 50;
    QTest::newRow("last is short") << 120 << 2 << 2 << 3 << 20;
    // Asking for page 9 clamps to the last page, 2.
    QTest::newRow("past the end clamps") << 120 << 9 << 2 << 3 << 20;
    QTest::newRow("negative clamps") << 120 << -4 << 0 << 3 << 50;
    QTest::newRow("exactly one page") << 50 << 1 << 0 << 1 << 50;
    // 51 rows need two pages, and the second holds one row.
    QTest::newRow("one row over") << 51 << 1 << 1 << 2 << 1;
    // An empty source still reports one page, page 0, with no rows.
    QTest::newRow("empty") << 0 << 3 << 0 << 1 << 0;
}

void TestWidgets::modelPages()
{
    QFETCH(int, total);
    QFETCH(int, requested);
    QFETCH(int, page);
    QFETCH(int, pageCount);
    QFETCH(int, rows);

    TPagedListModel model(Headers);
    FakeSource source{total};
    source.Attach(model);
    model.SetPage(requested);

    QCOMPARE(model.Page(), page);
    QCOMPARE(model.PageCount(), pageCount);
    QCOMPARE(model.TotalRows(), total);
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant(u"题型"_s));
    for (int row = 0; row < model.rowCount(); ++row) {
        // Row index over the whole source, for example page 2 row 0 is row 100.
        const int global = page * 50 + row;
        QCOMPARE(model.RowOf(row), global);
        QCOMPARE(model.index(row, 0).data(), QVariant(u"r%1"_s.arg(global)));
        QCOMPARE(model.index(row, 1).data(), QVariant(u"c%1"_s.arg(global)));
        QCOMPARE(model.index(row, 1).data(TPagedListModel::RowDataRole), QVariant(1000 + global));
        QCOMPARE(model.RowData(row), QVariant(1000 + global));
        // Vertical headers number rows from 1 over the whole source, for example page 1 row 0 is
        // 51.
        QCOMPARE(model.headerData(row, Qt::Vertical), QVariant(global + 1));
    }
    // Row data past the shown rows is an invalid QVariant.
    QVERIFY(!model.RowData(rows).isValid());

    // Counted once; only the first page and the shown one were fetched, each
    // in one call, and reading every cell fetched nothing more.
    QCOMPARE(source.counts, 1);
    // Attaching the source fetches page 0; SetPage fetches again only when it moves elsewhere; an
    // empty source is never fetched.
    QList<int> expectedPages;
    if (total > 0) {
        expectedPages.append(0);
        if (page != 0)
            expectedPages.append(page);
    }
    QCOMPARE(source.fetchedPages, expectedPages);
    QCOMPARE(source.fetchedSizes, QList<int>(expectedPages.size(), 50));
}

void TestWidgets::modelReload_data()
{
    QTest::addColumn<int>("newTotal");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("rows");

    // Shown before: page 2 of 120 rows.
    QTest::newRow("same size keeps page") << 120 << 2 << 20;
    QTest::newRow("grown keeps page") << 200 << 2 << 50;
    // 60 rows make two pages, so page 2 clamps to page 1, which holds 10 rows.
    QTest::newRow("shrunk clamps") << 60 << 1 << 10;
    QTest::newRow("emptied") << 0 << 0 << 0;
}

void TestWidgets::modelReload()
{
    QFETCH(int, newTotal);
    QFETCH(int, page);
    QFETCH(int, rows);

    TPagedListModel model(Headers);
    FakeSource source{120};
    source.Attach(model);
    model.SetPage(2);
    // Clearing after SetPage leaves only the fetches made by Reload.
    source.fetchedPages.clear();
    QSignalSpy changed(&model, &TPagedListModel::PageChanged);

    source.total = newTotal;
    model.Reload();

    // Counted once on attaching the source and once on Reload.
    QCOMPARE(source.counts, 2);
    QCOMPARE(model.Page(), page);
    QCOMPARE(model.rowCount(), rows);
    // Reload fetches just the resulting page, and nothing when the source is empty.
    QCOMPARE(source.fetchedPages, newTotal > 0 ? QList<int>{page} : QList<int>{});
    if (rows > 0)
        QCOMPARE(model.index(rows - 1, 0).data(), QVariant(u"r%1"_s.arg(page * 50 + rows - 1)));
    // PageChanged fires once with the page and page count, even when the page stays the same.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0), (QVariantList{page, model.PageCount()}));
}

void TestWidgets::modelKeepsPageWhenSourceFails()
{
    TPagedListModel model(Headers);
    FakeSource source{120};
    source.Attach(model);
    model.SetPage(1);
    // No reset must start when a fetch throws, so the old rows stay in place.
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);

    source.failing = true;
    // The source's exception passes out of SetPage and Reload unchanged.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, model.SetPage(2));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, model.Reload());

    QCOMPARE(resets.size(), 0);
    QCOMPARE(model.Page(), 1);
    QCOMPARE(model.rowCount(), 50);
    // Page 1 still starts at row 50.
    QCOMPARE(model.index(0, 0).data(), QVariant(u"r50"_s));
}

void TestWidgets::pageBarButtons_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QList<int>>("signalled");

    // Each row gives the source size, the buttons clicked in order, and the expected label and
    // enabled buttons. signalled lists the pages the bar itself reported through PageChanged.
    QTest::newRow("empty") << 0 << QStringList() << u"当前第1/1页"_s << QStringList() << QList<int>();
    QTest::newRow("single page") << 30 << QStringList() << u"当前第1/1页"_s << QStringList() << QList<int>();
    QTest::newRow("first of three") << 120 << QStringList() << u"当前第1/3页"_s
                                    << QStringList{u"btnNext"_s, u"btnLast"_s} << QList<int>();
    QTest::newRow("next") << 120 << QStringList{u"btnNext"_s} << u"当前第2/3页"_s << AllButtons << QList<int>{1};
    QTest::newRow("last") << 120 << QStringList{u"btnLast"_s} << u"当前第3/3页"_s
                          << QStringList{u"btnFirst"_s, u"btnPrior"_s} << QList<int>{2};
    // From page 3, Prior reaches page 2, so all four buttons are enabled.
    QTest::newRow("last then prior") << 120 << QStringList{u"btnLast"_s, u"btnPrior"_s} << u"当前第2/3页"_s
                                     << AllButtons << QList<int>{2, 1};
    QTest::newRow("next twice then first")
        << 120 << QStringList{u"btnNext"_s, u"btnNext"_s, u"btnFirst"_s} << u"当前第1/3页"_s
        << QStringList{u"btnNext"_s, u"btnLast"_s} << QList<int>{1, 2, 0};
}

void TestWidgets::pageBarButtons()
{
    QFETCH(int, total);
    QFETCH(QStringList, clicks);
    QFETCH(QString, label);
    QFETCH(QStringList, enabled);
    QFETCH(QList<int>, signalled);

    TPagedListModel model(Headers);
    FakeSource source{total};
    source.Attach(model);
    TPageBar bar(&model);
    bar.show();
    // Waits until the bar is shown, so the mouse clicks reach its buttons.
    QVERIFY(QTest::qWaitForWindowExposed(&bar, UiTestSupport::Patience));
    QSignalSpy changed(&bar, &TPageBar::PageChanged);

    for (const QString &name : clicks)
        QTest::mouseClick(bar.findChild<QPushButton *>(name), Qt::LeftButton);

    QCOMPARE(PageText(bar), label);
    QCOMPARE(EnabledButtons(bar), enabled);
    QList<int> pages;
    for (const QVariantList &arguments : changed)
        pages.append(arguments.at(0).toInt());
    QCOMPARE(pages, signalled);
    // The model ends on the last page the bar reported, or page 0 when there were no clicks.
    QCOMPARE(model.Page(), signalled.isEmpty() ? 0 : signalled.last());
    // The first cell shows the page's first row, for example r100 on page 2, and nothing when the
    // source is empty.
    QCOMPARE(model.index(0, 0).data(), total > 0 ? QVariant(u"r%1"_s.arg(model.Page() * 50)) : QVariant());
}

void TestWidgets::pageBarFollowsModel()
{
    TPagedListModel model(Headers);
    TPageBar bar(&model);
    // A model with no source shows page 1 of 1.
    QCOMPARE(PageText(bar), u"当前第1/1页"_s);

    const QStringList captions = {u"首页"_s, u"上页"_s, u"下页"_s, u"尾页"_s};
    for (int i = 0; i < AllButtons.size(); ++i)
        QCOMPARE(bar.findChild<QPushButton *>(AllButtons.at(i))->text(), captions.at(i));

    // Changes the window makes to the model show, but are not the bar's own.
    QSignalSpy changed(&bar, &TPageBar::PageChanged);
    FakeSource source{120};
    source.Attach(model);
    // Attaching a source updates the label without any Reload call.
    QCOMPARE(PageText(bar), u"当前第1/3页"_s);
    model.SetPage(2);
    QCOMPARE(PageText(bar), u"当前第3/3页"_s);
    QCOMPARE(EnabledButtons(bar), (QStringList{u"btnFirst"_s, u"btnPrior"_s}));

    // 70 rows make two pages, so page 3 clamps to 2, shown as 2/2.
    source.total = 70;
    model.Reload();
    QCOMPARE(PageText(bar), u"当前第2/2页"_s);
    source.total = 0;
    model.Reload();
    QCOMPARE(PageText(bar), u"当前第1/1页"_s);
    QCOMPARE(EnabledButtons(bar), QStringList());
    // None of the model's own changes were reported as the bar's PageChanged.
    QCOMPARE(changed.size(), 0);

    // Rebinding leaves the old model's changes behind.
    TPagedListModel other(Headers);
    FakeSource otherSource{300};
    otherSource.Attach(other);
    // After rebinding, the bar follows only the new model: 300 rows make 6 pages, and reloading
    // the old model leaves the label alone.
    bar.SetModel(&other);
    QCOMPARE(PageText(bar), u"当前第1/6页"_s);
    source.total = 120;
    model.Reload();
    QCOMPARE(PageText(bar), u"当前第1/6页"_s);
}

void TestWidgets::subjectTabsStartWithAll()
{
    TSubjectTabs tabs;
    QCOMPARE(UiTestSupport::TabCaptions(tabs), QStringList{u"全部试题"_s});
    // The leading 全部试题 tab has subject id -1.
    QCOMPARE(tabs.SubjectIDAt(0), -1);
    QCOMPARE(tabs.CurrentSubjectID(), -1);

    // The caption " 内科 " is trimmed to 内科.
    tabs.SetSubjects(Subjects(u"3:外科,1: 内科 "_s));
    QCOMPARE(UiTestSupport::TabCaptions(tabs), (QStringList{u"全部试题"_s, u"外科"_s, u"内科"_s}));
    QCOMPARE(tabs.SubjectIDAt(0), -1);
    QCOMPARE(tabs.CurrentSubjectID(), -1);

    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs, UiTestSupport::Patience));
    QSignalSpy changed(&tabs, &TSubjectTabs::SubjectChanged);
    // Tab 2 is 内科, whose id is 1.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(2).center());
    QCOMPARE(tabs.CurrentSubjectID(), 1);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    QCOMPARE(tabs.CurrentSubjectID(), -1);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0), QVariant(1));
    QCOMPARE(changed.at(1).at(0), QVariant(-1));

    // Choosing in code is the window's own doing.
    QVERIFY(tabs.SetCurrentSubjectID(3));
    // An unknown id returns false and keeps the current choice, 3. Neither call emits
    // SubjectChanged.
    QVERIFY(!tabs.SetCurrentSubjectID(99));
    QCOMPARE(tabs.CurrentSubjectID(), 3);
    QCOMPARE(changed.size(), 2);
}

void TestWidgets::subjectTabsRefill_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("captions");

    // The chosen subject is kept by its id, even though it moves from index 2 to index 3.
    QTest::newRow("kept at another index") << u"3:外科,1:内科"_s << 1 << u"2:儿科,4:眼科,1:内科"_s << 1
                                           << QStringList{u"全部试题"_s, u"儿科"_s, u"眼科"_s, u"内科"_s};
    QTest::newRow("gone falls back to all")
        << u"3:外科,1:内科"_s << 3 << u"1:内科"_s << -1 << QStringList{u"全部试题"_s, u"内科"_s};
    QTest::newRow("all stays") << u"3:外科"_s << -1 << u"5:药学"_s << -1 << QStringList{u"全部试题"_s, u"药学"_s};
    QTest::newRow("emptied") << u"3:外科,1:内科"_s << 1 << QString() << -1 << QStringList{u"全部试题"_s};
    // A -1 entry from core merges with the built-in 全部试题 tab instead of adding a second one.
    QTest::newRow("core list with pseudo-subject")
        << u"3:外科"_s << 3 << u"-1:全部试题,3:外科"_s << 3 << QStringList{u"全部试题"_s, u"外科"_s};
}

void TestWidgets::subjectTabsRefill()
{
    QFETCH(QString, before);
    QFETCH(int, chosen);
    QFETCH(QString, after);
    QFETCH(int, current);
    QFETCH(QStringList, captions);

    TSubjectTabs tabs;
    tabs.SetSubjects(Subjects(before));
    // Choosing -1 selects the 全部试题 tab and succeeds.
    QVERIFY(tabs.SetCurrentSubjectID(chosen));
    QSignalSpy changed(&tabs, &TSubjectTabs::SubjectChanged);

    tabs.SetSubjects(Subjects(after));

    QCOMPARE(UiTestSupport::TabCaptions(tabs), captions);
    QCOMPARE(tabs.CurrentSubjectID(), current);
    QCOMPARE(tabs.SubjectIDAt(tabs.currentIndex()), current);
    // Refilling never emits SubjectChanged, not even when the choice falls back to 全部试题.
    QCOMPARE(changed.size(), 0);
}

void TestWidgets::checkListFilledAndRead()
{
    TCheckList list;
    // Filling the list beforehand lets the refill prove that old items are cleared.
    FillAsCore(list, {{u"旧"_s, true}});
    QSignalSpy changed(&list, &TCheckList::CheckedChanged);
    FillAsCore(list, {{u"内科"_s, true}, {u"外科"_s, false}, {u"儿科"_s, true}});
    QVERIFY(changed.size() > 0);

    QCOMPARE(list.count(), 3);
    QCOMPARE(list.item(1)->text(), u"外科"_s);
    QCOMPARE(list.CheckedRows(), (QList<int>{0, 2}));
    QCOMPARE(list.CheckedCount(), 2);
    QVERIFY(list.IsChecked(0));
    QVERIFY(!list.IsChecked(1));
    // Row 3 is out of range and reads as unchecked.
    QVERIFY(!list.IsChecked(3));

    changed.clear();
    list.SetAllChecked(false);
    QCOMPARE(list.CheckedCount(), 0);
    // SetAllChecked emits once for the whole list, not once per row.
    QCOMPARE(changed.size(), 1);
    list.SetChecked(1, true);
    QCOMPARE(list.CheckedRows(), QList<int>{1});
    list.SetAllChecked(true);
    QCOMPARE(list.CheckedRows(), (QList<int>{0, 1, 2}));
    // Three signals in all: one for each SetAllChecked call and one for SetChecked.
    QCOMPARE(changed.size(), 3);

    // Clearing through the interface also clears the checked state.
    static_cast<ICheckList &>(list).clear();
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.CheckedCount(), 0);
}

void TestWidgets::checkListTickedByUser()
{
    TCheckList list;
    FillAsCore(list, {{u"内科"_s, true}, {u"外科"_s, false}, {u"儿科"_s, true}});
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list, UiTestSupport::Patience));
    QSignalSpy changed(&list, &TCheckList::CheckedChanged);

    // The list needs focus for the key presses to reach it; Space toggles the current row.
    list.setFocus();
    list.setCurrentRow(1);
    QTest::keyClick(&list, Qt::Key_Space);
    QCOMPARE(list.CheckedRows(), (QList<int>{0, 1, 2}));

    // A click on row 0's indicator unchecks it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CheckBoxCentre(list, 0));
    QCOMPARE(list.CheckedRows(), (QList<int>{1, 2}));
    list.setCurrentRow(2);
    QTest::keyClick(&list, Qt::Key_Space);
    QCOMPARE(list.CheckedRows(), QList<int>{1});
    // One CheckedChanged signal per toggle, whether it came from a key or a click.
    QCOMPARE(changed.size(), 3);
}

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
