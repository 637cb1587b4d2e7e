/*
 * Sets the grip's cursor from the edges it was given. On a left press it asks the top-level
 * window's native QWindow to start a system resize along those edges.
 */
#include "TResizeGrip.h"

#include <QMouseEvent>
#include <QWindow>

namespace {

Qt::CursorShape CursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        // Top-left and bottom-right use the falling diagonal cursor, and the other two corners the
        // rising one.
        const bool falling = edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    // Edges with no horizontal part, including none at all, get the vertical cursor.
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

}  // namespace

TResizeGrip::TResizeGrip(Qt::Edges edges, QWidget *parent) : QWidget(parent), m_edges(edges)
{
    setCursor(CursorFor(edges));
}

void TResizeGrip::mousePressEvent(QMouseEvent *event)
{
    QWindow *handle = window()->windowHandle();
    // Presses of other buttons, or a window without a native handle, fall back to QWidget's
    // handling.
    if (event->button() == Qt::LeftButton && handle) {
        handle->startSystemResize(m_edges);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
