// The HTML view on real pages: links and forms reach the handler, the DOM
// operations the windows use, dialogs opened from a handler, and printing
// (the preview, and the PDF file offered when there is no printer).
#include <QtTest>

#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/catalog/TTestTestInfo.h"
#include "core/context/TGlobe.h"
#include "core/grading/TDealTest.h"
#include "core/paper/PageFormat.h"
#include "core/paper/TCreateTest_ATEST.h"
#include "core/util/FileUtils.h"
#include "ui/forms/TFileDialog.h"
#include "ui/html/THtmlView.h"

using namespace Qt::StringLiterals;
using UiTestSupport::Evaluate;

namespace {

// Plain literals: moc misreads raw strings that hold quotes.
const QString StyledPage = QStringLiteral(
    "<html><head><style>\n"
    ".a { font-size: 12px; } .b { color: red; } .c { font-size: 16px; } .d { font-size: 1.5em; } .e { font-size: 10px; }\n"
    "</style></head><body>\n"
    "<form name=\"form1\" action=\"about:blank\"><input name=\"t\" value=\"x&amp;y=z+ w\"><input name=\"c\" value=\"中\">\n"
    "<input type=\"checkbox\" name=\"k\" value=\"1\" checked><input type=\"checkbox\" name=\"u\" value=\"2\"></form>\n"
    "<a id=\"cmd\" href=\"http://Test.html[FavTest]AllTestID=5\">cmd</a>\n"
    "<a id=\"local\" href=\"second.html\">local</a> <a id=\"remote\" href=\"https://example.com/\">remote</a>\n"
    "<span id=\"Btn_1\">显示答案</span><span id=\"Ans_1\" style=\"display:none\">A</span>\n"
    "</body></html>");

}  // namespace

// Each test gets a fresh view from init() that shows StyledPage and records every navigation in
// m_navigations. Its handler returns m_cancel, and the tests treat true as cancelling the
// navigation.
class TestHtmlView : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: builds the globe from the fixture bank, then writes second.html for the 'local'
    // link.
    void initTestCase();
    // Runs before every test, so no page, font scaling or selection setting from an earlier test
    // carries over.
    void init();

    void linksAndFormsReachTheHandler();
    void uncancelledLinksStayLocal();
    void pagesReachOnlyTheProgramsOwnFiles();
    void viewsLoadingAtOnceKeepTheirPages();
    void fontSizesScaleWithHalvesToEven();
    void toggleAnswerIgnoresLetterCase();
    void textSelectionCanBeSwitchedOff();
    void aHandlerMayOpenAnotherPageAndWaitForIt();
    void withoutAPrinterThePageMayBeSavedAsPdf_data();
    void withoutAPrinterThePageMayBeSavedAsPdf();
    void thePreviewShowsThePreparedPage();
    void longWordsBreakInsideTheirBox_data();
    void longWordsBreakInsideTheirBox();

private:
    // Builds the globe in initTestCase. longWordsBreakInsideTheirBox_data also uses it to insert a
    // TestInfo row.
    FixtureBank m_bank;
    // Replaced in init(), which destroys the previous test's view.
    std::unique_ptr<THtmlView> m_view;
    // Each (address, posted body) pair the handler received, in the order received.
    QList<QPair<QString, QByteArray>> m_navigations;
    // Read by the handler at call time, so a test may change it after init() has installed the
    // handler.
    bool m_cancel = true;
};

void TestHtmlView::initTestCase()
{
    m_bank.BuildGlobe();
    // Gives the relative 'local' link of StyledPage a file beside the page to open.
    // uncancelledLinksStayLocal expects the view to land on it.
    QFile second(Globe().MenuPath + u"second.html"_s);
    QVERIFY(second.open(QIODevice::WriteOnly));
    // The QFile closes when it leaves scope, so the content is flushed before any test loads it.
    second.write("<html><body>second</body></html>");
}

void TestHtmlView::init()
{
    m_view = std::make_unique<THtmlView>();
    m_view->resize(600, 400);
    m_view->show();
    m_navigations.clear();
    m_cancel = true;
    // The lambda reads m_cancel rather than capturing its value, so a later change to it takes
    // effect on the next navigation.
    m_view->SetBeforeNavigate([this](const QString &address, const QByteArray &posted) {
        m_navigations.append({address, posted});
        return m_cancel;
    });
    m_view->ShowHTMLPage(StyledPage);
    // Every test evaluates script on this page, so the load must have finished first.
    QVERIFY(UiTestSupport::WaitForDocument(*m_view));
}

