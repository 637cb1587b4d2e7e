/*
 * Draws named icons with QPainter. Line glyphs on a 24-unit grid are looked up by name in a static
 * table, and DrawGlyph scales them into a box. Four tree pictures on a 16-unit grid are drawn by
 * DrawTreeGlyph in colours the caller gives. Glyph functions take their stroke colour and width
 * from the painter's current pen, which DrawGlyph sets, and filled parts use the pen colour too.
 * Both public drawing functions save and restore the painter, so the pen, brush and transform
 * changes they make stay inside them.
 */
#include "Glyphs.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

using Glyph = void (*)(QPainter &);

void Fill(QPainter &p, const QPainterPath &path)
{
    // Fills with the pen colour, not the brush, because DrawGlyph leaves the brush empty; solid
    // parts thus take the glyph colour without a stroke around them.
    p.fillPath(path, p.pen().color());
}

void Dot(QPainter &p, QPointF centre, qreal radius)
{
    QPainterPath dot;
    dot.addEllipse(centre, radius, radius);
    Fill(p, dot);
}

void FillRounded(QPainter &p, const QRectF &rect, qreal radius)
{
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    Fill(p, shape);
}

// A stroke heavier than the glyph's own, for handles and bars.
void Heavy(QPainter &p, const QLineF &line)
{
    // Widens the pen by 35% for one line and then puts the saved pen back, so later strokes keep
    // the glyph's width. A 2-pixel pen becomes 2.7 pixels here.
    QPen pen = p.pen();
    const QPen saved = pen;
    pen.setWidthF(pen.widthF() * 1.35);
    p.setPen(pen);
    p.drawLine(line);
    p.setPen(saved);
}

// An arc with a solid head at its end, pointing the way it travels
// (Qt angles: degrees, counter-clockwise from three o'clock).
void ArcArrow(QPainter &p, QPointF centre, qreal radius, qreal startDeg, qreal sweepDeg)
{
    // arcMoveTo puts the path at the arc's start, so no line is drawn from the origin.
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    arc.arcMoveTo(box, startDeg);
    arc.arcTo(box, startDeg, sweepDeg);
    p.drawPath(arc);
    const qreal end = qDegreesToRadians(startDeg + sweepDeg);
    const qreal sign = sweepDeg > 0 ? 1 : -1;
    // With y growing downward, a point at angle θ lies at (cx + r·cosθ, cy − r·sinθ), so the
    // direction of travel for a positive sweep is (−sinθ, −cosθ); sign flips it for a negative
    // sweep. Example: an arc ending at 90° (the top) with a positive sweep gives dir (−1, 0),
    // moving left.
    const QPointF dir(-std::sin(end) * sign, -std::cos(end) * sign);
    const QPointF normal(-dir.y(), dir.x());
    const QPointF tip = arc.currentPosition();
    QPainterPath head;
    // The head's point lies 3.4 units ahead of the arc's end, and its base, 6.8 units wide, lies
    // 0.8 units behind the end, so the stroke's end is covered.
    head.moveTo(tip + dir * 3.4);
    head.lineTo(tip - dir * 0.8 + normal * 3.4);
    head.lineTo(tip - dir * 0.8 - normal * 3.4);
    head.closeSubpath();
    Fill(p, head);
}

void Book(QPainter &p)
{
    QPainterPath b;
    b.moveTo(12, 6.5);
    b.cubicTo(9.5, 4.8, 6.5, 4.3, 2.8, 4.8);
    b.lineTo(2.8, 18.8);
    b.cubicTo(6.5, 18.3, 9.5, 18.8, 12, 20.3);
    b.cubicTo(14.5, 18.8, 17.5, 18.3, 21.2, 18.8);
    b.lineTo(21.2, 4.8);
    b.cubicTo(17.5, 4.3, 14.5, 4.8, 12, 6.5);
    b.closeSubpath();
    // A second subpath draws the spine where both pages meet at x = 12.
    b.moveTo(12, 6.5);
    b.lineTo(12, 20.3);
    p.drawPath(b);
}

