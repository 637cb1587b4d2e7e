#pragma once

#include <QLabel>
#include <QPixmap>

class QEnterEvent;

// A button drawn by three pictures from the window pictures folder:
// name + "1.JPG" normal, "2.JPG" hovered, "3.JPG" pressed. Buttons of one
// TPictureBar keep the pressed picture of the one pressed last; a button on
// its own (sticky off) returns to its normal picture.
class TPictureButton : public QLabel
{
    Q_OBJECT
public:
    // hint names the button for hint balloons, accessibility and its
    // tooltip; it is shown as text only when the pictures are missing.
    TPictureButton(const QString &name, const QString &hint, QWidget *parent = nullptr);
    // A button of a window with a pictures folder of its own (imagePath ends
    // in "/"): the control name less its last character is the base, the
    // pictures are base + "1.jpg", "2.jpg", "3.jpg". After a press the button
    // keeps the pressed picture until the mouse leaves. Raises EInOutError
    // for a missing picture: such a window does not open without them.
    static TPictureButton *FromFolder(const QString &name, const QString &hint, const QString &imagePath,
                                      QWidget *parent);

    enum TState { Normal = 1, Hovered = 2, Pressed = 3 };
    void ShowState(TState state);
    TState State() const { return m_state; }
    // When set, leaving the button keeps the pressed picture (the bar decides).
    void SetHeld(bool held);
    QString Hint() const { return m_hint; }

    // The folder the pictures come from: MenuPath + "images/".
    static QString PicturePath(const QString &fileName);
    // The picture of the file (its 2x one on a 2x screen, see TPictureFile);
    // raises EInOutError when it cannot be read.
    static QPixmap RequiredPicture(const QString &filePath);

signals:
    void pressed();
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TPictureButton(const QString &name, const QString &hint, const QPixmap (&pictures)[3], QWidget *parent);

    QPixmap m_pictures[3];
    QString m_hint;
    TState m_state = Normal;
    bool m_held = false;
    bool m_pressedUntilLeave = false;
};
