#include "TPictureBar.h"

TPictureButton *TPictureBar::Add(TPictureButton *button)
{
    connect(button, &TPictureButton::pressed, this, [this, button] {
        if (m_pressed && m_pressed != button)
            m_pressed->SetHeld(false);
        m_pressed = button;
        button->SetHeld(true);
    });
    return button;
}

void TPictureBar::Release()
{
    if (m_pressed)
        m_pressed->SetHeld(false);
    m_pressed = nullptr;
}

QString TPictureBar::PressedName() const
{
    return m_pressed ? m_pressed->objectName() : QString();
}
