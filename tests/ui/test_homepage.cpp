// 考试网站: the publisher's site opens in the desktop's browser; where no
// browser can be started the address is said, to be copied.
#include <QtTest>

#include <QDesktopServices>
#include <QUrl>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "ui/main/TQuizoraApplication.h"
#include "ui/main/TfrmMain.h"

using namespace Qt::StringLiterals;

namespace {

// Stands in for the desktop's browser.
class TBrowser : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

}  // namespace

class TestHomePage : public QObject
{
    Q_OBJECT

private slots:
    // The offscreen desktop has no browser: opening fails for real.
    void withoutABrowserTheAddressIsSaid()
    {
        FixtureBank bank;
        RecordingMessageSink sink;
        TfrmMain window(bank.AppPath());
        QVERIFY(window.IsReady());
        QVERIFY(!QDesktopServices::openUrl(QUrl(u"https://example.org"_s)));
        window.RunCommand(u"kswz"_s);
        QCOMPARE(sink.messages.size(), 1);
        QVERIFY2(sink.messages[0].startsWith(u"没有能打开考试网站的浏览器"_s), qPrintable(sink.messages[0]));
        QVERIFY2(sink.messages[0].endsWith(u"\nhttps://example.org"_s), qPrintable(sink.messages[0]));
    }

    void withABrowserThePageOpensSilently()
    {
        FixtureBank bank;
        RecordingMessageSink sink;
        TfrmMain window(bank.AppPath());
        QVERIFY(window.IsReady());
        TBrowser browser;
        QDesktopServices::setUrlHandler(u"https"_s, &browser, "open");
        window.RunCommand(u"kswz"_s);
        QDesktopServices::unsetUrlHandler(u"https"_s);
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(u"https://example.org"_s)});
        QCOMPARE(sink.messages, QStringList());
    }
};

int main(int argc, char *argv[])
{
    TQuizoraApplication app(argc, argv);
    TestHomePage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_homepage.moc"