void List(QPainter &p)
{
    p.drawRoundedRect(QRectF(4.5, 2.8, 15, 18.4), 2.2, 2.2);
    // Three rows, each a bullet followed by a line of text.
    for (qreal y : {8.0, 12.0, 16.0}) {
        Dot(p, QPointF(8.4, y), 1.25);
        p.drawLine(QLineF(11, y, 16, y));
    }
}

void Stopwatch(QPainter &p)
{
    // The face is centred below the middle to make room for the crown button and its stem at the
    // top.
    p.drawEllipse(QPointF(12, 13.6), 7.7, 7.7);
    QPainterPath hand;
    hand.moveTo(12, 9.2);
    hand.lineTo(12, 13.6);
    hand.lineTo(15, 15.6);
    p.drawPath(hand);
    p.drawLine(QLineF(9.5, 2.6, 14.5, 2.6));
    p.drawLine(QLineF(12, 2.6, 12, 5.9));
    p.drawLine(QLineF(18, 6.3, 19.6, 7.9));
}

void Headset(QPainter &p)
{
    QPainterPath band;
    band.moveTo(4.5, 14);
    // arcTo first draws a line from the current point (4.5, 14) to the arc's start at (4.5, 12).
    // The negative sweep then runs clockwise over the top to the right-hand side.
    band.arcTo(QRectF(4.5, 4, 15, 16), 180, -180);
    band.lineTo(19.5, 14);
    p.drawPath(band);
    FillRounded(p, QRectF(2.8, 12.3, 4.6, 7.4), 1.6);
    FillRounded(p, QRectF(16.6, 12.3, 4.6, 7.4), 1.6);
    QPainterPath mic;
    mic.moveTo(18.9, 19.7);
    // The mic boom curves from the bottom of the right ear cup toward the centre and ends in a
    // dot.
    mic.quadTo(18.9, 21.6, 15.5, 21.6);
    mic.lineTo(13.8, 21.6);
    p.drawPath(mic);
    Dot(p, QPointF(12.9, 21.6), 1.5);
}

// A head and shoulders, for photo placeholders.
void Person(QPainter &p)
{
    p.drawEllipse(QPointF(12, 8.6), 4.2, 4.2);
    QPainterPath shoulders;
    shoulders.moveTo(3.8, 21.2);
    shoulders.cubicTo(3.8, 16.2, 7.6, 14.4, 12, 14.4);
    shoulders.cubicTo(16.4, 14.4, 20.2, 16.2, 20.2, 21.2);
    p.drawPath(shoulders);
}

void Magnifier(QPainter &p)
{
    p.drawEllipse(QPointF(10.3, 10.3), 6.6, 6.6);
    Heavy(p, QLineF(15.2, 15.2, 20.6, 20.6));
}

void Star(QPainter &p)
{
    QPolygonF star;
    // Ten points 36° apart, starting straight up at −90° and alternating between outer radius 9.6
    // (even i) and inner radius 4.2 (odd i); i = 0 gives (12, 3.3).
    for (int i = 0; i < 10; ++i) {
        const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
        const qreal radius = i % 2 ? 4.2 : 9.6;
        star << QPointF(12 + radius * std::cos(angle), 12.9 + radius * std::sin(angle));
    }
    p.drawPolygon(star);
}

void History(QPainter &p)
{
    // A 290° sweep starting at 215° ends at 145°, upper left, leaving a 70° gap where the arrow
    // head points.
    ArcArrow(p, QPointF(12.4, 12), 8.6, 215, 290);
    QPainterPath hand;
    hand.moveTo(12.4, 7.6);
    hand.lineTo(12.4, 12);
    hand.lineTo(15.3, 13.9);
    p.drawPath(hand);
}

void Refresh(QPainter &p)
{
    // Two 120° arcs, each with its own head, placed half a turn apart with 60° gaps between them.
    ArcArrow(p, QPointF(12, 12), 8, 30, 120);
    ArcArrow(p, QPointF(12, 12), 8, 210, 120);
}

