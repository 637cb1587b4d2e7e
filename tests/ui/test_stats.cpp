// The statistics window: the rate table on its own, then the window opened
// from the main bar on a copy of the sample bank, before and after attempts.
#include <QtTest>

#include <QBarSet>
#include <QDateTimeAxis>
#include <QHeaderView>
#include <QLineSeries>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/context/TGlobe.h"
#include "core/records/TTestHistory.h"
#include "core/records/TTestReplyLog.h"
#include "core/review/TMemoryStates.h"
#include "core/util/TClock.h"
#include "ui/forms/TErrorReport.h"
#include "ui/html/THtmlView.h"
#include "ui/main/TfrmMain.h"
#include "ui/practice/TfrmTest.h"
#include "ui/stats/TRightRateTable.h"
#include "ui/stats/TfrmAnalyse.h"
#include "ui/widgets/TPictureButton.h"
#include "ui/widgets/TSubjectTabs.h"

using namespace Qt::StringLiterals;
using TestSupport::Rows;

// Declares the rate record as a Qt meta-type so it can be held in a QVariant.
Q_DECLARE_METATYPE(TTestRightRateRec)

namespace {

QDateTime Day(int day)
{
    // Every test date falls in March 2009 at midnight; Day(5) is 2009-03-05 00:00.
    return QDateTime(QDate(2009, 3, day), QTime(0, 0));
}

// "2009-03-05 75.00%" per list row.
QStringList JoinedRows(const QList<QStringList> &rows)
{
    QStringList joined;
    for (const QStringList &row : rows)
        joined << row.join(u' ');
    return joined;
}

// "03-05:75.00" per chart point.
QStringList PointTexts(const QList<QPointF> &points)
{
    QStringList texts;
    for (const QPointF &point : points) {
        // A point's x is milliseconds since the epoch, so it is turned back into a date for the
        // label; y is printed with two decimals.
        texts << QDateTime::fromMSecsSinceEpoch(qint64(point.x())).toString(u"MM-dd"_s) + u':'
                     + QString::number(point.y(), 'f', 2);
    }
    return texts;
}

// Each top-level row becomes its first two columns joined by a space, for example "平均 75.00%".
QStringList ListTexts(const QTreeWidget &list)
{
    QStringList rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        rows << list.topLevelItem(row)->text(0) + u' ' + list.topLevelItem(row)->text(1);
    return rows;
}

// What the window shows: tabs, list rows, chart points and title.
struct TShown
{
    QStringList Tabs;
    QStringList List;
    QStringList Points;
    QString Title;
    bool Selected = false;
    // AxisCoversPoints starts true and is ANDed once per point, so an empty series counts as
    // covered.
    bool AxisCoversPoints = true;
};

// A snapshot of what the window shows for the tab currently in front.
TShown Shown(const TfrmAnalyse &window)
{
    TShown shown;
    for (int tab = 0; tab < window.Tabs()->count(); ++tab)
        shown.Tabs << window.Tabs()->tabText(tab);
    shown.List = ListTexts(*window.List());
    shown.Points = PointTexts(window.Series()->points());
    shown.Title = window.ChartTitle();
    shown.Selected = !window.List()->selectedItems().isEmpty();
    for (const QPointF &point : window.Series()->points()) {
        const auto at = QDateTime::fromMSecsSinceEpoch(qint64(point.x()));
        // Every point's date must lie within the date axis range.
        shown.AxisCoversPoints &= window.DateAxis()->min() <= at && at <= window.DateAxis()->max();
    }
    return shown;
}

}  // namespace

// rateTable tests TRightRateTable on its own. The other slots share one main window on a copied
// sample bank, and the attempts ratesPerDayAndSubject adds stay in place for
// figurePagesAndWeakPaper, so the slot order matters.
class TestStats : public QObject
{
    Q_OBJECT

private slots:
    void rateTable_data();
    void rateTable();