void TestHtmlView::linksAndFormsReachTheHandler()
{
    // The address reaches the handler exactly as written, with its brackets and mixed case, and a
    // clicked link posts an empty body.
    Evaluate(*m_view, u"document.getElementById('cmd').click()"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return m_navigations.size() == 1; }));
    QCOMPARE(m_navigations.at(0).first, u"http://Test.html[FavTest]AllTestID=5"_s);
    QVERIFY(m_navigations.at(0).second.isEmpty());

    // Page order, UTF-8, "+" for spaces; unticked boxes are not sent.
    m_view->SubmitForm(u"form1"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return m_navigations.size() == 2; }));
    QCOMPARE(m_navigations.at(1).first, u"about:blank"_s);
    // Worked example: the value x&y=z+ w encodes as x%26y%3Dz%2B+w, since '&', '=' and '+' are
    // escaped and the space becomes '+'. The character in field c becomes its three UTF-8 bytes.
    // Field k is ticked and sends k=1; field u is unticked and sends nothing.
    QCOMPARE(m_navigations.at(1).second, QByteArray("t=x%26y%3Dz%2B+w&c=%E4%B8%AD&k=1"));
}

void TestHtmlView::uncancelledLinksStayLocal()
{
    // From here the handler lets each navigation through.
    m_cancel = false;
    const QUrl page = m_view->url();
    // The remote link still reaches the handler, which the size check proves, but the view does
    // not leave the page.
    Evaluate(*m_view, u"document.getElementById('remote').click()"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return m_navigations.size() == 1; }));
    // Gives a wrongly allowed navigation time to happen, so the URL comparison below means
    // something.
    QTest::qWait(200);
    QCOMPARE(m_view->url(), page);

    // The spy is made before the click, so a quick DocumentComplete is not missed.
    QSignalSpy loaded(m_view.get(), &THtmlView::DocumentComplete);
    Evaluate(*m_view, u"document.getElementById('local').click()"_s);
    QVERIFY(loaded.wait(UiTestSupport::Patience));
    QCOMPARE(m_view->url().fileName(), u"second.html"_s);
}

// A page's own script can neither go to nor read a file outside the
// program's page folders (the bank included); the program's style sheets and
// pictures still load.
void TestHtmlView::pagesReachOnlyTheProgramsOwnFiles()
{
    // The temporary folder lies outside every page folder of the program.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(u"outside.html"_s);
    SaveTextFile(u"<html><body>outside</body></html>"_s, outside);
    SaveTextFile(u"body { color: rgb(1, 2, 3); }"_s, Globe().MenuPath + u"own.css"_s);
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(Globe().MenuPath + u"own.png"_s));
    m_view->ShowHTMLPage(u"<html><head><link rel=\"stylesheet\" href=\"own.css\"></head>"
                         "<body><img id=\"own\" src=\"own.png\"></body></html>"_s);
    QVERIFY(UiTestSupport::WaitForDocument(*m_view));
    // A naturalWidth of 4 proves own.png, the 4×3 picture saved above, really loaded. The check is
    // polled because images may finish after the document.
    QVERIFY(UiTestSupport::WaitFor(
        [&] { return Evaluate(*m_view, u"document.getElementById('own').naturalWidth"_s) == 4; }));
    // The body colour matches only if own.css from the page folder was applied.
    QCOMPARE(Evaluate(*m_view, u"getComputedStyle(document.body).color"_s).toString(), u"rgb(1, 2, 3)"_s);

    // The request is synchronous. Only a thrown exception yields 'refused'; a request that
    // completes, even with empty text, yields 'read …' and fails the comparison.
    const QString read = u"(function () { try { const x = new XMLHttpRequest(); x.open('GET', '%1', false); x.send();"
                         " return 'read ' + x.responseText; } catch (e) { return 'refused'; } })()"_s;
    // Both the outside file and the bank's database file must be refused.
    for (const QString &file : {outside, Globe().DbFile})
        QCOMPARE(Evaluate(*m_view, read.arg(QUrl::fromLocalFile(file).toString())).toString(), u"refused"_s);

    const QUrl page = m_view->url();
    // Script navigation to a local file outside the folders, or to a remote address, leaves the
    // view where it was.
    for (const QString &target : {QUrl::fromLocalFile(outside).toString(), u"https://example.com/"_s}) {
        Evaluate(*m_view, u"location.href = '%1'"_s.arg(target));
        QTest::qWait(300);
        QCOMPARE(m_view->url(), page);
    }
}

