#include "Shortcuts.h"

#include <QShortcut>
#include <QWidget>
#include <utility>

#include "ui/forms/TErrorReport.h"

QShortcut *AddShortcut(QWidget &owner, const QKeySequence &keys, std::function<void()> action)
{
    auto *shortcut = new QShortcut(keys, &owner);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &owner,
                     [action = std::move(action)] { TErrorReport::Guard(action); });
    return shortcut;
}

QString ToolTipWithKeys(const QString &caption, const QKeySequence &keys)
{
    // The portable form reads the same on every desktop and in every language.
    return QStringLiteral("%1 (%2)").arg(caption, keys.toString(QKeySequence::PortableText));
}