void Chart(QPainter &p)
{
    QPainterPath axes;
    axes.moveTo(3.5, 3.2);
    axes.lineTo(3.5, 20.5);
    axes.lineTo(21, 20.5);
    p.drawPath(axes);
    // All three bars end at y = 17.7 (11.5 + 6.2, 6.5 + 11.2, 9.5 + 8.2), so they stand on one
    // line above the axis.
    FillRounded(p, QRectF(7, 11.5, 3.4, 6.2), 0.9);
    FillRounded(p, QRectF(11.8, 6.5, 3.4, 11.2), 0.9);
    FillRounded(p, QRectF(16.6, 9.5, 3.4, 8.2), 0.9);
}

// A drive with an arrow going into it (backup) or out of it (restore).
void Drive(QPainter &p, bool into)
{
    p.drawRoundedRect(QRectF(3.2, 14.2, 17.6, 6.6), 2, 2);
    Dot(p, QPointF(16.9, 17.5), 1.2);
    p.drawLine(QLineF(12, 2.6, 12, 10.8));
    QPainterPath chevron;
    // The shaft always runs from 2.6 to 10.8. For backup the tip is at the bottom, pointing into
    // the drive; for restore it is at the top, with the wings below it.
    const qreal tipY = into ? 10.8 : 2.6;
    const qreal wingY = into ? 7 : 6.4;
    chevron.moveTo(8.2, wingY);
    chevron.lineTo(12, tipY);
    chevron.lineTo(15.8, wingY);
    p.drawPath(chevron);
}

void Gear(QPainter &p)
{
    QPolygonF outline;
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * 45.0;
        // Each of the eight teeth adds four vertices: root radius 6.7 at ±17° and tip radius 9.5
        // at ±9° around its centre angle, 32 vertices in all.
        for (auto [offset, radius] : {std::pair{-17.0, 6.7}, {-9.0, 9.5}, {9.0, 9.5}, {17.0, 6.7}}) {
            const qreal angle = qDegreesToRadians(a + offset);
            outline << QPointF(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
        }
    }
    p.drawPolygon(outline);
    p.drawEllipse(QPointF(12, 12), 2.9, 2.9);
}

void Flag(QPainter &p)
{
    p.drawLine(QLineF(5.5, 3, 5.5, 21.2));
    QPainterPath flag;
    flag.moveTo(5.5, 3.8);
    flag.lineTo(18.8, 3.8);
    // The inward point at x = 15.6 cuts a notch into the flag's free end.
    flag.lineTo(15.6, 8.8);
    flag.lineTo(18.8, 13.8);
    flag.lineTo(5.5, 13.8);
    p.drawPath(flag);
}

// A day of the calendar with a tick on it.
void Calendar(QPainter &p)
{
    // Body, header line and two binding posts, with a tick on the day area below the header.
    p.drawRoundedRect(QRectF(3.2, 4.6, 17.6, 16.2), 2.2, 2.2);
    p.drawLine(QLineF(3.2, 9.2, 20.8, 9.2));
    p.drawLine(QLineF(7.8, 2.6, 7.8, 6.4));
    p.drawLine(QLineF(16.2, 2.6, 16.2, 6.4));
    QPainterPath tick;
    tick.moveTo(8.2, 14.6);
    tick.lineTo(11, 17.2);
    tick.lineTo(16, 12);
    p.drawPath(tick);
}

// A spiral-bound notebook with a cross on its page: the wrong questions.
void Notebook(QPainter &p)
{
    // Three short lines cross the left edge as the spiral binding.
    p.drawRoundedRect(QRectF(5.2, 3, 14.6, 18.4), 1.8, 1.8);
    for (const qreal y : {7.0, 12.2, 17.4})
        p.drawLine(QLineF(3.2, y, 7.2, y));
    p.drawLine(QLineF(10.6, 8.6, 15.8, 13.8));
    p.drawLine(QLineF(15.8, 8.6, 10.6, 13.8));
    p.drawLine(QLineF(10.2, 17.6, 16.4, 17.6));
}

// Three dots in a ring: the commands that did not fit.
void More(QPainter &p)
{
    p.drawEllipse(QPointF(12, 12), 9, 9);
    for (const qreal x : {7.8, 12.0, 16.2})
        Dot(p, QPointF(x, 12), 1.4);
}

