#include "Painters.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

#include "Glyphs.h"

namespace {

constexpr int CaptionPx = 12;

// A picture of size (in layout pixels) drawn at scale: painting stays in
// layout pixels, the image holds scale times as many.
QImage Canvas(const QSize &size, int scale, const QColor &background, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size * scale, format);
    image.setDevicePixelRatio(scale);
    image.fill(background);
    return image;
}

QFont Font(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font(CaptionFamily);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

qreal TextWidth(const QString &text, const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// Puts the text's left edge at x on a whole pixel and centres the ink of a
// reference character (an ideograph, or the first letter for Latin words)
// on centreY, so captions of one height share a baseline.
void DrawText(QPainter &p, const QString &text, qreal x, qreal centreY, const QFont &font, const QColor &colour,
              const QString &reference = QString(QChar(0x56FD)))
{
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(reference);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QPointF(std::round(x), std::round(centreY - ink.center().y())), text);
}

void DrawCentredText(QPainter &p, const QString &text, QPointF centre, const QFont &font, const QColor &colour)
{
    DrawText(p, text, centre.x() - TextWidth(text, font) / 2, centre.y(), font, colour);
}

// The command bar's shading is a function of y alone, so its ends, its
// stretched middle and the buttons on it join without a seam.
QBrush BarBrush(int height, const QColor &top, const QColor &bottom)
{
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0, top.lighter(150));
    shade.setColorAt(1.5 / height, top.lighter(112));
    shade.setColorAt(0.45, top);
    shade.setColorAt(1, bottom);
    return shade;
}

// A flat fill with a faint top-to-bottom fall-off, and an optional edge on
// pixel centres.
void Tile(QPainter &p, const QRectF &rect, qreal radius, const QColor &fill, const QColor &edge)
{
    if (!fill.isValid() && !edge.isValid())
        return;
    const QRectF shape = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    if (fill.isValid()) {
        QLinearGradient shade(0, shape.top(), 0, shape.bottom());
        shade.setColorAt(0, fill.lighter(104));
        shade.setColorAt(1, fill.darker(103));
        p.setBrush(shade);
    } else {
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(edge.isValid() ? QPen(edge, 1) : QPen(Qt::NoPen));
    p.drawRoundedRect(shape, radius, radius);
}

// tile: the window background, colours = base, fleck. A sparse fleck grid
// whose period divides the tile keeps repeats seamless.
QImage PaintTile(const PictureRow &row, int, int scale)
{
    QImage image = Canvas(row.size, scale, row.colours[0]);
    QPainter p(&image);
    for (int y = 0; y < row.size.height(); y += 8)
        for (int x = (y / 8 % 2) * 4; x < row.size.width(); x += 8)
            p.fillRect(x, y, 1, 1, row.colours[1]);
    p.end();
    return image;
}

// emblem: colours = background, badge top, badge bottom, badge letter, word.
QImage PaintEmblem(const PictureRow &row, int, int scale)
{
    const auto &c = row.colours;
    QImage image = Canvas(row.size, scale, c[0]);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = row.size.height() - 5;
    const QRectF badge(4, (row.size.height() - side) / 2, side + 1, side);
    QLinearGradient shade(0, badge.top(), 0, badge.bottom());
    shade.setColorAt(0, c[1]);
    shade.setColorAt(1, c[2]);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(badge, 4, 4);
    const QString letter = row.caption.left(1);
    const QFont bold = Font(12, QFont::Bold);
    DrawText(p, letter, badge.center().x() - TextWidth(letter, bold) / 2, badge.center().y(), bold, c[3], letter);
    DrawText(p, row.caption, badge.right() + 6, badge.center().y(), Font(14, QFont::DemiBold), c[4],
             QStringLiteral("x"));
    return image;
}

// frame: a window caption button, colours = background, then the fill
// (or none) and the glyph colour of each state.
QImage PaintFrame(const PictureRow &row, int state, int scale)
{
    const auto &c = row.colours;
    QImage image = Canvas(row.size, scale, c[0]);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Tile(p, QRectF(QPointF(0, 0), row.size), 3, c[2 * state - 1], QColor());
    const QPointF corner(std::floor((row.size.width() - 12) / 2.0), (row.size.height() - 12) / 2);
    DrawGlyph(p, row.icon, QRectF(corner, QSizeF(12, 12)), c[2 * state], 1.1);
    return image;
}

enum class BarPiece { Left, Middle, Right };

// barleft, barfill, barright: the command bar, colours = background, top, bottom.
QImage PaintBarPiece(const PictureRow &row, int scale, BarPiece piece)
{
    const auto &c = row.colours;
    const int w = row.size.width();
    const int h = row.size.height();
    QImage image = Canvas(row.size, scale, c[0]);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(BarBrush(h, c[1], c[2]));
    // Rounding only the outer side: the shape runs past the inner edge.
    const qreal radius = 7;
    QRectF shape(0, 0, w, h);
    if (piece == BarPiece::Left)
        shape.setRight(w + radius);
    else if (piece == BarPiece::Right)
        shape.setLeft(-radius);
    if (piece == BarPiece::Middle)
        p.drawRect(shape);
    else
        p.drawRoundedRect(shape, radius, radius);
    return image;
}

// command: a button on the command bar, colours = bar top, bar bottom,
// text, hover fill, hover edge, pressed fill, pressed underline.
QImage PaintCommand(const PictureRow &row, int state, int scale)
{
    const auto &c = row.colours;
    const int w = row.size.width();
    const int h = row.size.height();
    QImage image = Canvas(row.size, scale, c[1]);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(QPoint(0, 0), row.size), BarBrush(h, c[0], c[1]));
    const QRectF plate(2, 3, w - 4, h - 6);
    if (state == 2) {
        Tile(p, plate, 5, c[3], c[4]);
    } else if (state == 3) {
        Tile(p, plate, 5, c[5], QColor());
        // An inner shadow under the top edge makes the plate look sunk.
        QLinearGradient shadow(0, plate.top(), 0, plate.top() + 6);
        shadow.setColorAt(0, QColor(0, 0, 0, 70));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        QPainterPath clip;
        clip.addRoundedRect(plate, 5, 5);
        p.fillPath(clip, shadow);
        p.setPen(Qt::NoPen);
        p.setBrush(c[6]);
        p.drawRoundedRect(QRectF(w / 2.0 - 14, plate.bottom() - 4, 28, 2.5), 1.25, 1.25);
    }
    const qreal sink = state == 3 ? 1 : 0;
    const qreal icon = 28;
    DrawGlyph(p, row.icon, QRectF((w - icon) / 2, 13 + sink, icon, icon), c[2], 2.0);
    DrawCentredText(p, row.caption, QPointF(w / 2.0, 54 + sink), Font(CaptionPx), c[2]);
    return image;
}

