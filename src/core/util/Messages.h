#pragma once

#include <QString>
#include <QVariantList>

// How messages reach the user. The window layer installs a sink that shows
// the two modal boxes captioned "提示"; tests install a recorder that answers.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void info(const QString &text) = 0;
    // true when the user answered Yes.
    virtual bool yesNo(const QString &text) = 0;
};

// Installs the sink (not owned); nullptr restores the default, which writes
// to standard error and answers No.
void SetMessageSink(MessageSink *sink);
MessageSink *CurrentMessageSink();

void MsgInfo(const QString &text);
bool MsgYesNo(const QString &text);
// Shows the text, then throws the silent EAbort.
[[noreturn]] void MsgAbort(const QString &text);
// FormatText(format, args), then MsgAbort.
[[noreturn]] void MsgAbortFmt(const QString &format, const QVariantList &args);
