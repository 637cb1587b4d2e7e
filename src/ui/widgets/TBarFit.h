#pragma once

#include <QList>
#include <QMargins>

class QPixmap;
class QToolButton;
class QWidget;

// How a row of command buttons fits its width: all captions shown, captions
// collapsed to icons, or, when even the icons do not fit, the trailing
// commands moved into a "更多" menu button.
class TBarFit
{
public:
    enum TMode { Full, Compact, Overflow };

    struct TItem
    {
        int full = 0;     // width with its caption
        int compact = 0;  // width as an icon; full when it has no icon form
    };

    // The mode of each item for the width available to the row. spacing is
    // the gap between neighbours, moreWidth the menu button's width.
    static QList<TMode> Fit(const QList<TItem> &items, int available, int spacing, int moreWidth);
    static bool HasOverflow(const QList<TMode> &modes) { return modes.contains(Overflow); }

    // The contents margins (none positive) that show only the icon of a
    // caption picture drawn as icon-then-caption; null margins when the
    // picture has no icon part narrower than itself.
    static QMargins IconOnlyMargins(const QPixmap &picture);

    // The "更多" menu button, with an empty menu.
    static QToolButton *NewMoreButton(QWidget *parent);
};