// Every view writes the same page file: one that finishes loading first
// leaves it to a view still loading, which shows its own page.
void TestHtmlView::viewsLoadingAtOnceKeepTheirPages()
{
    // The file every view writes. The test expects it to be gone once both views have loaded.
    const QString pageFile = Globe().PagePath + u"Test.html"_s;
    THtmlView first;
    THtmlView second;
    bool secondDone = false;
    // Stays true unless the first view completes while the second has neither finished nor still
    // has its page file.
    bool keptForSecond = true;
    connect(&second, &THtmlView::DocumentComplete, this, [&] { secondDone = true; });
    // When the first view completes, its page must not be taken away from the second: either the
    // second is already done or the file still exists.
    connect(&first, &THtmlView::DocumentComplete, this, [&] { keptForSecond = secondDone || QFile::exists(pageFile); });
    QSignalSpy firstLoaded(&first, &THtmlView::DocumentComplete);
    first.ShowHTMLPage(u"<html><body>one</body></html>"_s);
    second.ShowHTMLPage(u"<html><body>two</body></html>"_s);
    // The count check covers a first load that completes before the spy starts waiting.
    QVERIFY(firstLoaded.count() > 0 || firstLoaded.wait(UiTestSupport::Patience));
    QVERIFY(UiTestSupport::WaitFor([&] { return secondDone; }));
    QVERIFY(keptForSecond);
    QCOMPARE(Evaluate(second, u"document.body.textContent"_s).toString(), u"two"_s);
    QVERIFY(!QFile::exists(pageFile));
}

void TestHtmlView::fontSizesScaleWithHalvesToEven()
{
    // Lists the font-size of each rule in the first style sheet. Rule .b sets none, so its entry
    // is empty.
    const QString sizes = u"Array.from(document.styleSheets[0].cssRules).map(r => r.style.fontSize).join(',')"_s;
    // A sentinel, so the check can tell whether the error callback ran at all.
    QString error = u"not called"_s;
    m_view->ScaleFontSizes(1.25, [&](const QString &text) { error = text; });
    // Trace at 1.25: 12px becomes 15px and 16px becomes 20px. 1.5em is not an integer px value, so
    // it raises the error, and the 10px rule after it stays unscaled.
    QCOMPARE(Evaluate(*m_view, sizes).toString(), u"15px,,20px,1.5em,10px"_s);
    QCOMPARE(error, u"'1.5' is not a valid integer value"_s);  // rules after it stay as they were

    // Reloading the page restores the original sizes before the next scaling.
    m_view->ShowHTMLPage(StyledPage);
    QVERIFY(UiTestSupport::WaitForDocument(*m_view));
    // Called without an error callback; the 1.5em rule still stops the rules after it.
    m_view->ScaleFontSizes(0.8);
    QCOMPARE(Evaluate(*m_view, sizes).toString(), u"10px,,13px,1.5em,10px"_s);  // 9.6 -> 10, 12.8 -> 13
    // 10px × 1.25 gives exactly 12.5, a half. The expected 12 rather than 13 shows halves round to
    // the even neighbour.
    Evaluate(*m_view, u"document.styleSheets[0].cssRules[0].style.fontSize = '10px'"_s);
    m_view->ScaleFontSizes(1.25);  // 12.5 -> 12
    QCOMPARE(Evaluate(*m_view, u"document.styleSheets[0].cssRules[0].style.fontSize"_s).toString(), u"12px"_s);
}

void TestHtmlView::toggleAnswerIgnoresLetterCase()
{
    // The ids are passed in lower case while the elements are Btn_1 and Ans_1. The first call
    // clears the answer's display: none and puts the second label on the button.
    m_view->ToggleAnswer(u"btn_1"_s, u"ans_1"_s, u"显示答案"_s, u"隐藏答案"_s);
    QCOMPARE(Evaluate(*m_view,
                      u"[document.getElementById('Ans_1').style.display, document.getElementById('Btn_1').innerText]"_s)
                 .toStringList(),
             (QStringList{QString(), u"隐藏答案"_s}));
    // Upper-case ids reach the same elements. This second call hides the answer again and restores
    // the first label.
    m_view->ToggleAnswer(u"BTN_1"_s, u"ANS_1"_s, u"显示答案"_s, u"隐藏答案"_s);
    QCOMPARE(Evaluate(*m_view,
                      u"[document.getElementById('Ans_1').style.display, document.getElementById('Btn_1').innerText]"_s)
                 .toStringList(),
             (QStringList{u"none"_s, u"显示答案"_s}));
}

