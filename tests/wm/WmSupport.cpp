/*
 * Helpers for tests that run under a real X11 window manager: they report the primary screen's
 * geometry, save full-screen shots named after the screen size, format rectangles for failure
 * messages, and read a window's _NET_WM_STATE through the xprop tool.
 */
#include "WmSupport.h"

#include <QtTest>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace WmSupport {

QRect ScreenRect()
{
    return QGuiApplication::primaryScreen()->geometry();
}

QString ScreenSize()
{
    return u"%1x%2"_s.arg(ScreenRect().width()).arg(ScreenRect().height());
}

void SaveScreen(const QString &name)
{
    const QString folder = qEnvironmentVariable("QUIZORA_WM_SHOTS", u"wm-shots"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(u"%1@%2.png"_s.arg(name, ScreenSize()));
    // Window id 0 asks for the whole screen rather than one window.
    QVERIFY2(QGuiApplication::primaryScreen()->grabWindow(0).save(file), qPrintable(file));
}

QString Describe(const QRect &rect)
{
    return u"%1,%2 %3x%4"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QStringList WindowManagerStates(const QWidget &window)
{
    QProcess xprop;
    xprop.start(u"xprop"_s, {u"-id"_s, QString::number(window.winId()), u"_NET_WM_STATE"_s});
    // When xprop cannot start or does not finish in the default wait, the result is an empty list,
    // the same as a window with no states.
    if (!xprop.waitForFinished())
        return {};
    QStringList states;
    const QString text = QString::fromUtf8(xprop.readAllStandardOutput());
    // The output's own "_NET_WM_STATE(ATOM)" has no underscore after the prefix and so is not
    // matched; "_NET_WM_STATE_FULLSCREEN" yields "FULLSCREEN".
    static const QRegularExpression state(u"_NET_WM_STATE_(\\w+)"_s);
    for (const QRegularExpressionMatch &match : state.globalMatch(text))
        states << match.captured(1);
    return states;
}

}  // namespace WmSupport
