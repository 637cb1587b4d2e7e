// The syllabus window (tree, material pages, the page's back/forward links,
// printing without a printer) and the help window, on small keyed banks with
// the real HTML view offscreen.
#include <QtTest>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebEngineHistory>
#include <memory>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/context/TGlobe.h"
#include "ui/forms/TFileDialog.h"
#include "ui/help/TfrmHelp.h"
#include "ui/html/THtmlView.h"
#include "ui/syllabus/TfrmTestInfo.h"

using namespace Qt::StringLiterals;
using UiTestSupport::Evaluate;

namespace {

const QString FourMaterials =
    u"INSERT INTO TestInfo VALUES ('001','第一篇','<p>一</p>'),('001001','第一篇一节','<p>一一</p>'),"
    "('001002','第一篇二节','<p>一二</p>'),('002','第二篇','<p>二</p>')"_s;

// Waits until the view has loaded a page shown through ShowHTMLPage; the
// blank document before it does not count.
bool WaitForShownPage(QSignalSpy &loaded)
{
    // One 20-second budget covers the whole wait, so loads of other documents arriving one after
    // another cannot stretch it.
    const QDeadlineTimer deadline(20000);
    // Indexes the spy's recorded loads, so each emission is looked at once even across several
    // rounds of waiting.
    qsizetype seen = 0;
    while (true) {
        for (; seen < loaded.size(); ++seen) {
            // Each emission carries the loaded URL as its first argument; only a document whose
            // file name is Test.html counts as a shown page.
            if (loaded.at(seen).at(0).toUrl().fileName() == u"Test.html"_s)
                return true;
        }
        // The spy's wait returns on the next emission. The function gives up when the budget is
        // spent or nothing more arrives before it runs out; otherwise it loops to look at the new
        // loads.
        if (deadline.hasExpired() || !loaded.wait(int(deadline.remainingTime())))
            return false;
    }
}

QString Title(THtmlView &view)
{
    // Material pages carry the material's title as document.title, which the tests compare with
    // the tree node's text.
    return Evaluate(view, u"document.title"_s).toString();
}

// Clicks the link as the user would; the page's script hands it to the window.
void ClickLink(THtmlView &view, const QString &href)
{
    // Matches the literal href attribute rather than the resolved URL, so bracket links such as
    // [back] are found as written. The text is put inside single quotes unescaped, so it must not
    // contain one.
    const QVariant found = Evaluate(
        view, u"(function (h) { const a = [...document.querySelectorAll('a')].find(e => e.getAttribute('href') === h);"
              " if (!a) return false; a.click(); return true; })('%1')"_s.arg(href));
    // The check fails with the href as its message; a failure returns only from this helper, and
    // the caller goes on with the test already marked failed.
    QVERIFY2(found.toBool(), qPrintable(href));
}

QTreeWidgetItem *NodeOf(QTreeWidget &tree, const QString &infoID)
{
    // The iterator walks every node depth-first, including nodes inside collapsed branches.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if ((*it)->data(0, TfrmTestInfo::InfoIDRole).toString() == infoID)
            return *it;
    }
    // qFatal ends the whole test run, since every caller uses the returned node without checking
    // it.
    qFatal("no node %s", qPrintable(infoID));
}

// Opens the node as the keyboard does: highlight, then Enter.
void Open(QTreeWidget &tree, QTreeWidgetItem *node)
{
    // Making the node current first lets the Return key act on it and not on whatever was
    // highlighted before.
    tree.setCurrentItem(node);
    QTest::keyClick(&tree, Qt::Key_Return);
}

}  // namespace

class TestSyllabusWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buildsTheTreeFromTheIds();
    void selectingShowsTheMaterialAndLinksStepThroughTheTree();
    void unknownBracketLinkAndPrintWithoutPrinterAreReported();
    void noMaterialsShowsTheEmptyPage();
    void sampleMaterialsShowTheirTitleOnceAndHeadersOnOneLine();
    void tooManyMaterialsLeaveAnEmptyTree();
    void helpFollowsLocalLinksAndOpensWebLinksOutside();
    void helpHomeCardsFollowTheBarAndReachTheirSections();
    void missingHelpFileIsReported();
};

// Runs once before every other slot. Each slot builds its own bank and window, so slots share no
// materials.
void TestSyllabusWindow::initTestCase()
{
    // The view's scripts live in quizora_ui's static resource.
    Q_INIT_RESOURCE(HtmlView);
}