void TestHtmlView::textSelectionCanBeSwitchedOff()
{
    const QString userSelect = u"getComputedStyle(document.body).userSelect"_s;
    // Selection is on by default.
    QCOMPARE(Evaluate(*m_view, userSelect).toString(), u"auto"_s);
    m_view->SetTextSelection(false);
    QCOMPARE(Evaluate(*m_view, userSelect).toString(), u"none"_s);
    m_view->ShowHTMLPage(StyledPage);  // the setting goes with later pages
    QVERIFY(UiTestSupport::WaitForDocument(*m_view));
    QCOMPARE(Evaluate(*m_view, userSelect).toString(), u"none"_s);
}

void TestHtmlView::aHandlerMayOpenAnotherPageAndWaitForIt()
{
    // As grading does: the handler shows the result page in a second view
    // and waits for it before it asks its question.
    bool secondLoaded = false;
    // This handler loads a second view and waits for it inside the handler call, while the first
    // view's form submission is still pending. The test passes only if that nested wait completes.
    m_view->SetBeforeNavigate([&](const QString &, const QByteArray &) {
        // A local view, destroyed when the handler returns.
        THtmlView second;
        second.show();
        second.ShowHTMLPage(u"<html><body>result</body></html>"_s);
        secondLoaded = UiTestSupport::WaitForDocument(second);
        return true;
    });
    m_view->SubmitForm(u"form1"_s);
    QVERIFY(UiTestSupport::WaitFor([&] { return secondLoaded; }));
}

void TestHtmlView::withoutAPrinterThePageMayBeSavedAsPdf_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("fileName");  // relative to a temporary folder; "-" for a cancelled dialog
    QTest::addColumn<QString>("said");      // the message after the question, if any
    // In "declined" the question is refused, so no file dialog follows. In "dialog cancelled" the
    // dialog returns no name. The "missing" folder is never created, so writing the file fails.
    QTest::newRow("saved") << true << u"试题.pdf"_s << u"已保存为PDF文件："_s;
    QTest::newRow("declined") << false << u"-"_s << QString();
    QTest::newRow("dialog cancelled") << true << u"-"_s << QString();
    QTest::newRow("folder missing") << true << u"missing/试题.pdf"_s << u"无法保存PDF文件"_s;
}

