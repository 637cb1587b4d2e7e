#pragma once

#include <QWidget>

// A transparent strip or corner along a frameless window's border: it shows
// the resize cursor of its edges and a press hands the resize to the window
// manager.
class TResizeGrip : public QWidget
{
    Q_OBJECT
public:
    TResizeGrip(Qt::Edges edges, QWidget *parent);

    Qt::Edges Edges() const { return m_edges; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    Qt::Edges m_edges;
};
