// The main window under a real window manager (openbox, on a screen of the
// size run-under-wm gives): it starts maximised as the program shows it, a
// double click on the title strip toggles maximised and normal size, and each
// of the eight border grips resizes it when dragged with the real pointer.
#include <QtTest>

#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "WmSupport.h"
#include "core/context/TGlobe.h"
#include "ui/main/TfrmMain.h"
#include "ui/widgets/TResizeGrip.h"

using namespace Qt::StringLiterals;
using UiTestSupport::WaitFor;

namespace {

const QSize NormalSize(794, 545);

// The real pointer, through the X server, so that the window manager sees it.
void Pointer(const QStringList &arguments)
{
    QCOMPARE(QProcess::execute(u"xdotool"_s, arguments), 0);
}

void MoveTo(QPoint global)
{
    Pointer({u"mousemove"_s, QString::number(global.x()), QString::number(global.y())});
}

// The rectangle after dragging the given edges inwards by distance.
QRect Shrunk(QRect rect, Qt::Edges edges, int distance)
{
    if (edges & Qt::LeftEdge)
        rect.setLeft(rect.left() + distance);
    if (edges & Qt::RightEdge)
        rect.setRight(rect.right() - distance);
    if (edges & Qt::TopEdge)
        rect.setTop(rect.top() + distance);
    if (edges & Qt::BottomEdge)
        rect.setBottom(rect.bottom() - distance);
    return rect;
}

QPoint Inwards(Qt::Edges edges, int distance)
{
    return {edges & Qt::LeftEdge    ? distance
            : edges & Qt::RightEdge ? -distance
                                    : 0,
            edges & Qt::TopEdge      ? distance
            : edges & Qt::BottomEdge ? -distance
                                     : 0};
}

// Whether the watched widget has had a mouse press.
class TPressSpy : public QObject
{
public:
    explicit TPressSpy(QWidget &watched) { watched.installEventFilter(this); }
    bool pressed = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        pressed = pressed || event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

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

    void everyGripResizes_data()
    {
        QTest::addColumn<Qt::Edges>("edges");
        QTest::newRow("top left") << (Qt::TopEdge | Qt::LeftEdge);
        QTest::newRow("top") << Qt::Edges(Qt::TopEdge);
        QTest::newRow("top right") << (Qt::TopEdge | Qt::RightEdge);
        QTest::newRow("right") << Qt::Edges(Qt::RightEdge);
        QTest::newRow("bottom right") << (Qt::BottomEdge | Qt::RightEdge);
        QTest::newRow("bottom") << Qt::Edges(Qt::BottomEdge);
        QTest::newRow("bottom left") << (Qt::BottomEdge | Qt::LeftEdge);
        QTest::newRow("left") << Qt::Edges(Qt::LeftEdge);
    }

    // Inwards by 10 pixels each, so that the window stays inside the smallest
    // screen and above its minimum size.
    void everyGripResizes()
    {
        QFETCH(Qt::Edges, edges);
        if (m_window->isMaximized())
            m_window->showNormal();
        QVERIFY(WaitFor([&] { return !m_window->isMaximized(); }));
        TResizeGrip *grip = nullptr;
        for (TResizeGrip *candidate : m_window->findChildren<TResizeGrip *>()) {
            if (candidate->Edges() == edges)
                grip = candidate;
        }
        QVERIFY(grip && grip->isVisible());
        const QRect before = m_window->geometry();
        const QRect expected = Shrunk(before, edges, 10);
        const QPoint start = grip->mapToGlobal(grip->rect().center());
        const QPoint target = start + Inwards(edges, 10);

        MoveTo(start);
        QVERIFY(WaitFor([&] { return grip->underMouse(); }));
        TPressSpy spy(*grip);
        Pointer({u"mousedown"_s, u"1"_s});
        // The grip hands the drag to the window manager when it has the
        // press; the pointer then moves until the window follows.
        QVERIFY(WaitFor([&] { return spy.pressed; }));
        int nudge = 0;
        const bool following = WaitFor([&] {
            MoveTo(target + QPoint(0, nudge++ % 2));
            QTest::qWait(20);
            return m_window->geometry() != before;
        });
        MoveTo(target);
        const bool reached = following && WaitFor([&] { return m_window->geometry() == expected; });
        Pointer({u"mouseup"_s, u"1"_s});
        QVERIFY2(reached, qPrintable(u"before %1, now %2, expected %3"_s.arg(WmSupport::Describe(before),
                                                                             WmSupport::Describe(m_window->geometry()),
                                                                             WmSupport::Describe(expected))));
        if (edges == (Qt::LeftEdge | Qt::TopEdge))
            WmSupport::SaveScreen(u"main-window-resized-top-left"_s);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmMain> m_window;
};

QTEST_MAIN(TestWmMainWindow)
#include "test_wm_mainwindow.moc"