void TestHtmlView::withoutAPrinterThePageMayBeSavedAsPdf()
{
    QFETCH(bool, answer);
    QFETCH(QString, fileName);
    QFETCH(QString, said);
    // The PDF offer appears only when no printer exists, so the test cannot run on a machine with
    // one.
    if (THtmlView::IsPrintAvailable())
        QSKIP("this machine has a printer");
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    RecordingMessageSink sink;
    // The message sink answers the no-printer question with this row's answer.
    sink.nextAnswers = {answer};
    // A file name is queued only when the question is accepted. The "-" rows queue an empty name,
    // which stands for cancelling the dialog.
    if (answer)
        TFileDialog::SetNextFileName(fileName == u"-"_s ? QString() : path);

    QStringList steps;
    // The restore step records whether the file already exists, showing whether restoring happened
    // after writing.
    m_view->PrintPage([&] { steps << u"prepare"_s; },
                      [&] { steps << (QFile::exists(path) ? u"restore after the file"_s : u"restore"_s); });
    // When declined or cancelled, neither the prepare nor the restore callback runs.
    if (said.isEmpty()) {
        QCOMPARE(steps, QStringList());
    } else {
        // Two messages are expected: the question, then the outcome.
        QVERIFY(UiTestSupport::WaitFor([&] { return sink.messages.size() == 2; }));
        QVERIFY2(sink.messages.at(1).startsWith(said), qPrintable(sink.messages.at(1)));
        // When writing fails, restore still runs but finds no file.
        QCOMPARE(steps, (QStringList{u"prepare"_s,
                                     fileName.startsWith(u"missing"_s) ? u"restore"_s : u"restore after the file"_s}));
    }
    // In every row the first message is the no-printer question.
    QCOMPARE(sink.messages.at(0), u"您的电脑没有安装打印机，是否将本页保存为PDF文件？"_s);
    // Every queued file name must have been taken by a dialog.
    QCOMPARE(TFileDialog::PendingFileNames(), 0);
    QFile pdf(path);
    if (said.startsWith(u"已保存"_s)) {
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file begins with the bytes %PDF-.
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    } else {
        // In the other rows nothing at all is written into the folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

void TestHtmlView::thePreviewShowsThePreparedPage()
{
    QStringList steps;
    int pages = 0;
    // The hook receives the preview dialog, forces the preview to render and records its page
    // count.
    THtmlView::SetPrintPreviewHook([&](QPrintPreviewDialog &preview) {
        steps << u"preview"_s;
        auto *widget = preview.findChild<QPrintPreviewWidget *>();
        QVERIFY(widget);
        widget->updatePreview();
        pages = widget->pageCount();
    });
    RecordingMessageSink sink;
    m_view->PrintPage([&] { steps << u"prepare"_s; }, [&] { steps << u"restore"_s; });
    // The hook is set through a static function, so it is cleared here before later tests print.
    THtmlView::SetPrintPreviewHook({});
    // The preview renders between prepare and restore, so it shows the prepared page.
    QCOMPARE(steps, (QStringList{u"prepare"_s, u"preview"_s, u"restore"_s}));
    QCOMPARE(pages, 1);
    // With the hook set, no message is shown, not even the no-printer question.
    QCOMPARE(sink.messages, QStringList());
}

void TestHtmlView::longWordsBreakInsideTheirBox_data()
{
    // 300 characters without a break opportunity: a web address, and a run
    // of letters joined by the non-breaking spaces of TextToHTML.
    const QString address = u"https://example.com/"_s + QString(280, u'x');
    // 150 + 1 + 149 = 300 characters, just as the address has 20 + 280.
    const QString words = QString(150, u'w') + u' ' + QString(149, u'v');
    const QString run = TextToHTML(words);

    QTest::addColumn<QString>("page");
    const TCreateTest_ATEST generator;
    const TTestHTMLIDRec id = TTestHTMLIDRec::Question(7, 5);
    // A question page built from the generator's title, radio items and tool bar, all carrying the
    // long address or words, with the run as the template's second part.
    QTest::newRow("question page") << FillPageTemplate(
        TCreateTest::GetMainTitleHTML(u"m"_s, u"1．"_s + address,
                                      generator.GetRadioItemsHTML({{u"A"_s, words}}, generator.GetReplyID(id)))
            + generator.GetToolBarHTML(id, u"A"_s, address),
        run);
    // A result page whose style name is the long address.
    QTest::newRow("result page") << TDealTest::BuildResultPage({{.StyleID = 5, .StyleName = address}});
    // A material row, code 001, with the address in its title and a paragraph, and the run inside
    // a table cell.
    m_bank.Exec(
        u"INSERT INTO TestInfo VALUES ('001','%1','<p>%1</p><table><tr><td>%2</td></tr></table>')"_s.arg(address, run));
    QTest::newRow("material page") << TTestTestInfo().LoadMaterialPage(u"001"_s);
    // The help's style sheet where the program keeps it, beside its pages.
    const QString helpFolder = Globe().AppPath + u"help/"_s;
    QDir().mkpath(helpFolder);
    // The help page links this copy by an absolute folder path.
    QFile::copy(TestSupport::DistDir() + u"/help/help.css"_s, helpFolder + u"help.css"_s);
    QTest::newRow("help page") << u"<html><head><link rel=\"stylesheet\" href=\""_s + helpFolder
                                      + u"help.css\"></head><body><div class=\"Page\"><p>"_s + address
                                      + u"</p><table class=\"Grid\"><tr><td>x</td><td><code>"_s + run
                                      + u"</code></td></tr></table></div></body></html>"_s;
}

void TestHtmlView::longWordsBreakInsideTheirBox()
{
    QFETCH(QString, page);
    m_view->ShowHTMLPage(page);
    QVERIFY(UiTestSupport::WaitForDocument(*m_view));
    // The hidden answers are shown too: the user may open them. Neither the
    // page nor a box that clips its content may be wider than its window.
    const QString overflow = Evaluate(*m_view, u"document.querySelectorAll('span[id$=\"_Answer\"]')"
                                               u".forEach(e => e.style.display = 'inline');"
                                               u"const d = document.documentElement;"
                                               u"const wide = [d, ...document.body.querySelectorAll('*')]"
                                               u".filter(e => e.clientWidth > 0 && e.scrollWidth > e.clientWidth);"
                                               u"wide.map(e => e.tagName + '.' + e.className + ' ' + e.scrollWidth"
                                               u" + '>' + e.clientWidth).join('; ')"_s)
                                 .toString();
    // On failure the message names each element that overflows.
    QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
}

QTEST_MAIN(TestHtmlView)
#include "test_htmlview.moc"
