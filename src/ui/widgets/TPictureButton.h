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
    // hint names the button for hint balloons and accessibility; it is shown
    // as text only when the pictures are missing.
    TPictureButton(const QString &name, const QString &hint, QWidget *parent = nullptr);

    enum TState { Normal = 1, Hovered = 2, Pressed = 3 };
    void ShowState(TState state);
    TState State() const { return m_state; }
    // When set, leaving the button keeps the pressed picture (the bar decides).
    void SetHeld(bool held);
    QString Hint() const { return m_hint; }

    // The folder the pictures come from: MenuPath + "images/".
    static QString PicturePath(const QString &fileName);

signals:
    void pressed();
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_pictures[3];
    QString m_hint;
    TState m_state = Normal;
    bool m_held = false;
};
