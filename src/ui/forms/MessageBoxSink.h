#pragma once

#include "core/util/Messages.h"

class QWidget;

// Shows the program's messages in the two modal boxes captioned "提示".
class MessageBoxSink : public MessageSink
{
public:
    void info(const QString &text) override;
    bool yesNo(const QString &text) override;
};
