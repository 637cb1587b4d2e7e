#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// What the tests under a window manager share.
namespace WmSupport {

// The primary screen's whole area and its size as "WIDTHxHEIGHT".
QRect ScreenRect();
QString ScreenSize();

// Saves the whole screen into $QUIZORA_WM_SHOTS (wm-shots/ when unset) as
// <name>@<screen size>.png; the test stops when it cannot.
void SaveScreen(const QString &name);

// "x,y widthxheight".
QString Describe(const QRect &rect);

// The window's states as the window manager keeps them (_NET_WM_STATE
// without its prefix: MAXIMIZED_HORZ, FULLSCREEN, ...).
QStringList WindowManagerStates(const QWidget &window);

}  // namespace WmSupport