void TestSyllabusWindow::buildsTheTreeFromTheIds()
{
    FixtureBank bank;
    // 003 has no level-2 child, so 003001001 hangs under the most recent
    // level-2 node, 001002; "9" is too short for a level and is a root.
    bank.Exec(FourMaterials);
    // Makes the ids 003, 003001001 and 9 described in the comment above, each with empty content.
    bank.Exec(u"INSERT INTO TestInfo VALUES ('003','第三篇',''),('003001001','深层',''),('9','短号','')"_s);
    // The globe is built after the inserts because the window reads the materials as it is
    // constructed, and the checks below run straight after that.
    bank.BuildGlobe();
    TfrmTestInfo window;
    QTreeWidget &tree = *window.Tree();

    // The four roots are 001, 002, 003 and 9, in that order.
    QCOMPARE(tree.topLevelItemCount(), 4);
    QTreeWidgetItem *first = tree.topLevelItem(0);
    QCOMPARE(first->text(0), u"第一篇"_s);
    QCOMPARE(first->childCount(), 2);
    QCOMPARE(first->child(0)->text(0), u"第一篇一节"_s);
    QCOMPARE(first->child(1)->data(0, TfrmTestInfo::InfoIDRole).toString(), u"001002"_s);
    QCOMPARE(first->child(1)->data(0, TfrmTestInfo::TitleRole).toString(), u"第一篇二节"_s);
    QVERIFY(first->isExpanded());
    QCOMPARE(tree.topLevelItem(1)->text(0), u"第二篇"_s);
    QCOMPARE(tree.topLevelItem(1)->childCount(), 0);
    QCOMPARE(tree.topLevelItem(2)->text(0), u"第三篇"_s);
    QCOMPARE(tree.topLevelItem(2)->childCount(), 0);
    QCOMPARE(first->child(1)->childCount(), 1);
    QCOMPARE(first->child(1)->child(0)->text(0), u"深层"_s);
    QCOMPARE(tree.topLevelItem(3)->text(0), u"短号"_s);
    // The window opens on its first material, selected as a click would.
    QCOMPARE(tree.currentItem(), *QTreeWidgetItemIterator(&tree, QTreeWidgetItemIterator::NoChildren));
    // Print is enabled because a material is shown, and the Find button stays hidden in this
    // window.
    QVERIFY(window.findChild<QPushButton *>(u"btnPrint"_s)->isEnabled());
    QVERIFY(window.findChild<QPushButton *>(u"btnFind"_s)->isHidden());

    // The tree keeps its share of the width (200 of 766 at first).
    window.show();
    QWidget *panel = window.findChild<QWidget *>(u"Panel1"_s);
    // Panel1 holds the tree. After the resize its expected width is 383 × 200 / 766 = 100, with
    // two pixels of slack for layout rounding.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(panel->width() - 200) <= 2, UiTestSupport::Patience);
    window.resize(383, 442);  // the offscreen screen is too small to grow much
    QTRY_VERIFY2_WITH_TIMEOUT(qAbs(panel->width() - 100) <= 2, QByteArray::number(panel->width()).constData(),
                              UiTestSupport::Patience);
}

