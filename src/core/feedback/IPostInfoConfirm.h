#pragma once

#include <QString>

// The window that shows the information before it is sent: the window layer
// implements it; without one, PostInfoToWeb sends at once.
class IPostInfoConfirm
{
public:
    virtual ~IPostInfoConfirm() = default;
    // Shows the text; true when the user chose to send it.
    virtual bool ConfirmSend(const QString &info) = 0;
};
