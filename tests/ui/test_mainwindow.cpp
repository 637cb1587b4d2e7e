/*
 * Exercises the main window and the pieces it is built from: the application's guard against
 * exceptions thrown in event handlers, error reporting when the bank cannot be read, the command
 * bar's layout and its overflow menu, the caption buttons and resize grips, the embedded modules
 * and the module registry, the 每日一练 and quit flows, and the hint balloon. Most tests copy the
 * runtime folder into a temporary directory through NewRuntime, optionally change its bank with
 * SQL, and start a window on the copy. The reporter installed in initTestCase collects reported
 * errors into g_reportedErrors, and cleanup requires that each test leaves the global context
 * unbuilt once its windows are gone.
 */
#include <QtTest>

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <memory>
#include <stdexcept>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/cipher/KeySettings.h"
#include "core/context/TGlobe.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/records/THistoryRec.h"
#include "core/util/Errors.h"
#include "core/util/TClock.h"
#include "ui/forms/TErrorReport.h"
#include "ui/forms/TModuleRegistry.h"
#include "ui/forms/TfrmBaseForm.h"
#include "ui/main/TQuizoraApplication.h"
#include "ui/main/TfrmMain.h"
#include "ui/practice/TfrmChapter.h"
#include "ui/practice/TfrmTest.h"
#include "ui/syllabus/TfrmTestInfo.h"
#include "ui/widgets/THintControl.h"
#include "ui/widgets/TPictureButton.h"
#include "ui/widgets/TResizeGrip.h"

using namespace Qt::StringLiterals;

using UiTestSupport::StartMainWindow;

namespace {

// Filled by the reporter that initTestCase installs and emptied by init, so each test sees only
// the reports made while it ran.
QStringList g_reportedErrors;

// Throws from its event handler, as a slot run by an event would.
class TThrowingObject : public QObject
{
public:
    // Selects which of three exception types event() throws: the program's abort signal, its own
    // error type, or a standard library error.
    enum TKind { Abort, Quizora, Standard };
    explicit TThrowingObject(TKind kind) : m_kind(kind) {}
    // Counted before the throw, so the count shows the event was delivered even though the handler
    // never returns normally.
    int handled = 0;

    bool event(QEvent *event) override
    {
        // Only QEvent::User throws; every other event goes to QObject, so construction, deletion
        // and timers behave normally.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        switch (m_kind) {
        case Abort:
            throw EAbort();
        case Quizora:
            throw QuizoraError(QStringLiteral("题库读取失败"));
        case Standard:
            throw std::runtime_error("out of range");
        }
        return true;
    }

private:
    TKind m_kind;
};

QStringList VisibleBarButtons(const TfrmMain &window)
{
    // The bar's left-to-right order, so the result can be compared with a slice of the expected
    // list such as all.mid(0, 13).
    static const QStringList barOrder = {
        QStringLiteral("zytk"), QStringLiteral("ksdg"), QStringLiteral("mnkc"), QStringLiteral("rjdh"),
        QStringLiteral("stcz"), QStringLiteral("scj"),  QStringLiteral("wgzx"), QStringLiteral("mryl"),
        QStringLiteral("ctb"),  QStringLiteral("tjfx"), QStringLiteral("sjbf"), QStringLiteral("sjhy"),
        QStringLiteral("yhsz"), QStringLiteral("cwfk"), QStringLiteral("kswz"), QStringLiteral("sybz")};
    QStringList names;
    for (const QString &name : barOrder) {
        // isVisibleTo checks visibility relative to the main window, so a button counts as shown
        // even if the window itself is not on screen yet.
        if (window.Button(name)->isVisibleTo(&window))
            names << name;
    }
    return names;
}