void TestSyllabusWindow::selectingShowsTheMaterialAndLinksStepThroughTheTree()
{
    FixtureBank bank;
    bank.Exec(FourMaterials);
    bank.BuildGlobe();
    TfrmTestInfo window;
    window.show();
    QTreeWidget &tree = *window.Tree();
    THtmlView &view = *window.Browser();

    {
        // The spy is made before the click so that the load cannot be missed.
        QSignalSpy loaded(&view, &THtmlView::DocumentComplete);
        // Press and release at the node's centre in viewport coordinates select it as a mouse
        // click would.
        const QRect place = tree.visualItemRect(NodeOf(tree, u"001002"_s));
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, place.center());
        QVERIFY(WaitForShownPage(loaded));
    }
    QCOMPARE(Title(view), u"第一篇二节"_s);
    // .InfoContent holds the material body, here the stored '<p>一二</p>' of 001002.
    QCOMPARE(Evaluate(view, u"document.querySelector('.InfoContent').innerText.trim()"_s).toString(), u"一二"_s);
    QVERIFY(window.findChild<QPushButton *>(u"btnPrint"_s)->isEnabled());

    // One link click: the node it starts from, the link followed, and the node expected
    // afterwards.
    struct Step
    {
        QString from;
        QString link;
        QString to;
        bool collapseFirst;  // the target lies in a collapsed branch
    };
    // The tree order is 001, 001001, 001002, 002, and the links step through it with wrap-around.
    // For example, back from 002 while 001 is collapsed still lands on 001002.
    const Step steps[] = {
        {u"002"_s, u"[forward]"_s, u"001"_s, false},  // last wraps to the first
        {u"001"_s, u"[back]"_s, u"002"_s, false},     // first wraps to the last
        {u"001002"_s, u"[back]"_s, u"001001"_s, false},
        {u"001"_s, u"[forward]"_s, u"001001"_s, true},  // into the children
        {u"002"_s, u"[back]"_s, u"001002"_s, true},     // out of a collapsed branch
    };
    for (const Step &step : steps) {
        // Labels failure messages, for example "002 [forward]".
        const QByteArray what = (step.from + u' ' + step.link).toUtf8();
        // The starting node is reopened only when it is not already current. Step 2 begins at 001,
        // where step 1 left the tree, so no load is waited for there.
        if (tree.currentItem() != NodeOf(tree, step.from)) {
            QSignalSpy loaded(&view, &THtmlView::DocumentComplete);
            Open(tree, NodeOf(tree, step.from));
            QVERIFY2(WaitForShownPage(loaded), what.constData());
        }
        // The branch is collapsed after its page is shown, so reaching the target has to expand it
        // again.
        if (step.collapseFirst)
            tree.topLevelItem(0)->setExpanded(false);
        QTreeWidgetItem *target = NodeOf(tree, step.to);
        QSignalSpy loaded(&view, &THtmlView::DocumentComplete);
        ClickLink(view, step.link);
        QVERIFY2(WaitForShownPage(loaded), what.constData());
        QCOMPARE(tree.currentItem(), target);
        QCOMPARE(Title(view), target->text(0));
        // Following a link must also reveal the node by expanding its parent.
        if (target->parent())
            QVERIFY2(target->parent()->isExpanded(), what.constData());
    }
}

void TestSyllabusWindow::unknownBracketLinkAndPrintWithoutPrinterAreReported()
{
    FixtureBank bank;
    bank.Exec(FourMaterials);
    bank.BuildGlobe();
    // The sink records messages instead of showing them, and it is made before the window so
    // messages raised while the window is built are caught as well.
    RecordingMessageSink sink;
    TfrmTestInfo window;
    THtmlView &view = *window.Browser();
    {
        QSignalSpy loaded(&view, &THtmlView::DocumentComplete);
        // Opens 002, whose title 第二篇 is checked again after the unknown link.
        Open(*window.Tree(), window.Tree()->topLevelItem(1));
        QVERIFY(WaitForShownPage(loaded));
    }

    // Adds a bracket link for which the window has no action.
    Evaluate(view, u"const a = document.createElement('a'); a.href = '[FavTest]AllTestID=5'; a.textContent = 'x';"
                   " document.body.appendChild(a);"_s);
    ClickLink(view, u"[FavTest]AllTestID=5"_s);
    // The reported URL is lower case, and the page and the current node stay unchanged (checked
    // below).
    QTRY_COMPARE_WITH_TIMEOUT(sink.messages, QStringList({u"Url=[favtest]alltestid=5，没有相应的操作"_s}),
                              UiTestSupport::Patience);
    QCOMPARE(Title(view), u"第二篇"_s);
    QCOMPARE(window.Tree()->currentItem(), window.Tree()->topLevelItem(1));

    // Only the path without a printer is scripted here.
    if (THtmlView::IsPrintAvailable())
        QSKIP("this computer has a printer");
    // Without a printer the material may be saved as a PDF file; its tool
    // bar is hidden for the file and shown again afterwards.
    sink.messages.clear();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"资料.pdf"_s);
    // Answers yes to the save question, and the preset file name stands in for the file dialog, so
    // nothing blocks the run.
    sink.nextAnswers = {true};
    TFileDialog::SetNextFileName(pdf);
    window.findChild<QPushButton *>(u"btnPrint"_s)->click();
    // One message asks the question and one reports the saved file. The timeout is long enough for
    // the PDF to be written.
    QTRY_COMPARE_WITH_TIMEOUT(sink.messages.size(), 2, 30000);
    QCOMPARE(sink.messages,
             QStringList({u"您的电脑没有安装打印机，是否将本页保存为PDF文件？"_s, u"已保存为PDF文件："_s + pdf}));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file begins with the %PDF- signature.
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
}