    void initTestCase();
    void cleanupTestCase();
    void withoutAttemptsOnlyTheAverage();
    void ratesPerDayAndSubject();
    void figurePagesAndWeakPaper();

private:
    // Opens the window from the main bar and has look run on it.
    void OpenFromBar(const std::function<void(TfrmAnalyse &)> &look);
    // Writes one attempt of one question, with its reply, straight into the bank's history.
    void AddAttempt(const QDateTime &day, int allTestID, double score, double userScore);

    // Holds the copied runtime folder for the whole run.
    QTemporaryDir m_dir;
    QString m_dbFile;
    std::unique_ptr<RecordingMessageSink> m_messages;
    std::unique_ptr<DialogAnswers> m_dialogs;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<ReportedErrors> m_errors;  // what the general error report showed
};

void TestStats::rateTable_data()
{
    QTest::addColumn<TTestRightRateArr>("days");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("points");
    QTest::addColumn<QString>("title");

    // 30 of 40 and 45 of 60 are both 75%. The average is taken over summed scores: 75 of 100.
    QTest::newRow("two days at 75%") << TTestRightRateArr{{30, 40, Day(5)}, {45, 60, Day(6)}}
                                     << QStringList{u"2009-03-05 75.00%"_s, u"2009-03-06 75.00%"_s, u"平均 75.00%"_s}
                                     << QStringList{u"03-05:75.00"_s, u"03-06:75.00"_s} << u"全部试题(平均75.00%)"_s;
    QTest::newRow("nothing right") << TTestRightRateArr{{0, 50, Day(5)}}
                                   << QStringList{u"2009-03-05 0.00%"_s, u"平均 0.00%"_s}
                                   << QStringList{u"03-05:0.00"_s} << u"全部试题(平均0.00%)"_s;
    // With no attempts there is still an average row, at 0.00%, and no chart points.
    QTest::newRow("no attempts") << TTestRightRateArr{} << QStringList{u"平均 0.00%"_s} << QStringList{}
                                 << u"全部试题(平均0.00%)"_s;
    // A day worth 0 shows "—" in the list, draws no chart point and adds nothing to the average.
    QTest::newRow("a day worth nothing") << TTestRightRateArr{{30, 40, Day(5)}, {0, 0, Day(6)}}
                                         << QStringList{u"2009-03-05 75.00%"_s, u"2009-03-06 —"_s, u"平均 75.00%"_s}
                                         << QStringList{u"03-05:75.00"_s} << u"全部试题(平均75.00%)"_s;
    // The list keeps the order it gets; the chart goes by date.
    QTest::newRow("days out of order") << TTestRightRateArr{{10, 30, Day(7)}, {30, 40, Day(5)}}
                                       << QStringList{u"2009-03-07 33.33%"_s, u"2009-03-05 75.00%"_s, u"平均 57.14%"_s}
                                       << QStringList{u"03-05:75.00"_s, u"03-07:33.33"_s} << u"全部试题(平均57.14%)"_s;
}

void TestStats::rateTable()
{
    QFETCH(TTestRightRateArr, days);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, points);
    QFETCH(QString, title);
    // The table is built from the day array alone, with no window.
    const TRightRateTable table(days);
    QCOMPARE(JoinedRows(table.ListRows()), rows);
    QCOMPARE(PointTexts(table.ChartPoints()), points);
    QCOMPARE(table.ChartTitle(u"全部试题"_s), title);
}

void TestStats::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_messages = std::make_unique<RecordingMessageSink>();
    m_dialogs = std::make_unique<DialogAnswers>();
    m_errors = std::make_unique<ReportedErrors>();
    m_main = UiTestSupport::StartMainWindow(TestSupport::CopyRuntimeFolder(m_dir.path()));
    // If starting fails, the reported errors explain why.
    QVERIFY2(m_main, qPrintable(m_errors->texts.join(u'\n')));
    // The database path is read from Globe after starting, so Rows queries the same copied file.
    m_dbFile = Globe().DbFile;
}

void TestStats::cleanupTestCase()
{
    // The main window is destroyed first, so errors it reports while closing are still collected
    // before m_errors is released and the list is checked.
    m_main.reset();
    const QStringList errors = m_errors->texts;
    m_errors.reset();
    m_dialogs.reset();
    m_messages.reset();
    QCOMPARE(errors, QStringList());
}

