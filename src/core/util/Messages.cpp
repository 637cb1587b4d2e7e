#include "Messages.h"

#include <cstdio>

#include "core/util/Errors.h"
#include "core/util/TextUtils.h"

namespace {

// Without a window layer (tools, tests that install nothing) messages go to
// standard error, and a question is answered No so nothing irreversible
// happens unasked.
class StderrMessageSink : public MessageSink
{
public:
    void info(const QString &text) override
    {
        std::fprintf(stderr, "提示: %s\n", text.toUtf8().constData());
        std::fflush(stderr);
    }

    bool yesNo(const QString &text) override
    {
        std::fprintf(stderr, "提示: %s [否]\n", text.toUtf8().constData());
        std::fflush(stderr);
        return false;
    }
};

StderrMessageSink g_defaultSink;
MessageSink *g_sink = nullptr;

}  // namespace

void SetMessageSink(MessageSink *sink)
{
    g_sink = sink;
}

MessageSink *CurrentMessageSink()
{
    return g_sink ? g_sink : &g_defaultSink;
}

void MsgInfo(const QString &text)
{
    CurrentMessageSink()->info(text);
}

bool MsgYesNo(const QString &text)
{
    return CurrentMessageSink()->yesNo(text);
}

void MsgAbort(const QString &text)
{
    MsgInfo(text);
    throw EAbort();
}

void MsgAbortFmt(const QString &format, const QVariantList &args)
{
    MsgAbort(FormatText(format, args));
}
