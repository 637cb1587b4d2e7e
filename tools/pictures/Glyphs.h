#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// Monochrome line icons, designed on a 24-unit grid and scaled into a box.
bool HasGlyph(const QString &name);
// penPx is the stroke width in device pixels, so small icons stay crisp.
void DrawGlyph(QPainter &painter, const QString &name, const QRectF &box, const QColor &colour, qreal penPx);

// Small coloured pictures for the chapter tree, drawn on a 16-pixel grid.
bool HasTreeGlyph(const QString &name);
void DrawTreeGlyph(QPainter &painter, const QString &name, const QColor &fill, const QColor &edge, const QColor &mark);
