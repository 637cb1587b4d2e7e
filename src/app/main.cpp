#include <QIcon>
#include <unistd.h>

#include "core/util/MemoryTuning.h"
#include "ui/forms/MessageBoxSink.h"
#include "ui/main/TQuizoraApplication.h"
#include "ui/main/TfrmMain.h"

namespace {

// The browser engine refuses to start its sandbox as root, and the program
// would end without a window. Started as root, it runs the engine without it.
void AllowEngineAsRoot()
{
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        || qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace

int main(int argc, char *argv[])
{
    KeepLargeBlocksInHeap();
    AllowEngineAsRoot();
    TQuizoraApplication app(argc, argv);
    TQuizoraApplication::setApplicationName(QStringLiteral("Quizora"));
    TQuizoraApplication::setApplicationDisplayName(QStringLiteral("Quizora"));
    // The desktop entry's name, so the desktop pairs the window with its icon.
    TQuizoraApplication::setDesktopFileName(QStringLiteral("quizora"));
    TQuizoraApplication::setWindowIcon(QIcon(QStringLiteral(":/quizora.svg")));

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
