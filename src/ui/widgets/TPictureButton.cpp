/*
 * Makes a QLabel act as a button by showing one of three pixmaps, indexed by state minus one.
 * Entering and leaving show the hovered and normal pictures unless the button is held. A left
 * press shows the pressed picture and emits pressed, and a left release inside the button emits
 * clicked, both through TErrorReport::Guard. The public constructor falls back to text when the
 * normal picture is missing, while FromFolder throws unless all three pictures load.
 */
#include "TPictureButton.h"

#include <QDir>
#include <QMouseEvent>

#include "core/context/TGlobe.h"
#include "core/util/Errors.h"
#include "ui/forms/TErrorReport.h"
#include "ui/widgets/TPictureFile.h"

TPictureButton::TPictureButton(const QString &name, const QString &hint, QWidget *parent) : QLabel(parent), m_hint(hint)
{
    setObjectName(name);
    setAccessibleName(hint);
    setToolTip(hint);
    setCursor(Qt::PointingHandCursor);
    // Loads name + "1.JPG" through name + "3.JPG" into slots 0 to 2.
    for (int state = Normal; state <= Pressed; ++state)
        m_pictures[state - 1] = TPictureFile::Load(PicturePath(name + QString::number(state) + QStringLiteral(".JPG")));
    if (m_pictures[0].isNull()) {
        // A broken installation still gets usable buttons.
        setText(hint);
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::StyledPanel);
        adjustSize();
    } else {
        // Sized by the device-independent size, so a 2x picture takes the same room as its 1x one.
        resize(m_pictures[0].deviceIndependentSize().toSize());
        ShowState(Normal);
    }
}

TPictureButton::TPictureButton(const QString &name, const QString &hint, const QPixmap (&pictures)[3], QWidget *parent)
    : QLabel(parent), m_hint(hint), m_pressedUntilLeave(true)
{
    setObjectName(name);
    setAccessibleName(hint);
    setToolTip(hint);
    setCursor(Qt::PointingHandCursor);
    for (int state = 0; state < 3; ++state)
        m_pictures[state] = pictures[state];
    resize(m_pictures[0].deviceIndependentSize().toSize());
    ShowState(Normal);
}

TPictureButton *TPictureButton::FromFolder(const QString &name, const QString &hint, const QString &imagePath,
                                           QWidget *parent)
{
    // chopped(1) drops the name's last character: name "abcX" with imagePath "p/" gives the base
    // "p/abc" and the file "p/abc1.jpg".
    const QString base = imagePath + name.chopped(1);
    // Each RequiredPicture throws on an unreadable file, so no button is built unless all three
    // pictures load.
    const QPixmap pictures[3] = {RequiredPicture(base + QStringLiteral("1.jpg")),
                                 RequiredPicture(base + QStringLiteral("2.jpg")),
                                 RequiredPicture(base + QStringLiteral("3.jpg"))};
    return new TPictureButton(name, hint, pictures, parent);
}

QPixmap TPictureButton::RequiredPicture(const QString &filePath)
{
    const QPixmap picture = TPictureFile::Load(filePath);
    if (picture.isNull())
        throw EInOutError(QStringLiteral("无法读取图片文件“%1”。").arg(QDir::toNativeSeparators(filePath)));
    return picture;
}

QString TPictureButton::PicturePath(const QString &fileName)
{
    return Globe().MenuPath + QStringLiteral("images/") + fileName;
}

void TPictureButton::ShowState(TState state)
{
    m_state = state;
    // TState starts at 1, hence the minus one. A null picture keeps whatever is shown, such as the
    // fallback text.
    const QPixmap &picture = m_pictures[state - 1];
    if (!picture.isNull())
        setPixmap(picture);
}

void TPictureButton::SetHeld(bool held)
{
    m_held = held;
    // Unholding shows the normal picture even when the mouse is still over the button.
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
    // The pressed picture is shown whether or not the button is held.
    ShowState(Pressed);
    TErrorReport::Guard([this] { emit pressed(); });
}

void TPictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Buttons from FromFolder, and held buttons, keep the pressed picture here. For FromFolder
    // buttons only leaveEvent brings back the normal picture.
    if (!m_held && !m_pressedUntilLeave)
        ShowState(rect().contains(event->position().toPoint()) ? Hovered : Normal);
    // What a click starts is reported here, before it could unwind into Qt.
    if (rect().contains(event->position().toPoint()))
        TErrorReport::Guard([this] { emit clicked(); });
}
