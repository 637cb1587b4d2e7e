/*
 * Keeps at most one button of the group held: each added button's press goes through Hold, which
 * releases the previously held button before holding the new one.
 */
#include "TPictureBar.h"

TPictureButton *TPictureBar::Add(TPictureButton *button)
{
    connect(button, &TPictureButton::pressed, this, [this, button] { Hold(button); });
    return button;
}

void TPictureBar::Hold(TPictureButton *button)
{
    if (m_pressed && m_pressed != button)
        m_pressed->SetHeld(false);
    m_pressed = button;
    if (button)
        button->SetHeld(true);
}

void TPictureBar::Release()
{
    Hold(nullptr);
}

QString TPictureBar::PressedName() const
{
    return m_pressed ? m_pressed->objectName() : QString();
}