void TestStats::OpenFromBar(const std::function<void(TfrmAnalyse &)> &look)
{
    bool opened = false;
    // The handler inspects the window while it is open, then returns Rejected.
    m_dialogs->On<TfrmAnalyse>([&](TfrmAnalyse &window) {
        opened = true;
        look(window);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(m_main->Button(u"tjfx"_s), Qt::LeftButton);
    QVERIFY(opened);
    QCOMPARE(m_errors->texts, QStringList());
}

void TestStats::AddAttempt(const QDateTime &day, int allTestID, double score, double userScore)
{
    THistoryRec attempt;
    attempt.Caption = u"测试"_s;
    attempt.TestNum = 1;
    attempt.ReplyStartTime = day;
    attempt.ReplyEndTime = day.addSecs(60);
    attempt.ReplyDate = day;
    attempt.TestKind = TestKindSearch;
    attempt.Score = score;
    attempt.UserScore = userScore;
    TTestUserReplyRec unit;
    unit.AllTestID = allTestID;
    unit.ChildTableName = u"NoChildTable"_s;
    unit.Answer = u"A"_s;
    // A reply of A is right against answer A; a zero user score stores B, so the reply counts as
    // wrong.
    unit.Reply = userScore > 0 ? u"A"_s : u"B"_s;
    unit.Score = score;
    unit.UserScore = userScore;
    TTestHistory history;
    // The history row is added first, because the replies are attached to its id over the same
    // connection.
    const int historyID = history.AddAttempt(attempt);
    TTestReplyLog(history.Connection()).AddReplies({unit}, historyID);
}

void TestStats::withoutAttemptsOnlyTheAverage()
{
    OpenFromBar([](TfrmAnalyse &window) {
        QCOMPARE(window.windowTitle(), u"统计分析（正确率曲线）"_s);
        const TShown shown = Shown(window);
        QCOMPARE(shown.Tabs, QStringList{u"全部试题"_s});
        QCOMPARE(shown.List, QStringList{u"平均 0.00%"_s});
        QCOMPARE(shown.Points, QStringList());
        QCOMPARE(shown.Title, u"全部试题(平均0.00%)"_s);
    });
}

void TestStats::ratesPerDayAndSubject()
{
    // Rows returns "SbjID|Subject" strings, hence the section splits below.
    const QStringList subjects = Rows(m_dbFile, u"SELECT SbjID, trim(Subject) FROM Subject ORDER BY SbjID"_s);
    QVERIFY(subjects.size() >= 2);
    const auto question = [this](const QString &subject) {
        return Rows(m_dbFile, u"SELECT MIN(AllTestID) FROM AllTest WHERE SbjID=%1"_s.arg(subject.section(u'|', 0, 0)))
            .value(0)
            .toInt();
    };
    const QString first = subjects.at(0).section(u'|', 1);
    const QString second = subjects.at(1).section(u'|', 1);
    // Subject 1 gets 30 of 40 on 03-05 (75%) and subject 2 gets 30 of 60 on 03-06 (50%), so the
    // overall rate is 60 of 100, or 60%.
    AddAttempt(Day(5), question(subjects.at(0)), 40, 30);
    AddAttempt(Day(6), question(subjects.at(1)), 60, 30);

    OpenFromBar([&](TfrmAnalyse &window) {
        TShown overall = Shown(window);
        QCOMPARE(overall.Tabs, (QStringList{u"全部试题"_s, first, second}));
        QCOMPARE(overall.List, (QStringList{u"2009-03-05 75.00%"_s, u"2009-03-06 50.00%"_s, u"平均 60.00%"_s}));
        QCOMPARE(overall.Points, (QStringList{u"03-05:75.00"_s, u"03-06:50.00"_s}));
        QCOMPARE(overall.Title, u"全部试题(平均60.00%)"_s);
        QVERIFY(!overall.Selected);
        QVERIFY(overall.AxisCoversPoints);
        QVERIFY(!window.Series()->pointsVisible());

        // Tab 2 is the second subject, which shows only its 03-06 attempt.
        window.Tabs()->setCurrentIndex(2);
        TShown one = Shown(window);
        QCOMPARE(one.List, (QStringList{u"2009-03-06 50.00%"_s, u"平均 50.00%"_s}));
        QCOMPARE(one.Points, QStringList{u"03-06:50.00"_s});
        QCOMPARE(one.Title, second + u"(平均50.00%)"_s);
        QVERIFY(one.AxisCoversPoints);
        // One day draws no line: its point shows as a marker.
        QVERIFY(window.Series()->pointsVisible());

        // Back on the all-questions tab, the list, points and title match what was first shown.
        window.Tabs()->setCurrentIndex(0);
        const TShown again = Shown(window);
        QCOMPARE(again.List, overall.List);
        QCOMPARE(again.Points, overall.Points);
        QCOMPARE(again.Title, overall.Title);
    });
}

// After the attempts above: the mastery curve, the due bars and the chapter
// grid; a double click on a chapter's cell opens its weak questions as a
// paper in the main window's test window.
void TestStats::figurePagesAndWeakPaper()
{
    const int sbjID = Rows(m_dbFile, u"SELECT MIN(SbjID) FROM Subject"_s).value(0).toInt();
    // The subject's first question, right on 03-05, and two more of its chapter.
    const QStringList first = Rows(m_dbFile, u"SELECT AllTestID,CptID FROM AllTest WHERE SbjID=%1 "
                                             "ORDER BY AllTestID LIMIT 1"_s.arg(sbjID));
    // The question answered right on 03-05; the paper at the end expects it to be among the weak
    // ones by 03-20.
    const int forgotten = first.value(0).section(u'|', 0, 0).toInt();
    const int cptID = first.value(0).section(u'|', 1, 1).toInt();
    const QList<int> others = [&] {
        QList<int> ids;
        for (const QString &id : Rows(m_dbFile, u"SELECT AllTestID FROM AllTest WHERE CptID=%1 AND AllTestID<>%2 "
                                                "ORDER BY AllTestID LIMIT 2"_s.arg(cptID)
                                                    .arg(forgotten)))
            ids << id.toInt();
        return ids;
    }();
    QCOMPARE(others.size(), 2);
    const int neverRight = others[0];
    const int remembered = others[1];
    // neverRight is answered wrong on 03-10, and remembered is answered right on 03-19, the day
    // before the fixed clock.
    AddAttempt(Day(10), neverRight, 10, 0);
    AddAttempt(Day(19), remembered, 10, 10);
    // The clock is fixed at 03-20 noon so that due days and recall come out the same on every run.
    // The scope guard restores it even when a check fails.
    TClock::Set(QDateTime(QDate(2009, 3, 20), QTime(12, 0)));
    const auto resetClock = qScopeGuard([] { TClock::Reset(); });

    TfrmTest &test = *m_main->TestWindow();
    QSignalSpy loaded(test.View(), &THtmlView::DocumentComplete);
    OpenFromBar([&](TfrmAnalyse &window) {
        window.show();
        QCOMPARE(window.Figures()->count(), 4);
        window.Figures()->setCurrentIndex(TfrmAnalyse::MasteryPage);
        QCOMPARE(window.windowTitle(), u"统计分析（掌握程度）"_s);
        // Every day from 03-05 to 03-20; four questions answered by the end.
        const QList<QPointF> curve = window.MasterySeries()->points();
        // 03-05 to 03-20 inclusive is 16 days.
        QCOMPARE(curve.size(), 16);
        QVERIFY(curve.first().y() > 0 && curve.last().y() < 4);
        QVERIFY2(window.MasteryTitle().contains(u"已作答4题"_s), qPrintable(window.MasteryTitle()));

        // One review lasts days only: the three older ones are overdue, the
        // one answered yesterday falls due within the month.
        window.Figures()->setCurrentIndex(TfrmAnalyse::DuePage);
        QCOMPARE(window.windowTitle(), u"统计分析（待复习）"_s);
        // Thirty bars, one per day; bar 0 holds the three overdue questions.
        QCOMPARE(window.DueSet()->count(), 30);
        QCOMPARE(window.DueSet()->at(0), 3.0);
        double total = 0;
        for (int day = 0; day < window.DueSet()->count(); ++day)
            total += window.DueSet()->at(day);
        // The bars add up to the four answered questions.
        QCOMPARE(total, 4.0);

        window.Tabs()->setCurrentIndex(window.Tabs()->IndexOfSubject(sbjID));
        window.Figures()->setCurrentIndex(TfrmAnalyse::ChapterGridPage);
        QCOMPARE(window.windowTitle(), u"统计分析（章节掌握）"_s);
        QTableWidget &grid = *window.ChapterGrid();
        // Ten columns, the last being the current week. A row with no text in that column is taken
        // as a chapter with nothing answered.
        QCOMPARE(grid.columnCount(), 10);
        QCOMPARE(grid.horizontalHeaderItem(9)->text(), u"本周"_s);
        int row = -1;
        int unanswered = -1;
        for (int r = 0; r < grid.rowCount(); ++r) {
            // Rows are matched to chapters by the chapter id stored in the vertical header's
            // UserRole.
            if (grid.verticalHeaderItem(r)->data(Qt::UserRole).toInt() == cptID)
                row = r;
            else if (grid.item(r, 9)->text().isEmpty())
                unanswered = r;
        }
        QVERIFY(row >= 0 && unanswered >= 0);
        // The week before 03-02: empty; the week of 03-02: the first question
        // alone, answered right on 03-05, at its recall on Sunday 03-08.
        QVERIFY(grid.item(row, 6)->text().isEmpty());
        const TFsrsModel &model = TMemoryStates::Model();
        // Expected recall: retrievability after 3 days, from 03-05 to 03-08, at the stability of a
        // first review rated Good.
        const double recall = model.Retrievability(3, model.FirstReview(TFsrsModel::Good).Stability);
        QCOMPARE(grid.item(row, 7)->data(Qt::UserRole).toDouble(), recall);
        // The cell text is that recall as a rounded percentage.
        QCOMPARE(grid.item(row, 7)->text(), u"%1%"_s.arg(qRound(100 * recall)));

        const auto doubleClick = [&grid](int r) {
            // Scrolled first so the cell has a visible rectangle; a single click selects it before
            // the double click.
            grid.scrollToItem(grid.item(r, 9));
            const QPoint place = grid.visualItemRect(grid.item(r, 9)).center();
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, place);
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, place);
        };
        m_messages->messages.clear();
        // A chapter with no answered questions gives a message and keeps the window open.
        doubleClick(unanswered);
        QCOMPARE(m_messages->messages.size(), 1);
        QVERIFY2(m_messages->messages.first().contains(u"还没有作答过的试题"_s),
                 qPrintable(m_messages->messages.first()));
        QVERIFY(window.isVisible());

        QSignalSpy requested(&window, &TfrmAnalyse::paperRequested);
        // An answered chapter requests a paper once and closes the window.
        doubleClick(row);
        QCOMPARE(requested.size(), 1);
        QVERIFY(!window.isVisible());
    });
    // The paper loads into the main window's test window after OpenFromBar returns.
    QVERIFY(loaded.count() > 0 || loaded.wait(UiTestSupport::Patience));
    const QString chapter = Rows(m_dbFile, u"SELECT trim(Chapter) FROM Chapter WHERE CptID=%1"_s.arg(cptID)).value(0);
    QCOMPARE(test.Attempt().Caption, u"薄弱试题（%1）"_s.arg(chapter));
    QCOMPARE(test.Attempt().TestKind, int(TestKindSearch));
    // The never right question and the forgotten one; not the one answered yesterday.
    const QString fields = UiTestSupport::Evaluate(*test.View(), u"Array.from(document.querySelectorAll('[name]'), "
                                                                 "e => e.name).join(' ')"_s)
                               .toString();
    QVERIFY2(fields.contains(u"ID_%1_"_s.arg(neverRight)), qPrintable(fields));
    QVERIFY(fields.contains(u"ID_%1_"_s.arg(forgotten)));
    QVERIFY(!fields.contains(u"ID_%1_"_s.arg(remembered)));
}

QTEST_MAIN(TestStats)
#include "test_stats.moc"