void TestSyllabusWindow::noMaterialsShowsTheEmptyPage()
{
    FixtureBank bank;
    bank.BuildGlobe();
    auto window = std::make_unique<TfrmTestInfo>();
    THtmlView &view = *window->Browser();
    // The empty page is also shown through Test.html, and its load comes after construction, so a
    // spy made here still sees it.
    QSignalSpy loaded(&view, &THtmlView::DocumentComplete);
    QVERIFY(WaitForShownPage(loaded));

    QCOMPARE(window->Tree()->topLevelItemCount(), 0);
    // With no materials, the page keeps its default title and shows the 暂无考试大纲 heading.
    QCOMPARE(Title(view), u"无标题文档"_s);
    QCOMPARE(Evaluate(view, u"document.querySelector('h1').innerText"_s).toString(), u"暂无考试大纲"_s);
    // There is nothing to print, so the print button is disabled.
    QVERIFY(!window->findChild<QPushButton *>(u"btnPrint"_s)->isEnabled());
    // The page file is gone once shown.
    QVERIFY(!QFile::exists(Globe().MenuPath + u"Test.html"_s));
}

// Every material of the sample bank in the window of an 800-pixel main
// window, where the tables are narrowest.
void TestSyllabusWindow::sampleMaterialsShowTheirTitleOnceAndHeadersOnOneLine()
{
    QTemporaryDir dir;
    // Uses the sample runtime folder instead of a FixtureBank, so the globe is built here and
    // destroyed by hand at the end.
    TGlobe::Build(TestSupport::CopyRuntimeFolder(dir.path()));
    {
        TfrmTestInfo window;
        // 784 by 545 is the size this window takes inside an 800-pixel main window.
        window.resize(784, 545);
        window.show();
        QTreeWidget &tree = *window.Tree();
        THtmlView &view = *window.Browser();
        int headers = 0;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            const QString title = (*it)->text(0);
            QSignalSpy loaded(&view, &THtmlView::DocumentComplete);
            Open(tree, *it);
            // Opening a node that is already current and shown may bring no new load, so the wait
            // happens only when the title or the current node still differs.
            if (Title(view) != title || tree.currentItem() != *it)
                QVERIFY2(WaitForShownPage(loaded), qPrintable(title));
            // Counts the headings whose text equals the title; the material must show its title
            // exactly once.
            const int shown = Evaluate(view, u"[...document.querySelectorAll('h1,h2,h3,h4,h5,h6')]"
                                             ".filter(h => h.textContent.trim() === document.title).length"_s)
                                  .toInt();
            QVERIFY2(shown == 1, qPrintable(u"%1: %2"_s.arg(title).arg(shown)));
            // The lines a header cell's text takes.
            const QVariantList lines =
                Evaluate(view, u"[...document.querySelectorAll('.InfoContent th')].map(th => {"
                               " const r = document.createRange(); r.selectNodeContents(th);"
                               " return new Set([...r.getClientRects()].map(b => Math.round(b.top))).size; })"_s)
                    .toList();
            // A count above one means the header text wrapped: its text boxes sit on more than one
            // distinct top coordinate.
            for (const QVariant &count : lines)
                QVERIFY2(count.toInt() == 1, qPrintable(title));
            headers += int(lines.size());
        }
        // Makes sure the sample had at least one table, so the check above did not pass with
        // nothing to check.
        QVERIFY(headers > 0);
    }
    // Runs after the window's scope has ended, so the window is gone before the globe is
    // destroyed.
    TGlobe::Destroy();
}

void TestSyllabusWindow::tooManyMaterialsLeaveAnEmptyTree()
{
    FixtureBank bank;
    // The recursive query makes ids 0001 to 1025, one more than the 1024 limit named in the
    // message.
    bank.Exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1025) "
              "INSERT INTO TestInfo SELECT printf('%04d', i), 'm', '' FROM n"_s);
    bank.BuildGlobe();
    RecordingMessageSink sink;
    TfrmTestInfo window;

    // The message comes while the window is being built, and the tree is left with no nodes.
    QCOMPARE(sink.messages, QStringList({u"考试资料数量超过1024，不能处理，请与作者联系。"_s}));
    QCOMPARE(window.Tree()->topLevelItemCount(), 0);
}