void Globe(QPainter &p)
{
    p.drawEllipse(QPointF(12, 12), 9, 9);
    // A narrow ellipse gives the meridian; the two shorter lines are parallels that stay inside
    // the circle.
    p.drawEllipse(QPointF(12, 12), 3.9, 9);
    p.drawLine(QLineF(3, 12, 21, 12));
    p.drawLine(QLineF(4.4, 7.3, 19.6, 7.3));
    p.drawLine(QLineF(4.4, 16.7, 19.6, 16.7));
}

void Help(QPainter &p)
{
    p.drawEllipse(QPointF(12, 12), 9, 9);
    QPainterPath mark;
    mark.moveTo(9.3, 9.6);
    mark.cubicTo(9.3, 7.9, 10.5, 6.8, 12.1, 6.8);
    mark.cubicTo(13.7, 6.8, 14.9, 7.9, 14.9, 9.3);
    mark.cubicTo(14.9, 11.3, 12.1, 11.6, 12.1, 13.9);
    p.drawPath(mark);
    Dot(p, QPointF(12.1, 17.1), 1.3);
}

void Sliders(QPainter &p)
{
    // One knob x position per slider, on rows at y = 5.5, 12 and 18.5.
    const qreal knobs[] = {15, 8.5, 13.5};
    for (int i = 0; i < 3; ++i) {
        const qreal y = 5.5 + i * 6.5;
        p.drawLine(QLineF(3.2, y, 20.8, y));
        Dot(p, QPointF(knobs[i], y), 2.7);
    }
}

void Printer(QPainter &p)
{
    QPainterPath body;
    // The body outline starts and ends at x = 6.8 and 17.2, leaving its bottom edge open where the
    // output sheet is drawn. moveTo then begins a separate subpath for the input paper above.
    body.moveTo(6.8, 17);
    body.lineTo(5, 17);
    body.quadTo(3, 17, 3, 15);
    body.lineTo(3, 10);
    body.quadTo(3, 8, 5, 8);
    body.lineTo(19, 8);
    body.quadTo(21, 8, 21, 10);
    body.lineTo(21, 15);
    body.quadTo(21, 17, 19, 17);
    body.lineTo(17.2, 17);
    body.moveTo(6.8, 8);
    body.lineTo(6.8, 3);
    body.lineTo(17.2, 3);
    body.lineTo(17.2, 8);
    p.drawPath(body);
    p.drawRect(QRectF(6.8, 13.2, 10.4, 7.8));
}

void Funnel(QPainter &p)
{
    QPainterPath funnel;
    funnel.moveTo(3.2, 4.2);
    funnel.lineTo(20.8, 4.2);
    funnel.lineTo(14, 12.4);
    funnel.lineTo(14, 18.8);
    funnel.lineTo(10, 21);
    funnel.lineTo(10, 12.4);
    funnel.closeSubpath();
    p.drawPath(funnel);
}

void Eye(QPainter &p, bool crossed)
{
    QPainterPath eye;
    // Four cubics meet at the corners (2.2, 12) and (21.8, 12) to form the almond shape.
    eye.moveTo(2.2, 12);
    eye.cubicTo(4.8, 7.2, 8.3, 5, 12, 5);
    eye.cubicTo(15.7, 5, 19.2, 7.2, 21.8, 12);
    eye.cubicTo(19.2, 16.8, 15.7, 19, 12, 19);
    eye.cubicTo(8.3, 19, 4.8, 16.8, 2.2, 12);
    eye.closeSubpath();
    p.drawPath(eye);
    p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
    if (crossed)
        p.drawLine(QLineF(4, 3, 20, 21));
}

void Tick(QPainter &p)
{
    p.drawRoundedRect(QRectF(3.2, 3.2, 17.6, 17.6), 3.2, 3.2);
    QPainterPath tick;
    tick.moveTo(7.4, 12.4);
    tick.lineTo(10.6, 15.6);
    tick.lineTo(16.8, 8.8);
    p.drawPath(tick);
}

