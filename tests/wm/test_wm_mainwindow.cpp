// The main window under a real window manager (openbox, on a screen of the
// size run-under-wm gives): it starts maximised as the program shows it, and
// a double click on the title strip toggles maximised and normal size. The
// border grips are dragged with the real pointer by drag-grips.
#include <QtTest>

#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "WmSupport.h"
#include "core/context/TGlobe.h"
#include "ui/main/TfrmMain.h"

using namespace Qt::StringLiterals;
using UiTestSupport::WaitFor;

namespace {

const QSize NormalSize(794, 545);

}  // namespace

class TestWmMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_window = std::make_unique<TfrmMain>(TestSupport::CopyRuntimeFolder(m_dir.path()));
        QVERIFY(m_window->IsReady());
        QSignalSpy started(m_window.get(), &TfrmMain::startupFinished);
        m_window->showMaximized();  // as the program shows it
        QVERIFY(started.count() > 0 || started.wait(UiTestSupport::Patience));
    }

    void cleanupTestCase()
    {
        m_window.reset();
        if (TGlobe::IsBuilt())
            TGlobe::Destroy();
    }

    // The chapter's page arrives after the window was shown: the window stays
    // maximised, and the window manager says so too.
    void startsMaximised()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(WaitFor([&] { return m_window->isMaximized() && m_window->geometry() == available; }),
                 qPrintable(WmSupport::Describe(m_window->geometry())));
        QVERIFY(WaitFor([&] { return WmSupport::WindowManagerStates(*m_window).contains(u"MAXIMIZED_HORZ"_s); }));
        WmSupport::SaveScreen(u"main-window-maximised"_s);
    }

    void doubleClickOnTheTitleStripToggles()
    {
        QWidget *caption = m_window->Caption();
        QTest::mouseDClick(caption, Qt::LeftButton);
        QVERIFY2(WaitFor([&] { return !m_window->isMaximized() && m_window->size() == NormalSize; }),
                 qPrintable(WmSupport::Describe(m_window->geometry())));
        QVERIFY(WaitFor([&] { return WmSupport::WindowManagerStates(*m_window).isEmpty(); }));
        WmSupport::SaveScreen(u"main-window-normal"_s);
        QTest::mouseDClick(caption, Qt::LeftButton);
        QVERIFY(WaitFor([&] { return m_window->isMaximized(); }));
        QTest::mouseDClick(caption, Qt::LeftButton);
        QVERIFY(WaitFor([&] { return !m_window->isMaximized() && m_window->size() == NormalSize; }));
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmMain> m_window;
};

QTEST_MAIN(TestWmMainWindow)
#include "test_wm_mainwindow.moc"