void SendEnterAndLeave(QWidget *widget)
{
    // Hover is simulated by sending an enter event at the centre and then a leave event, without
    // moving the real cursor; the tests use this to check that hovering does not change a button's
    // picture.
    const QPointF centre = QRectF(widget->rect()).center();
    // QEnterEvent takes the point three times: local, relative to the top-level window, and
    // global.
    QEnterEvent enter(centre, widget->mapTo(widget->window(), centre), widget->mapToGlobal(centre));
    QCoreApplication::sendEvent(widget, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

}  // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // A copy of the runtime folder, with statements run on its bank.
    QString NewRuntime(const QTemporaryDir &dir, const QStringList &statements = {})
    {
        // Each call copies the runtime folder afresh into the given temporary directory, so
        // changes to the bank never reach other tests.
        const QString appPath = TestSupport::CopyRuntimeFolder(dir.path());
        if (!statements.isEmpty()) {
            // The database object lives only inside this block, so the copy's bank is closed again
            // before a window opens on it.
            TSQLiteDatabase db(appPath + QStringLiteral("Data/Maindb.db"), KeySettings::DatabaseKey());
            for (const QString &sql : statements)
                db.RunStatement(sql);
        }
        return appPath;
    }

private slots:
    void initTestCase()
    {
        // Errors are recorded instead of shown as message boxes, which would block the test.
        TErrorReport::SetErrorReporter([](const QString &text) { g_reportedErrors << text; });
    }

    void init() { g_reportedErrors.clear(); }

    // Destroying a test's windows must also tear down the global context; a window leaked past the
    // test fails here.
    void cleanup() { QVERIFY(!TGlobe::IsBuilt()); }

    // Qt's standard buttons speak Chinese, and a failure of the engine is
    // explained in words with its own text under the details.
    void chineseTextsAndExplainedFailures()
    {
        // The Yes button's text starting with 是 shows that Qt's own translations are loaded.
        QMessageBox question(QMessageBox::Question, u"提示"_s, u"?"_s, QMessageBox::Yes | QMessageBox::No);
        QVERIFY2(question.button(QMessageBox::Yes)->text().startsWith(u"是"_s),
                 qPrintable(question.button(QMessageBox::Yes)->text()));

        // Removes the recording reporter so that ReportError shows a real message box; the old one
        // is kept to restore afterwards.
        const auto previous = TErrorReport::SetErrorReporter({});
        const QString technical = u"Error executing SQL statement \"INSERT INTO [History] VALUES (1)\" : database or "
                                  "disk is full"_s;
        QString shown;
        QString details;
        QTimer answer;
        // Every 20 ms the timer looks for the active modal message box, records its main and
        // detailed text and accepts it. ReportError does not return until the box closes.
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->text();
                details = box->detailedText();
                box->accept();
            }
        });
        answer.start(20);
        TErrorReport::ReportError(technical);
        // The reporter is restored before the checks, because a failing QVERIFY returns at once
        // and would otherwise leave later tests without it.
        TErrorReport::SetErrorReporter(previous);
        // A disk-full SQL error must be shown as 磁盘空间已满 in plain words, while the technical text
        // is kept in the details.
        QVERIFY2(shown.startsWith(u"磁盘空间已满"_s), qPrintable(shown));
        QCOMPARE(details, technical);
    }

    void notifyGuardSwallowsAbortAndReportsOtherErrors_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("reported");
        // An abort is expected to produce no report at all; the other two kinds report their
        // message text.
        QTest::newRow("abort is silent") << int(TThrowingObject::Abort) << QStringList();
        QTest::newRow("program error") << int(TThrowingObject::Quizora) << QStringList{QStringLiteral("题库读取失败")};
        QTest::newRow("standard error") << int(TThrowingObject::Standard)
                                        << QStringList{QStringLiteral("out of range")};
    }

    void notifyGuardSwallowsAbortAndReportsOtherErrors()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, reported);
        // The guard belongs to TQuizoraApplication, so the test fails early if main created any
        // other application class.
        QVERIFY(qobject_cast<TQuizoraApplication *>(QCoreApplication::instance()));
        TThrowingObject target{TThrowingObject::TKind(kind)};

        // Through the event loop, twice: the program goes on after each.
        for (int round = 1; round <= 2; ++round) {
            // The event is posted and delivered through processEvents, so the exception passes
            // through the application's event dispatch as a real slot's would.
            QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
            QCoreApplication::processEvents();
            // Passing the second round shows that the event loop still delivers events after the
            // first exception.
            QCOMPARE(target.handled, round);
        }
        // Each round reports once, so a Quizora error is expected twice, in order; an abort leaves
        // the list empty.
        QStringList expected = reported + reported;
        QCOMPARE(g_reportedErrors, expected);
    }

    void contextThatCannotBeBuiltKeepsTheDesignCaption()
    {
        QTemporaryDir dir;
        const QString appPath = NewRuntime(dir);
        // Removing the bank file makes building the context fail.
        QVERIFY(QFile::remove(appPath + QStringLiteral("Data/Maindb.db")));

        TfrmMain window(appPath);
        QVERIFY(!window.IsReady());
        QVERIFY(!TGlobe::IsBuilt());
        // The caption keeps its design-time text instead of the application name and version.
        QCOMPARE(window.Caption()->text(), QStringLiteral("软件未正常运行，请与我们联系"));
        // Exactly one report, naming the missing file; the main window also creates no modules, so
        // zytk has no chapter window.
        QCOMPARE(g_reportedErrors.size(), 1);
        QVERIFY(g_reportedErrors.first().contains(QStringLiteral("Maindb.db")));
        QVERIFY(!window.Module<TfrmChapter>(QStringLiteral("zytk")));
    }

    void unreadableCatalogueIsReportedOnce()
    {
        QTemporaryDir dir;
        const QString appPath = NewRuntime(dir);
        {
            TSQLiteDatabase db(appPath + QStringLiteral("Data/Maindb.db"), KeySettings::DatabaseKey());
            // Dropping the Chapter table lets the bank open but makes reading the catalogue fail;
            // the block closes the bank before the window opens.
            db.RunStatement(QStringLiteral("DROP TABLE Chapter"));
        }
        TfrmMain window(appPath);
        QVERIFY(!window.IsReady());
        // Reported once only, even though the window could otherwise try the table more than once
        // while starting.
        QCOMPARE(g_reportedErrors.size(), 1);
        QVERIFY(g_reportedErrors.first().contains(QStringLiteral("Chapter")));
    }

    void layoutFollowsWidthAndComputerExam_data()
    {
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<bool>("showMcTest");
        QTest::addColumn<QStringList>("bar");
        const QStringList all = {u"zytk"_s, u"ksdg"_s, u"mnkc"_s, u"rjdh"_s, u"stcz"_s, u"scj"_s,
                                 u"wgzx"_s, u"mryl"_s, u"ctb"_s,  u"tjfx"_s, u"sjbf"_s, u"sjhy"_s,
                                 u"yhsz"_s, u"cwfk"_s, u"kswz"_s, u"sybz"_s};
        QStringList withoutExam = all;
        // Without the computer exam rjdh is hidden, and the other fifteen buttons close up in bar
        // order.
        withoutExam.removeOne(u"rjdh"_s);
        // 13 slots and the menu button fill 811 of 826 pixels.
        QTest::newRow("866: the last three in the menu") << 866 << true << all.mid(0, 13);
        // If the band is 40 pixels narrower than the window, as it is at 866 (826 of 866), then at
        // 983 it has 943 pixels. Sixteen buttons need 16 × 59 = 944, so one button goes to the
        // menu: 15 × 59 + 44 = 929 fits.
        QTest::newRow("983: sixteen do not fit yet") << 983 << true << all.mid(0, 15);
        // At 984 the band's 944 pixels hold 16 × 59 = 944 exactly, with a gap of 0 and no menu
        // button.
        QTest::newRow("984: all in the bar") << 984 << true << all;
        // Fifteen buttons on 819 pixels: thirteen plus the menu use 811, leaving a gap of 8 / 15 =
        // 0.
        QTest::newRow("no computer exam: the others close up") << 859 << false << withoutExam.mid(0, 13);
        // Fifteen buttons and no menu: (960 − 885) / 16 gives a gap of 4, within the limit of 6.
        QTest::newRow("no computer exam, wide: gaps at most 6") << 1000 << false << withoutExam;
    }

    void layoutFollowsWidthAndComputerExam()
    {
        QFETCH(int, clientWidth);
        QFETCH(bool, showMcTest);
        QFETCH(QStringList, bar);
        QTemporaryDir dir;
        // ShowMcTest in AppInfo decides whether rjdh has a place on the bar.
        const QString appPath =
            NewRuntime(dir, {QStringLiteral("UPDATE AppInfo SET ShowMcTest='%1'")
                                 .arg(showMcTest ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))});
        // The sink exists for the whole test, so any message box shown during start-up is recorded
        // rather than shown.
        RecordingMessageSink sink;
        // 545 is the client height used to check the panel's bottom edge.
        const int clientHeight = 545;
        auto window = StartMainWindow(appPath, QSize(clientWidth, clientHeight));
        QVERIFY(window);
        QCOMPARE(window->width(), clientWidth);

        // Caption centred, window buttons from the right edge, normal state shows max.
        const QLabel *caption = window->Caption();
        // The running caption is the application name and version from the context, and the window
        // title matches it.
        QCOMPARE(caption->text(), Globe().AppInfo.AppName + u' ' + Globe().AppInfo.AppVersion);
        QCOMPARE(window->windowTitle(), caption->text());
        // The caption is centred using integer division, so an odd leftover pixel goes to the
        // right.
        QCOMPARE(caption->x(), (clientWidth - caption->width()) / 2);
        const QWidget *close = window->Button(QStringLiteral("x"));
        const QWidget *maximize = window->Button(QStringLiteral("max"));
        const QWidget *minimize = window->Button(QStringLiteral("m"));
        const QWidget *restore = window->Button(QStringLiteral("r"));
        // The window buttons are laid out from the right: close is 8 pixels from the edge, then
        // maximise and minimise, each 2 pixels to the left of the next.
        QCOMPARE(close->x() + close->width(), clientWidth - 8);
        QCOMPARE(maximize->x() + maximize->width(), close->x() - 2);
        QCOMPARE(minimize->x() + minimize->width(), maximize->x() - 2);
        // Restore sits exactly where maximise is; in the normal state only maximise is visible.
        QCOMPARE(restore->pos(), maximize->pos());
        QVERIFY(maximize->isVisible());
        QVERIFY(!restore->isVisible());

        const QWidget *left = window->Control(QStringLiteral("imgLeft"));
        const QWidget *back = window->Control(QStringLiteral("imgBack"));
        const QWidget *right = window->Control(QStringLiteral("imgRight"));
        QCOMPARE(right->x() + right->width(), clientWidth - 8);
        // imgBack fills the space between imgLeft and imgRight at y 29, 74 pixels high; the bar
        // buttons are placed in this band.
        QCOMPARE(back->geometry(), QRect(left->x() + left->width(), 29, right->x() - left->x() - left->width(), 74));

        // Slots: n buttons share the free width with gaps of 0 to 6 pixels.
        QCOMPARE(VisibleBarButtons(*window), bar);
        // The bar starts at the right edge of imgLeft.
        const int barLeft = left->x() + left->width();
        const int n = int(bar.size());
        // A menu button exists only when some commands are left out: fewer than 16 shown with the
        // computer exam, fewer than 15 without it.
        const bool menu = n < (showMcTest ? 16 : 15);  // the menu button (44 pixels) takes the last slot
        // Each bar button is 59 pixels wide; the menu button adds 44.
        const int used = 59 * n + (menu ? 44 : 0);
        // The spare width is split into n + 1 gaps, or n + 2 when the menu button takes a slot,
        // and each gap is clamped to 0–6. For example, at 866: (826 − 811) / 15 = 1.
        const int gap = qBound(0, (right->x() - barLeft - used) / (n + (menu ? 2 : 1)), 6);
        // Slot k starts one gap after barLeft, plus k button widths and k gaps, all on the band's
        // top line y 29.
        for (int slot = 0; slot < n; ++slot)
            QCOMPARE(window->Button(bar[slot])->pos(), QPoint(barLeft + gap + slot * (59 + gap), 29));

        // Whatever the width, no strip under the bar: the panel starts below it.
        QCOMPARE(window->MoreButton()->isVisible(), menu);
        // The panel's place depends only on the client size: 8 pixels in from each side, starting
        // at y 105 and stopping 4 pixels above the bottom.
        QCOMPARE(window->TestPanel()->geometry(), QRect(8, 105, clientWidth - 16, clientHeight - 105 - 4));
    }

    void captionButtonsAndDoubleClickSwapMaximiseAndRestore()
    {
        QTemporaryDir dir;
        RecordingMessageSink sink;
        auto window = StartMainWindow(NewRuntime(dir));
        QVERIFY(window);
        TPictureButton *maximize = window->Button(QStringLiteral("max"));
        TPictureButton *restore = window->Button(QStringLiteral("r"));

        // The window only reaches the maximised state through the window system, so the change is
        // awaited rather than checked at once.
        QTest::mouseClick(maximize, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window->isMaximized(), UiTestSupport::Patience);
        QVERIFY(restore->isVisible());
        QVERIFY(!maximize->isVisible());
        // After the swap, the newly shown restore button must have its normal picture, not the
        // pressed one from the click.
        QCOMPARE(restore->State(), TPictureButton::Normal);

        QTest::mouseClick(restore, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isMaximized(), UiTestSupport::Patience);
        QVERIFY(maximize->isVisible());
        QVERIFY(!restore->isVisible());

        // The caption toggles as the title bar would; a command button does not.
        QTest::mouseDClick(window->Caption(), Qt::LeftButton);
        // A double click on the caption label toggles maximise in both directions.
        QTRY_VERIFY_WITH_TIMEOUT(window->isMaximized(), UiTestSupport::Patience);
        QVERIFY(restore->isVisible());
        QTest::mouseDClick(window->Caption(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isMaximized(), UiTestSupport::Patience);
        QTest::mouseDClick(window->Button(QStringLiteral("mnkc")), Qt::LeftButton);
        // A command button swallows the double click, so the window stays as it was.
        QVERIFY(!window->isMaximized());
    }

    // Every command is reachable at any width: in the bar inside the band and
    // the window, or in the menu button, whose items run the command.
    void barFitsOrOverflowsIntoTheMenu_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("inMenu");
        // At 640 the last seven commands, from tjfx onwards, go to the menu, in bar order.
        QTest::newRow("640") << QSize(640, 480) << QStringList{u"tjfx"_s, u"sjbf"_s, u"sjhy"_s, u"yhsz"_s,
                                                               u"cwfk"_s, u"kswz"_s, u"sybz"_s};
        // At 800 only the last four commands are in the menu; from 1024 upwards everything fits in
        // the bar.
        QTest::newRow("800") << QSize(800, 600) << QStringList{u"yhsz"_s, u"cwfk"_s, u"kswz"_s, u"sybz"_s};
        QTest::newRow("1024") << QSize(1024, 768) << QStringList{};
        QTest::newRow("1366") << QSize(1366, 768) << QStringList{};
    }

    void barFitsOrOverflowsIntoTheMenu()
    {
        QFETCH(QSize, size);
        QFETCH(QStringList, inMenu);
        QTemporaryDir dir;
        RecordingMessageSink sink;
        // Start wide, then shrink: the layout follows resizes.
        auto window = StartMainWindow(NewRuntime(dir), QSize(1366, 768));
        QVERIFY(window);
        // Starting wide and then shrinking checks that the layout is recomputed on resize, not
        // only at start.
        window->resize(size);
        QCOMPARE(window->size(), size);

        const QWidget *left = window->Control(u"imgLeft"_s);
        const QWidget *right = window->Control(u"imgRight"_s);
        // The same band as imgBack covers: between the two end images, from y 29, 74 pixels high.
        const QRect band(left->x() + left->width(), 29, right->x() - left->x() - left->width(), 74);
        QStringList shown;
        // Only direct children are checked; caption buttons are included in the inside-the-window
        // test, and only buttons on the bar line y 29 count as bar buttons.
        for (TPictureButton *button : window->findChildren<TPictureButton *>(Qt::FindDirectChildrenOnly)) {
            if (!button->isVisibleTo(window.get()))
                continue;
            QVERIFY2(window->rect().contains(button->geometry()), qPrintable(button->objectName()));
            if (button->y() == 29) {
                QVERIFY2(band.contains(button->geometry()), qPrintable(button->objectName()));
                shown << button->objectName();
            }
        }
        QToolButton *more = window->MoreButton();
        // The menu button is shown exactly when at least one command is in the menu.
        QCOMPARE(more->isVisibleTo(window.get()), !inMenu.isEmpty());
        QStringList menuNames;
        // The menu's actions carry the commands' object names, in the order of the expected list.
        for (const QAction *action : more->menu()->actions())
            menuNames << action->objectName();
        QCOMPARE(menuNames, inMenu);
        // With nothing in the menu there is no button to place or trigger, so the test ends here.
        if (inMenu.isEmpty())
            return;
        QVERIFY(band.contains(more->geometry()));
        QVERIFY(!more->icon().isNull());
        // No command may appear both in the bar and in the menu.
        for (const QString &name : inMenu)
            QVERIFY(!shown.contains(name));
        // 错误反馈 is a module dialog: its menu item opens it.
        DialogAnswers answers;
        // Triggering the menu item opens cwfk's dialog; DialogAnswers records its class and closes
        // it.
        more->menu()->findChild<QAction *>(u"cwfk"_s)->trigger();
        QCOMPARE(answers.shown, QStringList{u"TfrmReportTestError"_s});
    }

    // The chapter window's test window is the narrowest host of the tool bar.
    void testToolBarFitsItsWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800") << QSize(800, 600);
        QTest::newRow("1024") << QSize(1024, 768);
        QTest::newRow("1366") << QSize(1366, 768);
    }

    void testToolBarFitsItsWindow()
    {
        QFETCH(QSize, size);
        QTemporaryDir dir;
        RecordingMessageSink sink;
        // Each size starts a fresh window at that size, with no shrinking from a wider one.
        auto window = StartMainWindow(NewRuntime(dir), size);
        QVERIFY(window);
        // The chapter module embedded at start-up hosts the test window whose tool bar is checked.
        TfrmTest *test = window->Module<TfrmChapter>(QStringLiteral("zytk"))->TestWindow();
        QTRY_VERIFY_WITH_TIMEOUT(test->isVisible(), UiTestSupport::Patience);
        // Image2 is the tool bar strip; it must lie fully inside the main window.
        const QWidget *bar = test->findChild<QWidget *>(QStringLiteral("Image2"));
        QVERIFY(window->rect().contains(QRect(bar->mapTo(window.get(), QPoint()), bar->size())));

        QStringList hidden;
        for (TPictureButton *button : bar->findChildren<TPictureButton *>()) {
            // Visible buttons must fit within the strip; hidden ones are collected to compare with
            // the menu.
            if (button->isVisibleTo(bar))
                QVERIFY2(bar->rect().contains(button->geometry()), qPrintable(button->objectName()));
            else
                hidden << button->objectName();
        }
        // Commands out of the bar are in its menu, apart from the ones the
        // paper does not offer now.
        QStringList inMenu;
        for (const QAction *action : test->MoreButton()->menu()->actions())
            inMenu << action->objectName();
        // ycqbda and tcqp are hidden because the current paper does not offer them, not because
        // there is no room, so they are not expected in the menu.
        for (const QString &off : {QStringLiteral("ycqbda"), QStringLiteral("tcqp")})
            hidden.removeOne(off);
        hidden.sort();
        QStringList sortedMenu = inMenu;
        sortedMenu.sort();
        // Sorting both lists ignores order: the claim is only that every command hidden for lack
        // of room is in the menu, and nothing else is.
        QCOMPARE(sortedMenu, hidden);
        QCOMPARE(test->MoreButton()->isVisibleTo(bar), !inMenu.isEmpty());
        if (!inMenu.isEmpty())
            QVERIFY(bar->rect().contains(test->MoreButton()->geometry()));
        // At 1366 or wider the whole tool bar fits, with no menu.
        if (size.width() >= 1366)
            QVERIFY(inMenu.isEmpty());
    }

    void bordersResizeAndTheTitleStripTogglesOnDoubleClick()
    {
        QTemporaryDir dir;
        RecordingMessageSink sink;
        auto window = StartMainWindow(NewRuntime(dir), QSize(800, 600));
        QVERIFY(window);
        // boundedTo returning the minimum itself means the minimum size is no larger than 800×600,
        // so the window can really be that size.
        QCOMPARE(window->minimumSize().boundedTo(QSize(800, 600)), window->minimumSize());

        // Points on the outermost pixel map to single edges, points within two or three pixels of
        // a corner map to both edges, and the centre and (20, 20) map to no edge.
        const struct
        {
            QPoint at;
            Qt::Edges edges;
        } hits[] = {
            {{400, 0}, Qt::TopEdge},
            {{400, 599}, Qt::BottomEdge},
            {{0, 300}, Qt::LeftEdge},
            {{799, 300}, Qt::RightEdge},
            {{1, 1}, Qt::TopEdge | Qt::LeftEdge},
            {{798, 2}, Qt::TopEdge | Qt::RightEdge},
            {{2, 597}, Qt::BottomEdge | Qt::LeftEdge},
            {{797, 597}, Qt::BottomEdge | Qt::RightEdge},
            {{400, 300}, {}},
            {{20, 20}, {}},
        };
        for (const auto &hit : hits) {
            // ResizeEdgesAt is the window's own answer for a point.
            QCOMPARE(window->ResizeEdgesAt(hit.at), hit.edges);
            // What the user presses there is a grip of the same edges.
            const auto *grip = qobject_cast<TResizeGrip *>(window->childAt(hit.at));
            // The widget under the point must be a TResizeGrip with the same edges, or, where no
            // edges are expected, not a grip at all.
            QCOMPARE(grip ? grip->Edges() : Qt::Edges(), hit.edges);
        }
        // The window buttons stay clear of the grips.
        const QWidget *close = window->Button(u"x"_s);
        // The close button sits in the top-right corner near the grips, yet childAt at its centre
        // must still find the button.
        QCOMPARE(window->childAt(close->geometry().center()), close);

        // Two double clicks on the title strip: maximised, then restored.
        // The press before each no longer starts a move that eats the click.
        QWidget *strip = window->Caption();
        for (const bool maximized : {true, false}) {
            // The single press and release before the double click would start a window move,
            // which must not swallow the double click.
            QTest::mousePress(strip, Qt::LeftButton);
            QTest::mouseRelease(strip, Qt::LeftButton);
            QTest::mouseDClick(strip, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(window->isMaximized(), maximized, UiTestSupport::Patience);
            // The window has a non-empty mask only while in the normal state; when maximised, the
            // mask is cleared.
            QCOMPARE(window->mask().isEmpty(), maximized);
            // When maximised, the left border is no longer a resize edge.
            QCOMPARE(window->ResizeEdgesAt(QPoint(0, 300)), maximized ? Qt::Edges() : Qt::LeftEdge);
        }
    }

    // 每日一练 in one click: a word while nothing was answered, then the
    // paper of the day in the test window, the same paper all day.
    void dailyPaperIsOneClickAway()
    {
        QTemporaryDir dir;
        RecordingMessageSink sink;
        auto window = StartMainWindow(NewRuntime(dir));
        QVERIFY(window);
        // On a fresh copy no History exists, so the command only shows a message and opens no
        // paper.
        window->RunCommand(QStringLiteral("mryl"));
        QCOMPARE(sink.messages.size(), 1);
        QVERIFY(sink.messages.first().startsWith(QStringLiteral("还没有作答过的试题")));

        // The History row and its ReplyLog rows are dated today using TClock, so they count as
        // today's answers.
        const QString today = TClock::Today().toString(QStringLiteral("yyyy-MM-dd"));
        TSQLiteDatabase db(Globe().DbFile, KeySettings::DatabaseKey());
        db.RunStatement(
            QStringLiteral("INSERT INTO History VALUES (900,'a',2,1,'%1','%1',-1,-1,1,2,1,'%1')").arg(today));
        // Two wrong replies are logged for the first two ATEST questions of History 900; those two
        // questions are what the daily paper should contain.
        db.RunStatement(QStringLiteral("INSERT INTO ReplyLog SELECT 9000+AllTestID,900,AllTestID,'NoChildTable',0,"
                                       "'A','B',1,0,'FALSE' FROM AllTest WHERE TableName='ATEST' ORDER BY AllTestID "
                                       "LIMIT 2"));
        const QList<qint64> wrong =
            db.SelectIntegers(QStringLiteral("SELECT AllTestID FROM ReplyLog WHERE HistoryID=900"));
        QCOMPARE(wrong.size(), 2);
        window->RunCommand(QStringLiteral("mryl"));
        TfrmTest *test = window->TestWindow();
        QTRY_VERIFY_WITH_TIMEOUT(test->isVisible(), UiTestSupport::Patience);
        QCOMPARE(test->Attempt().Caption, QStringLiteral("每日一练"));
        QCOMPARE(test->Attempt().TestKind, int(TestKindDailyPaper));
        // The paper is loaded into a web view, so each question's ToolBar element is waited for
        // rather than checked once.
        for (const qint64 id : wrong) {
            QTRY_VERIFY_WITH_TIMEOUT(
                UiTestSupport::Evaluate(*test->View(), QStringLiteral("!!document.getElementById('ToolBar%1')").arg(id))
                    .toBool(),
                UiTestSupport::Patience);
        }
        // Still one message: the second run shows the paper without another message.
        QCOMPARE(sink.messages.size(), 1);
    }

    void quittingAsksAndOnlyYesCloses()
    {
        QTemporaryDir dir;
        RecordingMessageSink sink;
        auto window = StartMainWindow(NewRuntime(dir));
        QVERIFY(window);
        // QPointer becomes null when the chapter window is deleted, which shows when quitting
        // really tore the modules down.
        QPointer<TfrmChapter> chapter = window->Module<TfrmChapter>(QStringLiteral("zytk"));
        QVERIFY(chapter);

        // The question comes once the chapter's page said it holds no answers.
        sink.nextAnswers = {false};
        QTest::mouseClick(window->Button(QStringLiteral("x")), Qt::LeftButton);
        // The question arrives asynchronously, only after the chapter's page reports that it holds
        // no answers, so the test waits for it.
        QTRY_COMPARE_WITH_TIMEOUT(sink.messages, QStringList{QStringLiteral("是否要退出系统？")},
                                  UiTestSupport::Patience);
        // Answering No leaves the window, the context and the chapter window all in place.
        QVERIFY(window->isVisible());
        QVERIFY(TGlobe::IsBuilt());
        QVERIFY(chapter);

        sink.nextAnswers = {true};
        QTest::mouseClick(window->Button(QStringLiteral("x")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), UiTestSupport::Patience);
        QCOMPARE(sink.messages.size(), 2);
        // After Yes the chapter window is deleted and the context is torn down, not just hidden.
        QVERIFY(!chapter);
        QVERIFY(!TGlobe::IsBuilt());
        QVERIFY(g_reportedErrors.isEmpty());
    }

    // Answers in the main window's paper are lost by no single click: a
    // module taking the panel and quitting ask first, and No keeps the paper,
    // its answers and the bar as they were.
    void aPaperWithAnswersIsNeverLostByOneClick()
    {
        QTemporaryDir dir;
        RecordingMessageSink sink;
        // DialogAnswers closes the 收藏夹 dialog that the scj click opens later in this test.
        DialogAnswers dialogs;  // 收藏夹 is closed at once
        const QString today = TClock::Today().toString(QStringLiteral("yyyy-MM-dd"));
        // The History and ReplyLog rows are seeded before start-up so the daily paper has two
        // questions to show.
        auto window = StartMainWindow(NewRuntime(
            dir, {QStringLiteral("INSERT INTO History VALUES (900,'a',2,1,'%1','%1',-1,-1,1,2,1,'%1')").arg(today),
                  QStringLiteral("INSERT INTO ReplyLog SELECT 9000+AllTestID,900,AllTestID,'NoChildTable',0,'A','B',1,"
                                 "0,'FALSE' FROM AllTest WHERE TableName='ATEST' ORDER BY AllTestID LIMIT 2")}));
        QVERIFY(window);
        TPictureButton *chapterButton = window->Button(QStringLiteral("zytk"));
        TPictureButton *dailyButton = window->Button(QStringLiteral("mryl"));
        // At start the chapter module is embedded and its bar button is pressed.
        QCOMPARE(chapterButton->State(), TPictureButton::Pressed);
        // Keyboard input needs the window to be active; the Ctrl+Q route below depends on it.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get(), UiTestSupport::Patience));

        QTest::mouseClick(dailyButton, Qt::LeftButton);
        QPointer<TfrmTest> test = window->TestWindow();
        QTRY_VERIFY_WITH_TIMEOUT(test->isVisible(), UiTestSupport::Patience);
        const QString firstOption = QStringLiteral("document.querySelector('input[type=radio]')");
        // The radio buttons only exist after the page has loaded, so the test waits for the first
        // one before clicking it.
        QTRY_VERIFY_WITH_TIMEOUT(UiTestSupport::Evaluate(*test->View(), u"!!"_s + firstOption).toBool(),
                                 UiTestSupport::Patience);
        UiTestSupport::Evaluate(*test->View(), firstOption + u".click()"_s);
        QCOMPARE(dailyButton->State(), TPictureButton::Pressed);
        QCOMPARE(chapterButton->State(), TPictureButton::Normal);

        const QString leave = QStringLiteral("当前试卷尚未评分，切换章节将丢失已作答内容，是否继续？");
        const QString quitLosing = QStringLiteral("当前试卷尚未评分，退出后已作答的内容将会丢失。是否要退出系统？");
        // Four routes that would drop the paper: two switch module and ask leave, two quit and ask
        // quitLosing. Each is answered No.
        const struct
        {
            QString route;
            std::function<void()> act;
            QString question;
        } routes[] = {
            {u"bar button"_s, [&] { QTest::mouseClick(chapterButton, Qt::LeftButton); }, leave},
            {u"command"_s, [&] { window->RunCommand(QStringLiteral("ksdg")); }, leave},
            {u"quit key"_s, [&] { QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier); }, quitLosing},
            {u"close button"_s, [&] { QTest::mouseClick(window->Button(QStringLiteral("x")), Qt::LeftButton); },
             quitLosing},
        };
        for (const auto &route : routes) {
            sink.messages.clear();
            // Each route gets a single No and a clean message list, so one question per route is
            // expected.
            sink.nextAnswers = {false};
            route.act();
            QTRY_COMPARE_WITH_TIMEOUT(sink.messages, QStringList{route.question}, UiTestSupport::Patience);
            // After No the paper, its checked answer and both button states must be exactly as
            // before.
            QVERIFY2(test && test->isVisible() && window->isVisible(), qPrintable(route.route));
            QCOMPARE(test->Attempt().Caption, QStringLiteral("每日一练"));
            QVERIFY(UiTestSupport::Evaluate(*test->View(), firstOption + u".checked"_s).toBool());
            QCOMPARE(dailyButton->State(), TPictureButton::Pressed);
            QCOMPARE(chapterButton->State(), TPictureButton::Normal);
        }

        // A dialog that shows no paper gives the highlight back to the paper's module.
        QTest::mouseClick(window->Button(QStringLiteral("scj")), Qt::LeftButton);
        // 收藏夹 is a dialog that shows no paper here; when it closes, the pressed picture goes back
        // to mryl.
        QCOMPARE(dialogs.shown, QStringList{QStringLiteral("TfrmTest_Fav")});
        QCOMPARE(window->Button(QStringLiteral("scj"))->State(), TPictureButton::Normal);
        QCOMPARE(dailyButton->State(), TPictureButton::Pressed);

        // Yes gives the paper up for the chapter; quitting then has nothing to lose.
        sink.messages.clear();
        sink.nextAnswers = {true};
        // Yes to the leave question gives up the paper and embeds the chapter window.
        QTest::mouseClick(chapterButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window->Module<TfrmChapter>(QStringLiteral("zytk"))->isVisible(),
                                 UiTestSupport::Patience);
        QCOMPARE(sink.messages, QStringList{leave});
        QVERIFY(!test->isVisible());
        QCOMPARE(chapterButton->State(), TPictureButton::Pressed);
        QCOMPARE(dailyButton->State(), TPictureButton::Normal);
        sink.nextAnswers = {false};
        // With the paper gone, quitting asks only the plain question; the queued No keeps the
        // window open.
        window->close();
        QTRY_COMPARE_WITH_TIMEOUT(sink.messages.size(), 2, UiTestSupport::Patience);
        QCOMPARE(sink.messages.last(), QStringLiteral("是否要退出系统？"));
        QVERIFY(g_reportedErrors.isEmpty());
    }

    void barKeepsThePressedButtonAndEmbedsItsWindow()
    {
        QTemporaryDir dir;
        RecordingMessageSink sink;
        auto window = StartMainWindow(NewRuntime(dir));
        QVERIFY(window);
        TPictureButton *chapterButton = window->Button(QStringLiteral("zytk"));
        TPictureButton *syllabusButton = window->Button(QStringLiteral("ksdg"));

        // Pressing the already active button a second time, or hovering over it, leaves it
        // pressed.
        for (int press = 0; press < 2; ++press) {
            QTest::mouseClick(chapterButton, Qt::LeftButton);
            QCOMPARE(chapterButton->State(), TPictureButton::Pressed);
            SendEnterAndLeave(chapterButton);
            QCOMPARE(chapterButton->State(), TPictureButton::Pressed);
        }
        // The same chapter instance stays visible after both clicks.
        auto *chapter = window->Module<TfrmChapter>(QStringLiteral("zytk"));
        QVERIFY(chapter->isVisible());

        // The panel shows the window embedded last; the syllabus is created
        // on its first command.
        QVERIFY(!window->Module<TfrmTestInfo>(QStringLiteral("ksdg")));
        QTest::mouseClick(syllabusButton, Qt::LeftButton);
        QCOMPARE(syllabusButton->State(), TPictureButton::Pressed);
        QCOMPARE(chapterButton->State(), TPictureButton::Normal);
        // The syllabus window did not exist before its button was first clicked; it is created
        // embedded in the panel, fills it, and hides the chapter window.
        auto *syllabus = window->Module<TfrmTestInfo>(QStringLiteral("ksdg"));
        QVERIFY(syllabus);
        QVERIFY(syllabus->isVisible());
        QCOMPARE(syllabus->parentWidget(), window->TestPanel());
        QCOMPARE(syllabus->geometry(), window->TestPanel()->rect());
        QVERIFY(!chapter->isVisible());
        // Going to the chapter and back reuses the same syllabus window instead of creating a new
        // one.
        QTest::mouseClick(chapterButton, Qt::LeftButton);
        QTest::mouseClick(syllabusButton, Qt::LeftButton);
        QCOMPARE(window->Module<TfrmTestInfo>(QStringLiteral("ksdg")), syllabus);

        // Caption buttons keep no pressed picture.
        TPictureButton *minimize = window->Button(QStringLiteral("m"));
        // The minimise caption button goes back to its normal picture after hover.
        SendEnterAndLeave(minimize);
        QCOMPARE(minimize->State(), TPictureButton::Normal);
        QVERIFY(sink.messages.isEmpty());
    }

    // 人机对话 runs the exam's entry screens, beginning with the login screen.
    void examCommandRunsTheEntryScreens()
    {
        QTemporaryDir dir;
        RecordingMessageSink sink;
        DialogAnswers dialogs;  // the login screen is closed
        auto window = StartMainWindow(NewRuntime(dir));
        QVERIFY(window);
        // rjdh opens the login dialog first; DialogAnswers records its class and closes it.
        QTest::mouseClick(window->Button(QStringLiteral("rjdh")), Qt::LeftButton);
        QCOMPARE(dialogs.shown, QStringList{QStringLiteral("TfrmMachineTest_login")});
        QVERIFY(sink.messages.isEmpty());
    }

    void siteCommandsNeedAnAddress()
    {
        QTemporaryDir dir;
        RecordingMessageSink sink;
        // An empty HomePage means there is no site address to open.
        TfrmMain window(NewRuntime(dir, {QStringLiteral("UPDATE AppInfo SET HomePage=''")}));
        QVERIFY(window.IsReady());
        window.RunCommand(QStringLiteral("kswz"));
        QCOMPARE(sink.messages, QStringList{QStringLiteral("未设置考试网站地址。")});

        // Only web pages open; a file or another program's scheme is refused.
        UrlRecorder opened({u"http"_s, u"https"_s, u"file"_s, u"ftp"_s, u"mailto"_s, u"javascript"_s});
        sink.messages.clear();
        // Plain paths and the file, javascript, ftp and mailto schemes are each refused with a
        // message naming the address.
        const QStringList refused{u"/etc/passwd"_s, u"file:///etc/passwd"_s, u"javascript:alert(1)"_s,
                                  u"ftp://example.com/"_s, u"mailto:a@example.com"_s};
        for (const QString &address : refused + QStringList{u"www.example.com"_s, u"HTTPS://example.com/a"_s}) {
            // HomePage is changed directly in the context between runs, without going through the
            // bank.
            Globe().AppInfo.HomePage = address;
            window.RunCommand(QStringLiteral("kswz"));
        }
        QStringList expected;
        for (const QString &address : refused)
            expected << u"考试网站地址“%1”不是网页地址，不能打开。"_s.arg(address);
        QCOMPARE(sink.messages, expected);
        QCOMPARE(opened.urls, (QStringList{u"http://www.example.com"_s, u"https://example.com/a"_s}));
    }

    void startStepEmbedsTheChapterWindowAndPanelServesModules()
    {
        QTemporaryDir dir;
        RecordingMessageSink sink;
        // The window is built directly instead of through StartMainWindow, so start-up can be
        // watched from show onwards.
        TfrmMain mainWindow(NewRuntime(dir));
        TfrmMain *window = &mainWindow;
        QVERIFY(window->IsReady());
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QSignalSpy started(window, &TfrmMain::startupFinished);
        window->show();
        // The start step runs after show returns, so right after show the window is not started
        // yet; the test waits for the signal.
        QVERIFY(!window->IsStarted());
        QVERIFY(started.wait(UiTestSupport::Patience));
        QWidget *panel = window->TestPanel();
        auto *chapter = window->Module<TfrmChapter>(QStringLiteral("zytk"));
        QCOMPARE(chapter->parentWidget(), panel);
        QVERIFY(chapter->isVisible());
        QVERIFY(!chapter->isWindow());
        QCOMPARE(chapter->geometry(), panel->rect());
        // Start-up embeds only the chapter window; the test window stays hidden and the syllabus
        // window is not created.
        QVERIFY(!window->TestWindow()->isVisible());
        QVERIFY(!window->Module<TfrmTestInfo>(QStringLiteral("ksdg")));

        // Full window follows the chapter window's request and gives the place back.
        const QRect panelPlace = panel->geometry();
        // The chapter's request makes the panel cover the whole window; later resizes keep it
        // covering.
        emit chapter->fullWindowRequested(true);
        QVERIFY(window->IsFullWindow());
        QCOMPARE(panel->geometry(), window->rect());
        window->resize(700, 500);
        QTRY_COMPARE_WITH_TIMEOUT(panel->geometry(), window->rect(), UiTestSupport::Patience);
        // The test window can also end full-window mode. The panel then goes back to its normal
        // place, which at 700×500 is (8, 105, 684, 391).
        emit window->TestWindow()->fullWindowRequested(false);
        QVERIFY(!window->IsFullWindow());
        QCOMPARE(panel->geometry(), QRect(8, 105, 700 - 16, 500 - 105 - 4));
        // Resizing to 794×545 brings back the place measured before full-window mode, which was
        // taken at the window's starting size.
        window->resize(794, 545);
        QTRY_COMPARE_WITH_TIMEOUT(panel->geometry(), panelPlace, UiTestSupport::Patience);

        // A window from elsewhere becomes a borderless child filling the panel.
        auto *visitor = new QWidget;
        // EmbedForm reparents the top-level widget into the panel and shows it, hiding the chapter
        // window.
        window->EmbedForm(visitor, panel);
        QCOMPARE(visitor->parentWidget(), panel);
        QVERIFY(!visitor->isWindow());
        QVERIFY(visitor->isVisible());
        QVERIFY(!chapter->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(visitor->geometry(), panel->rect(), UiTestSupport::Patience);

        // Modules ask for their papers in the main window's own test window,
        // and for hints under their controls.
        THistoryRec attempt;
        attempt.Caption = QStringLiteral("模拟考试");
        attempt.TestKind = TestKindSimulatedExam;
        // A module's paper request shows the main window's own test window, embedded in the panel
        // and filling it; the visitor is hidden.
        emit chapter->paperRequested(QStringLiteral("<html><body><p>1</p></body></html>"), attempt);
        QVERIFY(window->TestWindow()->isVisible());
        QCOMPARE(window->TestWindow()->parentWidget(), panel);
        QCOMPARE(window->TestWindow()->Attempt().Caption, QStringLiteral("模拟考试"));
        QVERIFY(!visitor->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(window->TestWindow()->geometry(), panel->rect(), UiTestSupport::Patience);
        // A hint request puts its text in the main window's single balloon.
        emit chapter->hintRequested(QStringLiteral("只能输入数字"), window->Caption());
        QCOMPARE(window->Hint()->HintWindow()->text(), QStringLiteral("只能输入数字"));
        QVERIFY(window->Hint()->HintWindow()->isVisible());
        QVERIFY(g_reportedErrors.isEmpty());
    }

    // The table behind the commands: embedded windows once and lazily, modal
    // ones for one run, commands and the default answer.
    void moduleRegistryRunsEachKind()
    {
        RecordingMessageSink sink;
        DialogAnswers answers;
        QWidget host;
        // The host is the parent that embedded windows are created in.
        TModuleRegistry registry(host);
        QList<QWidget *> created;
        // windowCreated fires for every window the registry makes, both embedded and modal.
        QObject::connect(&registry, &TModuleRegistry::windowCreated, [&](QWidget *w) { created << w; });
        int embeddedMade = 0;
        int commandRuns = 0;
        QPointer<TfrmBaseModalForm> modal;
        // Each entry has a name, a caption, a kind, a factory taking the parent widget, and a
        // command action; unused parts are left empty.
        registry.Add({QStringLiteral("emb"),
                      QStringLiteral("嵌入"),
                      TModuleKind::Embedded,
                      [&](QWidget *parent) {
                          ++embeddedMade;
                          return new TfrmBaseForm(parent);
                      },
                      {}});
        registry.Add({QStringLiteral("dlg"),
                      QStringLiteral("对话"),
                      TModuleKind::Modal,
                      [&](QWidget *parent) { return modal = new TfrmBaseModalForm(parent); },
                      {}});
        registry.Add({QStringLiteral("cmd"), QStringLiteral("命令"), TModuleKind::Command, {}, [&] { ++commandRuns; }});
        registry.Add({QStringLiteral("todo"), QStringLiteral("以后"), TModuleKind::Modal, {}, {}});

        QVERIFY(!registry.ExistingWindow(QStringLiteral("emb")));
        registry.Run(QStringLiteral("emb"));
        // Running an embedded entry twice calls its factory only once.
        registry.Run(QStringLiteral("emb"));
        QCOMPARE(embeddedMade, 1);
        QWidget *embedded = registry.ExistingWindow(QStringLiteral("emb"));
        QCOMPARE(embedded->parentWidget(), &host);
        QVERIFY(embedded->isVisibleTo(&host));

        // The modal entry is created and shown for one run; DialogAnswers records its class and
        // closes it.
        registry.Run(QStringLiteral("dlg"));
        QCOMPARE(answers.shown, QStringList{QStringLiteral("TfrmBaseModalForm")});
        QVERIFY(!modal);  // freed when it closed
        // Two windows were created: the embedded one and the modal one; the command made none.
        QCOMPARE(created.size(), 2);

        registry.Run(QStringLiteral("cmd"));
        QCOMPARE(commandRuns, 1);
        registry.Run(QStringLiteral("todo"));
        registry.Run(QStringLiteral("unknown"));
        QCOMPARE(sink.messages, QStringList{QStringLiteral("“以后”功能尚未开放，敬请期待。")});

        QPointer<QWidget> kept = embedded;
        // FreeWindows deletes the embedded windows it created, and ExistingWindow then has nothing
        // for emb.
        registry.FreeWindows();
        QVERIFY(!kept);
        QVERIFY(!registry.ExistingWindow(QStringLiteral("emb")));
    }

    void hintBalloonShowsUnderTheControlAndHides()
    {
        // The control is a top-level window at a known place, so the balloon's global position can
        // be computed.
        QWidget control;
        control.setGeometry(40, 60, 120, 30);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control, UiTestSupport::Patience));
        THintControl hint;
        QLabel *balloon = hint.HintWindow();

        hint.ShowHint(QStringLiteral("请输入文件名"), &control);
        QVERIFY(balloon->isVisible());
        QCOMPARE(balloon->text(), QStringLiteral("请输入文件名"));
        // The balloon's top-left is at the control's bottom-left, in global coordinates.
        QCOMPARE(balloon->pos(), control.mapToGlobal(QPoint(0, control.height())));
        // Empty text hides the balloon.
        hint.ShowHint(QString(), &control);
        QVERIFY(!balloon->isVisible());

        // A long text wraps at the screen's width.
        const QString longText = QStringLiteral("很长的提示 ").repeated(200);
        hint.ShowHint(longText, &control);
        // Two hundred repetitions are far wider than any screen, so the text must wrap to the
        // screen's width and take more than two lines.
        QVERIFY(balloon->width() <= control.screen()->geometry().width());
        QVERIFY(balloon->height() > balloon->fontMetrics().height() * 2);
        // The balloon hides itself; three times ShowMilliseconds is given as the limit.
        QTRY_VERIFY_WITH_TIMEOUT(!balloon->isVisible(), THintControl::ShowMilliseconds * 3);
    }
};

int main(int argc, char *argv[])
{
    // TQuizoraApplication is the application class whose event guard
    // notifyGuardSwallowsAbortAndReportsOtherErrors checks.
    TQuizoraApplication app(argc, argv);
    // With 96 DPI assumed, fonts give the same pixel sizes on every screen, so the layout
    // arithmetic such as 59-pixel buttons and 8-pixel margins holds.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_mainwindow.moc"