// Four corner brackets; the bracket's corner is the point nearest the edge
// (outwards) or nearest the centre (inwards).
void Corners(QPainter &p, bool outwards)
{
    // Example outwards: corner 0 goes (3.5, 9) → (3.5, 3.5) → (9, 3.5), with its angle nearest the
    // edge; inwards swaps near and far, so the angle sits at (9, 9).
    const qreal near = outwards ? 3.5 : 9;
    const qreal far = outwards ? 9 : 3.5;
    for (int corner = 0; corner < 4; ++corner) {
        // Corners go clockwise from the top left (0 top left, 1 top right, 2 bottom right, 3
        // bottom left) and are mirrored by 24 − v.
        const bool right = corner == 1 || corner == 2;
        const bool bottom = corner >= 2;
        auto x = [right](qreal v) { return right ? 24 - v : v; };
        auto y = [bottom](qreal v) { return bottom ? 24 - v : v; };
        QPainterPath bracket;
        bracket.moveTo(x(near), y(far));
        bracket.lineTo(x(near), y(near));
        bracket.lineTo(x(far), y(near));
        p.drawPath(bracket);
    }
}

// Window caption glyphs sit on odd units so that a 12-pixel box puts
// their one-pixel strokes on pixel centres.
void Close(QPainter &p)
{
    // In a 12-pixel box the scale is 0.5, so unit 5 lands on 2.5 pixels, a pixel centre.
    p.drawLine(QLineF(5, 5, 19, 19));
    p.drawLine(QLineF(19, 5, 5, 19));
}

void Minimise(QPainter &p)
{
    p.drawLine(QLineF(5, 15, 19, 15));
}

void Maximise(QPainter &p)
{
    p.drawRect(QRectF(5, 5, 14, 14));
}

void Restore(QPainter &p)
{
    // The front window covers 5–15 by 9–19; only the parts of the back window it does not hide are
    // drawn.
    p.drawRect(QRectF(5, 9, 10, 10));
    QPainterPath back;
    back.moveTo(9, 9);
    back.lineTo(9, 5);
    back.lineTo(19, 5);
    back.lineTo(19, 15);
    back.lineTo(15, 15);
    p.drawPath(back);
}

const QHash<QString, Glyph> &Glyphs()
{
    // Built once on first use. Non-capturing lambdas convert to the Glyph function-pointer type,
    // so parameterised drawings such as the drive and the eye sit in the same table. "restore" is
    // the window button; "restore-data" is the drive.
    static const QHash<QString, Glyph> glyphs = {
        {QStringLiteral("book"), Book},
        {QStringLiteral("list"), List},
        {QStringLiteral("stopwatch"), Stopwatch},
        {QStringLiteral("headset"), Headset},
        {QStringLiteral("magnifier"), Magnifier},
        {QStringLiteral("person"), Person},
        {QStringLiteral("star"), Star},
        {QStringLiteral("history"), History},
        {QStringLiteral("refresh"), Refresh},
        {QStringLiteral("chart"), Chart},
        {QStringLiteral("backup"), [](QPainter &p) { Drive(p, true); }},
        {QStringLiteral("restore-data"), [](QPainter &p) { Drive(p, false); }},
        {QStringLiteral("gear"), Gear},
        {QStringLiteral("flag"), Flag},
        {QStringLiteral("globe"), Globe},
        {QStringLiteral("calendar"), Calendar},
        {QStringLiteral("notebook"), Notebook},
        {QStringLiteral("help"), Help},
        {QStringLiteral("more"), More},
        {QStringLiteral("sliders"), Sliders},
        {QStringLiteral("printer"), Printer},
        {QStringLiteral("funnel"), Funnel},
        {QStringLiteral("eye"), [](QPainter &p) { Eye(p, false); }},
        {QStringLiteral("eye-off"), [](QPainter &p) { Eye(p, true); }},
        {QStringLiteral("tick"), Tick},
        {QStringLiteral("fullscreen"), [](QPainter &p) { Corners(p, true); }},
        {QStringLiteral("fullscreen-exit"), [](QPainter &p) { Corners(p, false); }},
        {QStringLiteral("close"), Close},
        {QStringLiteral("minimise"), Minimise},
        {QStringLiteral("maximise"), Maximise},
        {QStringLiteral("restore"), Restore},
    };
    return glyphs;
}

