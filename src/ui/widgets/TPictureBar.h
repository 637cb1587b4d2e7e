#pragma once

#include <QObject>
#include <QPointer>

#include "ui/widgets/TPictureButton.h"

// A group of picture buttons in which the button pressed last keeps its
// pressed picture until another one of the group is pressed.
class TPictureBar : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    TPictureButton *Add(TPictureButton *button);
    // Holds button (nullptr: none) as if it had been pressed last.
    void Hold(TPictureButton *button);
    // Forgets the pressed button and gives it back its normal picture.
    void Release();
    QString PressedName() const;

private:
    QPointer<TPictureButton> m_pressed;
};
