#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>

class QShortcut;
class QWidget;

// A keyboard shortcut of the owner's window. It acts only while that window
// is the active one (never behind a modal dialog) and the owner is visible,
// so module windows sharing one panel never answer for each other. The
// action runs under the application's guard.
QShortcut *AddShortcut(QWidget &owner, const QKeySequence &keys, std::function<void()> action);

// "打印 (Ctrl+P)": a caption with its keys, as tooltips show them.
QString ToolTipWithKeys(const QString &caption, const QKeySequence &keys);
