#include "TPictureButton.h"

#include <QMouseEvent>

#include "core/context/TGlobe.h"
#include "ui/main/TQuizoraApplication.h"

TPictureButton::TPictureButton(const QString &name, const QString &hint, QWidget *parent) : QLabel(parent), m_hint(hint)
{
    setObjectName(name);
    setAccessibleName(hint);
    setCursor(Qt::PointingHandCursor);
    for (int state = Normal; state <= Pressed; ++state)
        m_pictures[state - 1].load(PicturePath(name + QString::number(state) + QStringLiteral(".JPG")));
    if (m_pictures[0].isNull()) {
        // A broken installation still gets usable buttons.
        setText(hint);
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::StyledPanel);
        adjustSize();
    } else {
        resize(m_pictures[0].size());
        ShowState(Normal);
    }
}

QString TPictureButton::PicturePath(const QString &fileName)
{
    return Globe().MenuPath + QStringLiteral("images/") + fileName;
}

void TPictureButton::ShowState(TState state)
{
    m_state = state;
    const QPixmap &picture = m_pictures[state - 1];
    if (!picture.isNull())
        setPixmap(picture);
}

void TPictureButton::SetHeld(bool held)
{
    m_held = held;
    ShowState(held ? Pressed : Normal);
}

void TPictureButton::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    if (!m_held)
        ShowState(Hovered);
}

void TPictureButton::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    if (!m_held)
        ShowState(Normal);
}

void TPictureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    ShowState(Pressed);
    TQuizoraApplication::Guard([this] { emit pressed(); });
}

void TPictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_held)
        ShowState(rect().contains(event->position().toPoint()) ? Hovered : Normal);
    // What a click starts is reported here, before it could unwind into Qt.
    if (rect().contains(event->position().toPoint()))
        TQuizoraApplication::Guard([this] { emit clicked(); });
}
