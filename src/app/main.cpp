#include "core/util/MemoryTuning.h"
#include "ui/forms/MessageBoxSink.h"
#include "ui/main/TQuizoraApplication.h"
#include "ui/main/TfrmMain.h"

int main(int argc, char *argv[])
{
    KeepLargeBlocksInHeap();
    TQuizoraApplication app(argc, argv);
    TQuizoraApplication::setApplicationName(QStringLiteral("Quizora"));
    TQuizoraApplication::setApplicationDisplayName(QStringLiteral("Quizora"));

    MessageBoxSink messages;
    SetMessageSink(&messages);

    int result = 1;
    {
        // The main window builds the context; a failure was reported once.
        TfrmMain window;
        if (window.IsReady()) {
            window.showMaximized();
            result = TQuizoraApplication::exec();
        }
    }
    SetMessageSink(nullptr);
    return result;
}
