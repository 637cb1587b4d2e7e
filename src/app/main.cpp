#include <QApplication>
#include <QMessageBox>

#include "MessageBoxSink.h"
#include "TfrmStartSummary.h"
#include "catalog/TCatalogueCounts.h"
#include "context/TGlobe.h"
#include "util/Errors.h"
#include "util/MemoryTuning.h"

int main(int argc, char *argv[])
{
    KeepLargeBlocksInHeap();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quizora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quizora"));

    MessageBoxSink messages;
    SetMessageSink(&messages);

    // A context that cannot be built is reported once; the program then ends.
    try {
        TGlobe::Build(QApplication::applicationDirPath());
    } catch (const EAbort &) {
        return 1;
    } catch (const QuizoraError &error) {
        QMessageBox::critical(nullptr, QStringLiteral("提示"), error.message());
        return 1;
    }

    const TAppInfoRec &info = Globe().AppInfo;
    const TCatalogueCountsRec counts = TCatalogueCounts(Globe().DbFile).Read();
    TfrmStartSummary window(info.AppName + QLatin1Char(' ') + info.AppVersion, counts);
    window.show();
    const int result = app.exec();
    SetMessageSink(nullptr);
    TGlobe::Destroy();
    return result;
}