// Tree pictures: one-pixel edges on pixel centres, hence the .5 coordinates.
QPainterPath Paper(qreal left)
{
    // A page 9 units wide, with its top-right corner cut back 3 units for the fold.
    QPainterPath paper;
    paper.moveTo(left, 1.5);
    paper.lineTo(left + 6, 1.5);
    paper.lineTo(left + 9, 4.5);
    paper.lineTo(left + 9, 14.5);
    paper.lineTo(left, 14.5);
    paper.closeSubpath();
    return paper;
}

void Document(QPainter &p, qreal left, const QColor &fill, const QColor &edge, const QColor &lines)
{
    // No scaling happens here, so units are whatever the painter's transform makes them; the
    // 1-wide pen on .5 coordinates falls on pixel centres only at a 16-pixel size.
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawPath(Paper(left));
    p.setBrush(Qt::NoBrush);
    QPainterPath fold;
    fold.moveTo(left + 6, 1.5);
    fold.lineTo(left + 6, 4.5);
    fold.lineTo(left + 9, 4.5);
    p.drawPath(fold);
    // Three text lines at y = 7.5, 9.5 and 11.5 in the lines colour.
    p.setPen(QPen(lines, 1));
    for (qreal y : {7.5, 9.5, 11.5})
        p.drawLine(QLineF(left + 2, y, left + 7, y));
}

void Folder(QPainter &p, bool open, const QColor &fill, const QColor &edge, const QColor &mark)
{
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    QPainterPath back;
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 2.5);
    back.lineTo(6, 2.5);
    back.lineTo(7.5, 4.5);
    // The open folder's back stops at 13.5 so the slanted front, reaching 15.5, overhangs it.
    back.lineTo(open ? 13.5 : 14.5, 4.5);
    back.lineTo(open ? 13.5 : 14.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    // The mark colour fills the front flap in both the open and closed forms.
    p.setBrush(mark);
    if (open) {
        QPainterPath front;
        front.moveTo(1.5, 13.5);
        front.lineTo(4, 7.5);
        front.lineTo(15.5, 7.5);
        front.lineTo(13, 13.5);
        front.closeSubpath();
        p.drawPath(front);
    } else {
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
}

}  // namespace

bool HasGlyph(const QString &name)
{
    return Glyphs().contains(name);
}

void DrawGlyph(QPainter &painter, const QString &name, const QRectF &box, const QColor &colour, qreal penPx)
{
    // Pen width is divided by the horizontal scale so the stroke comes out penPx wide after
    // scaling. A 12-wide box with penPx 1.1 gives scale 0.5 and a 2.2-unit pen. Height is scaled
    // on its own, so a box that is not square stretches the glyph.
    const qreal scale = box.width() / 24.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(scale, box.height() / 24.0);
    painter.setPen(QPen(colour, penPx / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Looks the name up in the same table that HasGlyph consults.
    Glyphs().value(name)(painter);
    painter.restore();
}

bool HasTreeGlyph(const QString &name)
{
    // Holds the four names that DrawTreeGlyph's branches handle.
    static const QStringList names = {QStringLiteral("folder"), QStringLiteral("folder-open"),
                                      QStringLiteral("document"), QStringLiteral("document-done")};
    return names.contains(name);
}

void DrawTreeGlyph(QPainter &p, const QString &name, const QColor &fill, const QColor &edge, const QColor &mark)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (name == QLatin1String("folder") || name == QLatin1String("folder-open")) {
        Folder(p, name == QLatin1String("folder-open"), fill, edge, mark);
    } else if (name == QLatin1String("document")) {
        // Left 3.5 centres the 9-wide page in the 16-unit grid.
        Document(p, 3.5, fill, edge, mark);
    } else {
        // Any other name lands here and draws the done document. The page moves left to 1.5 to
        // make room for the tick, and its lines are drawn in the edge colour at 45% opacity.
        QColor faint = edge;
        faint.setAlphaF(0.45);
        Document(p, 1.5, fill, edge, faint);
        QPainterPath tick;
        tick.moveTo(6, 10.5);
        tick.lineTo(8.5, 13);
        tick.lineTo(13.5, 7);
        // A white halo lifts the tick off the paper's lines.
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        // The 2-wide tick drawn over the 4-wide white one leaves one unit of white on each side.
        p.setPen(QPen(mark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    }
    p.restore();
}