// tool, pill: a small button with an optional icon left of its caption,
// colours = background, text, then the fill and the edge of each state.
QImage PaintSmallButton(const PictureRow &row, int state, int scale, qreal radius)
{
    const auto &c = row.colours;
    const int w = row.size.width();
    const int h = row.size.height();
    QImage image = Canvas(row.size, scale, c[0]);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Tile(p, QRectF(0, 0, w, h), radius, c[2 * state], c[2 * state + 1]);
    const QFont font = Font(CaptionPx);
    const qreal icon = h >= 26 ? 16 : 14;
    const qreal gap = 4;
    const qreal content = TextWidth(row.caption, font) + (row.icon.isEmpty() ? 0 : icon + gap);
    qreal x = std::round((w - content) / 2);
    if (!row.icon.isEmpty()) {
        DrawGlyph(p, row.icon, QRectF(x, (h - icon) / 2, icon, icon), c[1], 1.5);
        x += icon + gap;
    }
    DrawText(p, row.caption, x, h / 2.0, font, c[1]);
    return image;
}

// strip: a tool-bar background, colours = body, top line, bottom line.
QImage PaintStrip(const PictureRow &row, int, int scale)
{
    QImage image = Canvas(row.size, scale, row.colours[0]);
    QPainter p(&image);
    p.fillRect(0, 0, row.size.width(), 1, row.colours[1]);
    p.fillRect(0, row.size.height() - 1, row.size.width(), 1, row.colours[2]);
    p.end();
    return image;
}

// badge: a rounded plate with a glyph in its middle, colours = background,
// plate top, plate bottom, glyph.
QImage PaintBadge(const PictureRow &row, int, int scale)
{
    const auto &c = row.colours;
    QImage image = Canvas(row.size, scale, c[0]);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plate(0.5, 0.5, row.size.width() - 1, row.size.height() - 1);
    QLinearGradient shade(0, plate.top(), 0, plate.bottom());
    shade.setColorAt(0, c[1]);
    shade.setColorAt(1, c[2]);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(plate, 6, 6);
    const qreal side = std::min(row.size.width(), row.size.height()) * 0.7;
    const QRectF box((row.size.width() - side) / 2, (row.size.height() - side) / 2, side, side);
    DrawGlyph(p, row.icon, box, c[3], std::max(1.5, side / 14));
    return image;
}

// tree: a transparent picture, colours = fill, edge, mark.
QImage PaintTree(const PictureRow &row, int, int scale)
{
    QImage image = Canvas(row.size, scale, Qt::transparent, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.scale(row.size.width() / 16.0, row.size.height() / 16.0);
    DrawTreeGlyph(p, row.icon, row.colours[0], row.colours[1], row.colours[2]);
    return image;
}

const std::array Kinds = {
    PictureKind{QLatin1String("tile"), 2, false, IconUse::None, false, PaintTile},
    PictureKind{QLatin1String("emblem"), 5, false, IconUse::None, true, PaintEmblem},
    PictureKind{QLatin1String("frame"), 7, true, IconUse::Required, false, PaintFrame},
    PictureKind{QLatin1String("barleft"), 3, false, IconUse::None, false,
                [](const PictureRow &row, int, int scale) { return PaintBarPiece(row, scale, BarPiece::Left); }},
    PictureKind{QLatin1String("barfill"), 3, false, IconUse::None, false,
                [](const PictureRow &row, int, int scale) { return PaintBarPiece(row, scale, BarPiece::Middle); }},
    PictureKind{QLatin1String("barright"), 3, false, IconUse::None, false,
                [](const PictureRow &row, int, int scale) { return PaintBarPiece(row, scale, BarPiece::Right); }},
    PictureKind{QLatin1String("command"), 7, true, IconUse::Required, true, PaintCommand},
    PictureKind{QLatin1String("tool"), 8, true, IconUse::Optional, true,
                [](const PictureRow &row, int state, int scale) { return PaintSmallButton(row, state, scale, 4); }},
    PictureKind{QLatin1String("pill"), 8, true, IconUse::Optional, true,
                [](const PictureRow &row, int state, int scale) {
                    return PaintSmallButton(row, state, scale, row.size.height() / 2.0);
                }},
    PictureKind{QLatin1String("strip"), 3, false, IconUse::None, false, PaintStrip},
    PictureKind{QLatin1String("tree"), 3, false, IconUse::Tree, false, PaintTree},
    PictureKind{QLatin1String("badge"), 4, false, IconUse::Required, false, PaintBadge},
};

}  // namespace

const PictureKind *FindKind(const QString &name)
{
    for (const PictureKind &kind : Kinds)
        if (kind.name == name)
            return &kind;
    return nullptr;
}