void TestSyllabusWindow::helpFollowsLocalLinksAndOpensWebLinksOutside()
{
    FixtureBank bank;
    // The help pages from the distribution are copied into the bank's application path, where the
    // globe looks for them.
    QVERIFY(TestSupport::CopyFolder(TestSupport::DistDir() + u"/help"_s, bank.AppPath() + u"help"_s));
    bank.BuildGlobe();

    TfrmHelp::ShowHelp();
    TfrmHelp *window = TfrmHelp::Instance();
    QVERIFY(window);
    // The unique_ptr takes ownership of the window, so it is deleted when the test ends.
    const std::unique_ptr<TfrmHelp> owner(window);
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowTitle(), u"Quizora 使用帮助"_s);
    THtmlView &view = *window->Browser();
    // The first page shown is index.html.
    QVERIFY(UiTestSupport::WaitForDocument(view));
    QCOMPARE(view.url().fileName(), u"index.html"_s);

    // One window for the whole program.
    TfrmHelp::ShowHelp();
    QCOMPARE(TfrmHelp::Instance(), window);

    QSignalSpy loaded(&view, &THtmlView::DocumentComplete);
    ClickLink(view, u"practice.html"_s);
    QVERIFY(loaded.wait(UiTestSupport::Patience));
    QCOMPARE(view.url().fileName(), u"practice.html"_s);
    // A local link is loaded in the view itself, so the history gains an entry to go back to.
    QVERIFY(view.history()->canGoBack());

    // Web addresses go to the system's browser, here a recorder.
    UrlRecorder browser({u"https"_s});
    Evaluate(view, u"const a = document.createElement('a'); a.href = 'https://example.org/guide'; a.textContent = 'w';"
                   " document.body.appendChild(a);"_s);
    ClickLink(view, u"https://example.org/guide"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return !browser.urls.isEmpty(); }));
    QCOMPARE(browser.urls, QStringList{u"https://example.org/guide"_s});
    // The web link leaves the help view on practice.html.
    QCOMPARE(view.url().fileName(), u"practice.html"_s);
}

// The home page's cards, in the order of the main bar, each leading to a
// page and section that are there.
void TestSyllabusWindow::helpHomeCardsFollowTheBarAndReachTheirSections()
{
    FixtureBank bank;
    // The trailing slash lets the page names from the hrefs be appended straight onto the path.
    const QString help = bank.AppPath() + u"help/"_s;
    QVERIFY(TestSupport::CopyFolder(TestSupport::DistDir() + u"/help"_s, help));
    bank.BuildGlobe();
    TfrmHelp::ShowHelp();
    const std::unique_ptr<TfrmHelp> window(TfrmHelp::Instance());
    THtmlView &view = *window->Browser();
    QVERIFY(UiTestSupport::WaitForDocument(view));

    // Each card becomes a pair of its bold title and its raw href.
    const QVariantList cards = Evaluate(view, u"[...document.querySelectorAll('.Cards a.Card')]"
                                              ".map(a => [a.querySelector('b').textContent, a.getAttribute('href')])"_s)
                                   .toList();
    QStringList titles;
    for (const QVariant &card : cards) {
        const QStringList fields = card.toStringList();
        titles << fields.at(0);
        // Splits the href at '#': "practice.html#x" gives the page practice.html and the section
        // x, and an href without '#' gives an empty section.
        const QString page = fields.at(1).section(u'#', 0, 0);
        const QString section = fields.at(1).section(u'#', 1);
        QFile file(help + page);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(fields.at(1)));
        if (!section.isEmpty())
            QVERIFY2(QString::fromUtf8(file.readAll()).contains(u"id=\"%1\""_s.arg(section)), qPrintable(fields.at(1)));
    }
    // The card titles must match the main bar's order exactly.
    QCOMPARE(titles, (QStringList{u"章节练习"_s, u"考试大纲"_s, u"模拟考场"_s, u"人机对话"_s, u"试题查询与收藏夹"_s,
                                  u"温故知新"_s, u"每日一练"_s, u"错题本"_s, u"统计分析"_s, u"数据备份与还原"_s,
                                  u"用户设置"_s, u"错误反馈"_s}));
}

void TestSyllabusWindow::missingHelpFileIsReported()
{
    FixtureBank bank;
    bank.BuildGlobe();
    RecordingMessageSink sink;
    // There is no help window before the call, and none after it when the help folder was never
    // copied; the message names the missing file.
    QVERIFY(!TfrmHelp::Instance());
    TfrmHelp::ShowHelp();
    QVERIFY(!TfrmHelp::Instance());
    QCOMPARE(sink.messages, QStringList({u"帮助文件不存在："_s + Globe().HelpFile}));
}

QTEST_MAIN(TestSyllabusWindow)
#include "test_testinfo_window.moc"
