#include "TBarFit.h"

#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

namespace {

int RowWidth(int itemsWidth, int count, int spacing)
{
    return count > 0 ? itemsWidth + spacing * (count - 1) : 0;
}

// JPEG noise stays well under this; a glyph stroke is far above it.
bool Differs(QRgb a, QRgb b)
{
    constexpr int Threshold = 48;
    return qAbs(qRed(a) - qRed(b)) > Threshold || qAbs(qGreen(a) - qGreen(b)) > Threshold
           || qAbs(qBlue(a) - qBlue(b)) > Threshold;
}

}  // namespace

QList<TBarFit::TMode> TBarFit::Fit(const QList<TItem> &items, int available, int spacing, int moreWidth)
{
    const int count = int(items.size());
    int full = 0;
    int compact = 0;
    for (const TItem &item : items) {
        full += item.full;
        compact += item.compact;
    }
    if (RowWidth(full, count, spacing) <= available)
        return QList<TMode>(count, Full);
    if (RowWidth(compact, count, spacing) <= available)
        return QList<TMode>(count, Compact);

    // Keep the leading icons that fit beside the menu button.
    QList<TMode> modes(count, Overflow);
    int used = moreWidth;
    for (int i = 0; i < count; ++i) {
        used += items[i].compact + spacing;
        if (used > available)
            break;
        modes[i] = Compact;
    }
    return modes;
}

QMargins TBarFit::IconOnlyMargins(const QPixmap &picture)
{
    if (picture.isNull())
        return {};
    const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = picture.devicePixelRatio();
    const int width = qRound(image.width() / ratio);
    const int height = qRound(image.height() / ratio);
    // The icon is a square of about 0.6 of the height, with a small padding
    // kept on both sides.
    const int side = qRound(height * 0.62);
    const int padding = 5;

    // The first column, inside the edge, that differs from the background
    // in the middle band is where the icon begins.
    const int edge = qRound(3 * ratio);
    const QRgb background = image.pixel(edge, image.height() / 2);
    int iconLeft = -1;
    for (int x = edge; x < image.width() && iconLeft < 0; ++x) {
        for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
            if (Differs(image.pixel(x, y), background)) {
                iconLeft = qFloor(x / ratio);
                break;
            }
        }
    }
    if (iconLeft < 0)
        return {};
    const int left = iconLeft - padding;
    const int right = width - (iconLeft + side + padding);
    if (left < 0 || right < 0 || left + right == 0)
        return {};
    return QMargins(-left, 0, -right, 0);
}

QToolButton *TBarFit::NewMoreButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("btnMore"));
    button->setText(QStringLiteral("更多"));
    button->setToolTip(QStringLiteral("更多命令"));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setMenu(new QMenu(button));
    button->hide();
    return button;
}
